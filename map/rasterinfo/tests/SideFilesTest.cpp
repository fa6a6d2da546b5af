// World, projection, statistics and band/block definition files; checked
// against GDAL's tools where they read or write the same files.
#include "forms/Prompts.h"
#include "map/rasterinfo/DefinitionFile.h"
#include "map/rasterinfo/ProjectionFile.h"
#include "map/rasterinfo/StatisticsFile.h"
#include "map/rasterinfo/WorldFile.h"
#include "map/rasterinfo/tests/RasterTestSupport.h"
#include "vb/Locale.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <optional>

using namespace ovninfo;

namespace {
using rastertest::gdalGeoTransform;
using rastertest::readBytes;
using rastertest::runTool;
using rastertest::writeBytes;

// A 4 x 3 ASCII grid at (1000, 2000) with cells of 10.
QString asciiGrid(const QTemporaryDir& dir)
{
    const QString p = dir.filePath(QStringLiteral("g.asc"));
    // Three rows of 10 above y 2000 put the upper edge at 2030, so the centre of the first cell is
    // (1005, 2025), the position the world file tests expect.
    writeBytes(p, "ncols 4\nnrows 3\nxllcorner 1000\nyllcorner 2000\ncellsize 10\n"
                  "1 2 3 4\n5 6 7 8\n9 10 11 12\n");
    return p;
}
} // namespace

TEST(WorldFile, CandidateAndWrittenNames)
{
    struct Case {
        const char* image;
        QStringList candidates;
        const char* written;
    };
    // A three-letter extension is first tried as its first and last letter plus w, then whole plus
    // w, then as .wld. Other lengths skip the short form. Writing uses lower case, and falls back
    // to .wld for jpeg and for a name without extension.
    const Case cases[] = {
        {"C:\\maps\\photo.tif", {"C:\\maps\\photo.tfw", "C:\\maps\\photo.tifw", "C:\\maps\\photo.wld"},
         "C:\\maps\\photo.tfw"},
        {"/maps/scan.JPG", {"/maps/scan.JGw", "/maps/scan.JPGw", "/maps/scan.wld"}, "/maps/scan.jgw"},
        {"/maps/photo.jpeg", {"/maps/photo.jpegw", "/maps/photo.wld"}, "/maps/photo.wld"},
        {"/maps/photo", {"/maps/photo.w", "/maps/photo.wld"}, "/maps/photo.wld"},
        {"/maps/p.AB", {"/maps/p.ABw", "/maps/p.wld"}, "/maps/p.abw"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(worldFileCandidates(QString::fromLatin1(c.image)), c.candidates) << c.image;
        const QString written = worldFileForWriting(QString::fromLatin1(c.image));
        EXPECT_EQ(written, QLatin1String(c.written)) << c.image;
        // Case is ignored because candidates keep the image's letters while the written name is in
        // lower case: scan.JGw against scan.jgw.
        EXPECT_TRUE(c.candidates.contains(written, Qt::CaseInsensitive)) << c.image; // the reader finds it
    }
}

TEST(WorldFile, ReadingAndWriting)
{
    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("photo.tif"));
    // The world files are added from the lowest rank to the highest and none is removed, so each
    // read shows that the newer file wins over those already there.
    writeBytes(dir.filePath(QStringLiteral("photo.wld")), "2\r\n0\r\n0\r\n-2\r\n100\r\n200\r\n");
    CWorldFile w;
    TWorldInfo info;
    ASSERT_TRUE(w.GetWorldFile(image, info));
    EXPECT_EQ(info.xCULPixel, 100.0);
    writeBytes(dir.filePath(QStringLiteral("photo.tifw")), "3 0 0 -3 300 400");
    ASSERT_TRUE(w.GetWorldFile(image, info)); // one line of six numbers, before .wld
    EXPECT_EQ(info.yPixel, -3.0);
    EXPECT_EQ(info.yCULPixel, 400.0);
    writeBytes(dir.filePath(QStringLiteral("photo.tfw")), "1.5\n0.25\n-0.125\n-1.5\n155000.75\n463000.25\n");
    ASSERT_TRUE(w.GetWorldFile(image, info)); // LF lines, the .tfw first
    // The six numbers are x size, row rotation, column rotation, y size, then x and y of the
    // upper-left pixel's centre. The two rotations differ here so that an exchange would show.
    EXPECT_EQ(info.xPixel, 1.5);
    EXPECT_EQ(info.RotationRow, 0.25);
    EXPECT_EQ(info.RotationCol, -0.125);
    EXPECT_EQ(info.xCULPixel, 155000.75);
    EXPECT_EQ(info.yCULPixel, 463000.25);

    // Zeros in the last three fields are read again line by line.
    writeBytes(dir.filePath(QStringLiteral("photo.tfw")), "1\n0\n0\n0\n0\n0\n");
    ASSERT_TRUE(w.GetWorldFile(image, info));
    EXPECT_EQ(info.xPixel, 1.0);
    EXPECT_EQ(info.yPixel, 0.0);

    // Failures leave the record passed in as it was.
    const TWorldInfo before = info;
    // Five numbers, a letter among six, and an empty file. The valid .tifw and .wld are still in
    // the folder, so these failures also show that a bad .tfw is not passed over for the next
    // candidate.
    for (const char* bad : {"1\n0\n0\n0\n0", "1 0 0 x 5 6", ""}) {
        writeBytes(dir.filePath(QStringLiteral("photo.tfw")), bad);
        TWorldInfo kept = before;
        EXPECT_FALSE(w.GetWorldFile(image, kept)) << bad;
        EXPECT_EQ(kept.xPixel, before.xPixel);
    }
    EXPECT_FALSE(w.GetWorldFile(dir.filePath(QStringLiteral("other.tif")), info));

    const TWorldInfo out{0.5, 0, 0, -25, 1005, 2025};
    // The Dutch locale writes a decimal comma. The scope lasts to the end of the test, so both the
    // writing and the reading back must be independent of it.
    vb::LocaleScope decimalComma(QStringLiteral("nl_NL")); // files keep their '.'
    ASSERT_TRUE(WorldFileObject().WriteWorldFile(dir.filePath(QStringLiteral("new.TIF")), out));
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("new.tfw"))), QByteArray("0.5\r\n0\r\n0\r\n-25\r\n1005\r\n2025\r\n"));
    TWorldInfo back;
    ASSERT_TRUE(w.GetWorldFile(dir.filePath(QStringLiteral("new.TIF")), back)); // photo.TFw found as .tfw
    EXPECT_EQ(back.yPixel, -25.0);
    // The folder does not exist, so the file cannot be opened and the call reports false.
    EXPECT_FALSE(w.WriteWorldFile(dir.filePath(QStringLiteral("missing/x.tif")), out));
}

TEST(WorldFile, AgreesWithGdal)
{
#if !defined(VK_GDALINFO) || !defined(VK_GDAL_TRANSLATE)
    GTEST_SKIP() << "gdalinfo and gdal_translate are needed";
#else
    QTemporaryDir dir;
    // Ours, read by GDAL: a PNG (no georeference of its own) with our .pgw.
    const QString png = dir.filePath(QStringLiteral("ours.png"));
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::white);
    ASSERT_TRUE(image.save(png));
    // The position given is the centre of the upper-left pixel. GDAL moves it out by half a pixel
    // of 10, hence 1000 and 2030 below.
    ASSERT_TRUE(WriteWorldInfo(png, TWorldInfo{10, 0, 0, -10, 1005, 2025}));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("ours.pgw"))));
    const auto g = gdalGeoTransform(png);
    ASSERT_TRUE(g);
    EXPECT_DOUBLE_EQ(g->originX, 1000); // GDAL gives the outer corner
    EXPECT_DOUBLE_EQ(g->originY, 2030);
    EXPECT_DOUBLE_EQ(g->pixelX, 10);
    EXPECT_DOUBLE_EQ(g->pixelY, -10);

    // GDAL's, read by us: a .tfw beside a GeoTIFF and a .wld beside a PNG.
    const QString grid = asciiGrid(dir);
    const QString tif = dir.filePath(QStringLiteral("gdal.tif"));
    // TFW=YES makes GDAL write gdal.tfw beside the GeoTIFF; WORLDFILE=YES does the same for the
    // PNG, with the extension .wld. The reader has to find both through its candidate names.
    ASSERT_TRUE(runTool(VK_GDAL_TRANSLATE, {QStringLiteral("-q"), QStringLiteral("-co"), QStringLiteral("TFW=YES"), grid, tif}));
    const QString png2 = dir.filePath(QStringLiteral("gdal.png"));
    ASSERT_TRUE(runTool(VK_GDAL_TRANSLATE, {QStringLiteral("-q"), QStringLiteral("-of"), QStringLiteral("PNG"),
                                            QStringLiteral("-ot"), QStringLiteral("Byte"), QStringLiteral("-co"),
                                            QStringLiteral("WORLDFILE=YES"), grid, png2}));
    for (const QString& file : {tif, png2}) {
        TWorldInfo info;
        ASSERT_TRUE(CWorldFile().GetWorldFile(file, info)) << file.toStdString();
        const auto t = gdalGeoTransform(file);
        ASSERT_TRUE(t);
        EXPECT_DOUBLE_EQ(info.xPixel, t->pixelX);
        EXPECT_DOUBLE_EQ(info.yPixel, t->pixelY);
        // Half a pixel leads from GDAL's corner to the centre in the world file: 1000 + 5 = 1005,
        // and as the y size is negative, 2030 - 5 = 2025. The fixed numbers further down keep both
        // sides from being wrong together.
        EXPECT_DOUBLE_EQ(info.xCULPixel, t->originX + t->pixelX / 2);
        EXPECT_DOUBLE_EQ(info.yCULPixel, t->originY + t->pixelY / 2);
        EXPECT_DOUBLE_EQ(info.xCULPixel, 1005);
        EXPECT_DOUBLE_EQ(info.yCULPixel, 2025);
    }
#endif
}

TEST(ProjectionFile, WriteAndReadBack)
{
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("g.prj"));
    TTopoProjection rec;
    // The blanks around the value are there to show that it is trimmed on writing.
    rec.Projection = QStringLiteral("  GEOGRAPHIC  ");
    rec.Datum = QStringLiteral("WGS84");
    rec.ZUnits = QStringLiteral("NO");
    rec.Units = QStringLiteral("DD");
    rec.Spheroid = QStringLiteral("WGS84");
    rec.XShift = 0;
    rec.YShift = 0.5;
    rec.Tag = QStringLiteral("not stored");
    CProjectionFile f;
    ASSERT_TRUE(f.WriteProjectionFile(p, rec));
    // Keywords are padded to 14 characters so that the values line up, and lines end in CR LF. The
    // empty Parameters still gets its line, which matters because the reader fails on a file of
    // seven lines.
    EXPECT_EQ(readBytes(p), QByteArray("Projection    GEOGRAPHIC\r\n"
                                       "Datum         WGS84\r\n"
                                       "ZUnits        NO\r\n"
                                       "Units         DD\r\n"
                                       "Spheroid      WGS84\r\n"
                                       "Xshift        0\r\n"
                                       "Yshift        0.5\r\n"
                                       "Parameters    \r\n"));
    TTopoProjection back;
    // Tag has no line in the file, so reading must leave what the caller put there.
    back.Tag = QStringLiteral("kept");
    ASSERT_TRUE(f.GetProjectionFile(p, back));
    EXPECT_EQ(back.Projection, QStringLiteral("GEOGRAPHIC"));
    EXPECT_EQ(back.Spheroid, QStringLiteral("WGS84"));
    EXPECT_EQ(back.YShift, 0.5);
    EXPECT_EQ(back.Parameters, QString());
    EXPECT_EQ(back.Tag, QStringLiteral("kept"));

    // Seven lines: the read fails after the seventh field.
    writeBytes(p, "Projection    UTM\nDatum         ED50\nZUnits        NO\nUnits         METERS\n"
                  "Spheroid      INTERNATIONAL\nXshift        12.5\nYshift        -3\n");
    TTopoProjection partial;
    // Unlike a world file, a projection file that breaks off leaves the fields read so far in the
    // record, so a caller must check the result before using them.
    EXPECT_FALSE(f.GetProjectionFile(p, partial));
    EXPECT_EQ(partial.Projection, QStringLiteral("UTM"));
    EXPECT_EQ(partial.YShift, -3.0);
    EXPECT_FALSE(f.GetProjectionFile(dir.filePath(QStringLiteral("none.prj")), partial));
    EXPECT_FALSE(f.WriteProjectionFile(dir.filePath(QStringLiteral("no/such.prj")), rec));
}

TEST(ProjectionFile, ParsesInGdalsrsinfo)
{
#ifndef VK_GDALSRSINFO
    GTEST_SKIP() << "gdalsrsinfo is needed";
#else
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("g.prj"));
    TTopoProjection rec;
    rec.Projection = QStringLiteral("GEOGRAPHIC");
    rec.Datum = QStringLiteral("WGS84");
    rec.ZUnits = QStringLiteral("NO");
    rec.Units = QStringLiteral("DD");
    rec.Spheroid = QStringLiteral("WGS84");
    ASSERT_TRUE(CProjectionFile().WriteProjectionFile(p, rec));
    // GDAL takes the written lines as an Esri-style projection file; geographic coordinates in
    // degrees on WGS84 are EPSG:4326.
    const auto epsg = runTool(VK_GDALSRSINFO, {QStringLiteral("-o"), QStringLiteral("epsg"), p});
    ASSERT_TRUE(epsg);
    EXPECT_TRUE(epsg->contains(QStringLiteral("EPSG:4326"))) << epsg->toStdString();
    // The same record is changed and written over the first file. No zone is set, so the checks
    // are limited to the projection and the datum.
    rec.Projection = QStringLiteral("UTM");
    rec.Units = QStringLiteral("METERS");
    ASSERT_TRUE(CProjectionFile().WriteProjectionFile(p, rec));
    const auto proj = runTool(VK_GDALSRSINFO, {QStringLiteral("-o"), QStringLiteral("proj4"), p});
    ASSERT_TRUE(proj);
    EXPECT_TRUE(proj->contains(QStringLiteral("+proj=utm"))) << proj->toStdString();
    EXPECT_TRUE(proj->contains(QStringLiteral("+datum=WGS84"))) << proj->toStdString();
#endif
}

TEST(StatisticsFile, BandStatisticsAndStretch)
{
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("g.stx"));
    // The mark for a number that was not in the file. It is an ordinary value that compares equal
    // to itself, so the checks below can use EXPECT_EQ.
    const double N = CStatisticsFile::kNotReadExt;
    struct Case {
        const char* text;
        int32_t band;
        bool ok;
        double minimum, maximum, mean, stdev, low, high;
    };
    // The stretch is the mean plus and minus two deviations: 100 and 20 give 60 to 140. Without a
    // deviation, or with 0, it is minimum to maximum. A sixth number replaces the low end, giving
    // 10 to 140, and a seventh the high end; 150 to 120 is reversed, so minimum to maximum
    // returns.
    const Case cases[] = {
        {"1 0 255\r\n", 1, true, 0, 255, N, N, 0, 255},
        {"1 0 255 100 20\r\n", 1, true, 0, 255, 100, 20, 60, 140},
        {"1 0 255 100 200\r\n", 1, true, 0, 255, 100, 200, -300, 500}, // not clipped
        {"1 0 255 100 20 10\r\n", 1, true, 0, 255, 100, 20, 10, 140},
        {"1 0 255 100 20 150 120\r\n", 1, true, 0, 255, 100, 20, 0, 255},
        {"1 0 255 100 0\r\n", 1, true, 0, 255, 100, 0, 0, 255},
        {"Band Min Max\r\n1 0 10\r\n2 5 20\r\n3 7 30\r\n", 2, true, 5, 20, N, N, 5, 20},
        {"1 0 10\r\n2 5 20\r\n3 7 30\r\n", 4, false, N, N, N, N, N, N},
        {"-1 0 10\r\n1,2,3\n", 1, true, 2, 3, N, N, 2, 3}, // a line with a minus sign is passed over
        {"1 0\r\n1 0 10\r\n", 1, false, 0, N, N, N, N, N},
        {"1 0 10\r\n", -3, true, 0, 10, N, N, 0, 10},
        {"0 1 2\r\n", 0, true, 1, 2, N, N, 1, 2},
    };
    // One reader serves all cases while the record is new for each, so a value left over from an
    // earlier case would show up as a failure.
    CStatisticsFile s;
    for (const Case& c : cases) {
        writeBytes(p, c.text);
        TTopoStatisticsExt info;
        // A band that is not listed gives false, but band -3 yields the line of band 1. A matching
        // line that is too short ends the search: "1 0" fails with its minimum already stored,
        // although a full line for band 1 follows.
        EXPECT_EQ(s.GetBandStatistics(p, info, c.band), c.ok) << c.text;
        EXPECT_EQ(info.Minimum, c.minimum) << c.text;
        EXPECT_EQ(info.Maximum, c.maximum) << c.text;
        EXPECT_EQ(info.Mean, c.mean) << c.text;
        EXPECT_EQ(info.StDev, c.stdev) << c.text;
        EXPECT_EQ(info.LinStretchMin, c.low) << c.text;
        EXPECT_EQ(info.LinStretchMax, c.high) << c.text;
    }
    writeBytes(p, "1 3 4\r\n");
    TTopoStatisticsExt info;
    // Without a band argument, band 1 is read.
    ASSERT_TRUE(s.GetBandStatistics(p, info));
    EXPECT_EQ(info.Band, 1);
    EXPECT_FALSE(s.GetBandStatistics(dir.filePath(QStringLiteral("none.stx")), info));
    // A missing file resets the record, so the band 1 of the read before does not linger.
    EXPECT_EQ(info.Band, -999999);
}

TEST(StatisticsFile, FirstBandAndWriting)
{
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("g.stx"));
    CStatisticsFile s;
    ASSERT_TRUE(s.WriteStatisticsFile(p, TTopoStatistics{1, -9999, 0.5, 3, 4}));
    // The mean 3 and deviation 4 of the record do not reach the file, so reading it back gives
    // -9999 for both. The maximum is written without a leading zero, as .5, and the reader has to
    // accept that form.
    EXPECT_EQ(readBytes(p), QByteArray("1 -9999 .5\r\n"));
    TTopoStatistics info;
    ASSERT_TRUE(s.GetStatisticsFile(p, info));
    EXPECT_EQ(info.Band, 1);
    EXPECT_EQ(info.Minimum, -9999.0);
    EXPECT_EQ(info.Maximum, 0.5);
    EXPECT_EQ(info.Mean, -9999.0);
    EXPECT_EQ(info.StDev, -9999.0);
    // Band 1 is looked up by its number, not by its place, so the first line is passed over. The
    // two numbers after the deviation do not disturb the read.
    writeBytes(p, "2 1 2 3 4\n1 0 255 100 20 5 6\n");
    ASSERT_TRUE(s.GetStatisticsFile(p, info));
    EXPECT_EQ(info.Mean, 100.0);
    EXPECT_EQ(info.StDev, 20.0);
    writeBytes(p, "1 x 2\n");
    // A field that is not a number makes the read fail.
    EXPECT_FALSE(s.GetStatisticsFile(p, info));
    EXPECT_FALSE(s.GetStatisticsFile(dir.filePath(QStringLiteral("none.stx")), info));
    EXPECT_EQ(info.Minimum, -9999.0);
    EXPECT_FALSE(s.WriteStatisticsFile(dir.filePath(QStringLiteral("no/g.stx")), info));
}

TEST(StatisticsFile, ReadsWhatGdalWrites)
{
#if !defined(VK_GDALINFO) || !defined(VK_GDAL_TRANSLATE)
    GTEST_SKIP() << "gdalinfo and gdal_translate are needed";
#else
    QTemporaryDir dir;
    const QString bil = dir.filePath(QStringLiteral("g.bil"));
    ASSERT_TRUE(runTool(VK_GDAL_TRANSLATE, {QStringLiteral("-q"), QStringLiteral("-of"), QStringLiteral("EHdr"),
                                            QStringLiteral("-ot"), QStringLiteral("Float32"), asciiGrid(dir), bil}));
    // The -stats option makes gdalinfo compute the statistics and store them, for this format in
    // g.stx beside the raster; the printed output then serves as the reference.
    const auto out = runTool(VK_GDALINFO, {QStringLiteral("-stats"), bil});
    ASSERT_TRUE(out);
    ASSERT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("g.stx"))));
    // gdalinfo prints "Minimum=1.000, Maximum=12.000, Mean=6.500, StdDev=3.452".
    auto value = [&](const char* key) {
        const auto m = QRegularExpression(QStringLiteral("%1=([-+0-9.eE]+)").arg(QLatin1String(key))).match(*out);
        // When the key is not found, -1 is returned. None of the four expected values lies near
        // it, so the comparison fails instead of passing by chance.
        return m.hasMatch() ? m.captured(1).toDouble() : -1.0;
    };
    TTopoStatisticsExt info;
    ASSERT_TRUE(CStatisticsFile().GetBandStatistics(dir.filePath(QStringLiteral("g.stx")), info));
    // gdalinfo prints three decimals, so its rounding can be off by up to half a unit of the last
    // one, 0.0005.
    EXPECT_NEAR(info.Minimum, value("Minimum"), 5e-4);
    EXPECT_NEAR(info.Maximum, value("Maximum"), 5e-4);
    EXPECT_NEAR(info.Mean, value("Mean"), 5e-4);
    EXPECT_NEAR(info.StDev, value("StdDev"), 5e-4);
    // This is computed from the record's own values, so the tolerance can be narrow. With 6.5 and
    // about 3.452 the low end is about -0.4, below the minimum of 1: the stretch is not clipped.
    EXPECT_NEAR(info.LinStretchMin, info.Mean - 2 * info.StDev, 1e-9);
#endif
}

TEST(DefinitionFiles, BandNamesAndBlockValues)
{
    QTemporaryDir dir;
    const QString raster = dir.filePath(QStringLiteral("depth.bil"));
    TTopoHeaderExt h;
    h.nBands = 3;
    h.nBlocks = 2;
    // No definition files exist yet and the call still succeeds: bands get numbered default names,
    // blocks stay without a name.
    ASSERT_TRUE(ReadDefinitions(raster, QStringLiteral("bil"), h));
    EXPECT_EQ(h.BandProperties[3].Name, QStringLiteral("Band 3"));
    EXPECT_EQ(h.BlockProperties[1].Name, QString());

    // Entries count only inside their own section, whose title is matched without regard to case
    // and outer blanks. Key 4 lies beyond the three bands, and the keys x and nothing are no
    // numbers; these lines are skipped. The section [Other] ends the list, so Velocity is not
    // replaced.
    writeBytes(dir.filePath(QStringLiteral("depth.bnd")),
               "1=before the section\r\n"
               "  [band DEFINITION]  \r\n"
               "1=Water depth\r\n"
               "2= Velocity\r\n"
               "4=Beyond the bands\r\n"
               "x=letters\r\n=5\r\n"
               "   3 = Level  \r\n"
               "[Other]\r\n"
               "2=after the section\r\n");
    // One file feeds two fields: the DateValue section sets each block's Value, the plain section
    // its Name. These lines end in LF, those of the band file in CR LF.
    writeBytes(dir.filePath(QStringLiteral("depth.bld")),
               "[Block DateValue definition]\n"
               "1=36526\n"
               "[Block definition]\n"
               "2=Second\n");
    TTopoHeaderExt h2;
    h2.nBands = 3;
    h2.nBlocks = 3;
    // The bounds 1 to 3 match nBlocks, so the list is kept and entries without a line in the file
    // retain their values.
    h2.BlockProperties.ReDim(1, 3);
    h2.BlockProperties[3].Value = 7;
    h2.BlockProperties[2].Name = QStringLiteral("kept?");
    ASSERT_TRUE(ReadDefinitions(raster, QStringLiteral("bil"), h2));
    EXPECT_EQ(h2.BandProperties[1].Name, QStringLiteral("Water depth"));
    // The blank after the equals sign belongs to the name, while blanks at the end of the line are
    // dropped, as the Level entry below shows.
    EXPECT_EQ(h2.BandProperties[2].Name, QStringLiteral(" Velocity"));
    EXPECT_EQ(h2.BandProperties[3].Name, QStringLiteral(" Level"));
    EXPECT_EQ(h2.BlockProperties[1].Value, 36526.0);
    EXPECT_EQ(h2.BlockProperties[3].Value, 7.0); // no entry: kept
    // The name set beforehand gives way, since the file has an entry for block 2.
    EXPECT_EQ(h2.BlockProperties[2].Name, QStringLiteral("Second"));
    EXPECT_EQ(h2.BlockProperties[1].Name, QString());

    // A list of the right size keeps its entries; another size starts afresh.
    TTopoHeaderExt h3;
    h3.nBands = 2;
    h3.BandProperties.ReDim(1, 2);
    h3.BandProperties[2].ID = QStringLiteral("id");
    h3.nBlocks = 1;
    // Five entries do not match one block, so this list is made anew and the name is lost. The
    // band list above has the right size and keeps its ID while the names are filled in.
    h3.BlockProperties.ReDim(1, 5);
    h3.BlockProperties[1].Name = QStringLiteral("gone");
    writeBytes(dir.filePath(QStringLiteral("depth.bld")), "[Block DateValue definition]\n1=36526.5\n");
    // The extension may be left empty; the definition files are found all the same.
    ASSERT_TRUE(ReadDefinitions(raster, QString(), h3));
    EXPECT_EQ(h3.BandProperties[2].ID, QStringLiteral("id"));
    EXPECT_EQ(h3.BlockProperties.UBound(), 1);
    EXPECT_EQ(h3.BlockProperties[1].Name, QString());
    // Block values keep their fraction.
    EXPECT_EQ(h3.BlockProperties[1].Value, 36526.5);

    TTopoHeaderExt bad;
    // A negative number of bands is refused with false.
    bad.nBands = -1;
    EXPECT_FALSE(ReadDefinitions(raster, QString(), bad));
    TTopoHeaderExt none;
    ReadDefinitionFile(QStringLiteral("OTHER"), raster, none); // does nothing
    // A kind of definition that is not known leaves the band list without any bounds, so it must
    // not be indexed after such a call.
    EXPECT_FALSE(none.BandProperties.isDimensioned());
}
