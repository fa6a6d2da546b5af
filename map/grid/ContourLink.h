#pragma once
// The contouring engine (ovnCntr) as the grid library reaches it: loaded by
// its name from the grid library's own folder the first time it is needed,
// each function looked up by its plain exported name. The grid library does
// not link the engine, so a missing engine only stops the isolines.
#include <QString>

#include <cstdint>

namespace ovngrid {

struct ContourFunctions {
    int32_t (*ContourCreate)();
    int32_t (*ContourSetGrid)(int32_t, int32_t, const double*, const double*, const double*);
    int32_t (*ContourSetGridEx)(int32_t, int32_t, const double*, const double*, const double*, const int32_t*);
    int32_t (*ContourDelete)();
    int32_t (*ContourCalculateIsolines)(int32_t, const double*);
    int32_t (*ContourIsolinesCount)();
    int32_t (*ContourLinesCount)(int32_t);
    int32_t (*ContourPointsCount)(int32_t, int32_t);
    int32_t (*ContourGetPoint)(int32_t, int32_t, int32_t, double*, double*);
    int32_t (*ContourGetIsolinePoints)(int32_t, int32_t, double*, double*);
    int32_t (*ContourGridGetMinMax)(double*, double*);
    // The work area an owner keeps its large arrays in between drawings.
    int32_t (*ContourWorkAreaCreate)();
    int32_t (*ContourUseWorkArea)(int32_t);
    int32_t (*ContourWorkAreaDelete)(int32_t);
};

// The engine's functions; null when the library or one of its functions
// cannot be found, with the reason in Error (when given). The library stays
// loaded for the rest of the process once found; a failed attempt is
// repeated at the next call.
const ContourFunctions* ContourEngine(QString* Error = nullptr);

} // namespace ovngrid
