#pragma once
// The end of the program (the language's End statement): every window is
// closed without its unload handlers and the process ends at once. Tests
// replace the service with a ProgramEndRecorder, so an End in the code under
// test throws a catchable ProgramEnded instead.
#include "vb/Steps.h"

#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace forms {

// Thrown by endProgram when the installed service returns (tests). It is a
// control transfer, so no step handler reports it as an error.
class ProgramEnded : public vb::ControlTransfer {
public:
    explicit ProgramEnded(int code) : code_(code) {}
    int code() const noexcept { return code_; }
    const char* what() const noexcept override { return "program ended"; }

private:
    int code_;
};

class ProgramEndService {
public:
    virtual ~ProgramEndService() = default;
    // Ends the program. The default never returns; a test service records
    // the call and returns, after which endProgram throws ProgramEnded.
    virtual void endProgram(int code) = 0;
};

// Installs a service; nullptr returns to the real end. Returns the previous one.
std::shared_ptr<ProgramEndService> setProgramEndService(std::shared_ptr<ProgramEndService> service);

// End: hides every top-level window and ends the process with the code.
// Never returns: when a test service is installed it throws ProgramEnded.
[[noreturn]] void endProgram(int code = 0);

// A temporary file whose owner removes it on its own way out, which an End
// reached meanwhile (it unwinds nothing) or an exit() from inside a library
// (Qt's X11 plugin, when the display goes away with the session) would
// otherwise leave in the temporary folder. The real End and the process's
// exit handlers remove every file still named here; the owner forgets the
// file once it has removed it itself (a name is held once, so one forget
// releases it however often it was named). A test's End
// (ProgramEndRecorder) removes nothing: it unwinds, so the owners do.
void removeAtProgramEnd(const QString& path);
void forgetAtProgramEnd(const QString& path);

// Test hook: while alive, endProgram records its code and throws ProgramEnded.
class ProgramEndRecorder {
public:
    ProgramEndRecorder();
    ~ProgramEndRecorder();
    ProgramEndRecorder(const ProgramEndRecorder&) = delete;
    ProgramEndRecorder& operator=(const ProgramEndRecorder&) = delete;

    bool ended() const;
    int count() const;
    int lastCode() const;       // 0 when never ended
    const std::vector<int>& codes() const;

private:
    class Service;
    std::shared_ptr<Service> service_;
    std::shared_ptr<ProgramEndService> previous_;
};

} // namespace forms
