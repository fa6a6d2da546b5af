/*
 * Turns grid files of several kinds into band-interleaved files or ASCII grids. ConvertFileOrList
 * works out the output name, or walks the entries of a tile list, and hands one source and one
 * output at a time to ConvertGridFile. There a text source first becomes a temporary
 * band-interleaved copy, which is moved into place when nothing more is asked of it; otherwise the
 * copy, like a binary source, passes through PlanResample and ResampleRows into new files.
 * Leftovers holds the temporary names and clears them on the way out, while replaceFile puts
 * finished files in place.
 */
#include "map/rasterinfo/Convert.h"

#include "map/rasterinfo/AsciiGrid.h"
#include "map/rasterinfo/BilHeader.h"
#include "map/rasterinfo/Helpers.h"
#include "map/rasterinfo/LanFile.h"
#include "map/rasterinfo/PointGrid.h"
#include "map/rasterinfo/StatisticsFile.h"
#include "map/tools/ovnFileMan.h"
#include "vb/Error.h"
#include "vb/Strings.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

namespace ovninfo {

namespace {

// The folder comes without a closing separator and the extension without its dot: "C:\maps\a.bil"
// gives "C:", "\maps", "a" and "bil".
struct Parts {
    QString drive, folder, base, ext;
    explicit Parts(const QString& name) { SplitPath(name, drive, folder, base, ext); }
};

// Zero stands for a width that cannot be written; ConvertGridFile returns on it before it touches
// a file.
int32_t codeOf(int32_t bits)
{
    switch (bits) {
    case 8:
        return binBil8;
    case 16:
        return binBil16;
    case 32:
        return binBil32;
    case 64:
        return binBil64;
    default:
        return 0;
    }
}

// The comparison is exact, so the caller passes the extension in capitals and the list must be in
// capitals too.
bool isOneOf(const QString& upper, std::initializer_list<const char*> list)
{
    for (const char* e : list)
        if (upper == QLatin1String(e))
            return true;
    return false;
}

// The name with another extension, in the same folder.
QString withExtension(const QString& name, const char* extension)
{
    // Only the part after the last dot changes: "a.b.asc" with "hdr" becomes "a.b.hdr". A name
    // without an extension gains one.
    const Parts p(name);
    return joinPath(p.drive, p.folder, p.base + QLatin1Char('.') + QLatin1String(extension), name);
}

// Files removed when the conversion ends, whatever its result.
class Leftovers {
public:
    ~Leftovers()
    {
        // A file already moved to its destination no longer has this name, so there is nothing to
        // delete, but its entry for the program's end is still dropped.
        for (const QString& f : files_)
            removeTemporaryFile(f);
    }
    void add(const QString& f)
    {
        files_ << f;
        // Registered for the program's end as well, in case the destructor does not get to run.
        keepUntilRemoved(f);
    }
    // The three names are taken whether or not the files exist yet, so this can be called before
    // they are written.
    void addCopy(const QString& dataFile)
    {
        add(dataFile);
        add(withExtension(dataFile, "hdr"));
        add(withExtension(dataFile, "stx"));
    }

private:
    QStringList files_;
};

// Puts from in the place of to, replacing it in one step where both lie on
// one file system.
bool replaceFile(const QString& from, const QString& to)
{
    const QByteArray a = QFile::encodeName(localName(from));
    const QByteArray b = QFile::encodeName(to);
    if (std::rename(a.constData(), b.constData()) == 0)
        return true;
    // EXDEV means the two names lie on different file systems, where a rename cannot work and a
    // copy is needed. Every other failure ends here with the destination as it was.
    if (errno != EXDEV)
        return false;
    // The copy goes to a name beside the destination, so the last step is again a rename within
    // one file system and the destination never holds half a file.
    const QString part = to + QStringLiteral(".part");
    // QFile::copy does not overwrite, so a part file left by an earlier run would make it fail.
    QFile::remove(part);
    if (!QFile::copy(localName(from), part))
        return false;
    if (std::rename(QFile::encodeName(part).constData(), b.constData()) != 0) {
        QFile::remove(part);
        return false;
    }
    // The source goes last, once the destination is in place.
    QFile::remove(localName(from));
    return true;
}

// Compares absolute names without regard to case, so "Dem.BIL" and "dem.bil" in one folder count
// as the same file even where the file system keeps them apart.
bool sameFile(const QString& a, const QString& b)
{
    return QFileInfo(localName(a)).absoluteFilePath().compare(QFileInfo(localName(b)).absoluteFilePath(),
                                                             Qt::CaseInsensitive)
           == 0;
}

// Without a valid cell both extremes are written as NoData. Mean and deviation are always NoData,
// because the conversion gathers only the extremes.
void writeStatistics(const QString& name, bool found, double minimum, double maximum, double noData)
{
    TTopoStatistics s;
    s.Band = 1;
    s.Minimum = found ? minimum : noData;
    s.Maximum = found ? maximum : noData;
    s.Mean = s.StDev = noData;
    CStatisticsFile().WriteStatisticsFile(name, s);
}

// An empty folder counts as present. The separator added for CreatePath follows the style of like,
// by the same rule as joinPath.
bool makeFolder(const QString& folder, const QString& like)
{
    if (folder.isEmpty() || QFileInfo(localName(folder)).isDir())
        return true;
    const QString sep = like.contains(QLatin1Char('\\')) && !like.contains(QLatin1Char('/')) ? QStringLiteral("\\")
                                                                                             : QStringLiteral("/");
    return tools::ovnFileMan().CreatePath(folder + sep);
}

} // namespace

bool ConvertGridFile(const QString& SourceName, const QString& OutputName, int32_t NrOfBitsOut,
                     const TRectLong& ClipExtent, int32_t BlockWidthToCompress, int32_t MinValidCells,
                     bool GenerateStatistics, int32_t ConvertOption)
{
    // Names must be absolute before they are split: SplitPath would turn the folder of
    // "data/x.asc" into "/data".
    const QString SourceFile = absoluteName(SourceName);
    const QString OutputFile = absoluteName(OutputName);
    const int32_t code = codeOf(NrOfBitsOut);
    if (code == 0)
        return false;
    // Both comparisons are strict, so a window of a single column or row (xMin = xMax = 5) does
    // not count and the whole grid is converted.
    const bool clip = ClipExtent.xMin > 0 && ClipExtent.xMin < ClipExtent.xMax && ClipExtent.yMin > 0
                      && ClipExtent.yMin < ClipExtent.yMax;
    const QString sourceExt = Parts(SourceFile).ext.toUpper();
    const QString outExt = Parts(OutputFile).ext.toUpper();
    const bool asciiOut = isOneOf(outExt, {"ASC", "M2B"});
    if (!asciiOut && !isOneOf(outExt, {"BIL", "DEM", "FLT"}))
        return false; // no form is known for that destination
    // A band-interleaved source is never written over, nor its header (an
    // ASCII grid has no header, so it may share the source's base name).
    if (isOneOf(sourceExt, {"BIL", "DEM", "FLT", "LAN", "GIS"})
        && (sameFile(SourceFile, OutputFile)
            || (!asciiOut && sameFile(withExtension(SourceFile, "hdr"), withExtension(OutputFile, "hdr")))))
        return false;
    // Declared outside the try block and before the QFile objects, so these are closed by the time
    // its destructor deletes the files, after a return as well as after an error.
    Leftovers leftovers;
    try {
        QString input = SourceFile;
        double minimum = 0, maximum = 0;
        bool found = false;
        if (isOneOf(sourceExt, {"ASC", "M2B", "KDH", "TXT", "GRD"})) {
            // text describes the source as read, copy the band-interleaved file made from it.
            TTopoHeaderExt text, copy;
            bool ok = false;
            if (isOneOf(sourceExt, {"ASC", "M2B"})) {
                // The text converters are handed maximum before minimum, while ResampleRows and
                // writeStatistics take minimum first. Both are doubles, so the compiler would not
                // notice a swap.
                ok = ReadAsciiHeader(SourceFile, text)
                     && ConvertAsciiToBil(text, code, maximum, minimum, found, QString(), copy);
            } else if (sourceExt == QLatin1String("GRD")) {
                ok = ReadPointGridHeader(SourceFile, text)
                     && ConvertPointGridToBil(text, code, maximum, minimum, found, QString(), copy);
            } else {
                int32_t start = 0;
                ok = ReadKdhHeader(SourceFile, text, start)
                     && ConvertKdhToBil(text, code, maximum, minimum, found, QString(), copy, start);
            }
            if (!ok)
                return false;
            // From here on the copy takes the place of the source, and the steps below treat it
            // like any band-interleaved file.
            input = copy.FileName;
            leftovers.addCopy(input);
            if (BlockWidthToCompress <= 1 && !clip && !asciiOut) {
                // The copy already is the result: its files are moved.
                const QString stx = withExtension(input, "stx");
                // Looked up before the moves, since afterwards the file is gone from this name.
                const bool withStatistics = QFileInfo::exists(stx);
                if (!replaceFile(withExtension(input, "hdr"), withExtension(OutputFile, "hdr"))
                    || (withStatistics && !replaceFile(stx, withExtension(OutputFile, "stx")))
                    || !replaceFile(input, OutputFile))
                    return false;
                // When the converter left no statistics file, one is made from the extremes it
                // returned; a grid without valid cells gets none here.
                if (!withStatistics && GenerateStatistics && found)
                    writeStatistics(withExtension(OutputFile, "stx"), found, minimum, maximum, text.NoData);
                return true;
            }
        }

        TTopoHeaderExt h;
        const Parts in(input);
        const QString inExt = in.ext.toUpper();
        if (isOneOf(inExt, {"BIL", "DEM", "FLT"})) {
            if (!ReadBilHeader(withExtension(input, "hdr"), h, in.ext))
                return false;
        } else if (isOneOf(inExt, {"LAN", "GIS"})) {
            if (!ReadLanHeader(input, h, in.ext))
                return false;
        } else {
            return false;
        }
        h.FileName = input;
        TResamplePlan plan;
        // Planned before any output is created, so a refused window or block width costs no files.
        if (!PlanResample(h, code, ClipExtent, clip, BlockWidthToCompress, MinValidCells, ConvertOption, plan))
            return false;
        QFile source(localName(input));
        if (!source.open(QIODevice::ReadOnly))
            return false;

        // The new files are made beside the destination under a unique
        // name and take its place only when they are complete.
        const Parts out(OutputFile);
        // The destination's own folder is asked for, so that replaceFile can simply rename. If
        // GetTempFile cannot use that folder, it falls back on the system's temporary folder, and
        // replaceFile may then have to copy.
        QString placeholder;
        if (!GetTempFile(placeholder, QStringLiteral("bil"), out.drive + out.folder))
            return false;
        leftovers.add(placeholder);
        // The placeholder only lends its unique base name. NewOnly below makes the open fail if a
        // file with that base and "bil" already exists.
        const QString partData = withExtension(placeholder, "bil");
        leftovers.addCopy(partData);
        QFile data(partData);
        if (!data.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return false;
        // The statistics describe the values written.
        minimum = maximum = 0;
        // The extremes of a text source came from the whole grid; a window can leave out the very
        // cell that held them, so they are gathered afresh.
        found = false;
        ResampleRows(source, data, plan, GenerateStatistics, minimum, maximum, found);
        // The header, the ASCII grid and the final move refer to this file by name, so it is
        // closed before any of them.
        data.close();
        if (data.error() != QFileDevice::NoError)
            return false;
        source.close();
        TTopoHeaderExt result = BuildResampledHeader(h, plan, NrOfBitsOut, partData);
        if (asciiOut) {
            // The ASCII grid is made from the resampled file, not from the source, so window and
            // blocks are already applied. It replaces the destination only after it was written in
            // full.
            const QString partAscii = withExtension(placeholder, "asc");
            leftovers.add(partAscii);
            return WriteAsciiGrid(partAscii, result) && replaceFile(partAscii, OutputFile);
        }
        if (!WriteBilHeader(withExtension(partData, "hdr"), result))
            return false;
        if (GenerateStatistics)
            writeStatistics(withExtension(partData, "stx"), found, minimum, maximum, h.NoData);
        // The header moves before the data, so new data does not appear beside the old header.
        if (!replaceFile(withExtension(partData, "hdr"), withExtension(OutputFile, "hdr"))
            || !replaceFile(partData, OutputFile))
            return false;
        // A failure to move the statistics does not fail the conversion. When none are wanted, an
        // old file is deleted, because it would describe the former data.
        if (GenerateStatistics)
            replaceFile(withExtension(partData, "stx"), withExtension(OutputFile, "stx"));
        else
            QFile::remove(localName(withExtension(OutputFile, "stx")));
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

int32_t ConvertFileOrList(const QString& SourceName, const QString& DestinationFileOrPath, int32_t NrOfBitsOut,
                          const TRectLong& ClipExtent, int32_t BlockWidthToCompress, int32_t MinValidCells,
                          bool GenerateStatistics, int32_t ConvertOption)
{
    // Relative names are taken against the current folder.
    const QString SourceFile = absoluteName(vb::Trim(SourceName));
    const QString destination = absoluteName(vb::Trim(DestinationFileOrPath));
    const Parts s(SourceFile), d(destination);
    const QString x = s.ext.toUpper();
    const auto convert = [&](const QString& from, const QString& to) {
        return ConvertGridFile(from, to, NrOfBitsOut, ClipExtent, BlockWidthToCompress, MinValidCells,
                               GenerateStatistics, ConvertOption);
    };
    const auto same = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; };
    if (isOneOf(x, {"BIL", "DEM", "FLT", "ASC", "M2B", "LAN", "GIS", "KDH", "TXT", "GRD"})) {
        if (!makeFolder(d.drive + d.folder, destination))
            return 0;
        const auto in = [&](const QString& name) { return joinPath(d.drive, d.folder, name, destination); };
        QString output;
        // A destination without a closing separator is read as a file name: "/out" means the file
        // "/out.bil", "/out/" the folder. Sources other than "bil" always get the extension "bil",
        // whatever was asked; a "bil" source keeps the extension given, which is how an ASCII grid
        // is requested. When the name would be the source itself, output stays empty and the
        // result is 0.
        if (!d.base.isEmpty()) {
            if (x != QLatin1String("BIL"))
                output = in(d.base + QStringLiteral(".bil"));
            else if (!d.ext.isEmpty() && !same(destination, SourceFile))
                output = destination;
            else if (!same(in(d.base), joinPath(s.drive, s.folder, s.base, SourceFile)))
                output = in(d.base + QStringLiteral(".bil"));
        } else if (x != QLatin1String("BIL") || !same(s.drive + s.folder, d.drive + d.folder)) {
            // With only a folder given, the source's base name is kept; a "bil" source cannot go
            // to its own folder.
            output = in(s.base + QStringLiteral(".bil"));
        }
        return !output.isEmpty() && convert(SourceFile, output) ? 1 : 0;
    }
    if (x != QLatin1String("GRT"))
        return 0;
    // A window is never applied to a list.
    if (ClipExtent.xMin > 0 || ClipExtent.yMin > 0 || ClipExtent.xMax > 0 || ClipExtent.yMax > 0)
        return 0;
    vb::Array<QString> names;
    // An unreadable list also counts 0, so the loop then never touches names.
    const int32_t n = CountTileListFiles(SourceFile, names);
    int32_t count = 0;
    for (int32_t i = 1; i <= n; ++i) {
        const QString entry = names[i];
        // The list was checked when it was read, but an entry can vanish before its turn comes.
        if (!FileExists(entry))
            continue;
        const Parts e(entry);
        QString folder = e.folder;
        // The list's folder within the entry's folder is exchanged for the destination folder,
        // which keeps subfolders: list "/maps/all.grt", entry "/maps/north/a.asc" and destination
        // "/out/" give "/out/north/a.bil". An entry outside the list's folder keeps its own
        // folder, on the destination's drive.
        const int at = folder.indexOf(s.folder, 0, Qt::CaseInsensitive);
        if (at >= 0)
            folder.replace(at, s.folder.size(), d.folder);
        if (same(d.drive + folder, e.drive + s.folder))
            continue; // the output would land in the list's own folder
        // A folder that cannot be made skips this entry only; the rest of the list goes on.
        if (!makeFolder(d.drive + folder, entry))
            continue;
        if (convert(entry, joinPath(d.drive, folder, e.base + QStringLiteral(".bil"), entry)))
            ++count;
    }
    return count;
}

// Only forwards: the object keeps no settings between calls.
int32_t CD2File::ConvertFiles(const QString& SourceFile, const QString& DestinationFileOrPath, int32_t NrOfBitsOut,
                              const TRectLong& ClipExtent, int32_t BlockWidthToCompress, int32_t MinValidCells,
                              bool GenerateStatistics, int32_t ConvertOption) const
{
    return ConvertFileOrList(SourceFile, DestinationFileOrPath, NrOfBitsOut, ClipExtent, BlockWidthToCompress,
                             MinValidCells, GenerateStatistics, ConvertOption);
}

} // namespace ovninfo
