#pragma once
// The beep: one replaceable service, so that tests count the beeps a window
// gives instead of hearing them. The program sounds the desktop's bell.
#include <memory>

namespace forms {

class BeepService {
public:
    virtual ~BeepService() = default;
    virtual void beep() = 0;
};

// Installs a service; nullptr returns to the desktop's bell. Returns the
// previous one.
std::shared_ptr<BeepService> setBeepService(std::shared_ptr<BeepService> service);

// Beep: sounds the bell (nothing without a widget application).
void Beep();

// Test hook: while alive every beep is counted instead of sounded.
// Recorders nest; the previous service returns when one is destroyed.
class BeepRecorder {
public:
    BeepRecorder();
    ~BeepRecorder();
    BeepRecorder(const BeepRecorder&) = delete;
    BeepRecorder& operator=(const BeepRecorder&) = delete;

    int count() const;
    void clear();

private:
    class Service;
    std::shared_ptr<Service> service_;
    std::shared_ptr<BeepService> previous_;
};

} // namespace forms
