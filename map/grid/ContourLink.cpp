/*
 * The engine is loaded on demand and its functions are collected into a table that is published in
 * one step. ContourEngine fills a local table first and hands it to the static state once each
 * lookup has succeeded, so callers get a complete table or null. After that a call returns the
 * stored table without touching the library.
 */
#include "map/grid/ContourLink.h"

#include "map/contracts/AppObject.h"

#include <QLibrary>

#include <memory>

namespace ovngrid {

namespace {

// bound is set last and says that the other two belong together; until then the table holds null
// pointers.
struct ContourLibraryState {
    std::unique_ptr<QLibrary> library;
    ContourFunctions functions{};
    bool bound = false;
};

ContourLibraryState& contourState()
{
    static ContourLibraryState state;
    return state;
}

// F is taken from the table field, so the cast follows the signature declared there. Nothing
// checks it against the exported function, so a changed declaration has to match the engine.
template <class F>
bool contourResolve(QLibrary& library, const char* name, F& target, QString* error)
{
    target = reinterpret_cast<F>(library.resolve(name));
    if (!target && error) *error = QStringLiteral("%1: no function %2").arg(library.fileName(), QString::fromLatin1(name));
    return target != nullptr;
}

} // namespace

const ContourFunctions* ContourEngine(QString* Error)
{
    ContourLibraryState& state = contourState();
    if (state.bound) return &state.functions;
    // A bare name would be looked for on the system's search path, not
    // beside this library.
    const QString folder = libraryFolderOf(reinterpret_cast<const void*>(&ContourEngine));
    // QLibrary adds the platform's file name parts, such as .dll on Windows.
    auto library = std::make_unique<QLibrary>(folder + QStringLiteral("/ovnCntr"));
    if (!library->load()) {
        if (Error) *Error = library->errorString();
        return nullptr;
    }
    ContourFunctions f{};
    // The chain ends at the first missing name, so Error tells about that one.
    if (!contourResolve(*library, "ContourCreate", f.ContourCreate, Error)
        || !contourResolve(*library, "ContourSetGrid", f.ContourSetGrid, Error)
        || !contourResolve(*library, "ContourSetGridEx", f.ContourSetGridEx, Error)
        || !contourResolve(*library, "ContourDelete", f.ContourDelete, Error)
        || !contourResolve(*library, "ContourCalculateIsolines", f.ContourCalculateIsolines, Error)
        || !contourResolve(*library, "ContourIsolinesCount", f.ContourIsolinesCount, Error)
        || !contourResolve(*library, "ContourLinesCount", f.ContourLinesCount, Error)
        || !contourResolve(*library, "ContourPointsCount", f.ContourPointsCount, Error)
        || !contourResolve(*library, "ContourGetPoint", f.ContourGetPoint, Error)
        || !contourResolve(*library, "ContourGetIsolinePoints", f.ContourGetIsolinePoints, Error)
        || !contourResolve(*library, "ContourGridGetMinMax", f.ContourGridGetMinMax, Error)
        || !contourResolve(*library, "ContourWorkAreaCreate", f.ContourWorkAreaCreate, Error)
        || !contourResolve(*library, "ContourUseWorkArea", f.ContourUseWorkArea, Error)
        || !contourResolve(*library, "ContourWorkAreaDelete", f.ContourWorkAreaDelete, Error))
        return nullptr;
    state.functions = f;
    state.library = std::move(library);
    state.bound = true;
    return &state.functions;
}

} // namespace ovngrid
