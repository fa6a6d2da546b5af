#pragma once
// Where the mouse pointer is on the screen, and placing it: one replaceable
// service, so that tests give the pointer a position (a hover timer asks
// where it is) and see where a window wanted it. Positions are global
// screen pixels.
#include <QPoint>

#include <memory>
#include <vector>

namespace forms {

class PointerService {
public:
    virtual ~PointerService() = default;
    virtual QPoint position() = 0;
    // Moves the pointer; false where the display server does not let a
    // program place it (Wayland, the off-screen platform).
    virtual bool setPosition(const QPoint& global) = 0;
};

// Installs a service; nullptr returns to the real pointer. Returns the
// previous one.
std::shared_ptr<PointerService> setPointerService(std::shared_ptr<PointerService> service);

// The pointer's position on the screen.
QPoint PointerPosition();
// Places the pointer; false when it could not be placed.
bool setPointerPosition(const QPoint& global);

// Test hook: while alive the pointer stands where the test puts it, and
// every placement a program asks for is recorded (and moves it, unless
// placing is refused as on a display server that forbids it). Recorders
// nest; the previous service returns when one is destroyed.
class PointerRecorder {
public:
    explicit PointerRecorder(QPoint start = {});
    ~PointerRecorder();
    PointerRecorder(const PointerRecorder&) = delete;
    PointerRecorder& operator=(const PointerRecorder&) = delete;

    // Moves the pointer as the user would.
    void moveTo(const QPoint& global);
    QPoint position() const;
    // The placements asked for by the program, in order.
    const std::vector<QPoint>& placements() const;
    // Refuse placements (they are still recorded and answered false).
    void setPlacingAllowed(bool allowed);

private:
    class Service;
    std::shared_ptr<Service> service_;
    std::shared_ptr<PointerService> previous_;
};

} // namespace forms
