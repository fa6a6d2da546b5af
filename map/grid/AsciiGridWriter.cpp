/*
 * A grid is written row by row into a QSaveFile that replaces the target at commit. Arguments are
 * checked first, outside the try block, so refused ones return false without a message. From then
 * on failures raised as vb::Error meet in one catch, which gives the file up and reports. Source
 * is asked by dynamic_cast whether it can also read whole rows or report the end of its data file;
 * a source without row reading is read cell by cell.
 */
#include "map/grid/AsciiGridWriter.h"

#include "forms/Prompts.h"
#include "vb/Codec.h"
#include "vb/Conversion.h"
#include "vb/Error.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>

namespace ovngrid {

namespace {

// Relative difference beyond which a cell is not square.
constexpr double kSquareTolerance = 1e-9;

QByteArray asciiNumber(double v)
{
    return vb::toCp1252(vb::compactNumberText(v));
}

// Padding brings the value to column 14: "nCols" gets 8 blanks, the 12 characters of
// "nodata_value" get 1.
QByteArray asciiHeaderLine(const char* key, double value)
{
    return QByteArray(key).leftJustified(13, ' ') + asciiNumber(value) + "\r\n";
}

void asciiWrite(QSaveFile& f, const QByteArray& bytes)
{
    if (f.write(bytes) != bytes.size()) vb::raise(vb::err::DiskFull);
}

} // namespace

bool WriteAsciiGrid(const QString& FileName, int32_t NrOfCols, int32_t NrOfRows, double XllCorner, double YllCorner,
                    double CellSize, double NoDataValue, ICellSeries& Source, dgCornerPosition RowOrigin,
                    double CellHeight)
{
    if (FileName.trimmed().isEmpty() || NrOfCols < 1 || NrOfRows < 1) return false;
    // Written as a negated comparison so that NaN, for which the comparison is false, is refused
    // too.
    if (!(CellSize > 0)) return false;
    // The tolerance grows with the cell: a CellSize of 1000 accepts a CellHeight up to 0.000001
    // away.
    if (!(std::abs(CellHeight - CellSize) <= kSquareTolerance * CellSize)) return false;

    QSaveFile f(FileName);
    try {
        // The folder is tested only after opening failed, to tell a missing folder from a file
        // that cannot be written.
        if (!f.open(QIODevice::WriteOnly))
            vb::raise(QFileInfo(FileName).absoluteDir().exists() ? vb::err::PathFileAccessError : vb::err::PathNotFound);
        asciiWrite(f, asciiHeaderLine("nCols", NrOfCols) + asciiHeaderLine("nRows", NrOfRows)
                          + asciiHeaderLine("xllCorner", XllCorner) + asciiHeaderLine("yllCorner", YllCorner)
                          + asciiHeaderLine("CellSize", CellSize) + asciiHeaderLine("nodata_value", NoDataValue));
        auto* rows = dynamic_cast<CellListSource*>(&Source);
        auto* file = dynamic_cast<CellFileSource*>(&Source);
        QString dataFile;
        if (file) file->TakeReadPastEnd(dataFile); // what reads before this one met
        // Cells beyond the end of a data file cut short are read as no data
        // without a word (cheaply, so an export stops soon): the first row
        // that met one ends the writing as an error.
        const auto checkFileEnd = [&] {
            if (file && file->TakeReadPastEnd(dataFile))
                vb::raise(vb::err::InputPastEndOfFile, QString(),
                          vb::errorText(vb::err::InputPastEndOfFile) + QStringLiteral(": ") + dataFile);
        };
        vb::Array<int32_t> cellCols, cellRows;
        vb::Array<double> cellValues;
        if (rows) {
            cellCols.ReDim(1, NrOfCols);
            for (int32_t c = 1; c <= NrOfCols; ++c) cellCols(c) = c;
        }
        const QByteArray noData = asciiNumber(NoDataValue) + ' ';
        auto valueText = [&](double v) { return std::isfinite(v) ? asciiNumber(v) + ' ' : noData; };
        // Row 1 at the bottom of the grid: the northernmost row is the last.
        const bool upwards = RowOrigin != dgCPLeftTop;
        for (int32_t i = 1; i <= NrOfRows; ++i) {
            // With 3 rows counted from the bottom, i = 1, 2, 3 reads rows 3, 2, 1.
            const int32_t r = upwards ? NrOfRows - i + 1 : i;
            QByteArray line;
            if (rows) {
                cellRows.ReDim(1, NrOfCols);
                for (int32_t c = 1; c <= NrOfCols; ++c) cellRows(c) = r;
                const bool read = rows->GetDataCells(cellCols, cellRows, cellValues);
                for (int32_t c = 1; c <= NrOfCols; ++c) line += read ? valueText(cellValues(c)) : noData;
            } else {
                for (int32_t c = 1; c <= NrOfCols; ++c) {
                    double v = 0;
                    line += Source.GetCellTimeSeriesCurrentValue(c, r, v) ? valueText(v) : noData;
                }
            }
            checkFileEnd();
            asciiWrite(f, line + "\r\n");
        }
        // Writes are buffered, so an error can show up as late as here; the old file is replaced
        // only when this succeeds.
        if (!f.commit()) vb::raise(vb::err::PathFileAccessError);
        return true;
    } catch (const vb::Error& e) {
        f.cancelWriting();
        // An error numbered 0 ends the writing without a message; the result is false all the
        // same.
        if (e.number() != 0)
            forms::MsgBox(QStringLiteral("Error: ") + QString::number(e.number()) + QLatin1Char(' ') + e.description(),
                          forms::vbOKOnly | forms::vbExclamation,
                          QStringLiteral("Saving file: ") + FileName + QLatin1Char('.'));
        return false;
    }
}

} // namespace ovngrid
