// The companions of a shape file's conversion: the history file (layout,
// size, read back by the result-data reader), the legend file (text, read
// back as classification settings), the colour ramp, and legends read from
// ArcView legend files.
#include "ImportTestSupport.h"

#include "map/import/ImportInternal.h"
#include "map/objects/DataProperties.h"
#include "map/resultdata/MappedData.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <clocale>
#include <string>

using namespace importtest;

namespace {

class ImportCompanionsTest : public ImportDirTest {
protected:
    // Converts a fixture shape file with its attributes into "<out>.mpl",
    // the names from field `name`.
    bool convert(CImport& importer, const char* shape, const QString& out, int32_t name = 0)
    {
        importer.setImportAttributes(true);
        if (!importer.FileOpen(fixture(QStringLiteral("shp/") + QLatin1String(shape) + QStringLiteral(".shp")))) return false;
        importer.setNameAttribute(name);
        return importer.FileConvert(path(out + QStringLiteral(".mpl")));
    }
};

// The text lines of a file.
QStringList companionLines(const QString& file) { return QString::fromLatin1(readBytes(file)).split(QStringLiteral("\r\n")); }

TEST_F(ImportCompanionsTest, HistoryFileOfTwoFieldsAndThreeRecords)
{
    CImport importer;
    ASSERT_TRUE(convert(importer, "polygons", QStringLiteral("parcels"), 2));
    // The extension alone changes; the rest of the name keeps its case.
    const QString his = path(QStringLiteral("parcels.HIS"));
    const QByteArray b = readBytes(his);
    ASSERT_EQ(b.size(), 308);
    EXPECT_EQ(b.mid(80, 40), QByteArray("DBASE2HIS").leftJustified(40, ' '));
    EXPECT_EQ(b.mid(120, 40), QByteArray("T0: 0000-00-00 00:00:00  (scu=1s)       "));
    EXPECT_EQ(qFromLittleEndian<int32_t>(b.constData() + 160), 2);
    EXPECT_EQ(qFromLittleEndian<int32_t>(b.constData() + 164), 3);
    EXPECT_EQ(b.mid(168, 20), QByteArray("ID").leftJustified(20, ' '));
    EXPECT_EQ(qFromLittleEndian<int32_t>(b.constData() + 208), 1); // record 1's ID (the record number)
    EXPECT_EQ(b.mid(212, 20), QByteArray("b").leftJustified(20, ' '));
    EXPECT_EQ(qFromLittleEndian<int32_t>(b.constData() + 280), 1); // the one time step

    ovndata::CMappedData data;
    ASSERT_TRUE(data.FileOpen(his));
    EXPECT_EQ(data.SeriesCount(), 2);
    EXPECT_EQ(data.SeriesName(2).trimmed(), QStringLiteral("CODE"));
    EXPECT_EQ(data.DataLocationCount(), 3);
    EXPECT_EQ(data.TimeStepCount(), 1);
    ovndata::SingleArray id, code;
    ASSERT_TRUE(data.GetDataSeries(1, id));
    ASSERT_TRUE(data.GetDataSeries(2, code));
    // Record 2 has no geometry: never read, so nothing captured.
    EXPECT_EQ(id(1, 1), 41.0f);
    EXPECT_EQ(id(2, 1), 0.0f);
    EXPECT_EQ(id(3, 1), 43.0f);
    // The character field holds class numbers of its legend: b 1. The
    // legend's values were collected without regard to case, so its
    // classes are b and A; the a of record 3 equals no label and stays 0.
    EXPECT_EQ(code(1, 1), 1.0f);
    EXPECT_EQ(code(3, 1), 0.0f);
}

TEST_F(ImportCompanionsTest, LegendOfAUniqueValueField)
{
    CImport importer;
    ASSERT_TRUE(convert(importer, "legend", QStringLiteral("codes")));
    const QString leg = path(QStringLiteral("codes.LEG"));
    const QByteArray expected = "[CODE]\r\nVersion=3.00\r\nClassificationType=7\r\nClassificationFlipped=0\r\nColorScheme=11\r\n"
                                "ColorSchemeFlipped=0\r\nMinValue=0\r\nMaxValue=2\r\nStepValue=-999\r\nRanges=2\r\n"
                                "Range0=0,0,\"\"\r\nRange1=1.5,800080,\"b\"\r\nRange2=2.5,FF,\"A\"\r\nRangesFixed=0\r\n"
                                "ColorsFixed=0\r\n";
    const QString want = writeFile(QDir(dir.path()), QStringLiteral("expected.leg"), expected);
    if (!tool("diff").isEmpty()) {
        QProcess diff;
        diff.start(tool("diff"), {want, leg});
        ASSERT_TRUE(diff.waitForFinished(10000));
        EXPECT_EQ(diff.exitCode(), 0) << diff.readAllStandardOutput().toStdString();
    }
    EXPECT_EQ(readBytes(leg), expected);

    // The texts b, A, a, b are captured by equal text: classes 1, 2, none
    // (0) and 1.
    ovndata::CMappedData data;
    ASSERT_TRUE(data.FileOpen(path(QStringLiteral("codes.HIS"))));
    ovndata::SingleArray code;
    ASSERT_EQ(data.SeriesName(2).trimmed(), QStringLiteral("CODE"));
    ASSERT_TRUE(data.GetDataSeries(2, code));
    ASSERT_EQ(data.DataLocationCount(), 4);
    const float classes[] = {1, 2, 0, 1};
    for (int32_t r = 1; r <= 4; ++r) EXPECT_EQ(code(r, 1), classes[r - 1]) << "record " << r;

    // Read back as classification settings.
    CDataProperties p;
    ASSERT_TRUE(p.RetrieveFrom(leg, QStringLiteral("CODE")));
    EXPECT_EQ(p.NrOfClasses(), 2);
    EXPECT_EQ(p.Label(1), QStringLiteral("b"));
    EXPECT_EQ(p.Label(2), QStringLiteral("A"));
    EXPECT_EQ(p.Color(1), 0x800080);
    EXPECT_EQ(p.Color(2), 0xFF);
    EXPECT_DOUBLE_EQ(p.Limit(1), 1.5);
    EXPECT_DOUBLE_EQ(p.Limit(2), 2.5);
    EXPECT_FALSE(p.ClassificationFlipped());
}

TEST_F(ImportCompanionsTest, LegendNumbersInAnyLocale)
{
    struct Case {
        double value;
        int digits;
        const char* text;
    } cases[] = {{1.5, 15, "1.5"},        {0.5, 15, ".5"},      {-0.25, 15, "-.25"},   {2, 7, "2"},
                 {1e20, 15, "1E+20"},     {1.5e-5, 15, "1.5E-05"}, {0.1, 7, ".1"},     {0, 15, "0"},
                 {123456789.123456789, 15, "123456789.123457"}, {1234567.8, 7, "1234568"}, {12345678, 7, "1.234568E+07"}};
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    for (const char* locale : {"C", "nl_NL.UTF-8"}) {
        if (!std::setlocale(LC_NUMERIC, locale)) continue; // a locale the machine lacks
        for (const Case& c : cases)
            EXPECT_EQ(ovnimport::generalNumber(c.value, c.digits), QString::fromLatin1(c.text)) << locale << " " << c.value;
    }
    std::setlocale(LC_NUMERIC, previous.c_str());
}

TEST_F(ImportCompanionsTest, ColourRamp)
{
    std::vector<int32_t> colors;
    ovnimport::MakeColorRamp(0xFF0000, 0xFF, 3, colors);
    EXPECT_EQ(colors, (std::vector<int32_t>{0xFF0000, 0xAA0055, 0x5500AA, 0xFF}));
    ovnimport::MakeColorRamp(0xFF0000, 0xFF, 2, colors);
    EXPECT_EQ(colors, (std::vector<int32_t>{0xFF0000, 0x800080, 0xFF}));
    ovnimport::MakeColorRamp(0x123456, 0x654321, 1, colors);
    EXPECT_EQ(colors, (std::vector<int32_t>{0x123456, 0x654321}));
}

// An ArcView legend for the field "code": three classes, the last a no-data
// class, their colours through symbols.
QByteArray avlLegend(bool descending)
{
    const QByteArray classB = descending ? "\tMinNum:\t1.5\n\tMaxNum:\t2.5\n" : "\tMinNum:\t0.5\n\tMaxNum:\t1.5\n";
    const QByteArray classA = descending ? "\tMinNum:\t0.5\n\tMaxNum:\t1.5\n" : "\tMinNum:\t1.5\n\tMaxNum:\t2.5\n";
    return "/3.1\n\n(ODB.1\n\tFirstRootClassName:\t\"Legend\"\n\tRoots:\t2\n)\n"
           "(Legend.2\n\tFieldNames:\t3\n\tSymbols:\t4\n\tClass:\t5\n\tClass:\t6\n\tClass:\t7\n)\n"
           "(AVStr.3\n\tS:\t\"code\"\n)\n"
           "(SymList.4\n\tChild:\t8\n\tChild:\t9\n\tChild:\t10\n)\n"
           "(LClass.5\n\tLabel:\t\"b\"\n" + classB + ")\n"
           "(LClass.6\n\tLabel:\t\"A\"\n" + classA + ")\n"
           "(LClass.7\n\tIsNoData:\t1\n\tLabel:\t\"Geen waarde\"\n)\n"
           "(BShSym.8\n\tColor:\t11\n)\n(BShSym.9\n\tColor:\t12\n)\n(BShSym.10\n\tColor:\t13\n)\n"
           "(TClr.11\n\tRed:\t0xffff\n)\n(TClr.12\n\tGreen:\t0x8000\n\tBlue:\t0xffff\n)\n(TClr.13\n)\n";
}

TEST_F(ImportCompanionsTest, LegendsFromArcViewFiles)
{
    for (bool descending : {false, true}) {
        const QString avl = writeFile(QDir(dir.path()), QStringLiteral("code.avl"), avlLegend(descending));
        CImport importer;
        importer.setImportAvlFiles(avl + QChar(u'\0'));
        ASSERT_TRUE(convert(importer, "legend", QStringLiteral("avl")));
        const QStringList lines = companionLines(path(QStringLiteral("avl.LEG")));
        ASSERT_GE(lines.size(), 15);
        EXPECT_EQ(lines[0], QStringLiteral("[CODE]"));
        EXPECT_EQ(lines[4], QStringLiteral("ColorScheme=-999")); // colours of its own
        EXPECT_EQ(lines[9], QStringLiteral("Ranges=2"));      // the no-data class is gone
        if (descending) {
            // Classes from high to low: flipped, with their lower limits.
            EXPECT_EQ(lines[3], QStringLiteral("ClassificationFlipped=-1"));
            EXPECT_EQ(lines[11], QStringLiteral("Range1=1.5,FF,\"b\""));
            EXPECT_EQ(lines[12], QStringLiteral("Range2=.5,FF8100,\"A\""));
        } else {
            EXPECT_EQ(lines[3], QStringLiteral("ClassificationFlipped=0"));
            EXPECT_EQ(lines[11], QStringLiteral("Range1=1.5,FF,\"b\""));
            EXPECT_EQ(lines[12], QStringLiteral("Range2=2.5,FF8100,\"A\""));
        }
    }
    // A name without its closing zero character names no file.
    CImport importer;
    importer.setImportAvlFiles(writeFile(QDir(dir.path()), QStringLiteral("code.avl"), avlLegend(false)));
    ASSERT_TRUE(convert(importer, "legend", QStringLiteral("none")));
    EXPECT_EQ(companionLines(path(QStringLiteral("none.LEG"))).at(4), QStringLiteral("ColorScheme=11"));
}

TEST_F(ImportCompanionsTest, ArcViewFailuresFollowTheReplies)
{
    // A colour key used twice, then a missing file.
    const QString twice = writeFile(QDir(dir.path()), QStringLiteral("twice.avl"), "(TClr.1\n)\n(TClr.1\n)\n");
    const QString files = twice + QChar(u'\0') + path(QStringLiteral("missing.avl")) + QChar(u'\0');
    for (int32_t reply : {CImport::kReplyIgnore, 0}) {
        Watched w{{reply}};
        auto& [importer, replies] = w;
        importer.setImportAvlFiles(files);
        ASSERT_TRUE(convert(importer, "legend", QStringLiteral("fail")));
        // Ignore goes on to the missing file; anything else ends the
        // reading there, and the conversion goes on.
        ASSERT_EQ(replies.events.size(), reply == CImport::kReplyIgnore ? 2u : 1u);
        EXPECT_EQ(replies.events[0].operation, QStringLiteral("ArcView legend"));
    }
}

} // namespace
