/*
 * Shows the file, colour, font and printer dialogs through one replaceable DialogService and
 * settles the names of the files chosen. The free Show functions ask dialogService(), which gives
 * the installed service or else the Qt one, and the file functions among them then complete
 * missing endings in what comes back. Filters arrive as "description|patterns" pairs numbered from
 * 1, and the helpers for Qt filters and for endings read that same form. DialogRecorder installs a
 * service that answers from a queue and opens no window. The installed service and the remembered
 * folders are shared by the whole process.
 */
#include "forms/CommonDialogs.h"

#include "forms/PrintSetup.h"
#include "forms/Printers.h"
#include "forms/Prompts.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QMessageBox>
#include <QFontDialog>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

namespace forms {

namespace {

// Red sits in the lowest byte: 0x0000FF is pure red and 0xFF0000 pure blue. Bits above the lowest
// 24 are not read.
QColor toQColor(uint32_t bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF));
}

// The inverse of toQColor. Alpha is dropped, so the top byte of the result is 0.
uint32_t fromQColor(const QColor& c)
{
    return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8)
           | (static_cast<uint32_t>(c.blue()) << 16);
}

// The file dialog. As a save dialog it asks before replacing the file that
// is written, whose name has the ending savedFileName gives it ("plan 1.5"
// under PNG: "plan 1.5.png"), not the file of the name as typed.
class EndingFileDialog final : public QFileDialog {
public:
    // `save`: the request of a save dialog; none for an open dialog.
    EndingFileDialog(const QString& title, const QString& folder, const FileDialogRequest* save, QStringList qtFilters)
        : QFileDialog(QApplication::activeWindow(), title, folder), save_(save), filters_(std::move(qtFilters))
    {
        if (!filters_.isEmpty()) setNameFilters(filters_);
    }

    // The type chosen, 1-based.
    int chosenType() const { return std::max(1, static_cast<int>(filters_.indexOf(selectedNameFilter())) + 1); }

    void accept() override
    {
        // For an open dialog the list stays empty, so the next test hands over to Qt and save_ is
        // not used while it is null.
        const QStringList files = save_ ? selectedFiles() : QStringList();
        // A folder typed is opened, as the dialog does.
        if (files.size() != 1 || files.first().isEmpty() || QFileInfo(files.first()).isDir()) {
            QFileDialog::accept();
            return;
        }
        // ShowSaveFile calls savedFileName again with the same filter, type and default ending on
        // the name this dialog returns. The two calls must stay alike, or the question below would
        // concern another file than the one the caller gets.
        const QString name = savedFileName(files.first(), save_->filter, chosenType(), save_->defaultExt);
        // Nothing is added to the name, so Qt's own check already looks at the right file.
        if (name == files.first()) {
            QFileDialog::accept();
            return;
        }
        // The dialog's own checks concern the name as typed; the file
        // written is this one. The question is the dialog's own, in the
        // language of Qt's texts.
        const QFileInfo info(name);
        // A folder already has the completed name, so no file can be written there. Returning
        // without accepting keeps the dialog open.
        if (info.isDir()) return;
        if (info.exists() && !testOption(DontConfirmOverwrite)) {
            const QString question =
                QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?").arg(info.fileName());
            if (QMessageBox::warning(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                != QMessageBox::Yes)
                return;
        }
        // Closes the dialog past QFileDialog::accept, which would check the name as typed and
        // might ask about that file as well. selectedFiles() still gives the name without the
        // added ending.
        QDialog::accept();
    }

private:
    const FileDialogRequest* save_;
    QStringList filters_;
};

std::optional<QStringList> runFileDialog(const FileDialogRequest& r, bool save, bool multiple = false,
                                         int* chosenFilter = nullptr)
{
    requireInteractiveDialogs(save ? QStringLiteral("save dialog") : QStringLiteral("open dialog"));
    // Each pair of the filter gives a non-empty entry, even with a blank description, so skipping
    // empty parts does not shift the type numbers.
    const QStringList filters = qtFilter(r.filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    EndingFileDialog dialog(r.title, r.initDir, save ? &r : nullptr, filters);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A save dialog must take names that do not exist yet, and so does an open dialog unless the
    // request has mustExist set. Asking for several files comes before both.
    dialog.setFileMode(multiple             ? QFileDialog::ExistingFiles
                       : save || !r.mustExist ? QFileDialog::AnyFile
                                              : QFileDialog::ExistingFile);
    if (!r.overwritePrompt)
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    int index = 0;
    if (!filters.isEmpty()) {
        // The request counts types from 1 and the list from 0, so filterIndex 2 selects entry 1.
        // Zero, a negative number or one past the end falls back to the first type.
        index = r.filterIndex >= 1 && r.filterIndex <= filters.size() ? r.filterIndex - 1 : 0;
        dialog.selectNameFilter(filters.at(index));
    }
    // A saved name typed without an ending gets the chosen type's, already
    // in the dialog (also where it is the desktop's own).
    const auto suffixFor = [&](int i) { return save ? saveExtension(r.filter, i + 1, r.defaultExt) : r.defaultExt; };
    dialog.setDefaultSuffix(suffixFor(index));
    if (save)
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& chosen) {
            // The suffix has to follow the type: after a change from *.png to *.jpg a bare "plan"
            // must become "plan.jpg". A text not in the list gives -1, thus type 0, for which
            // saveExtension returns the default ending.
            dialog.setDefaultSuffix(suffixFor(static_cast<int>(filters.indexOf(chosen))));
        });
    if (!r.fileName.isEmpty())
        dialog.selectFile(r.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // Written only after acceptance, so a cancelled dialog leaves the caller's variable as it was.
    if (chosenFilter)
        *chosenFilter = dialog.chosenType();
    return dialog.selectedFiles();
}

// Cancelling and an empty list both come out as no file.
std::optional<QString> firstOf(const std::optional<QStringList>& files)
{
    if (!files || files->isEmpty())
        return std::nullopt;
    return files->first();
}

// Serves when no other service is installed. It overrides the richer calls too, so that the chosen
// type and the full list of files reach the caller instead of the substitutes the base class makes
// from the simple calls.
class QtDialogs final : public DialogService {
public:
    std::optional<QString> showOpen(const FileDialogRequest& r) override { return firstOf(runFileDialog(r, false)); }
    std::optional<QString> showSave(const FileDialogRequest& r) override { return firstOf(runFileDialog(r, true)); }
    std::optional<SaveFileResult> showSaveFile(const FileDialogRequest& r) override
    {
        SaveFileResult result;
        const auto file = firstOf(runFileDialog(r, true, false, &result.filterIndex));
        if (!file)
            return std::nullopt;
        result.file = *file;
        return result;
    }
    std::optional<QStringList> showOpenMultiple(const FileDialogRequest& r) override { return runFileDialog(r, false, true); }
    std::optional<OpenFilesResult> showOpenFiles(const FileDialogRequest& r, bool multiple) override
    {
        OpenFilesResult result;
        const auto files = runFileDialog(r, false, multiple, &result.filterIndex);
        if (!files)
            return std::nullopt;
        result.files = *files;
        return result;
    }

    std::optional<uint32_t> showColor(uint32_t initial) override
    {
        requireInteractiveDialogs(QStringLiteral("colour dialog"));
        const QColor c = QColorDialog::getColor(toQColor(initial), QApplication::activeWindow());
        if (!c.isValid())
            return std::nullopt;
        return fromQColor(c);
    }

    // Qt keeps one set of sixteen custom colours for the process: the
    // caller's are put in before and read back after, whatever the answer.
    std::optional<uint32_t> showColorCustom(uint32_t initial, CustomColors& custom) override
    {
        requireInteractiveDialogs(QStringLiteral("colour dialog"));
        // The smaller of the two counts keeps both loops inside Qt's set and the caller's array.
        const int n = std::min<int>(QColorDialog::customCount(), static_cast<int>(custom.size()));
        for (int i = 0; i < n; ++i)
            QColorDialog::setCustomColor(i, toQColor(custom[static_cast<std::size_t>(i)]));
        const QColor c = QColorDialog::getColor(toQColor(initial), QApplication::activeWindow());
        for (int i = 0; i < n; ++i)
            custom[static_cast<std::size_t>(i)] = fromQColor(QColorDialog::customColor(i));
        if (!c.isValid())
            return std::nullopt;
        return fromQColor(c);
    }

    std::optional<FontChoice> showFont(const FontChoice& initial) override
    {
        requireInteractiveDialogs(QStringLiteral("font dialog"));
        // A size of 0 or less leaves the font at the size Qt gives it.
        QFont font(initial.name);
        if (initial.size > 0)
            font.setPointSizeF(initial.size);
        font.setBold(initial.bold);
        font.setItalic(initial.italic);
        font.setUnderline(initial.underline);
        font.setStrikeOut(initial.strikethru);
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, font, QApplication::activeWindow());
        if (!ok)
            return std::nullopt;
        // Starts from the caller's choice, so whatever the lines below do not overwrite is handed
        // back unchanged.
        FontChoice result = initial;
        result.name = chosen.family();
        result.size = chosen.pointSizeF();
        result.bold = chosen.bold();
        result.italic = chosen.italic();
        result.underline = chosen.underline();
        result.strikethru = chosen.strikeOut();
        return result;
    }

    bool showPrinter() override { return showPrinterSetup(QString()); }
    bool showPrinterSetup(const QString& title) override
    {
        requireInteractiveDialogs(QStringLiteral("printer dialog"));
        return runPrinterSetup(title);
    }
};

// Holds null until a service is installed. As a static inside a function it is made at first use,
// so static objects of other files may call it while they are being built.
std::shared_ptr<DialogService>& installed()
{
    static std::shared_ptr<DialogService> service;
    return service;
}

// The chosen name with the default extension added when it has none.
std::optional<QString> withDefaultExt(std::optional<QString> name, const QString& ext)
{
    // A name with any suffix is left alone, and the suffix is whatever follows the last dot: "plan
    // 1.5" counts as having one, "plan" does not.
    if (name && !name->isEmpty() && !ext.isEmpty() && QFileInfo(*name).suffix().isEmpty())
        *name += QLatin1Char('.') + ext;
    return name;
}

} // namespace

// Lets a service that implements only showOpen answer a request for several files, with a list of
// one.
std::optional<QStringList> DialogService::showOpenMultiple(const FileDialogRequest& request)
{
    const auto one = showOpen(request);
    if (!one)
        return std::nullopt;
    return QStringList{*one};
}

// Built on the two simpler calls, which do not tell which type was chosen. The requested
// filterIndex is therefore returned as the answer. An empty list counts as cancelled.
std::optional<OpenFilesResult> DialogService::showOpenFiles(const FileDialogRequest& request, bool multiple)
{
    std::optional<QStringList> files;
    if (multiple)
        files = showOpenMultiple(request);
    else if (const auto one = showOpen(request))
        files = QStringList{*one};
    if (!files || files->isEmpty())
        return std::nullopt;
    return OpenFilesResult{*files, request.filterIndex};
}

// showSave gives only a name, so the type reported is the one requested. A service that knows the
// user's choice has to override this.
std::optional<SaveFileResult> DialogService::showSaveFile(const FileDialogRequest& request)
{
    const auto file = showSave(request);
    if (!file)
        return std::nullopt;
    return SaveFileResult{*file, request.filterIndex};
}

// The caller gets the former service and has to pass it back to restore it. Null means that none
// was installed, and installing null brings the Qt dialogs back.
std::shared_ptr<DialogService> setDialogService(std::shared_ptr<DialogService> service)
{
    auto previous = std::move(installed());
    installed() = std::move(service);
    return previous;
}

// The reference does not share ownership of an installed service, so it should be used at once and
// not kept across a call of setDialogService.
DialogService& dialogService()
{
    static QtDialogs qt;
    auto& s = installed();
    return s ? *s : static_cast<DialogService&>(qt);
}

namespace {

// The description without a list of patterns at its end. Old filters often
// name their patterns in the description too ("Kaarten (*.map)|*.map"), and
// Qt shows the description followed by the filter's own list, which would
// show the patterns twice.
QString withoutPatternList(const QString& description)
{
    static const QRegularExpression tail(QStringLiteral(R"(\s*\(([^()]*)\)\s*$)"));
    static const QRegularExpression separators(QStringLiteral(R"([\s;,]+)"));
    static const QRegularExpression pattern(QStringLiteral(R"(^(?:[*?]|\.\w))"));
    const QRegularExpressionMatch m = tail.match(description);
    if (!m.hasMatch()) return description;
    const QStringList items = m.captured(1).split(separators, Qt::SkipEmptyParts);
    // The tail goes only if each item in the brackets looks like a pattern. "Foto's (*.jpg;
    // *.png)" becomes "Foto's", while "Kaarten (oud)" and empty brackets stay as they are.
    const bool patterns = !items.isEmpty() && std::all_of(items.begin(), items.end(), [](const QString& item) {
        return pattern.match(item).hasMatch();
    });
    return patterns ? description.left(m.capturedStart()).trimmed() : description;
}

} // namespace

// Takes the parts two by two: "Kaarten (*.map)|*.map|Alles|*.*" becomes "Kaarten (*.map);;Alles
// (*)". A last description without patterns is left out, which is why the loop tests i + 1.
QString qtFilter(const QString& oldFilter)
{
    const QStringList parts = oldFilter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns) {
            p = p.trimmed();
            // "*.*" meant every file, also one without an extension.
            if (p == QLatin1String("*.*"))
                p = QStringLiteral("*");
        }
        // Trimming can leave patterns empty, as with "*.a; ;*.b"; these would put stray spaces in
        // the joined list.
        patterns.removeAll(QString());
        out << withoutPatternList(parts.at(i).trimmed()) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

namespace {

// The single ending a pattern names ("*.jpg" gives "jpg"); empty for one
// that names none ("*.*", "*", "bil*").
QString patternEnding(const QString& pattern)
{
    // The ending itself may hold no dot, star, question mark or space, so "*.tar.gz" and "*.jp?"
    // name none.
    static const QRegularExpression oneEnding(QStringLiteral(R"(^\*\.([^*?.\s]+)$)"));
    const QRegularExpressionMatch m = oneEnding.match(pattern.trimmed());
    return m.hasMatch() ? m.captured(1) : QString();
}

// The ending of the first pattern of the type at filterIndex (1-based);
// empty when it names none or there is no such type.
QString typeEnding(const QString& oldFilter, int filterIndex)
{
    const QStringList parts = oldFilter.split(QLatin1Char('|'));
    // The patterns of type n are part 2n - 1: type 1 is part 1 and type 2 is part 3. The parts
    // before them are the descriptions.
    const int at = 2 * filterIndex - 1;
    if (filterIndex < 1 || at >= parts.size()) return {};
    const QStringList patterns = parts.at(at).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return patterns.isEmpty() ? QString() : patternEnding(patterns.first());
}

// The first type (1-based) with a pattern whose ending the file name ends
// with, the type at `first` tried before the others; 0 for none. "a.jpg"
// counts, ".jpg" alone does not.
int typeOfEnding(const QString& fileName, const QString& oldFilter, int first)
{
    const QStringList parts = oldFilter.split(QLatin1Char('|'));
    const auto offers = [&](int type) {
        const int at = 2 * type - 1;
        if (type < 1 || at >= parts.size()) return false;
        for (const QString& pattern : parts.at(at).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString ending = patternEnding(pattern);
            // The name must be longer than the dot and the ending together. For "jpg" that is more
            // than 4 characters, so "a.jpg" with 5 passes and ".jpg" with 4 does not. Case is
            // ignored.
            if (!ending.isEmpty() && fileName.size() > ending.size() + 1
                && fileName.endsWith(QLatin1Char('.') + ending, Qt::CaseInsensitive))
                return true;
        }
        return false;
    };
    // The chosen type goes first because two types may offer the same ending; without this the
    // lower number would win over the user's choice.
    if (offers(first)) return first;
    for (int type = 1; 2 * type - 1 < parts.size(); ++type)
        if (offers(type)) return type;
    return 0;
}

} // namespace

// The type's own first ending goes before the default one, which serves only for types such as
// "*.*" or a number outside the filter.
QString saveExtension(const QString& oldFilter, int filterIndex, const QString& defaultExt)
{
    const QString ending = typeEnding(oldFilter, filterIndex);
    return ending.isEmpty() ? defaultExt : ending;
}

// Completes a typed name in three steps. An ending that any type of the filter offers is kept, so
// "a.jpg" stays under PNG if JPEG is also listed. Otherwise the chosen type's first ending is
// added, and "plan 1.5" becomes "plan 1.5.png". If that type names no ending, the default one is
// added, but only to a name without a suffix. A completed name such as "plan 1.5.png" passes
// through unchanged, so calling this twice does no harm.
QString savedFileName(const QString& typed, const QString& oldFilter, int filterIndex, const QString& defaultExt)
{
    if (typed.isEmpty()) return typed;
    const QString name = QFileInfo(typed).fileName();
    if (typeOfEnding(name, oldFilter, filterIndex) > 0) return typed;
    const QString chosen = typeEnding(oldFilter, filterIndex);
    QString ending = chosen;
    // Under every file's type a name keeps what it has.
    if (chosen.isEmpty()) ending = QFileInfo(typed).suffix().isEmpty() ? defaultExt : QString();
    // An empty name means that the path ends in a separator; an ending added there would make a
    // file of its own inside that folder.
    if (ending.isEmpty() || name.isEmpty()) return typed;
    // "plan." is "plan" with the ending, not "plan..png".
    return typed + (typed.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".")) + ending;
}

// With PNG as type 1 and JPEG as type 2, "a.jpg" saved under type 1 gives 2. A name that no type
// offers keeps the type given.
int savedFileType(const QString& name, const QString& oldFilter, int filterIndex)
{
    const int offering = typeOfEnding(QFileInfo(name).fileName(), oldFilter, filterIndex);
    return offering > 0 ? offering : filterIndex;
}

// Each candidate must exist as a folder at this moment, so a remembered folder that was since
// removed falls through to the documents folder and then to the home folder.
QString proposedFolder(const QString& lastFolder)
{
    if (!lastFolder.isEmpty() && QFileInfo(lastFolder).isDir()) return lastFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}

namespace {

// One folder for each use, kept in memory only and gone when the program ends.
QHash<QString, QString>& chosenFolders()
{
    static QHash<QString, QString> folders;
    return folders;
}

} // namespace

// A use without a remembered folder gives an empty string, which proposedFolder takes as no last
// folder.
QString proposedFolderFor(const QString& use) { return proposedFolder(chosenFolders().value(use)); }

// A blank name leaves the folder remembered earlier in place; any other replaces it with the
// absolute folder of the file.
void rememberChosenFile(const QString& use, const QString& file)
{
    if (!file.trimmed().isEmpty()) chosenFolders().insert(use, QFileInfo(file.trimmed()).absolutePath());
}

void forgetChosenFolders() { chosenFolders().clear(); }

std::optional<QString> ShowOpen(const FileDialogRequest& r)
{
    return withDefaultExt(dialogService().showOpen(r), r.defaultExt);
}

// Goes through ShowSaveFile, so that both ways of saving complete a name by the same rules.
std::optional<QString> ShowSave(const FileDialogRequest& r)
{
    const auto chosen = ShowSaveFile(r);
    if (!chosen)
        return std::nullopt;
    return chosen->file;
}

std::optional<SaveFileResult> ShowSaveFile(const FileDialogRequest& r)
{
    auto chosen = dialogService().showSaveFile(r);
    if (chosen) {
        // The type of the name's final ending, as the file's name tells it:
        // the one kept, or the default one given under every file's type.
        chosen->file = savedFileName(chosen->file, r.filter, chosen->filterIndex, r.defaultExt);
        // Must come after the name is completed, since it judges the type by the final ending.
        chosen->filterIndex = savedFileType(chosen->file, r.filter, chosen->filterIndex);
    }
    return chosen;
}

std::optional<QStringList> ShowOpenMultiple(const FileDialogRequest& r)
{
    // The default ending is added to each file separately, so names with and without one may be
    // mixed.
    auto files = dialogService().showOpenMultiple(r);
    if (files)
        for (QString& f : *files)
            f = *withDefaultExt(f, r.defaultExt);
    return files;
}

std::optional<OpenFilesResult> ShowOpenFiles(const FileDialogRequest& r, bool multiple)
{
    auto result = dialogService().showOpenFiles(r, multiple);
    if (result)
        for (QString& f : result->files)
            f = *withDefaultExt(f, r.defaultExt);
    return result;
}

// Only the lowest 24 bits carry the colour; masking here means that a service does not see a set
// top byte.
std::optional<uint32_t> ShowColor(uint32_t initial) { return dialogService().showColor(initial & 0x00FFFFFFu); }
std::optional<uint32_t> ShowColor(uint32_t initial, CustomColors& customColors)
{
    // Cleans the caller's own array, which therefore stays masked even if the dialog is cancelled.
    for (uint32_t& c : customColors) c &= 0x00FFFFFFu;
    return dialogService().showColorCustom(initial & 0x00FFFFFFu, customColors);
}
std::optional<FontChoice> ShowFont(const FontChoice& initial) { return dialogService().showFont(initial); }
bool ShowPrinter(const QString& title) { return dialogService().showPrinterSetup(title); }

// --- test hook ------------------------------------------------------------------

class DialogRecorder::Service final : public DialogService {
public:
    // Answers leave at the front in the order they were queued, whatever dialog they were meant
    // for, so a test must queue them in the order the dialogs come up.
    std::deque<Answer> queue;
    std::vector<Record> records;

    // The next answer, which must be cancel or of type T.
    template <class T>
    std::optional<T> next(const char* what)
    {
        if (queue.empty())
            throw UnexpectedPrompt(std::string(what) + " dialog without a queued answer");
        // The answer is taken out before its type is checked, so one that does not fit is used up
        // by the dialog that throws.
        Answer a = queue.front();
        queue.pop_front();
        if (std::holds_alternative<std::monostate>(a))
            return std::nullopt;
        if (!std::holds_alternative<T>(a))
            throw UnexpectedPrompt(std::string("queued answer does not fit the ") + what + " dialog");
        return std::get<T>(a);
    }

    std::optional<QString> showOpen(const FileDialogRequest& r) override
    {
        // Recorded before the answer is looked up, so a dialog that ends in an exception still
        // appears in records().
        records.push_back({Open, r, 0, {}, {}});
        return next<QString>("open");
    }
    std::optional<QString> showSave(const FileDialogRequest& r) override
    {
        records.push_back({Save, r, 0, {}, {}});
        return next<QString>("save");
    }
    std::optional<SaveFileResult> showSaveFile(const FileDialogRequest& r) override
    {
        records.push_back({Save, r, 0, {}, {}});
        // An answer queued together with a type number is stored as OpenFilesResult and serves a
        // save dialog as well. Its first file is the name as typed, to which ShowSaveFile then
        // applies the ending rules.
        if (!queue.empty() && std::holds_alternative<OpenFilesResult>(queue.front())) {
            const auto typed = next<OpenFilesResult>("save");
            return SaveFileResult{typed->files.value(0), typed->filterIndex};
        }
        const auto file = next<QString>("save");
        if (!file)
            return std::nullopt;
        return SaveFileResult{*file, r.filterIndex};
    }
    std::optional<QStringList> showOpenMultiple(const FileDialogRequest& r) override
    {
        records.push_back({OpenMultiple, r, 0, {}, {}});
        // One file queued with answerFile answers it as a list of one.
        if (!queue.empty() && std::holds_alternative<QString>(queue.front())) {
            // The test above has settled the type, so next cannot return an empty optional here
            // and *one may be read.
            const auto one = next<QString>("open");
            return QStringList{*one};
        }
        return next<QStringList>("open");
    }
    std::optional<OpenFilesResult> showOpenFiles(const FileDialogRequest& r, bool multiple) override
    {
        records.push_back({multiple ? OpenMultiple : Open, r, 0, {}, {}});
        // Has to come before front(), which is undefined on an empty deque.
        if (queue.empty())
            throw UnexpectedPrompt("open dialog without a queued answer");
        // A copy, because the answer is removed from the queue while it is still being read.
        const Answer a = queue.front();
        if (std::holds_alternative<OpenFilesResult>(a)) {
            queue.pop_front();
            return std::get<OpenFilesResult>(a);
        }
        std::optional<QStringList> files;
        if (std::holds_alternative<QString>(a)) {
            if (const auto one = next<QString>("open"))
                files = QStringList{*one};
        } else {
            // A queued cancel also lands here and gives an empty optional. An answer of another
            // type, such as a colour, throws.
            files = next<QStringList>("open");
        }
        if (!files)
            return std::nullopt;
        return OpenFilesResult{*files, r.filterIndex};
    }
    std::optional<uint32_t> showColor(uint32_t initial) override
    {
        records.push_back({Color, {}, initial, {}, {}});
        return nextColor(nullptr);
    }
    std::optional<uint32_t> showColorCustom(uint32_t initial, CustomColors& custom) override
    {
        records.push_back({Color, {}, initial, {}, custom});
        return nextColor(&custom);
    }
    // A colour answer: cancel, a colour, or a colour answer that also
    // defines custom colours.
    std::optional<uint32_t> nextColor(CustomColors* custom)
    {
        // Handled apart from next because such an answer may carry custom colours without a
        // colour, as after cancelColor. The custom colours are handed over in both cases, and
        // dropped when the caller passed none.
        if (!queue.empty() && std::holds_alternative<ColorAnswer>(queue.front())) {
            const ColorAnswer a = std::get<ColorAnswer>(queue.front());
            queue.pop_front();
            if (custom) *custom = a.customColors;
            return a.color;
        }
        return next<uint32_t>("colour");
    }
    std::optional<FontChoice> showFont(const FontChoice& initial) override
    {
        records.push_back({Font, {}, 0, initial, {}});
        return next<FontChoice>("font");
    }
    bool showPrinter() override { return showPrinterSetup(QString()); }
    bool showPrinterSetup(const QString& title) override
    {
        // The title is recorded in the request of the record, where the titles of the file dialogs
        // are found too.
        FileDialogRequest titled;
        titled.title = title;
        records.push_back({Printer, titled, 0, {}, {}});
        // A printer answer is queued as its device name (a QString).
        const auto name = next<QString>("printer");
        if (!name)
            return false;
        // Makes the answer take effect by selecting the named printer, as a user would in the real
        // dialog. Cancelling leaves the printer alone.
        setPrinter(*name);
        return true;
    }
};

// Keeps the former service for the destructor. Recorders may be nested, but must be destroyed in
// reverse order, or an older service is put back over a newer one.
DialogRecorder::DialogRecorder() : service_(std::make_shared<Service>()) { previous_ = setDialogService(service_); }
DialogRecorder::~DialogRecorder() { setDialogService(std::move(previous_)); }

// Queued as a plain QString, which open, save and printer dialogs accept alike. A single path also
// answers a request for several files.
DialogRecorder& DialogRecorder::answerFile(const QString& path)
{
    service_->queue.emplace_back(path);
    return *this;
}

// Fits ShowOpenFiles, ShowSaveFile and ShowSave. ShowOpen and ShowOpenMultiple throw on it, as
// they have no place for a type number.
DialogRecorder& DialogRecorder::answerFile(const QString& path, int filterIndex)
{
    service_->queue.emplace_back(OpenFilesResult{{path}, filterIndex});
    return *this;
}

// Fits the dialogs that return a list; a save dialog or a plain ShowOpen throws on it.
DialogRecorder& DialogRecorder::answerFiles(const QStringList& paths)
{
    service_->queue.emplace_back(paths);
    return *this;
}

DialogRecorder& DialogRecorder::answerFiles(const QStringList& paths, int filterIndex)
{
    service_->queue.emplace_back(OpenFilesResult{paths, filterIndex});
    return *this;
}

DialogRecorder& DialogRecorder::answerColor(uint32_t color)
{
    service_->queue.emplace_back(color);
    return *this;
}

DialogRecorder& DialogRecorder::answerColor(uint32_t color, const CustomColors& customColors)
{
    service_->queue.emplace_back(ColorAnswer{color, customColors});
    return *this;
}

// Acts out a user who defines custom colours and then cancels: no colour comes back, yet the
// caller's array changes.
DialogRecorder& DialogRecorder::cancelColor(const CustomColors& customColors)
{
    service_->queue.emplace_back(ColorAnswer{std::nullopt, customColors});
    return *this;
}

DialogRecorder& DialogRecorder::answerFont(const FontChoice& font)
{
    service_->queue.emplace_back(font);
    return *this;
}

// Stored in the same form as a file path, so only the order in the queue keeps the two apart.
DialogRecorder& DialogRecorder::answerPrinter(const QString& deviceName)
{
    service_->queue.emplace_back(deviceName);
    return *this;
}

// Fits every kind of dialog, since next tests for it before it compares types.
DialogRecorder& DialogRecorder::cancel()
{
    service_->queue.emplace_back(std::monostate{});
    return *this;
}

// The reference points into the recorder's service; a later dialog may move the entries, so an
// element should not be held across one.
const std::vector<DialogRecorder::Record>& DialogRecorder::records() const { return service_->records; }
// Answers not yet taken; more than 0 at the end of a test means that fewer dialogs came up than
// were prepared for.
std::size_t DialogRecorder::pending() const { return service_->queue.size(); }

} // namespace forms
