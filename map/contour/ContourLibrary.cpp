// The exports of ovnCntr and the one process-wide instance list behind them.
// Nothing leaves an export as an exception: every failure is a result code.
#include "map/contour/Contour.h"
#include "map/contour/ContourEngine.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace {

using ovncntr::ContourGrid;
using ovncntr::ContourPolyline;
using ovncntr::ContourResult;
using ovncntr::ContourWorkArea;

// Exposes contouring to C callers as a small state machine around one current instance.
// ContourCreate adds the instance and its grid, the set-grid calls load node values,
// ContourCalculateIsolines fills the result, and the count and point calls read it by isoline,
// line and point index until ContourDelete drops the instance. Work areas sit beside the instances
// in the same list and outlive them, so one can serve instance after instance. The list is reached
// inside contourGuarded, which turns a throw into a result code.
struct ContourInstance {
    std::unique_ptr<ContourGrid> Grid;
    // Null until the first calculation. Kept apart from the grid, so loading other node values
    // leaves the earlier isolines readable.
    std::unique_ptr<ContourResult> Result;
    int32_t Id = 0;
    char Name[1024] = {};
};

// Built at the first call; never destroyed (see contourInstances).
struct ContourInstanceList {
    std::vector<std::unique_ptr<ContourInstance>> Items;
    int32_t LastId = 0;    // never reset
    int32_t CurrentId = 0; // 0 = none
    // The work areas of their owners, by number; an instance's grid holds
    // the one it uses, so removing it here frees it once no grid uses it.
    std::vector<std::pair<int32_t, std::shared_ptr<ContourWorkArea>>> WorkAreas;
    int32_t LastWorkAreaId = 0; // never reset

    // Gives WorkAreas.end() for an unknown number. The iterator holds only until the next
    // insertion or erasure in WorkAreas.
    std::vector<std::pair<int32_t, std::shared_ptr<ContourWorkArea>>>::iterator workArea(int32_t id)
    {
        return std::find_if(WorkAreas.begin(), WorkAreas.end(), [id](const auto& w) { return w.first == id; });
    }

    // Searched from the last instance to the first.
    ContourInstance* current()
    {
        // Ids start at 1, so a CurrentId of 0 matches no instance and the result is null.
        for (auto it = Items.rbegin(); it != Items.rend(); ++it)
            if ((*it)->Id == CurrentId) return it->get();
        return nullptr;
    }
};

// The list lives as long as the process: an owner may give its work area
// back while the process ends, after the library's own static objects
// would have gone. What it still holds then stays reachable.
ContourInstanceList& contourInstances()
{
    // If the allocation throws, the static stays uninitialised and the next call tries again.
    static ContourInstanceList* const list = new ContourInstanceList;
    return *list;
}

// The exports have C linkage, so f's exceptions must end here; onError is what the caller sees
// instead.
template <class F>
int32_t contourGuarded(int32_t onError, F&& f) noexcept
{
    try {
        return f();
    } catch (...) {
        return onError;
    }
}

// The line iIsoline/iLine of the current result; null when either index
// lies outside it.
const ContourPolyline* contourLine(const ContourResult& result, int32_t iIsoline, int32_t iLine)
{
    if (iIsoline < 0 || size_t(iIsoline) >= result.Levels.size()) return nullptr;
    const auto& lines = result.Levels[size_t(iIsoline)].Lines;
    if (iLine < 0 || size_t(iLine) >= lines.size()) return nullptr;
    // Points into the result itself, so it is good only until the next calculation or
    // ContourDelete.
    return &lines[size_t(iLine)];
}

} // namespace

extern "C" {

int32_t ContourCreate(void)
{
    return contourGuarded(-1, [] {
        auto& list = contourInstances();
        // An instance may already be here without a grid, when an earlier call threw while making
        // the grid. That call's instance is then reused and only the grid is made.
        if (list.Items.empty()) {
            if (list.LastId == std::numeric_limits<int32_t>::max()) return -1;
            auto instance = std::make_unique<ContourInstance>();
            instance->Id = ++list.LastId;
            // Copies at most 1023 characters; the last byte of the zeroed array stays 0 and ends
            // the string.
            std::strncpy(instance->Name, "First", sizeof instance->Name - 1);
            list.CurrentId = instance->Id;
            list.Items.push_back(std::move(instance));
        }
        ContourInstance* current = list.current();
        // A grid already present means a second create without a delete between, which is refused.
        if (!current || current->Grid) return -1;
        current->Grid = std::make_unique<ContourGrid>();
        return 0;
    });
}

int32_t ContourSetGridEx(int32_t nCols, int32_t nRows, const double* X, const double* Y, const double* Z,
                         const int32_t* Valid)
{
    return contourGuarded(-1, [&] {
        ContourInstance* current = contourInstances().current();
        if (!current || !current->Grid) return -1;
        return current->Grid->Set(nCols, nRows, X, Y, Z, Valid);
    });
}

int32_t ContourSetGrid(int32_t nCols, int32_t nRows, const double* X, const double* Y, const double* Z)
{
    return ContourSetGridEx(nCols, nRows, X, Y, Z, nullptr);
}

int32_t ContourDelete(void)
{
    return contourGuarded(0, [] {
        auto& list = contourInstances();
        while (!list.Items.empty()) list.Items.pop_back();
        // Work areas and LastId stay: after instance 1 is deleted, the next one gets Id 2.
        // Deleting with no instance also returns 0.
        list.CurrentId = 0;
        return 0;
    });
}

int32_t ContourCalculateIsolines(int32_t nLevels, const double* Levels)
{
    return contourGuarded(-1, [&] {
        ContourInstance* current = contourInstances().current();
        if (!current || !current->Grid) return -1;
        // Checked before the old result is dropped, so a refused call leaves the earlier isolines
        // in place. A null Levels is accepted with a count of 0.
        if (nLevels < 0 || (nLevels > 0 && !Levels)) return -1;
        // Frees the old lines before the new ones are built, so both are never held at once.
        current->Result.reset();
        current->Result = std::make_unique<ContourResult>();
        return current->Grid->Calculate(Levels, nLevels, *current->Result);
    });
}

int32_t ContourIsolinesCount(void)
{
    return contourGuarded(-1, [] {
        ContourInstance* current = contourInstances().current();
        if (!current) return -1;
        // -1 means no instance, while 0 also covers an instance that has not calculated yet.
        return current->Result ? int32_t(current->Result->Levels.size()) : 0;
    });
}

int32_t ContourLinesCount(int32_t iIsoline)
{
    return contourGuarded(-1, [&] {
        ContourInstance* current = contourInstances().current();
        if (!current) return -1;
        if (!current->Result || iIsoline < 0 || size_t(iIsoline) >= current->Result->Levels.size()) return 0;
        return int32_t(current->Result->Levels[size_t(iIsoline)].Lines.size());
    });
}

int32_t ContourPointsCount(int32_t iIsoline, int32_t iLine)
{
    return contourGuarded(-1, [&] {
        ContourInstance* current = contourInstances().current();
        if (!current) return -1;
        if (!current->Result) return 0;
        const ContourPolyline* line = contourLine(*current->Result, iIsoline, iLine);
        // A closed ring repeats its first point, so a ring through 4 crossings counts 5.
        return line ? int32_t(line->X.size()) : 0;
    });
}

int32_t ContourGetPoint(int32_t iIsoline, int32_t iLine, int32_t iPoint, double* X, double* Y)
{
    return contourGuarded(-1, [&] {
        ContourInstance* current = contourInstances().current();
        if (!current || !current->Result || !X || !Y) return -1;
        const ContourPolyline* line = contourLine(*current->Result, iIsoline, iLine);
        // The last index is the count less one: with 5 points, 4 is read and 5 gives -1. X and Y
        // are left unwritten on failure.
        if (!line || iPoint < 0 || size_t(iPoint) >= line->X.size()) return -1;
        *X = line->X[size_t(iPoint)];
        *Y = line->Y[size_t(iPoint)];
        return 0;
    });
}

int32_t ContourGetIsolinePoints(int32_t iIsoline, int32_t iLine, double* X, double* Y)
{
    return contourGuarded(-1, [&] {
        ContourInstance* current = contourInstances().current();
        if (!current || !current->Result || !X || !Y) return -1;
        const ContourPolyline* line = contourLine(*current->Result, iIsoline, iLine);
        if (!line) return -1;
        // X and Y must each have room for ContourPointsCount(iIsoline, iLine) doubles; no length
        // is passed in to check against.
        std::copy(line->X.begin(), line->X.end(), X);
        std::copy(line->Y.begin(), line->Y.end(), Y);
        return 0;
    });
}

int32_t ContourWorkAreaCreate(void)
{
    return contourGuarded(-1, [] {
        auto& list = contourInstances();
        if (list.LastWorkAreaId == std::numeric_limits<int32_t>::max()) return -1;
        // The number is raised only after the insertion succeeded, so a throw uses none up. The
        // first area gets 1, which leaves 0 free to mean "no work area".
        list.WorkAreas.emplace_back(list.LastWorkAreaId + 1, std::make_shared<ContourWorkArea>());
        return ++list.LastWorkAreaId;
    });
}

int32_t ContourUseWorkArea(int32_t Id)
{
    return contourGuarded(-1, [&] {
        auto& list = contourInstances();
        ContourInstance* current = list.current();
        if (!current || !current->Grid) return -1;
        // 0 detaches the grid from its work area, but still needs an instance with a grid.
        if (Id == 0) {
            current->Grid->setWorkArea(nullptr);
            return 0;
        }
        const auto at = list.workArea(Id);
        if (at == list.WorkAreas.end()) return -1;
        current->Grid->setWorkArea(at->second);
        return 0;
    });
}

int32_t ContourWorkAreaDelete(int32_t Id)
{
    return contourGuarded(-1, [&] {
        auto& list = contourInstances();
        const auto at = list.workArea(Id);
        if (at == list.WorkAreas.end()) return -1;
        // Must come before the erase, which invalidates the iterator. A grid still using the area
        // shares ownership, so the object itself lives on until that grid lets go.
        at->second->release();
        list.WorkAreas.erase(at);
        return 0;
    });
}

int32_t ContourGridGetMinMax(double* Min, double* Max)
{
    return contourGuarded(-1, [&] {
        ContourInstance* current = contourInstances().current();
        // Before any grid is loaded this still succeeds, since only the grid object is required.
        // Loading a grid with no valid node keeps the previous range.
        if (!current || !current->Grid || !Min || !Max) return -1;
        *Min = current->Grid->minimum();
        *Max = current->Grid->maximum();
        return 0;
    });
}

} // extern "C"
