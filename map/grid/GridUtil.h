#pragma once
// Small routines the grid library shares: advancing a date by seconds,
// telling a text grid file from a binary one, and whether a layer is to be
// drawn for a view.
#include "map/contracts/Records.h"
#include "map/grid/GridRecords.h"
#include "vb/Error.h"

#include <QString>

#include <cstdint>
#include <optional>

class CExtent;
class CZoomRange;

namespace ovngrid {

// Advances the date and time in Parts by Seconds and returns the resulting
// date serial (days since 30 December 1899; before that day the fraction
// still counts the time after midnight). Parts is rewritten with the
// result's parts (whole seconds), so repeated calls accumulate. Each part
// must fit 16 bits (6, overflow, otherwise); a date outside the years 100 to
// 9999 raises 5.
double AddSecondsToDate(TDateTimeParts& Parts, double Seconds);

// The cell of a running index counted row by row from 1 (CellIndex =
// (Row - 1) * Cols + Col), worked out in 64 bits: false for an index
// outside the Cols x Rows cells (below 1 or beyond the last, as a caller
// near -2^31 or 2^31 may give).
bool CellOfIndex(int32_t CellIndex, int32_t Cols, int32_t Rows, int32_t& Col, int32_t& Row);

// True when the file exists and a carriage return stands among its first
// NrOfBytes bytes (NrOfBytes of 0 or less: true without reading). Stored
// text files have CR LF line ends; a file with LF alone is not taken for
// text. Never raises.
bool IsAsciiFile(const QString& FileName, int32_t NrOfBytes);

// Whether a layer of the given full extent is drawn for View: the extent
// meets the view (touching edges count) and the ratio R of the layer's size
// to the view's size (width plus height each) satisfies Min < R and, unless
// Max is 0, R < Max. False for a view of no size and for a missing object.
// Never raises.
bool IsExtentInView(const CExtent* Extent, const CZoomRange* ZoomRange, const TRectDouble& View);

// Runs one step of a routine whose failing steps are skipped: an error the
// step raises is dropped and the routine goes on. False when it failed.
template <class F>
bool skipStep(F&& body)
{
    try {
        body();
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

// The time steps a cell series visits: Start, Start + Step, ... up to End,
// from the caller's optional arguments (0 when omitted) and the number of
// steps: End is the count when 0 and at most the count, Start at least 1,
// Step the absolute value of WithStep (1 when 0). None when Start > End.
struct TimeStepSelection {
    int32_t Start, End, Step;
    TimeStepSelection(int32_t StartTimeStep, int32_t EndTimeStep, int32_t WithStep, int32_t NrOfTimeSteps);
};

// The file beside DataFile with the same name and another extension
// (Extension with its point: ".leg"), looked up as tools::resolvePath does
// (another letter case, Windows names); when none exists, that name with
// the path as DataFile spells it. Both separators work.
QString SideFile(const QString& DataFile, const QString& Extension);
// The existing file a name stands for (found as resolvePath finds it), or
// nothing.
std::optional<QString> ExistingFile(const QString& Name);

// The extension of a file name's last part (either separator), trimmed and
// upper-cased, without its point; "" when it has none.
QString ExtensionOf(const QString& FileName);
// Two file names compared as the grid library compares them: trimmed and
// without regard to case.
bool SameFileName(const QString& A, const QString& B);

} // namespace ovngrid
