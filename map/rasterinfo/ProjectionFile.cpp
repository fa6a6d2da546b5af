/*
 * Stores a projection record as eight text lines and reads it back. Both directions go by line
 * position alone: the reader does not look at the keywords, so the keyword list, the value list
 * and the target list must keep one common order.
 */
#include "map/rasterinfo/ProjectionFile.h"

#include "map/rasterinfo/TextFiles.h"
#include "vb/Conversion.h"
#include "vb/Strings.h"

namespace ovninfo {

namespace {
const char* const kKeywords[] = {"Projection", "Datum", "ZUnits", "Units", "Spheroid", "Xshift", "Yshift", "Parameters"};

QString keywordColumn(int line)
{
    // Padding to 14 puts the value at column 15, where the reader cuts; the longest keywords, of
    // 10 letters, leave 4 blanks.
    return QString::fromLatin1(kKeywords[line]).leftJustified(14, QLatin1Char(' '));
}
} // namespace

bool CProjectionFile::WriteProjectionFile(const QString& pFile, const TTopoProjection& pInfo) const
{
    const QString values[] = {vb::Trim(pInfo.Projection), vb::Trim(pInfo.Datum),
                              vb::Trim(pInfo.ZUnits),     vb::Trim(pInfo.Units),
                              vb::Trim(pInfo.Spheroid),   vb::generalNumberText(pInfo.XShift),
                              vb::generalNumberText(pInfo.YShift), vb::Trim(pInfo.Parameters)};
    QStringList lines;
    for (int i = 0; i < 8; ++i)
        lines << keywordColumn(i) + values[i];
    return writeLines(pFile, lines);
}

bool CProjectionFile::GetProjectionFile(const QString& pFile, TTopoProjection& pInfo) const
{
    const auto lines = readLines(pFile);
    if (!lines)
        return false;
    // The two nulls keep places 5 and 6 for the numeric shifts, which the loop handles apart.
    QString* texts[] = {&pInfo.Projection, &pInfo.Datum, &pInfo.ZUnits, &pInfo.Units, &pInfo.Spheroid,
                        nullptr,           nullptr,      &pInfo.Parameters};
    for (int i = 0; i < 8; ++i) {
        // A file with fewer than eight lines fails here, with the earlier fields already
        // overwritten.
        if (i >= lines->size())
            return false;
        const QString value = vb::Trim(vb::Mid(lines->at(i), 15));
        if (i == 5)
            pInfo.XShift = vb::Val(value);
        else if (i == 6)
            pInfo.YShift = vb::Val(value);
        else
            *texts[i] = value;
    }
    return true;
}

} // namespace ovninfo
