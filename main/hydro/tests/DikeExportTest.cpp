// The dike information export of the demo alternative against its golden
// file, and the export's failure handling. After a deliberate change of the
// demo data or of the export, run the test once with VK_UPDATE_GOLDEN=1 set
// to write the golden file anew, and review its difference.
#include "HydroFixture.h"

#include "vb/DateTime.h"
#include "vb/Locale.h"

#include <QDir>
#include <QFileInfo>

#include <iterator>

class DikeExportTest : public HydroFixture {
protected:
    void prepare()
    {
        load("ZRV");
        gstrAltName = QStringLiteral("Demo alternatief");
        gdatDatabase = vb::DateSerial(2026, 2, 1);
        for (const char* code : {"WL_DV_01", "IJ_DV_01", "NR_UV_01"}) gudtProjects(project(code)).State = kStateActive;
    }
    static QString golden() { return QStringLiteral(VK_SOURCE_ROOT "/main/hydro/tests/golden/demo_ZRV.dww"); }
};

TEST_F(DikeExportTest, MatchesTheGoldenFile)
{
    prepare();
    const QString path = dir.path() + "/demo.dww";
    WriteDikeInfo(path);
    EXPECT_EQ(prompts.count(), 0u);
    const QByteArray written = readFile(path);
    ASSERT_FALSE(written.isEmpty());
    if (qEnvironmentVariableIsSet("VK_UPDATE_GOLDEN")) {
        QFile out(golden());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(written);
    }
    EXPECT_EQ(written, readFile(golden()));

    // Windows-1252 with CR LF: the euro sign is one byte, every line ends
    // in CR LF, and the point lines have fixed columns.
    EXPECT_TRUE(written.contains("kosten in M\x80."));
    const QList<QByteArray> lines = written.split('\n');
    for (int i = 0; i + 1 < lines.size(); ++i) EXPECT_TRUE(lines[i].endsWith('\r')) << i;
    EXPECT_TRUE(lines.last().isEmpty());
    EXPECT_EQ(lines[1], QByteArray("Inrichtingsalternatief: \"Demo alternatief\"\r"));
    EXPECT_EQ(lines[2], QByteArray("Vlietkompasversie: 2.00.0010\r"));
    EXPECT_EQ(lines[3], QByteArray("Databasedatum: 2026-02-01\r"));
    EXPECT_EQ(lines[4], QByteArray("Uitvoerdatum : 2026-03-14 09:05\r"));
    EXPECT_EQ(lines[5], QByteArray("   Zonder gebruik overhoogte\r"));
    const int header = lines.indexOf(QByteArray("Riviertak:    \"Boven-Rijn\"\r"));
    ASSERT_GT(header, 40);
    EXPECT_TRUE(lines[header + 1].startsWith("Doelstelling: \""));
    EXPECT_TRUE(lines[header + 1].endsWith("\" ( 0 )\r"));
    // Every point line is as long as the header lines: 113 characters.
    EXPECT_EQ(lines[header + 2].size(), 114);
    for (int i = header + 5; i <= header + 9; ++i) EXPECT_EQ(lines[i].size(), 114) << i;
    // Each number ends under the L or R of its column head, the decimal
    // signs line up, and the kilometre is right-aligned behind three blanks.
    const QByteArray& heads = lines[header + 4];
    const int ends[] = {23, 33, 42, 51, 62, 73, 82, 91, 102, 113};
    const int decimals[] = {2, 2, 1, 1, 3, 3, 1, 1, 3, 3};
    for (int i = header + 5; i <= header + 9; ++i) {
        EXPECT_TRUE(lines[i].startsWith("   ") && lines[i][10] == '.') << i;
        for (std::size_t f = 0; f < std::size(ends); ++f) {
            EXPECT_TRUE(heads[ends[f] - 1] == 'L' || heads[ends[f] - 1] == 'R') << f;
            EXPECT_NE(lines[i][ends[f] - 1], ' ') << i << " field " << f;
            EXPECT_EQ(lines[i][ends[f] - 1 - decimals[f]], '.') << i << " field " << f;
        }
    }
    // The total lines: the label, then a right-aligned field of 9 characters.
    const int totals = lines.indexOf(QByteArray("   Minimum niveau actie                    :      5.0 cm\r"), header);
    EXPECT_GT(totals, header);
}

TEST_F(DikeExportTest, OnADutchDesktopTheNumbersTakeTheDecimalCommaInTheSameColumns)
{
    prepare();
    const QString path = dir.path() + "/demo.dww";
    {
        vb::LocaleScope nl(QStringLiteral("nl_NL"));
        WriteDikeInfo(path);
    }
    const QList<QByteArray> dutch = readFile(path).split('\n');
    const QList<QByteArray> c = readFile(golden()).split('\n');
    ASSERT_EQ(dutch.size(), c.size());
    EXPECT_EQ(dutch[2], QByteArray("Vlietkompasversie: 2.00.0010\r")) << "a version is no number";
    int pointLines = 0;
    for (int i = 0; i < c.size(); ++i) {
        EXPECT_EQ(dutch[i].size(), c[i].size()) << i << ": " << dutch[i].toStdString();
        if (c[i].startsWith("   ") && c[i].size() == 114 && c[i][10] == '.') {
            EXPECT_EQ(dutch[i], QByteArray(c[i]).replace('.', ',')) << i;
            ++pointLines;
        }
    }
    EXPECT_GT(pointLines, 20);
}

TEST_F(DikeExportTest, TotalsEqualTheUnsafeLengthOfBothSides)
{
    prepare();
    const QString path = dir.path() + "/demo.dww";
    WriteDikeInfo(path);
    const QString text = QString::fromLatin1(readFile(path));
    // The Waal: the unsafe length of both sides together.
    float lengthL = 0, costL = 0, instL = 0, stabL = 0, lengthR = 0, costR = 0, instR = 0, stabR = 0;
    UnsafeLength(2, 0, lengthL, costL, instL, stabL, QString());
    UnsafeLength(2, 1, lengthR, costR, instR, stabR, QString());
    const int waal = text.indexOf(QStringLiteral("Riviertak:    \"Waal\""));
    ASSERT_GE(waal, 0);
    const int total = text.indexOf(QStringLiteral("   Totale lengte verhogen                  :"), waal);
    ASSERT_GT(total, waal);
    const QString value = text.mid(total + 44, 12).trimmed().split(QLatin1Char(' ')).first();
    EXPECT_NEAR(value.toDouble(), lengthL + lengthR, 0.05);
    EXPECT_GT(lengthL + lengthR, 0.0f);
}

TEST_F(DikeExportTest, AnUnwritablePathIsReportedAndTheFileClosed)
{
    prepare();
    prompts.acceptDefaults(false);
    prompts.answer(forms::vbAbort);
    struct UnloadHooks : hydro::HydroHooks {
        int unloads = 0;
        void unloadMainWindow() override { ++unloads; }
    };
    auto hooks = std::make_shared<UnloadHooks>();
    hydro::setHooks(hooks);
    WriteDikeInfo(dir.path() + "/missing/folder/demo.dww");
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("Fout nummer 76 (")));
    EXPECT_TRUE(prompts.last().text.endsWith(QStringLiteral("is opgetreden bij het schrijven van dijkinformatie. Maak uw keuze.")));
    EXPECT_EQ(forms::defaultButtonOf(prompts.last().buttons), 2);
    EXPECT_EQ(hooks->unloads, 1);
    for (int n = 1; n < 256; ++n) EXPECT_FALSE(vb::IsOpen(n)) << n;
}
