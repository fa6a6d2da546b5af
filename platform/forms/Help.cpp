/*
 * Turns a help file setting and a command into the url of a local HTML page and hands it to a
 * viewer. The public openers and the F1 filter all end in openHelp, which resolves the url, asks
 * the current viewer to show it and calls the failure handler when that returns false. Viewer and
 * handler are process-wide slots that the setters swap, giving back the old value so that a caller
 * can restore it, as HelpRecorder does. Context numbers sit on objects as a dynamic property,
 * which the F1 lookup reads from the receiver upwards.
 */
#include "forms/Help.h"

#include "forms/Application.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrlQuery>

namespace forms {

namespace {

class DesktopViewer final : public HelpViewer {
public:
    bool open(const HelpRequest& request) override
    {
        if (request.url.isEmpty()) return false;
        const QUrl url = browserUrl(request.url);
        return !url.isEmpty() && QDesktopServices::openUrl(url);
    }
};

// An empty slot stands for the desktop viewer, so putting back a null viewer restores the default.
std::shared_ptr<HelpViewer>& installedHelpViewer()
{
    static std::shared_ptr<HelpViewer> viewer;
    return viewer;
}

HelpViewer& viewer()
{
    static DesktopViewer desktop;
    auto& v = installedHelpViewer();
    return v ? *v : static_cast<HelpViewer&>(desktop);
}

// A page may only name a file inside the help folder.
bool isSafePage(const QString& file)
{
    if (file.isEmpty() || QDir::isAbsolutePath(file) || file.contains(QLatin1Char('\\')))
        return false;
    // Whole path segments are compared: "../a.html" is refused, while "a..b.html" passes.
    const auto parts = file.split(QLatin1Char('/'));
    return !parts.contains(QStringLiteral(".."));
}

// The url of a page "file[#anchor]" of the folder; falls back to the contents
// when the file is missing, and to nothing when the contents are missing too.
QUrl pageUrl(const QString& folder, const QString& page)
{
    const QString contents = folder + QStringLiteral("/index.html");
    // "trees.html#oak" gives the file "trees.html" and the anchor "oak"; the file test below needs
    // the name without the anchor.
    QString file = page.section(QLatin1Char('#'), 0, 0);
    const QString anchor = page.contains(QLatin1Char('#')) ? page.section(QLatin1Char('#'), 1) : QString();
    QString path = folder + QLatin1Char('/') + file;
    QUrl url;
    // An empty page, as the table returns for an unknown context, fails the first test and so ends
    // at the contents. The anchor is dropped there, since it belonged to the other page.
    if (isSafePage(file) && QFileInfo(path).isFile()) {
        url = QUrl::fromLocalFile(path);
        if (!anchor.isEmpty())
            url.setFragment(anchor);
    } else if (QFileInfo(contents).isFile()) {
        url = QUrl::fromLocalFile(contents);
    }
    return url;
}

// The forwarding page's text: it sends the browser on to the target at once
// (with a link for a browser that does neither), the target percent-encoded
// so that it cannot end the attribute or the script.
QByteArray forwardingPage(const QUrl& target)
{
    const QString encoded = QString::fromLatin1(target.toEncoded(QUrl::FullyEncoded));
    // The two places need different escaping: entities are decoded in an attribute but not inside
    // a script element, where a backslash escape is needed instead.
    const QString attribute = encoded.toHtmlEscaped();
    QString script = encoded;
    script.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    // Both values go into a single arg call, which replaces in one pass; with chained calls a
    // percent sequence of the encoded target could be taken for a placeholder.
    return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n"
                          "<meta http-equiv=\"refresh\" content=\"0; url=%1\">\n"
                          "<script>location.replace(\"%2\");</script>\n"
                          "</head><body><p><a href=\"%1\">%1</a></p></body></html>\n")
        .arg(attribute, script)
        .toUtf8();
}

HelpFailureHandler& failureHandler()
{
    static HelpFailureHandler handler;
    return handler;
}

bool openHelp(HelpRequest request)
{
    request.url = helpUrl(request.helpFile, request.command, request.contextId);
    // The query is added only to a resolved url. Setting it on an empty one would make the url
    // non-empty, and the viewers' test for "not found" would no longer hold. Where the search page
    // is missing, the query lands on the contents page.
    if (request.command == HelpCommand::PartialKey && !request.key.isEmpty() && !request.url.isEmpty()) {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("q"), request.key);
        request.url.setQuery(query);
    }
    // The viewer is called even with an empty url, so a recorder also sees requests whose help was
    // not found.
    const bool shown = viewer().open(request);
    if (!shown && failureHandler()) failureHandler()(request, helpFolder(request.helpFile));
    return shown;
}

} // namespace

QUrl browserUrl(const QUrl& url)
{
    if (!url.isLocalFile() || (!url.hasFragment() && !url.hasQuery())) return url;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/help");
    if (!QDir().mkpath(folder)) return {};
    // The name comes from the whole url, anchor and query included: the same target reuses its
    // file, and another anchor gets its own. 16 hex digits are the first 8 bytes of the hash.
    const QByteArray key = QCryptographicHash::hash(url.toEncoded(), QCryptographicHash::Sha1).toHex().left(16);
    const QString path = folder + QStringLiteral("/goto-") + QString::fromLatin1(key) + QStringLiteral(".html");
    QSaveFile file(path);
    // QSaveFile puts the page in place only at commit, so a failed write leaves no half-written
    // page under the final name.
    if (!file.open(QIODevice::WriteOnly) || file.write(forwardingPage(url)) < 0 || !file.commit()) return {};
    return QUrl::fromLocalFile(path);
}

std::shared_ptr<HelpViewer> setHelpViewer(std::shared_ptr<HelpViewer> v)
{
    auto previous = std::move(installedHelpViewer());
    installedHelpViewer() = std::move(v);
    return previous;
}

HelpFailureHandler setHelpFailureHandler(HelpFailureHandler handler)
{
    HelpFailureHandler previous = std::move(failureHandler());
    failureHandler() = std::move(handler);
    return previous;
}

QString helpFolder(const QString& helpFile)
{
    if (helpFile.trimmed().isEmpty())
        return {};
    QString path = helpFile;
    // Converted before QFileInfo sees the path, because outside Windows a backslash is an ordinary
    // character of a file name.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QFileInfo info(path);
    // Only the last ending is replaced: "/opt/demo.v2.hlp" gives "/opt/demo.v2.help". A relative
    // setting is resolved against the current directory.
    return info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".help");
}

HelpContextTable HelpContextTable::parse(const QString& text)
{
    HelpContextTable table;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (const QString& raw : text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        const QStringList fields = line.split(blanks, Qt::SkipEmptyParts);
        // Exactly two fields are needed, so a page name cannot hold blanks, and a comment after
        // the page makes the line be skipped. When a number occurs twice, the later line wins.
        if (fields.size() != 2)
            continue;
        bool ok = false;
        const int id = fields[0].toInt(&ok);
        if (ok)
            table.pages_[id] = fields[1];
    }
    return table;
}

HelpContextTable HelpContextTable::load(const QString& folder)
{
    QFile file(folder + QStringLiteral("/contexts.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parse(QString::fromUtf8(file.readAll()));
}

QString HelpContextTable::page(int32_t contextId) const
{
    const auto it = pages_.find(contextId);
    return it == pages_.end() ? QString() : it->second;
}

QUrl helpUrl(const QString& helpFile, HelpCommand command, int32_t contextId)
{
    const QString folder = helpFolder(helpFile);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    switch (command) {
    // The table is read from disk for each context request, so a changed contexts.txt takes effect
    // without a restart.
    case HelpCommand::Context: return pageUrl(folder, HelpContextTable::load(folder).page(contextId));
    case HelpCommand::PartialKey: return pageUrl(folder, QStringLiteral("search.html"));
    case HelpCommand::Contents: break;
    }
    return pageUrl(folder, QStringLiteral("index.html"));
}

bool HelpContext(const QString& helpFile, int32_t contextId)
{
    HelpRequest r;
    r.command = HelpCommand::Context;
    r.helpFile = helpFile;
    r.contextId = contextId;
    return openHelp(r);
}

bool HelpContents(const QString& helpFile)
{
    HelpRequest r;
    r.command = HelpCommand::Contents;
    r.helpFile = helpFile;
    return openHelp(r);
}

bool HelpSearch(const QString& helpFile, const QString& key)
{
    HelpRequest r;
    r.command = HelpCommand::PartialKey;
    r.helpFile = helpFile;
    r.key = key;
    return openHelp(r);
}

namespace {

const char* const contextProperty = "HelpContextID";

class F1Filter final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The type is tested first because the casts are valid only for key events. Receivers that
        // are not widgets, such as the native window a key reaches first, are passed over so that
        // the lookup starts at the focused control.
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1
            || static_cast<QKeyEvent*>(event)->modifiers() != Qt::NoModifier || !watched->isWidgetType())
            return QObject::eventFilter(watched, event);
        const int32_t context = helpContextFor(watched);
        const QString file = App().HelpFile();
        if (context != 0)
            HelpContext(file, context);
        else
            HelpContents(file);
        // F1 is consumed even when no help could be shown; the control never receives it.
        return true;
    }
};

} // namespace

void setHelpContextID(QObject* object, int32_t contextId)
{
    if (object)
        object->setProperty(contextProperty, contextId);
}

int32_t HelpContextID(const QObject* object)
{
    return object ? object->property(contextProperty).toInt() : 0;
}

int32_t helpContextFor(const QObject* receiver)
{
    // With no highlighted item, or one without a number, the search goes on with the menu itself.
    if (const auto* menu = qobject_cast<const QMenu*>(receiver))
        if (const int32_t id = HelpContextID(menu->activeAction()))
            return id;
    for (const QObject* o = receiver; o; o = o->parent()) {
        if (const int32_t id = HelpContextID(o))
            return id;
        // Tested after the window's own number has been read, so that number still counts. With
        // none on the control, 12 on its group box and 5 on the window, the result is 12.
        if (o->isWidgetType() && static_cast<const QWidget*>(o)->isWindow())
            break;
    }
    return 0;
}

void enableF1Help()
{
    // The filter is a child of the application and dies with it; the QPointer then turns null, so
    // a later application object can get a filter of its own.
    static QPointer<F1Filter> filter;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || filter)
        return;
    filter = new F1Filter(app);
    app->installEventFilter(filter);
}

class HelpRecorder::Viewer final : public HelpViewer {
public:
    std::vector<HelpRequest> requests;
    bool open(const HelpRequest& request) override
    {
        requests.push_back(request);
        // An empty url still counts as a failure, so the failure handler runs under a recorder
        // too.
        return !request.url.isEmpty();
    }
};

HelpRecorder::HelpRecorder() : viewer_(std::make_shared<Viewer>()) { previous_ = setHelpViewer(viewer_); }
// Restores what was installed at construction, so nested recorders must end in reverse order.
HelpRecorder::~HelpRecorder() { setHelpViewer(std::move(previous_)); }
const std::vector<HelpRequest>& HelpRecorder::requests() const { return viewer_->requests; }

} // namespace forms
