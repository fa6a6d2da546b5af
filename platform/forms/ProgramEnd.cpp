#include "forms/ProgramEnd.h"

#include "vb/Files.h"

#include <QApplication>
#include <QFile>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include <unistd.h>

namespace forms {

namespace {

// Kept as encoded names and never destroyed: the exit handler that removes
// them may run after the other statics of the program are gone.
struct FilesRemovedAtEnd {
    std::mutex lock;
    std::vector<std::string> paths;
};

FilesRemovedAtEnd& filesRemovedAtEnd()
{
    static auto* files = new FilesRemovedAtEnd;
    return *files;
}

void removeFilesAtEnd()
{
    auto& files = filesRemovedAtEnd();
    const std::lock_guard<std::mutex> held(files.lock);
    for (const std::string& path : files.paths) ::unlink(path.c_str());
    files.paths.clear();
}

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
        removeFilesAtEnd();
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

void removeAtProgramEnd(const QString& path)
{
    if (path.isEmpty()) return;
    static const bool atExit = std::atexit(removeFilesAtEnd) == 0;
    (void)atExit;
    const std::string name = QFile::encodeName(path).toStdString();
    auto& files = filesRemovedAtEnd();
    const std::lock_guard<std::mutex> held(files.lock);
    // A name is held once, however many owners name it: the first that
    // removes the file forgets it.
    if (std::find(files.paths.begin(), files.paths.end(), name) == files.paths.end())
        files.paths.push_back(name);
}

void forgetAtProgramEnd(const QString& path)
{
    if (path.isEmpty()) return;
    const std::string name = QFile::encodeName(path).toStdString();
    auto& files = filesRemovedAtEnd();
    const std::lock_guard<std::mutex> held(files.lock);
    const auto found = std::find(files.paths.begin(), files.paths.end(), name);
    if (found != files.paths.end()) files.paths.erase(found);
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
