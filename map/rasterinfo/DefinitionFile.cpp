/*
 * Fills the names of bands and blocks, and the block values, from the optional text files beside a
 * raster file. ReadDefinitions sizes the lists from the header's counts and sets default band
 * names, then calls ReadDefinitionFile once for bands and once for blocks. That copies the present
 * texts out of the list, lets applySection overwrite those the file mentions and copies them back,
 * so whatever the file leaves out keeps its earlier content.
 */
#include "map/rasterinfo/DefinitionFile.h"

#include "map/rasterinfo/Helpers.h"
#include "map/rasterinfo/TextFiles.h"
#include "vb/Conversion.h"
#include "vb/Error.h"
#include "vb/Strings.h"

#include <vector>

namespace ovninfo {

namespace {

// A list that already runs from 1 to n is left alone, with the names and values in it.
void sizeList(vb::Array<TTopoBBproperties>& list, int32_t n)
{
    if (!list.isDimensioned() || list.UBound() != n || list.LBound() != 1)
        list.ReDim(1, n);
}

// Applies the entries "n=text" of one section to texts (1..size, index 0
// unused). A section starts at a line equal to its header and ends at the
// next line that begins with "[".
void applySection(const QStringList& lines, const QString& header, std::vector<QString>& texts)
{
    bool inside = false;
    const int size = static_cast<int>(texts.size()) - 1;
    for (const QString& raw : lines) {
        const QString line = vb::Trim(raw);
        if (line.isEmpty())
            continue;
        if (!inside) {
            inside = line.compare(header, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (line.startsWith(QLatin1Char('[')))
            return;
        const int eq = line.indexOf(QLatin1Char('='));
        // Only lines that begin with a digit and contain "=" are entries; others are passed over.
        if (!line.at(0).isDigit() || eq < 1)
            continue;
        // The number is rounded half to even, so "2.5=x" sets entry 2. It stays a double until the
        // range check has passed, since converting a huge number to an index would be undefined.
        const double n = vb::roundHalfEven(vb::Val(vb::Trim(line.left(eq))));
        // Blanks directly after "=" stay part of the text. An empty text leaves the entry as it
        // was, and of two entries with one number the later wins.
        const QString text = line.mid(eq + 1);
        if (text.isEmpty() || n < 1 || n > size)
            continue;
        texts[static_cast<std::size_t>(n)] = text;
    }
}

} // namespace

bool ReadDefinitions(const QString& rasterFile, const QString& /*dataExtension*/, TTopoHeaderExt& header)
{
    try {
        // The lists must have their size first: ReadDefinitionFile takes the number of entries
        // from their upper bound.
        sizeList(header.BandProperties, header.nBands);
        sizeList(header.BlockProperties, header.nBlocks);
        for (int b = 1; b <= header.nBands; ++b)
            if (header.BandProperties[b].Name.isEmpty())
                header.BandProperties[b].Name = QStringLiteral("Band ") + vb::compactNumberText(b);
        if (header.nBands > 0)
            ReadDefinitionFile(QStringLiteral("BAND"), rasterFile, header);
        if (header.nBlocks > 0)
            ReadDefinitionFile(QStringLiteral("BLOCK"), rasterFile, header);
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

void ReadDefinitionFile(const QString& kind, const QString& rasterFile, TTopoHeaderExt& header)
{
    const QString k = vb::Trim(kind).toUpper();
    const bool bands = k == QLatin1String("BAND");
    if (!bands && k != QLatin1String("BLOCK"))
        return;
    vb::Array<TTopoBBproperties>& list = bands ? header.BandProperties : header.BlockProperties;
    if (!list.isDimensioned())
        return;
    QString drive, folder, base, ext;
    SplitPath(rasterFile, drive, folder, base, ext);
    const QString file = joinPath(drive, folder, base + (bands ? QStringLiteral(".bnd") : QStringLiteral(".bld")),
                                  rasterFile);
    // The files are optional, so a missing one is no error and the defaults stand.
    if (!FileExists(file))
        return;
    const auto lines = readLines(file);
    if (!lines)
        return;
    const int n = list.UBound();
    std::vector<QString> names(static_cast<std::size_t>(n) + 1);
    for (int i = 1; i <= n; ++i)
        names[std::size_t(i)] = list[i].Name;
    applySection(*lines, bands ? QStringLiteral("[Band definition]") : QStringLiteral("[Block definition]"), names);
    for (int i = 1; i <= n; ++i)
        list[i].Name = names[std::size_t(i)];
    if (bands)
        return;
    // Values travel as text so that applySection can serve both sections; a block not mentioned
    // gets its own number back through Val.
    std::vector<QString> values(static_cast<std::size_t>(n) + 1);
    for (int i = 1; i <= n; ++i)
        values[std::size_t(i)] = vb::compactNumberText(list[i].Value);
    applySection(*lines, QStringLiteral("[Block DateValue definition]"), values);
    for (int i = 1; i <= n; ++i)
        list[i].Value = vb::Val(values[std::size_t(i)]);
}

} // namespace ovninfo
