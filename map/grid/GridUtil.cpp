/*
 * Grid helpers that keep no state between calls: date arithmetic on split date parts, a text test
 * for files, a visibility test for layers, time-step ranges, file-name handling and cell
 * numbering. The date routine writes its result back into the caller's parts and raises on bad
 * input, while the text test, the visibility test and the cell lookup report failure through
 * false. The lookups of side files and existing files resolve names against the current directory,
 * so their results depend on it.
 */
#include "map/grid/GridUtil.h"

#include "map/grid/GridLib.h"
#include "map/objects/Geometry.h"
#include "map/tools/Paths.h"
#include "map/tools/ovnFileMan.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ovngrid {

namespace {

// 1 January 100 and 31 December 9999 as date serials.
constexpr double kFirstDate = -657434;
// This is midnight at the start of the last day, so the range check adds 1 to admit the times of
// that day.
constexpr double kLastDate = 2958465;

int gridShortPart(int32_t v)
{
    return vb::toInt16Checked(v);
}

} // namespace

double AddSecondsToDate(TDateTimeParts& Parts, double Seconds)
{
    const double T = vb::TimeSerial(gridShortPart(Parts.Hour), gridShortPart(Parts.Minute), gridShortPart(Parts.Second))
                     + vb::checkFinite(Seconds / 86400.0);
    // Rounding down keeps the fraction at 0 or above for negative Seconds too: midnight less 21600
    // seconds gives T = -0.25, whole = -1 and a fraction of 0.75, which is 18:00 on the day
    // before.
    const double whole = std::floor(T);
    double D = vb::DateSerial(gridShortPart(Parts.Year), gridShortPart(Parts.Month), gridShortPart(Parts.Day)) + whole;
    if (T != 0) {
        // Before 30 December 1899 the fraction still counts forwards from
        // midnight, so it is taken off the (negative) day number.
        const double F = T - whole;
        D = D >= 0 ? D + F : D - F;
    }
    // The runtime's dates run from the year 100 to 9999.
    if (!(D >= kFirstDate && D < kLastDate + 1)) vb::raise(vb::err::InvalidProcedureCall);
    // Parts is rewritten only after the range check, so a date out of range leaves the caller's
    // values as they were.
    Parts.Year = vb::Year(D);
    Parts.Month = vb::Month(D);
    Parts.Day = vb::Day(D);
    Parts.Hour = vb::Hour(D);
    Parts.Minute = vb::Minute(D);
    Parts.Second = vb::Second(D);
    return D;
}

bool IsAsciiFile(const QString& FileName, int32_t NrOfBytes)
{
    try {
        if (ovnGrid::FileMan().FileExists(FileName) != -1) return false;
        if (NrOfBytes <= 0) return true;
        QFile f(FileName);
        if (!f.open(QIODevice::ReadOnly)) return false;
        return f.read(NrOfBytes).contains('\r');
    } catch (...) {
        return false;
    }
}

bool IsExtentInView(const CExtent* Extent, const CZoomRange* ZoomRange, const TRectDouble& View)
{
    if (!Extent || !ZoomRange) return false;
    const double xMin = Extent->xMin(), yMin = Extent->yMin(), xMax = Extent->xMax(), yMax = Extent->yMax();
    if (xMin > View.xMax || yMin > View.yMax || xMax < View.xMin || yMax < View.yMin) return false;
    const double view = (View.xMax - View.xMin) + (View.yMax - View.yMin);
    // A view without size would make the ratio below a division by zero.
    if (view == 0 || !std::isfinite(view)) return false;
    // A 100 x 50 layer in a 1000 x 500 view gives 150 / 1500 = 0.1.
    const double R = ((xMax - xMin) + (yMax - yMin)) / view;
    if (!std::isfinite(R)) return false;
    return R > ZoomRange->Min() && (ZoomRange->Max() == 0 || R < ZoomRange->Max());
}

TimeStepSelection::TimeStepSelection(int32_t StartTimeStep, int32_t EndTimeStep, int32_t WithStep,
                                     int32_t NrOfTimeSteps)
{
    End = EndTimeStep == 0 ? NrOfTimeSteps : EndTimeStep;
    if (End > NrOfTimeSteps) End = NrOfTimeSteps;
    Start = StartTimeStep < 1 ? 1 : StartTimeStep;
    // INT32_MIN has no positive counterpart in 32 bits, so it is mapped to the largest step before
    // abs could overflow.
    Step = WithStep == 0 ? 1 : (WithStep == INT32_MIN ? INT32_MAX : std::abs(WithStep));
}

QString SideFile(const QString& DataFile, const QString& Extension)
{
    const qsizetype folderEnd = std::max(DataFile.lastIndexOf(u'/'), DataFile.lastIndexOf(u'\\'));
    const qsizetype dot = DataFile.lastIndexOf(u'.');
    // A point inside a folder name is no extension: "run.1/grid" keeps its whole name as the stem.
    const QString stem = dot > folderEnd ? DataFile.left(dot) : DataFile;
    return tools::resolvePath(stem + Extension, QDir::currentPath());
}

std::optional<QString> ExistingFile(const QString& Name)
{
    if (Name.trimmed().isEmpty()) return std::nullopt;
    const QString found = tools::resolvePath(Name, QDir::currentPath());
    if (!QFileInfo(found).isFile()) return std::nullopt;
    return found;
}

QString ExtensionOf(const QString& FileName)
{
    const QString name = FileName.trimmed();
    const qsizetype folderEnd = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > folderEnd ? name.mid(dot + 1).trimmed().toUpper() : QString();
}

bool SameFileName(const QString& A, const QString& B)
{
    return A.trimmed().compare(B.trimmed(), Qt::CaseInsensitive) == 0;
}

bool CellOfIndex(int32_t CellIndex, int32_t Cols, int32_t Rows, int32_t& Col, int32_t& Row)
{
    if (Cols < 1 || Rows < 1 || CellIndex < 1 || int64_t(CellIndex) > int64_t(Cols) * Rows) return false;
    // With 4 columns, index 6 becomes 5 from zero, which gives column 5 % 4 + 1 = 2 and row 5 / 4
    // + 1 = 2.
    const int64_t index = int64_t(CellIndex) - 1;
    Col = int32_t(index % Cols) + 1;
    Row = int32_t(index / Cols) + 1;
    return true;
}

} // namespace ovngrid
