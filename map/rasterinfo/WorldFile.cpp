/*
 * Finds, reads and writes the side file that holds six placement numbers for an image. Reading
 * goes through worldFileCandidates and takes the first name that exists, while writing uses the
 * single name from worldFileForWriting. Both directions keep the numbers in one fixed order, and
 * the CWorldFile methods forward to the free functions without holding state.
 */
#include "map/rasterinfo/WorldFile.h"

#include "map/rasterinfo/Helpers.h"
#include "map/rasterinfo/TextFiles.h"
#include "vb/Codec.h"
#include "vb/Conversion.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>

namespace ovninfo {

namespace {
QString sideFile(const QString& imageFile, const QString& worldExtension)
{
    QString drive, folder, base, ext;
    SplitPath(imageFile, drive, folder, base, ext);
    return joinPath(drive, folder, base + QLatin1Char('.') + worldExtension, imageFile);
}
} // namespace

QStringList worldFileCandidates(const QString& imageFile)
{
    QString drive, folder, base, ext;
    SplitPath(imageFile, drive, folder, base, ext);
    QStringList extensions;
    // "jpg" tries "jgw", "jpgw", then "wld"; "tiff" skips the short form and tries "tiffw", then
    // "wld".
    if (ext.size() == 3)
        extensions << QString(ext.at(0)) + ext.at(2) + QLatin1Char('w');
    extensions << ext + QLatin1Char('w') << QStringLiteral("wld");
    QStringList names;
    for (const QString& e : extensions)
        names << sideFile(imageFile, e);
    return names;
}

QString worldFileForWriting(const QString& imageFile)
{
    QString drive, folder, base, ext;
    SplitPath(imageFile, drive, folder, base, ext);
    ext = ext.toLower();
    QString world;
    // For a lower-case image extension, each name chosen here is also among worldFileCandidates,
    // so a written file can be found again.
    if (ext.isEmpty() || ext.size() >= 4)
        world = QStringLiteral("wld");
    else if (ext.size() == 3)
        world = QString(ext.at(0)) + ext.at(2) + QLatin1Char('w');
    else
        world = ext + QLatin1Char('w');
    return sideFile(imageFile, world);
}

bool ReadWorldInfo(const QString& imageFile, TWorldInfo& info)
{
    QString world;
    for (const QString& candidate : worldFileCandidates(imageFile))
        if (FileExists(candidate)) {
            // The first existing name decides: if it fails to open or parse, later candidates are
            // not tried.
            world = candidate;
            break;
        }
    if (world.isEmpty())
        return false;
    QFile f(localName(world));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QString text = vb::fromCp1252(f.readAll());
    // Pointers in file order; WriteWorldInfo lists its values in the same order, so change both
    // together.
    double* fields[] = {&info.xPixel, &info.RotationRow, &info.RotationCol,
                        &info.yPixel, &info.xCULPixel,   &info.yCULPixel};
    // First attempt: six numbers separated by blanks, commas or line ends.
    const QStringList items = text.split(QRegularExpression(QStringLiteral("[ \\t,\\r\\n]+")), Qt::SkipEmptyParts);
    for (int i = 0; i < 6; ++i) {
        if (i >= items.size() || !isPlainNumber(items[i]))
            return false;
        *fields[i] = QLocale::c().toDouble(items[i]);
    }
    // Files whose last three values read as 0 are read again line by line.
    if (info.yPixel == 0 && info.xCULPixel == 0 && info.yCULPixel == 0) {
        // Commas count as separators above, so lines "10,0", "0,0", "0,0", "-10,0" yield 10 0 0 0
        // 0 0. Taken line by line, the fourth value becomes -10.
        const QStringList lines = text.split(QLatin1Char('\n'));
        if (lines.size() < 6)
            return false;
        for (int i = 0; i < 6; ++i)
            *fields[i] = vb::Val(lines[i]);
    }
    return true;
}

bool WriteWorldInfo(const QString& imageFile, const TWorldInfo& info)
{
    const double values[] = {info.xPixel, info.RotationRow, info.RotationCol,
                             info.yPixel, info.xCULPixel,   info.yCULPixel};
    QStringList lines;
    for (double v : values)
        lines << vb::generalNumberText(v);
    return writeLines(worldFileForWriting(imageFile), lines);
}

bool CWorldFile::GetWorldFile(const QString& wFile, TWorldInfo& wInfo) const
{
    // ReadWorldInfo stores fields while parsing, so a local record keeps a failed read away from
    // the caller's.
    TWorldInfo fresh;
    if (!ReadWorldInfo(wFile, fresh))
        return false;
    wInfo = fresh;
    return true;
}

bool CWorldFile::WriteWorldFile(const QString& wFile, const TWorldInfo& wInfo) const
{
    return WriteWorldInfo(wFile, wInfo);
}

CWorldFile& WorldFileObject()
{
    // Constructed on the first call and shared by all callers until the program ends.
    static CWorldFile global;
    return global;
}

} // namespace ovninfo
