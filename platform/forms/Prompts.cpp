#include "forms/Prompts.h"

#include "forms/Application.h"
#include "forms/ClippedText.h"
#include "forms/Help.h"
#include "forms/Placement.h"
#include "forms/Screen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <string>
#include <utility>

namespace forms {

std::vector<int32_t> buttonsOf(int32_t style)
{
    switch (buttonSet(style)) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
    }
}

int32_t escapeAnswerOf(int32_t style)
{
    const auto buttons = buttonsOf(style);
    for (int32_t b : buttons)
        if (b == vbCancel)
            return vbCancel;
    if (buttons.size() == 1)
        return vbOK;
    // A Ja/Nee box is declined with Nee, as a desktop user expects of
    // Escape and of the title bar's close; an Abort/Retry/Ignore box with
    // Abort, which gives up what failed.
    if (buttonSet(style) == vbYesNo)
        return vbNo;
    return vbAbort;
}

namespace {

// The default button of a style; a default beyond the set's buttons falls
// back to the first, as the old box did.
int32_t defaultAnswerOf(int32_t style)
{
    const auto buttons = buttonsOf(style);
    const auto index = static_cast<std::size_t>(defaultButtonOf(style) - 1);
    return index < buttons.size() ? buttons[index] : buttons.front();
}

QString resolveTitle(const QString& title)
{
    return title.isEmpty() ? App().Title() : title;
}

// The box's buttons as they stand, left to right.
QList<QAbstractButton*> buttonsInPlace(const QMessageBox& box)
{
    QList<QAbstractButton*> buttons = box.buttons();
    std::sort(buttons.begin(), buttons.end(),
              [](const QAbstractButton* a, const QAbstractButton* b) { return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x(); });
    return buttons;
}

// Gives every button of a box that has none an access key: the first letter
// or digit of its text that no other button's key takes.
void giveAccessKeys(const QList<QAbstractButton*>& buttons)
{
    QString taken;
    const auto keyOf = [](const QString& text) -> QChar {
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != QLatin1Char('&')) continue;
            if (text[i + 1] != QLatin1Char('&')) return text[i + 1].toLower();
            ++i; // "&&" is an ampersand
        }
        return {};
    };
    for (QAbstractButton* b : buttons)
        if (const QChar key = keyOf(b->text()); !key.isNull()) taken += key;
    for (QAbstractButton* b : buttons) {
        QString text = b->text();
        if (!keyOf(text).isNull()) continue;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c.isLetterOrNumber() && !taken.contains(c.toLower())) {
                taken += c.toLower();
                text.insert(i, QLatin1Char('&'));
                b->setText(text);
                break;
            }
        }
    }
}

// Tab and Shift+Tab move the focus to the next and the previous button of
// the box, as they stand, round from the last to the first: Qt's own chain
// of a message box left a button out (Abort of Abort, Retry and Ignore).
class TabThroughButtons final : public QObject {
public:
    explicit TabThroughButtons(QMessageBox& box) : box_(box)
    {
        box.installEventFilter(this);
        for (QWidget* w : box.findChildren<QWidget*>())
            w->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
        if (!forward && key->key() != Qt::Key_Backtab && key->key() != Qt::Key_Tab)
            return false;
        const QList<QAbstractButton*> buttons = buttonsInPlace(box_);
        if (buttons.isEmpty())
            return false;
        const qsizetype at = buttons.indexOf(qobject_cast<QAbstractButton*>(box_.focusWidget()));
        const qsizetype n = buttons.size();
        const qsizetype next = at < 0 ? (forward ? 0 : n - 1) : (at + (forward ? 1 : n - 1)) % n;
        buttons[next]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }

private:
    QMessageBox& box_;
};

bool offscreenAllowed = false;

} // namespace

bool setOffscreenDialogsAllowed(bool allowed)
{
    return std::exchange(offscreenAllowed, allowed);
}

// Without a widget application no dialog can be shown: a program (or test)
// that prompts there gets an error instead of an abort inside Qt. On the
// off-screen platform a modal dialog would wait for ever for an answer.
void requireInteractiveDialogs(const QString& what)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw UnexpectedPrompt("prompt without a user interface: " + what.toStdString());
    if (!offscreenAllowed && QGuiApplication::platformName() == QLatin1String("offscreen"))
        throw UnexpectedPrompt("prompt on the off-screen platform, where nobody can answer it: " + what.toStdString());
}

namespace {

// How wide a box may grow for a long title or proposal: most of the screen.
int textRoom() { return availableArea(nullptr, QRect(0, 0, 1280, 1024)).width() * 4 / 5; }

class QtPromptService final : public PromptService {
public:
    int32_t messageBox(const MessageRequest& r) override
    {
        requireInteractiveDialogs(r.prompt);
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(r.title);
        // The old box showed its text as it is: a "<name>" in a message must
        // not be taken for markup.
        box.setTextFormat(Qt::PlainText);
        box.setText(r.prompt);
        switch (iconOf(r.buttons)) {
        case vbCritical: box.setIcon(QMessageBox::Critical); break;
        case vbQuestion: box.setIcon(QMessageBox::Question); break;
        case vbExclamation: box.setIcon(QMessageBox::Warning); break;
        case vbInformation: box.setIcon(QMessageBox::Information); break;
        default: break;
        }
        struct Entry { int32_t answer; QMessageBox::StandardButton button; };
        static const Entry table[] = {
            {vbOK, QMessageBox::Ok},         {vbCancel, QMessageBox::Cancel},
            {vbAbort, QMessageBox::Abort},   {vbRetry, QMessageBox::Retry},
            {vbIgnore, QMessageBox::Ignore}, {vbYes, QMessageBox::Yes},
            {vbNo, QMessageBox::No},
        };
        const int32_t defaultAnswer = defaultAnswerOf(r.buttons);
        const int32_t escapeAnswer = escapeAnswerOf(r.buttons);
        for (int32_t answer : buttonsOf(r.buttons))
            for (const auto& e : table)
                if (e.answer == answer) {
                    QPushButton* b = box.addButton(e.button);
                    if (answer == defaultAnswer)
                        box.setDefaultButton(b);
                    if (answer == escapeAnswer)
                        box.setEscapeButton(b);
                }
        QPushButton* help = nullptr;
        if (r.buttons & vbMsgBoxHelpButton)
            help = box.addButton(QMessageBox::Help);
        if (r.buttons & (vbMsgBoxSetForeground | vbSystemModal)) {
            box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        }
        // The title bar shows the whole title, as the old box did: a short
        // text would make the box narrower than its title (within the
        // screen). Added last, as the box rebuilds its layout for an icon.
        if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
            grid->addItem(new QSpacerItem(std::min(titleBarWidth(&box), textRoom()), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                          grid->rowCount(), 0, 1, grid->columnCount());
        }
        // Every button is reached by the keyboard: by its access key, and by
        // Tab (once the box has laid out its buttons).
        giveAccessKeys(box.buttons());
        box.setWindowModality(Qt::ApplicationModal);
        TabThroughButtons tabs(box);
        for (;;) {
            box.exec();
            QAbstractButton* clicked = box.clickedButton();
            if (help && clicked == help) {
                // The help button opens the help and keeps the box up.
                if (!r.helpFile.isEmpty())
                    HelpContext(r.helpFile, r.context);
                continue;
            }
            const auto sb = box.standardButton(clicked);
            for (const auto& e : table)
                if (e.button == sb)
                    return e.answer;
            return escapeAnswer != 0 ? escapeAnswer : defaultAnswer;
        }
    }

    std::optional<QString> inputBox(const InputRequest& r) override
    {
        requireInteractiveDialogs(r.prompt);
        QInputDialog dialog(QApplication::activeWindow());
        dialog.setWindowTitle(r.title);
        dialog.setLabelText(r.prompt);
        for (QLabel* label : dialog.findChildren<QLabel*>())
            label->setTextFormat(Qt::PlainText);
        dialog.setTextValue(r.defaultText);
        dialog.setInputMode(QInputDialog::TextInput);
        // The proposal is read whole (a path to a database, say): the box is
        // as wide as its text needs, within the screen.
        if (auto* edit = dialog.findChild<QLineEdit*>()) {
            const int room = textRoom();
            const QFontMetrics fm(edit->font());
            const int needed = fm.horizontalAdvance(r.defaultText + QStringLiteral("MM")) + 2 * edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
            edit->setMinimumWidth(std::min(std::max(needed, edit->sizeHint().width()), room));
        }
        if (r.xPos && r.yPos)
            moveWindowFrameTo(&dialog, QPoint(twipsToPixelsX(*r.xPos), twipsToPixelsY(*r.yPos)));
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.textValue();
    }
};

std::shared_ptr<PromptService>& installedPromptService()
{
    static std::shared_ptr<PromptService> service;
    return service;
}

} // namespace

PromptService& promptService()
{
    if (auto& s = installedPromptService())
        return *s;
    static QtPromptService qtService;
    return qtService;
}

std::shared_ptr<PromptService> setPromptService(std::shared_ptr<PromptService> service)
{
    auto previous = std::move(installedPromptService());
    installedPromptService() = std::move(service);
    return previous;
}

int32_t MsgBox(const QString& prompt, int32_t buttons, const QString& title, const QString& helpFile,
               int32_t context)
{
    MessageRequest request{prompt, buttons, resolveTitle(title), helpFile, context};
    return promptService().messageBox(request);
}

std::optional<QString> InputBoxOrCancel(const QString& prompt, const QString& title, const QString& defaultText)
{
    InputRequest request;
    request.prompt = prompt;
    request.title = resolveTitle(title);
    request.defaultText = defaultText;
    return promptService().inputBox(request);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText,
                 std::optional<int32_t> xPos, std::optional<int32_t> yPos, const QString& helpFile,
                 int32_t context)
{
    InputRequest request{prompt, resolveTitle(title), defaultText, xPos, yPos, helpFile, context};
    return promptService().inputBox(request).value_or(QString());
}

// --- test hook -------------------------------------------------------------

class PromptRecorder::Service final : public PromptService {
public:
    struct Answer {
        bool input = false;
        int32_t button = 0;
        std::optional<QString> text;
    };
    std::deque<Answer> queue;
    std::vector<Record> records;
    bool acceptDefaults = false;

    Record& record(Record::Kind kind, const QString& text, const QString& title, const QString& helpFile,
                   int32_t context)
    {
        Record rec;
        rec.kind = kind;
        rec.text = text;
        rec.title = title;
        rec.helpFile = helpFile;
        rec.context = context;
        records.push_back(rec);
        return records.back();
    }

    int32_t messageBox(const MessageRequest& r) override
    {
        record(Record::Message, r.prompt, r.title, r.helpFile, r.context).buttons = r.buttons;
        if (queue.empty() || queue.front().input) {
            if (acceptDefaults) {
                records.back().answered = true;
                return defaultAnswerOf(r.buttons);
            }
            throw UnexpectedPrompt(
                (queue.empty() ? "message box without a queued answer: " : "message box where an input box was expected: ")
                + r.prompt.toStdString());
        }
        const int32_t answer = queue.front().button;
        queue.pop_front();
        const auto offered = buttonsOf(r.buttons);
        if (std::find(offered.begin(), offered.end(), answer) == offered.end())
            throw UnexpectedPrompt("answer " + std::to_string(answer) + " is not a button of the message box: "
                                   + r.prompt.toStdString());
        records.back().answered = true;
        return answer;
    }

    std::optional<QString> inputBox(const InputRequest& r) override
    {
        record(Record::Input, r.prompt, r.title, r.helpFile, r.context).defaultText = r.defaultText;
        if (queue.empty() || !queue.front().input) {
            if (acceptDefaults) {
                records.back().answered = true;
                return r.defaultText;
            }
            throw UnexpectedPrompt(
                (queue.empty() ? "input box without a queued answer: " : "input box where a message box was expected: ")
                + r.prompt.toStdString());
        }
        auto answer = queue.front().text;
        queue.pop_front();
        records.back().answered = true;
        return answer;
    }
};

PromptRecorder::PromptRecorder() : service_(std::make_shared<Service>())
{
    previous_ = setPromptService(service_);
}

PromptRecorder::~PromptRecorder()
{
    setPromptService(std::move(previous_));
}

PromptRecorder& PromptRecorder::answer(int32_t button)
{
    service_->queue.push_back({false, button, std::nullopt});
    return *this;
}

PromptRecorder& PromptRecorder::answerInput(const QString& text)
{
    service_->queue.push_back({true, 0, text});
    return *this;
}

PromptRecorder& PromptRecorder::cancelInput()
{
    service_->queue.push_back({true, 0, std::nullopt});
    return *this;
}

PromptRecorder& PromptRecorder::acceptDefaults(bool on)
{
    service_->acceptDefaults = on;
    return *this;
}

const std::vector<PromptRecorder::Record>& PromptRecorder::records() const { return service_->records; }
std::size_t PromptRecorder::count() const { return service_->records.size(); }
std::size_t PromptRecorder::pending() const { return service_->queue.size(); }

const PromptRecorder::Record& PromptRecorder::last() const
{
    if (service_->records.empty())
        throw UnexpectedPrompt("no prompt was shown");
    return service_->records.back();
}

void PromptRecorder::clear()
{
    service_->records.clear();
    service_->queue.clear();
}

} // namespace forms
