/*
 * Sounds a beep through one replaceable service. Beep uses the service in the process-wide slot,
 * or the desktop's bell when the slot is empty. BeepRecorder fills the slot with a counter and
 * puts the displaced service back on destruction, so nested recorders must end in reverse order.
 */
#include "forms/Beep.h"

#include <QApplication>

namespace forms {

namespace {

class DesktopBell final : public BeepService {
public:
    void beep() override
    {
        // The cast gives null both without an application object and with one that has no widgets;
        // the beep is then silently dropped.
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
    }
};

std::shared_ptr<BeepService>& installedBeep()
{
    static std::shared_ptr<BeepService> service;
    return service;
}

} // namespace

std::shared_ptr<BeepService> setBeepService(std::shared_ptr<BeepService> service)
{
    auto previous = std::move(installedBeep());
    installedBeep() = std::move(service);
    return previous;
}

void Beep()
{
    static DesktopBell bell;
    if (auto& s = installedBeep()) s->beep();
    else bell.beep();
}

class BeepRecorder::Service final : public BeepService {
public:
    int beeps = 0;
    void beep() override { ++beeps; }
};

BeepRecorder::BeepRecorder() : service_(std::make_shared<Service>()) { previous_ = setBeepService(service_); }
BeepRecorder::~BeepRecorder() { setBeepService(std::move(previous_)); }
int BeepRecorder::count() const { return service_->beeps; }
void BeepRecorder::clear() { service_->beeps = 0; }

} // namespace forms
