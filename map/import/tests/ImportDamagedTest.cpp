// Damaged foreign files: every fixture cut at many lengths and with bytes
// changed at seeded places must give a clean refusal, an ImportError or a
// valid result, never a crash, a read past the end or a huge allocation.
#include "ImportTestSupport.h"

#include "map/document/MapLib.h"
#include "vb/Error.h"

#include <QTemporaryDir>

#include <random>

using namespace importtest;

namespace {

// Opens, reads and converts whatever is in `main` (with its companions
// beside it); failures are answered with abort.
void exercise(const QString& main, const QString& out)
{
    Watched w{{0}};
    auto& [importer, replies] = w;
    if (!importer.FileOpen(main)) return;
    try {
        readAll(importer, 2000);
    } catch (const vb::Error&) {
        // Only the E00 reader passes its failures to its caller.
        EXPECT_TRUE(main.endsWith(QLatin1String(".e00"))) << main.toStdString();
    }
    if (!importer.FileOpen(main)) return;
    importer.setImportAttributes(true);
    importer.FileConvert(out);
}

TEST(ImportDamagedTest, CutAndChangedFilesFailCleanly)
{
    struct Case {
        const char* main;
        std::vector<const char*> companions; // changed as well, one at a time
    } cases[] = {
        {"dxf/sample.dxf", {}},
        {"e00/single.e00", {}},
        {"e00/double.e00", {}},
        {"mif/objects.mif", {"mif/objects.mid"}},
        {"shp/polygons.shp", {"shp/polygons.shx", "shp/polygons.dbf"}},
        {"shp/lines.shp", {"shp/lines.shx"}},
        {"shp/multipoints.shp", {}},
    };
    QTemporaryDir dir;
    QDir d(dir.path());
    std::mt19937 random(20240614);
    // A MIF header that loses its delimiter gets the message box.
    const auto previous = ovnMap::setMessageHandler([](const QString&, const QString&) {});
    for (const Case& c : cases) {
        std::vector<QString> files{QString::fromLatin1(c.main)};
        for (const char* companion : c.companions) files.push_back(QString::fromLatin1(companion));
        const QString ext = QFileInfo(files[0]).suffix();
        // Every file of the set in place, lower-case names as GDAL writes them.
        auto restore = [&] {
            for (const QString& f : files) {
                const QString target = d.filePath(QStringLiteral("t.") + QFileInfo(f).suffix());
                QFile::remove(target);
                QFile::copy(fixture(f), target);
                QFile(target).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            }
            // A shape file's index and table when the case names none.
            if (ext == QLatin1String("shp") && files.size() == 1)
                for (const char* other : {"shx", "dbf"}) {
                    QFile::remove(d.filePath(QStringLiteral("t.") + QLatin1String(other)));
                    QFile::copy(fixture(QString(c.main).replace(QStringLiteral(".shp"), QStringLiteral(".") + QLatin1String(other))),
                                d.filePath(QStringLiteral("t.") + QLatin1String(other)));
                }
        };
        const QString main = d.filePath(QStringLiteral("t.") + ext);
        const QString out = d.filePath(QStringLiteral("t.mpl"));
        for (const QString& f : files) {
            const QByteArray good = readBytes(fixture(f));
            const QString target = d.filePath(QStringLiteral("t.") + QFileInfo(f).suffix());
            // Cut short at many lengths.
            for (qsizetype cut = 0; cut < good.size(); cut += std::max<qsizetype>(1, good.size() / 20)) {
                restore();
                writeFile(d, QFileInfo(target).fileName(), good.left(cut));
                exercise(main, out);
            }
            // Bytes changed: counts, offsets and digits become other values.
            for (int round = 0; round < 20; ++round) {
                restore();
                QByteArray bad = good;
                for (int k = 0; k < 3; ++k) bad[qsizetype(random() % uint32_t(bad.size()))] = char(random() % 256);
                writeFile(d, QFileInfo(target).fileName(), bad);
                exercise(main, out);
            }
        }
    }
    ovnMap::setMessageHandler(previous);
}

} // namespace
