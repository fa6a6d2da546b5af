#pragma once
// The common dialogs (open, save, colour, font, printer) behind one
// replaceable service, so that tests answer them. Every call returns nothing
// (nullopt / false) when the user cancels.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace forms {

struct FileDialogRequest {
    QString title;
    // The old filter form: "Description|*.ext;*.ext2|All files|*.*".
    QString filter;
    int filterIndex = 1;     // 1-based
    QString initDir;
    QString fileName;
    // Without dot. A save gives a name that does not end with an ending one
    // of the dialog's types offers the ending of the type chosen (see
    // savedFileName); this one serves a type with no single ending ("*.*").
    // An open adds this one to a name without an ending. Empty: nothing.
    QString defaultExt;
    bool mustExist = true;   // open: the file must exist
    bool overwritePrompt = true; // save: ask before replacing
};

struct FontChoice {
    QString name;
    double size = 8.25;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethru = false;
    uint32_t color = 0; // 0x00BBGGRR
};

// The sixteen custom colours of the colour chooser, 0x00BBGGRR.
using CustomColors = std::array<uint32_t, 16>;

// What an open dialog gave back: the chosen files (full paths, at least
// one) and the filter the user had chosen when he confirmed (1-based).
struct OpenFilesResult {
    QStringList files;
    int filterIndex = 1;
};

// What a save dialog gave back: the chosen file and the file type it is
// written in (1-based), which agree: a name typed without an ending of the
// dialog's types has the chosen type's (savedFileName), and the file is
// written in the type whose ending its name has (savedFileType).
struct SaveFileResult {
    QString file;
    int filterIndex = 1;
};

class DialogService {
public:
    virtual ~DialogService() = default;
    virtual std::optional<QString> showOpen(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> showSave(const FileDialogRequest& request) = 0;
    // Open with multiple choice: the chosen files (at least one). A service
    // without its own answers with the single choice of showOpen.
    virtual std::optional<QStringList> showOpenMultiple(const FileDialogRequest& request);
    // Open, one file or (multiple) several, with the filter the user chose.
    // A service without its own answers through showOpen or
    // showOpenMultiple, with the request's filter as the one chosen.
    virtual std::optional<OpenFilesResult> showOpenFiles(const FileDialogRequest& request, bool multiple);
    // Save, with the file type the user chose. A service without its own
    // answers through showSave, with the request's type as the one chosen.
    virtual std::optional<SaveFileResult> showSaveFile(const FileDialogRequest& request);
    // Colours are 0x00BBGGRR values.
    virtual std::optional<uint32_t> showColor(uint32_t initial) = 0;
    // The colour chooser showing the caller's custom colours; the colours
    // the user defines in it come back in `custom`, also when he cancels.
    // A service without custom colours leaves them as they are.
    virtual std::optional<uint32_t> showColorCustom(uint32_t initial, CustomColors& custom)
    {
        (void)custom;
        return showColor(initial);
    }
    virtual std::optional<FontChoice> showFont(const FontChoice& initial) = 0;
    // The printer setup: the user chooses the printer and the paper for
    // later printing; on OK the choice becomes the current printer and its
    // page setup (PrintSetup.h).
    virtual bool showPrinter() = 0;
    // The same with the dialog's title; by default as showPrinter.
    virtual bool showPrinterSetup(const QString& title)
    {
        (void)title;
        return showPrinter();
    }
};

std::shared_ptr<DialogService> setDialogService(std::shared_ptr<DialogService> service);
DialogService& dialogService();

// Converts the old filter form into Qt's ("Description (*.ext *.ext2);;...").
QString qtFilter(const QString& oldFilter);

// The ending a saved name gets when the type at filterIndex (1-based) of the
// old filter is chosen: the ending of the type's first pattern ("*.txt"
// gives "txt"), or defaultExt when that pattern names no single ending
// ("*.*", "*") or there is no such type.
QString saveExtension(const QString& oldFilter, int filterIndex, const QString& defaultExt);
// The one rule of every save dialog for the name typed: a name counts as
// having an ending only where it ends with an ending one of the dialog's
// types offers ("a.jpg" under Bitmap stays "a.jpg"). Any other name gets the
// chosen type's ending ("Waal versie 1.5" under JPEG is "Waal versie
// 1.5.jpg", "plan.v2" under Bitmap "plan.v2.bmp"). Under a type with no
// single ending ("Alle bestanden (*.*)") a name is kept as typed, and only
// one without any ending gets defaultExt.
QString savedFileName(const QString& typed, const QString& oldFilter, int filterIndex, const QString& defaultExt);
// The type (1-based) a saved file is written in, by the same rule: a name
// that ends with an ending one of the dialog's types offers is written in
// that type, whatever the type chosen ("verslag.txt" under "Rich Text File"
// is Text File's, "foto.png" under JPEG is PNG's); the chosen type offering
// it goes first. Any other name is written in the type chosen (filterIndex).
int savedFileType(const QString& name, const QString& oldFilter, int filterIndex);

// The folder a file dialog opens in: the folder last used there while it
// still exists, else the user's documents folder, else the home folder;
// never the program's own folder, where a user has no files (and often no
// rights).
QString proposedFolder(const QString& lastFolder);

// The program's file dialogs remember, while the program runs, the folder
// last chosen for each use (a name of the caller's own: "alternatives",
// "scoretable"...), whichever window asks, also one made anew each time.
// What a dialog of that use proposes: proposedFolder of that folder.
QString proposedFolderFor(const QString& use);
// A file chosen in a dialog of that use: its folder is the next proposal
// (nothing for an empty name).
void rememberChosenFile(const QString& use, const QString& file);
// Forgets every use's folder (a test's fresh start).
void forgetChosenFolders();

std::optional<QString> ShowOpen(const FileDialogRequest& request);
// The chosen file; a name without an ending gets the chosen type's.
std::optional<QString> ShowSave(const FileDialogRequest& request);
// The same with the file type it is written in (savedFileType).
std::optional<SaveFileResult> ShowSaveFile(const FileDialogRequest& request);
std::optional<QStringList> ShowOpenMultiple(const FileDialogRequest& request);
std::optional<OpenFilesResult> ShowOpenFiles(const FileDialogRequest& request, bool multiple);
std::optional<uint32_t> ShowColor(uint32_t initial = 0);
std::optional<uint32_t> ShowColor(uint32_t initial, CustomColors& customColors);
std::optional<FontChoice> ShowFont(const FontChoice& initial = {});
bool ShowPrinter(const QString& title = {});

// Test hook: answers dialogs from a queue and records which were shown; a
// dialog without a queued answer throws UnexpectedPrompt (Prompts.h).
class DialogRecorder {
public:
    enum Kind { Open, Save, Color, Font, Printer, OpenMultiple };
    struct Record {
        Kind kind = Open;
        FileDialogRequest file; // Open/Save; Printer: the title only
        uint32_t color = 0;     // Color: initial
        FontChoice font;        // Font: initial
        std::optional<CustomColors> customColors; // Color: the custom colours shown, when given
    };
    // A colour answer that also changes the custom colours (no colour: cancelled).
    struct ColorAnswer {
        std::optional<uint32_t> color;
        CustomColors customColors{};
    };
    // Cancel, a file or printer name, a colour, a font, a colour with custom
    // colours, several files, files with the filter chosen.
    using Answer = std::variant<std::monostate, QString, uint32_t, FontChoice, ColorAnswer, QStringList, OpenFilesResult>;

    DialogRecorder();
    ~DialogRecorder();
    DialogRecorder(const DialogRecorder&) = delete;
    DialogRecorder& operator=(const DialogRecorder&) = delete;

    DialogRecorder& answerFile(const QString& path);
    // A file saved with the file type at that (1-based) index selected;
    // answerFile keeps the type the dialog opened with.
    DialogRecorder& answerFile(const QString& path, int filterIndex);
    // For a dialog with multiple choice (answerFile answers it with one file).
    DialogRecorder& answerFiles(const QStringList& paths);
    // Files chosen with the filter at that (1-based) index selected; the
    // answers without one keep the filter the dialog opened with.
    DialogRecorder& answerFiles(const QStringList& paths, int filterIndex);
    DialogRecorder& answerColor(uint32_t color);
    // A colour chosen after the user defined these custom colours.
    DialogRecorder& answerColor(uint32_t color, const CustomColors& customColors);
    // Cancelled after the user defined these custom colours.
    DialogRecorder& cancelColor(const CustomColors& customColors);
    DialogRecorder& answerFont(const FontChoice& font);
    DialogRecorder& answerPrinter(const QString& deviceName);
    DialogRecorder& cancel();

    const std::vector<Record>& records() const;
    std::size_t pending() const;

private:
    class Service;
    std::shared_ptr<Service> service_;
    std::shared_ptr<DialogService> previous_;
};

} // namespace forms
