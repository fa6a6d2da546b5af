/*
 * Reads and places the mouse pointer through one process-wide service slot: the real pointer
 * answers while the slot is empty, an installed service otherwise. PointerRecorder fills the slot
 * when it is built and puts back what it displaced when it is destroyed, so nested recorders have
 * to go in the reverse order of their creation.
 */
#include "forms/PointerPosition.h"

#include <QCursor>
#include <QGuiApplication>

namespace forms {

namespace {

class RealPointer final : public PointerService {
public:
    QPoint position() override { return QCursor::pos(); }
    bool setPosition(const QPoint& global) override
    {
        // Without a QGuiApplication (none created, or only a QCoreApplication) there is no
        // platform to ask, so the call answers false.
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
        // Wayland does not let a client place the pointer; the off-screen
        // platform has none.
        const QString platform = QGuiApplication::platformName();
        if (platform.startsWith(QLatin1String("wayland")) || platform == QLatin1String("offscreen")
            || platform == QLatin1String("minimal"))
            return false;
        QCursor::setPos(global);
        // Means that the request was handed to Qt; the resulting position is not read back.
        return true;
    }
};

std::shared_ptr<PointerService>& installedPointer()
{
    static std::shared_ptr<PointerService> service;
    return service;
}

PointerService& pointerService()
{
    static RealPointer real;
    auto& s = installedPointer();
    return s ? *s : static_cast<PointerService&>(real);
}

} // namespace

std::shared_ptr<PointerService> setPointerService(std::shared_ptr<PointerService> service)
{
    // The move leaves the slot null, so the caller gets the sole reference the slot held.
    auto previous = std::move(installedPointer());
    installedPointer() = std::move(service);
    return previous;
}

QPoint PointerPosition() { return pointerService().position(); }
bool setPointerPosition(const QPoint& global) { return pointerService().setPosition(global); }

class PointerRecorder::Service final : public PointerService {
public:
    QPoint at;
    bool allowed = true;
    std::vector<QPoint> placed;
    QPoint position() override { return at; }
    bool setPosition(const QPoint& global) override
    {
        // Recorded before the refusal is tested: a refused placement still shows in placements(),
        // while the position stays as it was.
        placed.push_back(global);
        if (!allowed) return false;
        at = global;
        return true;
    }
};

PointerRecorder::PointerRecorder(QPoint start) : service_(std::make_shared<Service>())
{
    service_->at = start;
    previous_ = setPointerService(service_);
}
PointerRecorder::~PointerRecorder() { setPointerService(std::move(previous_)); }
void PointerRecorder::moveTo(const QPoint& global) { service_->at = global; }
QPoint PointerRecorder::position() const { return service_->at; }
const std::vector<QPoint>& PointerRecorder::placements() const { return service_->placed; }
void PointerRecorder::setPlacingAllowed(bool allowed) { service_->allowed = allowed; }

} // namespace forms
