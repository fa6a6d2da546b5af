/*
 * Holds the state the map library shares across its classes and routes what it has to tell a user
 * or a log. A problem with a layer file goes first to the innermost holder on the thread, and only
 * without one to a message box. Boxes and trace lines pass through a single told-already filter,
 * which works only while a scope object lives. Host handlers replace the default outlets, and each
 * setter hands back the previous one so that a caller can restore it. State sits in function-local
 * statics, built on first use.
 */
#include "map/document/MapLib.h"

#include "forms/Prompts.h"
#include "map/tools/Paths.h"
#include "map/tools/ovnFileMan.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>

#include <map>
#include <set>
#include <vector>

namespace ovnMap {

QString Title() { return QStringLiteral("Orvana Map 2"); }

const ApplicationObject& App()
{
    static const ApplicationInfo app = libraryInfo({
        .revision = 311,
        .title = Title(),
        .exeName = QStringLiteral("ovnMap"),
        .productName = QStringLiteral("Orvana Map"),
        .fileDescription = QStringLiteral("Orvana map documents, layers and drawing"),
        .anchor = reinterpret_cast<const void*>(&App),
    });
    return app;
}

// With the text "Implement not coded" the description reads "Orvana Map 2::Implement not coded"; a
// wrapped error adds its own description on a second line, while its number and source are
// dropped.
void raiseMapError(int32_t number, const QString& text, const vb::Error* wrapped)
{
    QString description = Title() + QStringLiteral("::") + text;
    if (wrapped) description += QStringLiteral("\r\n") + wrapped->description();
    throw vb::Error(number, Title(), description);
}

void raiseNotCoded() { raiseMapError(mplErrImplementNotCoded, QStringLiteral("Implement not coded")); }

bool fileExists(const QString& file)
{
    const QString f = tools::toSlashes(file.trimmed());
    if (f.isEmpty()) return false;
    // The lookup may come back empty, hence the test before the dereference; a directory of that
    // name also gives false.
    const auto found = tools::findCaseInsensitive(f);
    return found && QFileInfo(*found).isFile();
}

namespace {
// One record per thread: an error passed over on one thread does not show up on another.
thread_local std::optional<vb::Error> g_pending;

MessageHandler& handlerSlot()
{
    static MessageHandler h;
    return h;
}

TraceHandler& traceSlot()
{
    static TraceHandler h;
    return h;
}

struct ToldOnce {
    int scopes = 0;
    std::set<std::pair<QString, QString>> told;
};

ToldOnce& toldOnce()
{
    static ToldOnce t;
    return t;
}

// The last line written for a layer, by kind of line.
using LayerLine = std::pair<std::weak_ptr<ILayer>, QString>;
// Compares by ownership, not by address, so a key keeps its place after its layer has died; an
// ordering that changed with expiry would break the map.
struct LayerLineOrder {
    bool operator()(const LayerLine& a, const LayerLine& b) const
    {
        const std::owner_less<std::weak_ptr<ILayer>> less;
        if (less(a.first, b.first)) return true;
        if (less(b.first, a.first)) return false;
        return a.second < b.second;
    }
};
using LayerLines = std::map<LayerLine, QString, LayerLineOrder>;

LayerLines& layerLines()
{
    static LayerLines lines;
    return lines;
}
} // namespace

TellOnce::TellOnce() { ++toldOnce().scopes; }

TellOnce::~TellOnce()
{
    // Only the end of the outermost scope forgets what was told; an inner one just lowers the
    // count, say from 2 to 1.
    if (--toldOnce().scopes == 0) toldOnce().told.clear();
}

bool tellingFirst(const QString& text, const QString& title)
{
    ToldOnce& t = toldOnce();
    // With no scope alive the insert is skipped, so messages told outside a scope are not
    // remembered and do not silence later ones.
    return t.scopes == 0 || t.told.insert({text, title}).second;
}

namespace {
TextTranslator& translatorSlot()
{
    static TextTranslator t;
    return t;
}
} // namespace

QString translatedText(const QString& text) { return translatorSlot() ? translatorSlot()(text) : text; }

TextTranslator setTextTranslator(TextTranslator translator)
{
    // The slot is moved from and then assigned at once, so the moved-out function is not called in
    // between.
    TextTranslator old = std::move(translatorSlot());
    translatorSlot() = std::move(translator);
    return old;
}

namespace {
// The reason is kept in English for the one message of a document's layers
// (which translates it); the box of its own is in the host's language.
void tellFileProblem(const QString& reason, const QString& part, const QString& layerFile)
{
    const QString crlf = QStringLiteral("\r\n");
    // The text names the damaged part and the title names the layer file, so the same fault in two
    // layers makes two different messages for tellingFirst.
    const QString text = translatedText(reason) + crlf + translatedText(QStringLiteral("File: ")) + part + crlf + crlf +
                         translatedText(QStringLiteral("Operation cancelled."));
    tellLayerProblem({reason, part}, text, translatedText(QStringLiteral("Error: loading ")) + layerFile);
}
} // namespace

void tellFileEndsEarly(const QString& part, const QString& layerFile)
{
    tellFileProblem(QStringLiteral("The file ends early: part of its data is missing."), part, layerFile);
}

void tellFileDamaged(const QString& part, const QString& layerFile)
{
    tellFileProblem(QStringLiteral("The file is damaged: its records do not agree with its header."), part, layerFile);
}

namespace {
std::vector<LayerProblemHeld*>& problemHolders()
{
    static thread_local std::vector<LayerProblemHeld*> holders;
    return holders;
}
} // namespace

LayerProblemHeld::LayerProblemHeld() { problemHolders().push_back(this); }

// Removes itself by address rather than popping the last entry, so the list stays right in
// whatever order holders end.
LayerProblemHeld::~LayerProblemHeld() { std::erase(problemHolders(), this); }

void tellLayerProblem(const LayerProblem& problem, const QString& text, const QString& title)
{
    if (!problemHolders().empty()) {
        LayerProblemHeld& holder = *problemHolders().back();
        // Later problems are dropped while the holder has one; the caller gets no sign of it.
        if (!holder.problem_) holder.problem_ = problem;
        return;
    }
    if (tellingFirst(text, title)) forms::MsgBox(text, forms::vbCritical | forms::vbOKOnly, title);
}

void setPendingError(const vb::Error& e) { g_pending = e; }
std::optional<vb::Error> pendingError() { return g_pending; }
void clearPendingError() { g_pending.reset(); }

MessageHandler setMessageHandler(MessageHandler handler)
{
    MessageHandler old = std::move(handlerSlot());
    handlerSlot() = std::move(handler);
    return old;
}

TraceHandler setTraceHandler(TraceHandler handler)
{
    TraceHandler old = std::move(traceSlot());
    traceSlot() = std::move(handler);
    return old;
}

void trace(const QString& line)
{
    if (!tellingFirst(line, QStringLiteral("trace"))) return;
    if (const auto& h = traceSlot())
        h(line);
    else
        qWarning("%s", qPrintable(line));
}

void traceLayerOnce(const std::shared_ptr<ILayer>& layer, const QString& kind, const QString& line)
{
    LayerLines& lines = layerLines();
    // Dead layers are dropped on each call, which keeps the map from growing as documents come and
    // go.
    std::erase_if(lines, [](const auto& entry) { return entry.first.first.expired(); });
    QString& last = lines[{layer, kind}];
    if (last == line) return;
    // Stored before tracing: a line that trace then suppresses still counts as written for this
    // layer and kind.
    last = line;
    trace(line);
}

void showMessage(const QString& text) { showMessage(text, Title()); }

void showMessage(const QString& text, const QString& title)
{
    // The filter stands before the handler test, so an installed handler also gets a repeated
    // message once per scope.
    if (!tellingFirst(text, title)) return;
    if (const auto& h = handlerSlot()) {
        h(text, title);
        return;
    }
    try {
        forms::MsgBox(text, forms::vbOKOnly, title);
    } catch (const forms::UnexpectedPrompt&) {
        // Without a widget application the message goes to the log.
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) throw;
        qWarning("%s: %s", qPrintable(title), qPrintable(text));
    }
}

LastFileParts& LastFile()
{
    static LastFileParts parts;
    return parts;
}

bool IsWinNT() { return false; }

vb::Array<POINTAPI>& DrawPoints()
{
    static vb::Array<POINTAPI> points;
    return points;
}

vb::Array<int32_t>& DrawPartCounts()
{
    static vb::Array<int32_t> counts;
    return counts;
}

void allocateDrawBuffers()
{
    // Kept once allocated: a map made inside a drawing event must not pull
    // the buffers from under the pass that uses them.
    if (!DrawPoints().isDimensioned()) DrawPoints().ReDim(1, 65535);
    // Tested apart from the point buffer, so either one is made if it alone is undimensioned; both
    // count from 1.
    if (!DrawPartCounts().isDimensioned()) DrawPartCounts().ReDim(1, 4096);
}

tools::ovnFileMan& FileMan()
{
    static tools::ovnFileMan fm;
    return fm;
}

} // namespace ovnMap
