/*
 * Looks up one band's line in a statistics file and turns its tokens into a record. Both readers
 * first fill the record with marks, then let bandLine find the line and readRange take the
 * required numbers, and finally add the optional ones that are present. After a failed read the
 * record therefore holds marks in the fields not reached. GetBandStatistics goes further and
 * derives missing stretch limits; the writer puts out the required part for a single band.
 */
#include "map/rasterinfo/StatisticsFile.h"

#include "map/rasterinfo/Helpers.h"
#include "map/rasterinfo/TextFiles.h"
#include "vb/Conversion.h"
#include "vb/Strings.h"

#include <QLocale>

#include <optional>
#include <vector>

namespace ovninfo {

namespace {

// The tokens of the first line whose first token's value is band, or
// nullopt when there is none. Empty lines and lines that do not begin with
// a digit are passed over.
std::optional<std::vector<QString>> bandLine(const QString& file, double band)
{
    const auto lines = readLines(file);
    if (!lines)
        return std::nullopt;
    for (const QString& raw : *lines) {
        const QString line = vb::Trim(raw);
        // A line that starts with a sign is skipped as well, so a negative band number cannot be
        // found.
        if (line.isEmpty() || !line.at(0).isDigit())
            continue;
        vb::Array<QString> tokens;
        int32_t count = 0;
        Tokenize(line, 0, tokens, count);
        // The comparison is by value, so a first token of 1.0 matches band 1.
        if (count < 1 || !isPlainNumber(tokens[1]) || vb::Val(tokens[1]) != band)
            continue;
        std::vector<QString> out;
        // Tokenize counts from 1; the result counts from 0, so the band is at 0, the minimum at 1
        // and the maximum at 2.
        for (int i = 1; i <= count; ++i)
            out.push_back(tokens[i]);
        return out;
    }
    return std::nullopt;
}

// Token i (0-based) as a number, when it is one.
std::optional<double> numberAt(const std::vector<QString>& tokens, std::size_t i)
{
    // A missing token and one that is not a number look the same to the caller. Positions are
    // fixed, so a placeholder word for the mean leaves the standard deviation readable at index 4.
    if (i >= tokens.size() || !isPlainNumber(tokens[i]))
        return std::nullopt;
    return vb::Val(tokens[i]);
}

// The required part of a band's line: band (rounded), minimum, maximum.
// Stops at the first of them that is not a number (the band is stored).
template <class Info>
bool readRange(const std::vector<QString>& tokens, Info& info)
{
    info.Band = static_cast<int32_t>(vb::roundHalfEven(vb::Val(tokens.at(0))));
    const auto minimum = numberAt(tokens, 1);
    if (!minimum)
        return false;
    info.Minimum = *minimum;
    const auto maximum = numberAt(tokens, 2);
    if (!maximum)
        return false;
    info.Maximum = *maximum;
    return true;
}

} // namespace

bool CStatisticsFile::WriteStatisticsFile(const QString& sFile, const TTopoStatistics& sInfo) const
{
    return writeLines(sFile, {vb::compactNumberText(sInfo.Band) + QLatin1Char(' ')
                              + vb::compactNumberText(sInfo.Minimum) + QLatin1Char(' ')
                              + vb::compactNumberText(sInfo.Maximum)});
}

bool CStatisticsFile::GetStatisticsFile(const QString& sFile, TTopoStatistics& sInfo) const
{
    // The marks go in before the file is opened, so a missing file or band leaves no old values
    // behind. A real value of -9999 cannot be told from the mark.
    sInfo.Band = static_cast<int32_t>(kNotRead);
    sInfo.Minimum = sInfo.Maximum = sInfo.Mean = sInfo.StDev = kNotRead;
    const auto tokens = bandLine(sFile, 1);
    if (!tokens)
        return false;
    if (!readRange(*tokens, sInfo))
        return false;
    if (const auto mean = numberAt(*tokens, 3))
        sInfo.Mean = *mean;
    sInfo.StDev = kNotRead;
    if (const auto stdev = numberAt(*tokens, 4))
        sInfo.StDev = *stdev;
    return true;
}

bool CStatisticsFile::GetBandStatistics(const QString& sFile, TTopoStatisticsExt& sInfo, int32_t Band) const
{
    // Zero is not replaced: it looks for a line that begins with 0.
    if (Band < 0)
        Band = 1;
    sInfo.Band = static_cast<int32_t>(kNotReadExt);
    sInfo.LinStretchMin = sInfo.LinStretchMax = sInfo.Minimum = sInfo.Maximum = sInfo.Mean = sInfo.StDev =
        kNotReadExt;
    const auto tokens = bandLine(sFile, Band);
    if (!tokens)
        return false;
    if (!readRange(*tokens, sInfo))
        return false;
    // The order here is the order of the tokens from index 3 on; what is absent keeps its mark.
    double* optional[] = {&sInfo.Mean, &sInfo.StDev, &sInfo.LinStretchMin, &sInfo.LinStretchMax};
    for (std::size_t i = 0; i < 4; ++i)
        if (const auto v = numberAt(*tokens, 3 + i))
            *optional[i] = *v;

    // The mean and deviation are usable when both were read and the deviation is above zero. Mean
    // 100 and deviation 20 then give limits of 60 and 140; otherwise the limits are the minimum
    // and maximum.
    const bool spread = sInfo.StDev > 0 && sInfo.Mean != kNotReadExt && sInfo.StDev != kNotReadExt;
    if (sInfo.LinStretchMin == kNotReadExt)
        sInfo.LinStretchMin = spread ? sInfo.Mean - 2 * sInfo.StDev : sInfo.Minimum;
    if (sInfo.LinStretchMax == kNotReadExt)
        sInfo.LinStretchMax = spread ? sInfo.Mean + 2 * sInfo.StDev : sInfo.Maximum;
    // A limit from the file can clash with a derived one: a lower limit of 150 against the derived
    // 140 is reversed, so both fall back to the minimum and maximum.
    if (sInfo.LinStretchMin >= sInfo.LinStretchMax) {
        sInfo.LinStretchMin = sInfo.Minimum;
        sInfo.LinStretchMax = sInfo.Maximum;
    }
    return true;
}

} // namespace ovninfo
