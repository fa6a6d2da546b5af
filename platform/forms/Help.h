#pragma once
// The program's help, as HTML pages opened by context number. The help file
// setting (App().HelpFile(), e.g. ".../Vlietkompas.hlp") names the help; its
// pages live in the folder beside it with the same base name and the ending
// ".help" (".../Vlietkompas.help/"): "index.html" is the contents, the
// optional "search.html" the search page, and "contexts.txt" the table of
// context numbers, one "<number> <page>[#anchor]" a line (";" starts a
// comment line). A context number missing from the table opens the contents.
#include <QObject>
#include <QString>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace forms {

// What the help was asked for (the old viewer's commands).
enum class HelpCommand : int32_t { Context = 1, Contents = 3, PartialKey = 0x105 };

struct HelpRequest {
    HelpCommand command = HelpCommand::Contents;
    QString helpFile;       // as given
    int32_t contextId = 0;  // Context
    QString key;            // PartialKey
    QUrl url;               // the page resolved; empty when the help was not found
};

// Shows a help page; the default opens the url through QDesktopServices,
// for a page with an #anchor or a ?query through browserUrl.
class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    virtual bool open(const HelpRequest& request) = 0;
};

std::shared_ptr<HelpViewer> setHelpViewer(std::shared_ptr<HelpViewer> viewer);

// Told when help was asked for and could not be shown: the request's url is
// empty when the help folder (given) does not exist, else the viewer could
// not open the page. The program shows a message; without a handler nothing
// happens. Returns the previous handler.
using HelpFailureHandler = std::function<void(const HelpRequest& request, const QString& folder)>;
HelpFailureHandler setHelpFailureHandler(HelpFailureHandler handler);

// What the browser is given for a help page: the page itself, or for a page
// with an #anchor or a ?query (which the desktop's opener of files drops) a
// small page written to the user's cache folder that forwards the browser to
// the page with them. Empty when that page cannot be written.
QUrl browserUrl(const QUrl& url);

// The folder of the HTML help for a help file setting (backslashes allowed).
QString helpFolder(const QString& helpFile);

// The context table of a help folder.
class HelpContextTable {
public:
    // Reads "<folder>/contexts.txt"; a missing file gives an empty table.
    // Lines that are not "<number> <page>" are skipped.
    static HelpContextTable load(const QString& folder);
    static HelpContextTable parse(const QString& text);
    // The page for a context number; empty when absent.
    QString page(int32_t contextId) const;
    std::size_t size() const { return pages_.size(); }

private:
    std::map<int32_t, QString> pages_;
};

// The page a request resolves to; empty when the help folder does not exist.
QUrl helpUrl(const QString& helpFile, HelpCommand command, int32_t contextId = 0);

// Open the help at a context, at its contents, or at its search. Return
// false when the help was not found or could not be shown.
bool HelpContext(const QString& helpFile, int32_t contextId);
bool HelpContents(const QString& helpFile);
bool HelpSearch(const QString& helpFile, const QString& key = {});

// Help context numbers of controls, windows and menu items (HelpContextID).
// 0 means none.
void setHelpContextID(QObject* object, int32_t contextId);
int32_t HelpContextID(const QObject* object);

// F1 help for the whole application (installed once; needs the widget
// application): F1 opens App().HelpFile() at the context of the highlighted
// menu item, or of the control that receives the key, or of the nearest of its
// parents up to its window that has one; without any, the contents.
void enableF1Help();
// The context F1 would open for a receiver (0: the contents).
int32_t helpContextFor(const QObject* receiver);

// Test hook: while alive, help requests are recorded instead of shown.
class HelpRecorder {
public:
    HelpRecorder();
    ~HelpRecorder();
    HelpRecorder(const HelpRecorder&) = delete;
    HelpRecorder& operator=(const HelpRecorder&) = delete;
    const std::vector<HelpRequest>& requests() const;

private:
    class Viewer;
    std::shared_ptr<Viewer> viewer_;
    std::shared_ptr<HelpViewer> previous_;
};

} // namespace forms
