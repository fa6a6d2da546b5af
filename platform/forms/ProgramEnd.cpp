#include "forms/ProgramEnd.h"

#include "vb/Files.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace forms {

namespace {

// End runs no unload handler and no destructor: windows are hidden so nothing
// is left on screen, the numbered files are closed (their data written, as
// End did), and the process goes at once. Tearing down Qt's statics under a
// live application object is what a plain exit() would risk.
class RealProgramEnd final : public ProgramEndService {
public:
    void endProgram(int code) override
    {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            for (QWidget* w : QApplication::topLevelWidgets())
                w->hide();
        try {
            vb::Reset();
        } catch (...) {
        }
        std::fflush(nullptr);
        std::_Exit(code);
    }
};

std::shared_ptr<ProgramEndService>& installedProgramEndService()
{
    static std::shared_ptr<ProgramEndService> service;
    return service;
}

} // namespace

std::shared_ptr<ProgramEndService> setProgramEndService(std::shared_ptr<ProgramEndService> service)
{
    auto previous = std::move(installedProgramEndService());
    installedProgramEndService() = std::move(service);
    return previous;
}

void endProgram(int code)
{
    if (auto service = installedProgramEndService())
        service->endProgram(code);
    else
        RealProgramEnd().endProgram(code);
    throw ProgramEnded(code);
}

class ProgramEndRecorder::Service final : public ProgramEndService {
public:
    std::vector<int> codes;
    void endProgram(int code) override { codes.push_back(code); }
};

ProgramEndRecorder::ProgramEndRecorder() : service_(std::make_shared<Service>())
{
    previous_ = setProgramEndService(service_);
}

ProgramEndRecorder::~ProgramEndRecorder()
{
    setProgramEndService(std::move(previous_));
}

bool ProgramEndRecorder::ended() const { return !service_->codes.empty(); }
int ProgramEndRecorder::count() const { return static_cast<int>(service_->codes.size()); }
int ProgramEndRecorder::lastCode() const { return service_->codes.empty() ? 0 : service_->codes.back(); }
const std::vector<int>& ProgramEndRecorder::codes() const { return service_->codes; }

} // namespace forms
