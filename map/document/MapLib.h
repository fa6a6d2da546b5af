#pragma once
// What the whole map library (ovnMap) shares: its title and error codes, the
// layer kinds, the record of the last error a routine passed over, the
// library's message box, and the module state of the drawing code.
#include "map/contracts/AppObject.h"
#include "map/contracts/Records.h"
#include "vb/Array.h"
#include "vb/Error.h"

#include <QString>
#include <memory>
#include <optional>

class ILayer;

namespace tools {
class ovnFileMan;
}

// The kind of a layer, chosen by the layer factory from the file extension.
enum mplLayerType : int32_t {
    mplLTNone = 0,
    mplLTVectorMPL = 1,
    mplLTVectorSHP = 2,
    mplLTImage = 3,
    mplLTGrid = 4,
    mplLTCollection = 5,
    mplLTVectorGIS = 6,
};

enum mplErrorCodes : int32_t {
    mplErrUnknown = static_cast<int32_t>(0x80040200u),
    mplErrFileDoesNotExist = static_cast<int32_t>(0x80040201u),
    mplErrInvalidLayerType = static_cast<int32_t>(0x80040202u),
    mplErrInvalidTileType = static_cast<int32_t>(0x80040203u),
    mplErrCollectionError = static_cast<int32_t>(0x80040204u),
    mplErrFileExtensionUnknown = static_cast<int32_t>(0x80040205u),
    mplErrDataObjIsNothing = static_cast<int32_t>(0x8004005Bu),
    mplErrInvalidDataFile = static_cast<int32_t>(0x80040207u),
    mplErrImplementNotCoded = static_cast<int32_t>(0x80040208u),
    mplErrInvalidZoomWindow = static_cast<int32_t>(0x80040209u),
    mplErrNoVectorIDsFound = static_cast<int32_t>(0x8004020Au),
    mplErrWriteMapFile = static_cast<int32_t>(0x8004020Bu),
};

namespace ovnMap {

// The library's title: the source of its own errors and the start of their
// descriptions.
QString Title();
// The library's application object (title, version, path), read by the
// version record of every map.
const ApplicationObject& App();

// Raises number with source Title() and description Title() + "::" + text;
// a wrapped error's description follows after a line break.
[[noreturn]] void raiseMapError(int32_t number, const QString& text, const vb::Error* wrapped = nullptr);
// The error for a contract member the class does not support.
[[noreturn]] void raiseNotCoded();

// ---- the pending-error record ----------------------------------------------
// Routines that pass over errors leave the last one here; drawing and
// printing turn it into the result False and clear it.
void setPendingError(const vb::Error& e);
std::optional<vb::Error> pendingError();
void clearPendingError();
// Runs body; an error it raises is kept as the pending error and false is
// returned.
template <class F>
bool passOver(F&& body)
{
    try {
        body();
        return true;
    } catch (const vb::Error& e) {
        setPendingError(e);
        return false;
    }
}

// Runs one optional statement of a reader, writer or loader: a failing one
// is passed over (no pending error) and the caller goes on with the next.
template <class F>
void skipOnError(F&& body)
{
    try {
        body();
    } catch (const vb::Error&) {
    }
}

// Whether the name (either separator, surrounding blanks ignored) is an
// existing file in any letter case.
bool fileExists(const QString& file);

// ---- message boxes -----------------------------------------------------------
// The library's few message boxes (OK only, the library's title) go to the
// forms layer's MsgBox, or to a handler a host or test installs.
using MessageHandler = std::function<void(const QString& text, const QString& title)>;
MessageHandler setMessageHandler(MessageHandler handler);
void showMessage(const QString& text);
// The same with a title of its own (a warning box of the library).
void showMessage(const QString& text, const QString& title);

// ---- the trace ---------------------------------------------------------------
// A line about something the library passed over (a legend block left out)
// goes to the host's trace log where the host installs a handler, else to
// Qt's message log.
using TraceHandler = std::function<void(const QString& line)>;
TraceHandler setTraceHandler(TraceHandler handler);
void trace(const QString& line);
// A line about one layer that repeats at every drawing (its legend block
// left out, its file not read whole): written once, and again only when
// the layer's line of that kind changes.
void traceLayerOnce(const std::shared_ptr<ILayer>& layer, const QString& kind, const QString& line);

// ---- told once ------------------------------------------------------------------
// While one lives, what the library tells about a document it reads (a
// layer's message box, a line for the trace) is told once: a host that
// reads one document twice (its map and, as the overview, the map again)
// does not tell its user twice. Scopes nest.
class TellOnce {
public:
    TellOnce();
    ~TellOnce();
    TellOnce(const TellOnce&) = delete;
    TellOnce& operator=(const TellOnce&) = delete;
};
// Whether a message (text and title) is to be told now: always, unless a
// TellOnce lives and it was told already; it counts as told from here on.
bool tellingFirst(const QString& text, const QString& title = {});
// Tells that a layer file ends before the data its header promises: `part`
// the file that ends early (the layer's own, or one beside it), `layerFile`
// the file being loaded. Once per document read, as tellingFirst decides
// (held instead while a LayerProblemHeld lives).
void tellFileEndsEarly(const QString& part, const QString& layerFile);
// Tells the same of a file whose records disagree with its header (counts
// that do not add up, a vector larger than the header allows).
void tellFileDamaged(const QString& part, const QString& layerFile);
// The host's translation of the texts the library tells its user itself
// (the file that ends early): a map control installs its language's;
// without one they stay English. Returns the one it replaces.
using TextTranslator = std::function<QString(const QString& text)>;
TextTranslator setTextTranslator(TextTranslator translator);
// A text of the library's messages in the host's language.
QString translatedText(const QString& text);

// What a layer told of its file as it was refused: the reason in one line
// ("The file ends early: part of its data is missing.") and the file it is
// about (the layer's own, or one beside it).
struct LayerProblem {
    QString reason, file;
};
// While one lives, what a layer tells of its file as it loads is held, not
// shown: the reader of a document names each layer it cannot show, with its
// reason, in one message of its own. The first problem told is kept; the
// innermost scope holds it (a nested document read while a layer of the
// outer one is made keeps its own).
class LayerProblemHeld {
public:
    LayerProblemHeld();
    ~LayerProblemHeld();
    LayerProblemHeld(const LayerProblemHeld&) = delete;
    LayerProblemHeld& operator=(const LayerProblemHeld&) = delete;
    const std::optional<LayerProblem>& problem() const { return problem_; }

private:
    friend void tellLayerProblem(const LayerProblem&, const QString&, const QString&);
    std::optional<LayerProblem> problem_;
};
// A layer's problem with its file: held by the innermost LayerProblemHeld,
// or else shown as the message box of text and title (once per document
// read, as tellingFirst decides).
void tellLayerProblem(const LayerProblem& problem, const QString& text, const QString& title);

// Registers the creatable classes ("ovnMap.CMap", ...); idempotent. Loading
// the library registers them as well.
void registerClasses();

// ---- module state --------------------------------------------------------------
// The parts of the file name last split by the layer factory and data loading.
struct LastFileParts {
    QString Drive, Path, Name, Extension;
};
LastFileParts& LastFile();
// Always false on this platform: vector drawing converts coordinates itself.
bool IsWinNT();
// Point and part-count buffers of the polygon and polyline drawing, from 1.
// Allocated once (1..65535 and 1..4096); drawing code enlarges them.
vb::Array<POINTAPI>& DrawPoints();
vb::Array<int32_t>& DrawPartCounts();
void allocateDrawBuffers();
// The shared file manager, created on first use.
tools::ovnFileMan& FileMan();

} // namespace ovnMap
