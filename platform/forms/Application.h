#pragma once
// The application object (App): program folder, title, version information
// and command line; the application-wide mouse pointer with a counted busy
// guard; the collection of loaded windows (Forms).
#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

namespace forms {

class Application {
public:
    // Folder of the running executable, without a trailing separator.
    // setPath overrides it (tests); an empty text returns to the real folder.
    QString Path() const;
    void setPath(const QString& path);

    // Title: the program's title (defaults to EXEName).
    QString Title() const;
    void setTitle(const QString& title);
    // File name of the executable without folder and extension.
    QString EXEName() const;
    void setEXEName(const QString& name);

    int32_t Major() const { return major_; }
    int32_t Minor() const { return minor_; }
    int32_t Revision() const { return revision_; }
    void setVersion(int32_t major, int32_t minor, int32_t revision);

    // Version information texts.
    QString Comments() const { return comments_; }
    void setComments(const QString& v) { comments_ = v; }
    QString LegalCopyright() const { return legalCopyright_; }
    void setLegalCopyright(const QString& v) { legalCopyright_ = v; }
    QString CompanyName() const { return companyName_; }
    void setCompanyName(const QString& v) { companyName_ = v; }
    QString ProductName() const { return productName_; }
    void setProductName(const QString& v) { productName_ = v; }
    QString FileDescription() const { return fileDescription_; }
    void setFileDescription(const QString& v) { fileDescription_ = v; }

    // The program's help file (see Help.h for how it is opened).
    QString HelpFile() const { return helpFile_; }
    void setHelpFile(const QString& v) { helpFile_ = v; }

    // Command: the command line after the program name, arguments joined by
    // one blank (an argument holding a blank is put in double quotes).
    // Until set it is built from QCoreApplication::arguments().
    QString Command() const;
    void setCommand(const QString& command);

    // Back to the start state (tests).
    void reset();

private:
    QString path_, title_, exeName_, command_;
    bool commandSet_ = false;
    int32_t major_ = 0, minor_ = 0, revision_ = 0;
    QString comments_, legalCopyright_, companyName_, productName_, fileDescription_, helpFile_;
};

// The one application object of the process.
Application& App();

// Sets up the widget application as every window of the program expects
// it, in the program and in every test program alike: the font of the old
// forms (Liberation Sans, metric-compatible with Arial, at 8 points), one
// style and its palette, so text widths are those of the original and the
// same on every machine. Call it once, right after the QApplication exists.
void initApplication();
// The font initApplication sets (also for windows built without one).
QFont applicationFont();

// Mouse pointer constants (Screen.MousePointer).
enum MousePointerConstants : int32_t {
    vbDefault = 0,
    vbArrow = 1,
    vbCrosshair = 2,
    vbIbeam = 3,
    vbIconPointer = 4,
    vbSizePointer = 5,
    vbSizeNESW = 6,
    vbSizeNS = 7,
    vbSizeNWSE = 8,
    vbSizeWE = 9,
    vbUpArrow = 10,
    vbHourglass = 11,
    vbNoDrop = 12,
    vbArrowHourglass = 13,
    vbArrowQuestion = 14,
    vbSizeAll = 15,
};

// The application-wide pointer: vbDefault lets every widget show its own
// cursor; any other value overrides the cursor over all windows
// (QGuiApplication's override cursor, of which this layer holds at most one).
int32_t MousePointer();
void setMousePointer(int32_t pointer);

// Shows the hourglass while alive and puts back the pointer that was set
// before it. Guards nest; depth() counts the live ones.
class BusyPointer {
public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
    static int depth();

private:
    int32_t saved_;
};

// The loaded windows in load order. Forms (Form.h) enter when loaded and
// leave when unloaded or destroyed; other windows (a main window) join with
// registerWindow.
class FormsCollection {
public:
    int Count() const;
    // Item 0..Count-1; error 9 outside.
    QWidget* Item(int index) const;
    QWidget* operator()(int index) const { return Item(index); }
    bool contains(const QWidget* window) const;

    void registerWindow(QWidget* window);
    void unregisterWindow(const QWidget* window);

private:
    void prune() const;
    mutable std::vector<QPointer<QWidget>> windows_;
};

FormsCollection& Forms();

} // namespace forms
