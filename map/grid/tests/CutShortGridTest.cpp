// Grid files cut short: the demo ASCII grid and binary grids cut in their
// header, in their data and just before their end are refused by the layer
// factory with a message that names the file, whether a layer is added or a
// map document that holds it is opened; the whole files are taken without a
// word. GDAL's reading of the same cuts (its "-stats" pass reports the
// cells it cannot read) agrees on which files are cut.
#include "ZDataTestSupport.h"

#include "forms/Prompts.h"
#include "map/document/Display.h"
#include "map/document/Map.h"
#include "map/document/tests/Canvas.h"
#include "map/grid/D2Grid.h"
#include "map/grid/GridLib.h"
#include "map/rasterinfo/TopoInfo.h"

#include <QProcessEnvironment>

using namespace ovngrid;

namespace {

const QString kEndsEarly = QStringLiteral("The file ends early: part of its data is missing.");

// The offset of the last value of a text grid: a cut there loses that
// value and nothing else.
qsizetype lastValueStart(const QByteArray& text)
{
    qsizetype end = text.size();
    while (end > 0 && QByteArrayView(" \t\r\n,").contains(text[end - 1])) --end;
    qsizetype start = end;
    while (start > 0 && !QByteArrayView(" \t\r\n,").contains(text[start - 1])) --start;
    return start;
}

// Whether GDAL's statistics pass over the file reports a read error (no
// side file is written); nullopt without gdalinfo.
std::optional<bool> gdalMeetsAReadError(const QString& file)
{
    if (!rastertest::haveTool(gridtest::kGdalInfo)) return std::nullopt;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("GDAL_PAM_ENABLED"), QStringLiteral("NO"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QString::fromLocal8Bit(gridtest::kGdalInfo), {QStringLiteral("-stats"), file});
    if (!p.waitForFinished(60000)) return std::nullopt;
    return QString::fromUtf8(p.readAll()).contains(QStringLiteral("ERROR"));
}

class CutShortGrid : public gridtest::FolderTest {
protected:
    void SetUp() override
    {
        FolderTest::SetUp();
        ovnGrid::registerGridLayerKind();
        prompts.acceptDefaults();
        map = std::make_shared<CMap>();
        map->Display()->sethDC(canvas.dc);
        map->Display()->SetDisplay(182000, 425000, 212000, 447000, 0, 0, 300, 220);
    }

    struct Cut {
        const char* name;   // the file written, in the test's folder
        QByteArray bytes;   // what it holds
        bool whole;         // the file as written, not cut
        bool inHeader;      // cut before the header ends
    };

    // Every cut is refused, with one message naming its file; every whole
    // file is added without a message.
    void expectCutsRefused(const std::vector<Cut>& cuts, const QString& sideFile = {}, const QByteArray& side = {})
    {
        for (const Cut& c : cuts) {
            SCOPED_TRACE(c.name);
            const QString file = path(QString::fromLatin1(c.name));
            gridtest::writeBytes(file, c.bytes);
            if (!sideFile.isEmpty()) gridtest::writeBytes(path(QString::fromLatin1(c.name).section('.', 0, 0) + sideFile), side);
            prompts.clear();
            CMap fresh;
            const auto layer = fresh.Layers()->Add(file);
            if (c.whole) {
                EXPECT_TRUE(layer);
                EXPECT_EQ(fresh.Layers()->Count(), 1);
                EXPECT_EQ(prompts.count(), 0u);
                continue;
            }
            EXPECT_FALSE(layer);
            EXPECT_EQ(fresh.Layers()->Count(), 0);
            ASSERT_EQ(prompts.count(), 1u);
            const auto& told = prompts.last();
            EXPECT_EQ(told.buttons, forms::vbCritical | forms::vbOKOnly);
            EXPECT_TRUE(told.title.contains(file, Qt::CaseInsensitive)) << told.title.toStdString();
            if (!c.inHeader) {
                EXPECT_TRUE(told.text.startsWith(kEndsEarly)) << told.text.toStdString();
                EXPECT_TRUE(told.text.contains(QStringLiteral("File: ") + file)) << told.text.toStdString();
            }
        }
    }

    forms::PromptRecorder prompts;
    Canvas canvas{300, 220};
    std::shared_ptr<CMap> map;
};

TEST_F(CutShortGrid, TheDemoAsciiGridCutAnywhereIsRefusedWithAMessageNamingIt)
{
    const QByteArray whole = gridtest::readBytes(QStringLiteral(VK_SOURCE_ROOT "/data/map/Waterdiepte.asc"));
    ASSERT_GT(whole.size(), 100000);
    const qsizetype headerEnd = whole.indexOf("NODATA_value -1\r\n") + 17;
    ASSERT_GT(headerEnd, 17);
    const std::vector<Cut> cuts = {
        {"whole.asc", whole, true, false},
        {"in_header.asc", whole.left(whole.indexOf("NODATA_value") + 9), false, true},
        {"after_header.asc", whole.left(headerEnd), false, false},
        {"first_value.asc", whole.left(headerEnd + 3), false, false},
        {"Waterdiepte_100000.asc", whole.left(100000), false, false},
        {"mid_row.asc", whole.left(whole.size() / 2 + 1), false, false},
        {"last_value.asc", whole.left(lastValueStart(whole)), false, false},
    };
    expectCutsRefused(cuts);

    // GDAL finds cells missing in the same files, but for the last value
    // alone, which it gives as 0 without a word.
    for (const Cut& c : cuts) {
        if (c.inHeader || QByteArray(c.name) == "last_value.asc") continue;
        const auto gdal = gdalMeetsAReadError(path(QString::fromLatin1(c.name)));
        if (!gdal) GTEST_SKIP() << "gdalinfo is not installed";
        EXPECT_EQ(*gdal, !c.whole) << c.name;
    }
}

TEST_F(CutShortGrid, BinaryGridsCutInTheirDataAreRefusedWithAMessageNamingThem)
{
    // A float grid (.flt) and a two-band 16-bit grid (.bil), 6 x 5 cells,
    // written whole and read back for their bytes.
    std::vector<double> values;
    for (int i = 0; i < 30; ++i) values.push_back(i * 1.5);
    zdatatest::writeBil(path("f"), 6, 5, 32, values, -9999, 0, 50, 1, 1, ".flt");
    zdatatest::writeBil(path("b"), 6, 5, 16, values, -9999, 0, 50, 2, 1, ".bil");
    const QByteArray flt = gridtest::readBytes(path("f.flt")), bil = gridtest::readBytes(path("b.bil"));
    const QByteArray fltHeader = gridtest::readBytes(path("f.hdr")), bilHeader = gridtest::readBytes(path("b.hdr"));
    ASSERT_EQ(flt.size(), 6 * 5 * 4);
    ASSERT_EQ(bil.size(), 6 * 5 * 2 * 2);

    expectCutsRefused({{"flt_whole.flt", flt, true, false},
                       {"flt_empty.flt", QByteArray(), false, false},
                       {"flt_half.flt", flt.left(flt.size() / 2), false, false},
                       {"flt_one_byte_short.flt", flt.left(flt.size() - 1), false, false}},
                      QStringLiteral(".hdr"), fltHeader);
    // In a band-interleaved file the last row's second band is the end.
    expectCutsRefused({{"bil_whole.bil", bil, true, false},
                       {"bil_last_band_short.bil", bil.left(bil.size() - 6 * 2), false, false},
                       {"bil_one_byte_short.bil", bil.left(bil.size() - 1), false, false}},
                      QStringLiteral(".hdr"), bilHeader);

    // GDAL reads our headers as its EHdr rasters and misses the same rows.
    for (const char* name : {"flt_whole.flt", "flt_half.flt", "bil_whole.bil", "bil_last_band_short.bil"}) {
        const auto gdal = gdalMeetsAReadError(path(QString::fromLatin1(name)));
        if (!gdal) GTEST_SKIP() << "gdalinfo is not installed";
        EXPECT_EQ(*gdal, !QByteArray(name).contains("whole")) << name;
    }
}

TEST_F(CutShortGrid, AMapDocumentWhoseGridWasCutOpensWithoutItAndSaysWhichFile)
{
    const QByteArray whole = gridtest::readBytes(QStringLiteral(VK_SOURCE_ROOT "/data/map/Waterdiepte.asc"));
    const QString grid = path(QStringLiteral("Waterdiepte.asc"));
    gridtest::writeBytes(grid, whole);
    ASSERT_TRUE(map->Layers()->Add(grid));
    const QString document = path(QStringLiteral("diepte.map"));
    ASSERT_TRUE(map->SaveMap(document));
    ASSERT_EQ(prompts.count(), 0u);

    gridtest::writeBytes(grid, whole.left(100000));
    CMap back;
    back.LoadMap(document);
    // No layer that looks whole: the cut grid is kept as one that cannot
    // be shown, which says why and which file, for the one message in which
    // the host names such layers (no message box while reading).
    for (int32_t i = 1; i <= back.Layers()->Count(); ++i) {
        const auto g = std::dynamic_pointer_cast<CD2Grid>(back.Layers()->Item(i));
        EXPECT_FALSE(g && g->Valid()) << i;
    }
    EXPECT_EQ(prompts.count(), 0u);
    const auto kept = back.UnavailableLayers();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.front()->Reason(), kEndsEarly);
    EXPECT_EQ(kept.front()->ReasonFile(), grid);
}

TEST_F(CutShortGrid, TheRasterReaderTellsACutFileFromAWholeOne)
{
    // The reader's own answer, also for what it cannot judge: a missing
    // file or one that is no grid is not called cut (its header read fails
    // and says so).
    ovninfo::CTopoInfo reader;
    const QByteArray whole = gridtest::readBytes(QStringLiteral(VK_SOURCE_ROOT "/data/map/Waterdiepte.asc"));
    gridtest::writeBytes(path("w.asc"), whole);
    gridtest::writeBytes(path("c.asc"), whole.left(lastValueStart(whole)));
    gridtest::writeBytes(path("notes.asc"), gridtest::crlf({"just", "some text"}));
    // More values than cells (a trailing blank line, an extra number) is
    // no cut.
    gridtest::writeBytes(path("extra.asc"), whole + "\r\n7\r\n\r\n");
    EXPECT_FALSE(reader.DataEndsEarly(path("w.asc")));
    EXPECT_TRUE(reader.DataEndsEarly(path("c.asc")));
    EXPECT_FALSE(reader.DataEndsEarly(path("notes.asc")));
    EXPECT_FALSE(reader.DataEndsEarly(path("missing.asc")));
    EXPECT_FALSE(reader.DataEndsEarly(path("extra.asc")));
}

} // namespace
