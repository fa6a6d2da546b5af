#pragma once
// Message boxes and input boxes with the old button, icon and answer
// constants. Every prompt goes through one replaceable service: the program
// shows QMessageBox / QInputDialog, tests install a PromptRecorder that answers
// from a queue and records what was asked.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace forms {

// Button sets, icons, default button and modality flags of MsgBox; they add up.
enum MsgBoxStyle : int32_t {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
    vbDefaultButton4 = 768,
    vbApplicationModal = 0,
    vbSystemModal = 4096,
    vbMsgBoxHelpButton = 16384,
    vbMsgBoxSetForeground = 65536,
    vbMsgBoxRight = 524288,
    vbMsgBoxRtlReading = 1048576,
};

// The answer of MsgBox: the button pressed.
enum MsgBoxResult : int32_t {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

// Parts of a style value.
inline constexpr int32_t buttonSet(int32_t style) { return style & 0x0F; }
inline constexpr int32_t iconOf(int32_t style) { return style & 0x70; }
// 1-based index of the default button (vbDefaultButton1 -> 1).
inline constexpr int32_t defaultButtonOf(int32_t style) { return ((style >> 8) & 0x03) + 1; }
// The answers a button set offers, in the order of its buttons.
std::vector<int32_t> buttonsOf(int32_t style);
// The answer Escape (or closing the box) gives: Cancel where the set has it,
// OK for an OK-only box, No for a Yes/No box, Abort for Abort/Retry/Ignore.
int32_t escapeAnswerOf(int32_t style);

// One message box as asked.
struct MessageRequest {
    QString prompt;
    int32_t buttons = vbOKOnly;
    QString title;      // already resolved: an empty title became the application title
    QString helpFile;
    int32_t context = 0;
};

// One input box as asked. Positions are in twips; absent when not given.
struct InputRequest {
    QString prompt;
    QString title;
    QString defaultText;
    std::optional<int32_t> xPos;
    std::optional<int32_t> yPos;
    QString helpFile;
    int32_t context = 0;
};

// Shows prompts. The answer of an input box is empty (nullopt) on Cancel.
class PromptService {
public:
    virtual ~PromptService() = default;
    virtual int32_t messageBox(const MessageRequest& request) = 0;
    virtual std::optional<QString> inputBox(const InputRequest& request) = 0;
};

// The service in use (the Qt dialogs unless one was installed).
PromptService& promptService();
// Installs a service; nullptr returns to the Qt dialogs. Returns the previous one.
std::shared_ptr<PromptService> setPromptService(std::shared_ptr<PromptService> service);

// MsgBox(prompt, buttons, title, helpfile, context): shows a message box and
// returns the button pressed (vbOK ... vbNo). An empty title shows the
// application title.
int32_t MsgBox(const QString& prompt, int32_t buttons = vbOKOnly, const QString& title = {},
               const QString& helpFile = {}, int32_t context = 0);

// InputBox(prompt, title, default): the text entered, or "" on Cancel, as the
// old function did. InputBoxOrCancel tells Cancel apart from an empty entry.
QString InputBox(const QString& prompt, const QString& title = {}, const QString& defaultText = {},
                 std::optional<int32_t> xPos = std::nullopt, std::optional<int32_t> yPos = std::nullopt,
                 const QString& helpFile = {}, int32_t context = 0);
std::optional<QString> InputBoxOrCancel(const QString& prompt, const QString& title = {},
                                        const QString& defaultText = {});

// Raised by a PromptRecorder when a prompt comes that the test did not
// expect (no answer queued), or an answer does not fit the prompt's buttons;
// and by the Qt dialogs when the process has no widget application or runs
// on the off-screen platform, where nobody could answer them.
class UnexpectedPrompt : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Lets the Qt dialogs (message, input and common dialogs) show on the
// off-screen platform, for a test that answers them with key presses; off
// by default, so an unanswered prompt fails a headless run instead of
// blocking it. Returns the previous setting.
bool setOffscreenDialogsAllowed(bool allowed);
// Throws UnexpectedPrompt when no dialog can be answered here (no widget
// application, or the off-screen platform while not allowed).
void requireInteractiveDialogs(const QString& what);

// Test hook. While alive it answers every prompt from its queue and records
// it; a prompt without a queued answer throws UnexpectedPrompt (and is still
// recorded), so a test never blocks on a dialog. Recorders nest; the previous
// service returns when one is destroyed.
class PromptRecorder {
public:
    struct Record {
        enum Kind { Message, Input } kind = Message;
        QString text;        // prompt
        QString title;
        int32_t buttons = 0; // style value of a message box
        QString defaultText; // input box default
        QString helpFile;
        int32_t context = 0;
        bool answered = false;
    };

    PromptRecorder();
    ~PromptRecorder();
    PromptRecorder(const PromptRecorder&) = delete;
    PromptRecorder& operator=(const PromptRecorder&) = delete;

    // Queues the answer of the next message box (vbOK, vbYes, ...). An answer
    // the box does not offer throws UnexpectedPrompt when the box is shown.
    PromptRecorder& answer(int32_t button);
    // Queues the text typed into the next input box / Cancel of the next input box.
    PromptRecorder& answerInput(const QString& text);
    PromptRecorder& cancelInput();
    // Answers every message box without a queued answer with its default
    // button (input boxes with their default text) instead of failing.
    PromptRecorder& acceptDefaults(bool on = true);

    const std::vector<Record>& records() const;
    // Number of prompts shown, and the last one (throws when none).
    std::size_t count() const;
    const Record& last() const;
    // Answers still queued (a test can check that all were used).
    std::size_t pending() const;
    void clear();

private:
    class Service;
    std::shared_ptr<Service> service_;
    std::shared_ptr<PromptService> previous_;
};

} // namespace forms
