// Exchange files (.rvr) and the water-level export (.brs) of the demo data:
// golden files, an independent reader of the record layout (rvr.py), read
// back as new and as addition, older versions and damaged files.
//
// After a deliberate change of the demo data or of a writer, run the tests
// once with VK_UPDATE_GOLDEN=1 to write the golden files anew, and review
// their difference.
#include "AlternativesFixture.h"

#include "main/alternatives/ExchangeFiles.h"
#include "main/shell/Utilities.h"
#include "main/testsupport/FileBytes.h"

#include "forms/CommonDialogs.h"
#include "vb/DateTime.h"
#include "vb/Locale.h"

#include <QAction>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

using alternatives::kRecordLength;

namespace {

// Runs exports and imports through the main window on the demo data, then compares file bytes,
// prompts and the run-wide tables with what they should be. A test composes an alternative in
// those tables, writes it to the test's own folder, changes the tables, and reads the file back
// through a recorded file dialog. Answers to dialogs and message boxes are queued before the call
// that asks for them. The tests of file names and of damaged bytes call the exchange functions
// directly, without starting the program.
const QString kGoldenDir = QStringLiteral(VK_SOURCE_ROOT "/main/alternatives/tests/golden/");
const QString kScript = QStringLiteral(VK_SOURCE_ROOT "/main/alternatives/tests/rvr.py");

using testsupport::readFile;

// ASSERT_TRUE needs a void function and leaves only this helper: a test whose file could not be
// written runs on, already marked as failed.
void writeFile(const QString& path, const QByteArray& bytes) { ASSERT_TRUE(testsupport::writeFile(path, bytes)); }

void compareWithGolden(const QString& name, const QByteArray& written)
{
    const QString golden = kGoldenDir + name;
    // The variable counts as set even when empty. The golden file is then replaced before the
    // comparison, which reads back what was just written.
    if (qEnvironmentVariableIsSet("VK_UPDATE_GOLDEN")) writeFile(golden, written);
    EXPECT_EQ(written, readFile(golden)) << name.toStdString() << " differs from its golden file";
}

// Runs rvr.py with the arguments passed as a list, so paths need no quoting. A non-zero exit code
// is recorded as a failure but the output is still returned; its final line end is trimmed, so
// callers compare with lines joined without one.
QString python(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("python3"), QStringList{kScript} + args);
    p.waitForFinished(30000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace

class ExchangeFiles : public AlternativesOnDemo {
protected:
    // The base class has to load the demo data first, because the range of branch ids is read from
    // its tables.
    void SetUp() override
    {
        AlternativesOnDemo::SetUp();
        gblnWarnGroupMember = false;
        first = glngFirstRiverID;
        last = gudtRivers(glngFirstRiverID).LastRiverID;
    }
    // The demo alternative the golden files hold: two measures, a second
    // target on the Waal, the second and third room options (the reference
    // ZRV has no first) and the dike option, the Waal on screen.
    void composeDemoAlternative()
    {
        // Branch id 2 is the Waal; findData turns the id into the entry's place in the list.
        main->selectRiverEntry(main->cboRiver->findData(2));
        MakeProjectActive(project("WL_NG_01"));
        MakeProjectActive(project("IJ_NG_01"));
        // Targets count from 0, so 1 is the second one, and -1 means that none is chosen.
        gudtRivers(2).TaskIndex = 1;
        gblnOptionFlags = {false, true, true};
        // The dike option is read back from this menu item's check mark, as the snapshot does, not
        // from a variable beside the three room flags.
        main->mnuOptions(2)->setChecked(true);
        gstrAltName = "Demo";
    }
    // Writes straight to the path, without the file dialog. The file is called demo.rvr, so an
    // import of it names the alternative "demo", while the exported one is called "Demo".
    QString exportDemo()
    {
        composeDemoAlternative();
        const QString path = dir.path() + "/demo.rvr";
        main->WriteAlternativeToFile(path);
        return path;
    }
    // Everything an import could change.
    struct Snapshot {
        // Holds what states() returns, so the partitions of type 20 are left out of the
        // comparison.
        std::vector<int32_t> states;
        std::vector<int16_t> targets;
        QString name;
        int32_t id;
        std::array<bool, 3> room;
        bool dike;
        // Compared exactly, without a tolerance: an import has to arrive at the very same sum.
        double cost;
        int16_t river;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot() const
    {
        // The values are matched to the members by position, so this order has to follow the
        // declarations of Snapshot.
        return {states(), targets(), gstrAltName, glngAltID, gblnOptionFlags, main->mnuOptions(2)->isChecked(), gdblTotalCost, gintCurrentRiver};
    }
    // The recorder lives for this one call and hands the path to the open dialog. Questions that
    // the import asks in message boxes must already have their answers in prompts.
    void import(const QString& path, bool asNew)
    {
        forms::DialogRecorder dialogs;
        dialogs.answerFile(path);
        main->ImportAlternative(asNew);
    }
    int32_t first = 0, last = 0;
};

TEST_F(ExchangeFiles, ExportMatchesItsGoldenFileAndAnIndependentReader)
{
    const QString path = exportDemo();
    const QByteArray bytes = readFile(path);
    compareWithGolden("demo.rvr", bytes);
    // The first two bytes are the length 16, low byte first (10 00), and 56 is the letter V.
    // Together with the remaining 15 letters that makes the 18 bytes compared. Hex is used because
    // a zero byte would end a plain string literal.
    EXPECT_EQ(bytes.left(18), QByteArray::fromHex("100056") + QByteArray("lietkompas 1.05"));

    // Placed after the golden comparison, so that one is still made where python3 is missing.
    if (!haveTool("python3")) GTEST_SKIP() << "python3 is not installed";
    QStringList expected = {"header Vlietkompas 1.05", "branch Waal", QStringLiteral("last %1").arg(last)};
    for (int32_t b = first; b <= last; ++b) expected << QStringLiteral("target %1 %2").arg(b).arg(gudtRivers(b).TaskIndex);
    // The three room options followed by the dike option, as records: false is 0 and true is -1.
    expected << "flag 0" << "flag -1" << "flag -1" << "flag -1";
    // Codes are expected in table order. Unlike states(), this loop does not pass over type 20, so
    // partitions that are active must be in the file too.
    for (int32_t p = gudtProjects.LBound(); p <= gudtProjects.UBound(); ++p)
        if (gudtProjects(p).State == kStateActive) expected << "code " + gudtProjects(p).Code;
    expected << "padding ok";
    EXPECT_EQ(python({"read", path, QString::number(first)}), expected.join('\n'));
}

TEST_F(ExchangeFiles, ImportAsNewReproducesTheExportedAlternative)
{
    const QString path = exportDemo();
    const Snapshot exported = snapshot();

    prompts.answer(forms::vbYes); // the changes of the composed alternative
    main->NewAlternative();
    // Another branch on screen, so that the import has to bring the Waal back from the name in the
    // file.
    main->selectRiverEntry(main->cboRiver->findData(4));
    // Makes sure there is a difference to undo; otherwise the equality below would prove nothing.
    ASSERT_NE(snapshot(), exported);

    // Set by hand so that the import asks about unsaved changes. That is the second of the two
    // questions counted below; the first came from NewAlternative.
    gblnAltChanged = true;
    prompts.answer(forms::vbYes);
    import(path, true);
    EXPECT_EQ(prompts.count(), 2u) << "no message beyond the two questions about changes";
    Snapshot imported = snapshot();
    EXPECT_EQ(imported.name, "demo");
    EXPECT_EQ(imported.id, -1);
    // The name comes from the file name and is the one value that may differ. With it put back, a
    // single comparison covers all the others.
    imported.name = exported.name;
    EXPECT_EQ(imported, exported);
    EXPECT_FALSE(gblnAltChanged);
    EXPECT_EQ(main->hideCount(), 0);
    // Never saved, so not a recently used alternative: its entry could not
    // open it.
    for (int i = 0; i < 4; ++i) EXPECT_NE(gstrMRUNames[size_t(i)], "demo") << i;
    for (int i = 21; i <= 24; ++i) EXPECT_FALSE(main->mnuFile(i)->text().contains("demo")) << i;
}

TEST_F(ExchangeFiles, ImportAsAdditionKeepsTheCurrentAlternative)
{
    const QString path = exportDemo();
    prompts.answer(forms::vbYes);
    main->NewAlternative();
    MakeProjectActive(project("NR_UV_01"));
    // Taken after NR_UV_01 is switched on, so a higher total afterwards must come from the
    // measures in the file.
    const double cost = gdblTotalCost;
    // Both sides of the rule for targets: branch 3 has one chosen and must keep it, branch 2 has
    // none and must take the 1 that the file holds.
    gudtRivers(3).TaskIndex = 1;
    gudtRivers(2).TaskIndex = -1;

    import(path, false);
    EXPECT_EQ(gudtProjects(project("NR_UV_01")).State, kStateActive) << "the current measures stay";
    EXPECT_EQ(gudtProjects(project("WL_NG_01")).State, kStateActive);
    EXPECT_EQ(gudtProjects(project("IJ_NG_01")).State, kStateActive);
    EXPECT_GT(gdblTotalCost, cost);
    EXPECT_EQ(gudtRivers(3).TaskIndex, 1) << "a chosen target is kept";
    EXPECT_EQ(gudtRivers(2).TaskIndex, 1) << "a branch without one takes the file's";
    EXPECT_EQ(gstrAltName, "demo");
    // The joined alternative exists nowhere else: it counts as changed, so
    // the program asks before it is dropped.
    EXPECT_TRUE(gblnAltChanged);
    // Empties the record of earlier prompts, so that the count below is of this one question
    // alone.
    prompts.clear();
    prompts.answer(forms::vbNo);
    main->NewAlternative();
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(gudtProjects(project("NR_UV_01")).State, kStateActive) << "declined: nothing dropped";
}

TEST_F(ExchangeFiles, OlderVersionsAreReadWithTheirDefaults)
{
    if (!haveTool("python3")) GTEST_SKIP() << "python3 is not installed";
    struct Case {
        const char* version;
        std::array<bool, 3> room;
        bool dike;
        bool message;
    };
    // Written with room flags -1 -1 -1 and the dike flag -1. The reference
    // ZRV has no first room option, so it always ends false.
    const Case cases[] = {
        {"1.01", {false, false, false}, false, true},
        {"1.03", {false, false, false}, true, false},
        {"1.05", {false, true, true}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const QString path = dir.path() + "/v" + c.version + ".rvr";
        python({"write", path, c.version, "Lek", QString::number(first), QString::number(last), "0", "-1", "-1", "-1", "-1", "WL_NG_02"});
        // Before each file the second and third options are on. A version that lacks them must
        // therefore switch them off, not merely leave them as they were.
        gblnOptionFlags = {false, true, true};
        gblnAltChanged = false;
        prompts.clear();
        // Lets the note about version 1.01 be answered without queuing a reply for it; switched
        // off again right after the import.
        prompts.acceptDefaults();
        import(path, true);
        prompts.acceptDefaults(false);
        EXPECT_EQ(gblnOptionFlags, c.room);
        EXPECT_EQ(main->mnuOptions(2)->isChecked(), c.dike);
        EXPECT_EQ(gintCurrentRiver, 6) << "the branch named in the file";
        EXPECT_EQ(gudtProjects(project("WL_NG_02")).State, kStateActive);
        const QString note = QStringLiteral("Het bestand '%1'is waarschijnlijk nog van een Vlietkompas versie 1.01 en bevat geen informatie over de Korvelin ruimte en dijkoverhoogte!").arg(path);
        // The whole list of prompts is compared, so for 1.01 the note must be the only message
        // shown.
        EXPECT_EQ(promptTexts() == std::vector<QString>{note}, c.message);
    }
}

// Damaged files are refused whole: nothing of the current alternative changes.
TEST_F(ExchangeFiles, DamagedFilesAreRefusedAndChangeNothing)
{
    const QByteArray good = readFile(exportDemo());
    // Returns a changed copy and leaves the good file as it is. Records count from 1, so record 3
    // starts at byte 256. The type of the value decides how many bytes are overwritten: two for
    // int16_t, four for int32_t.
    auto at = [](QByteArray bytes, int record, auto value) {
        qToLittleEndian(value, bytes.data() + (record - 1) * kRecordLength);
        return bytes;
    };
    const QString importError = "is opgetreden bij het importeren van het inrichtingsalternatief. Maak uw keuze.";
    struct Case {
        const char* what;
        QByteArray bytes;
        QString message; // the start of the message; %1 the file, which it names
    };
    // Record 2 is the branch name, 3 the highest branch id, 4 the first branch's id and 5 its
    // target. In "text beyond the file" the last record claims 120 bytes, but the cut leaves 64
    // bytes of it, of which 62 can be text. "truncated" ends after 641 bytes, one byte into record
    // 6, too few for the int32 there.
    const Case cases[] = {
        {"wrong LastRiverID", at(good, 3, int32_t(99)), "Fout bij import: aantal riviertakken komt niet overeen!"},
        {"branch out of range", at(good, 4, int32_t(500)), "Fout nummer 380 (%1: Record 4: branch 500 outside"},
        {"target below -1", at(good, 5, int16_t(-7)), "Fout nummer 380 (%1: Record 5: target -7 below -1)"},
        {"over-long text", at(good, 2, int16_t(300)), "Fout nummer 380 (%1: Record 2: text length 300 outside 0..126)"},
        {"text beyond the file", at(good, int(good.size() / kRecordLength), int16_t(120)).left(good.size() - 64), "Fout nummer 62 (%1: "},
        {"truncated", good.left(5 * kRecordLength + 1), "Fout nummer 62 (%1: "},
        {"empty", QByteArray(), "Fout nummer 62 (%1: "},
    };
    prompts.answer(forms::vbYes);
    main->NewAlternative();
    MakeProjectActive(project("NR_UV_01"));
    gstrAltName = "huidig";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.path() + "/damaged.rvr";
        writeFile(path, c.bytes);
        // Taken for each case anew. An import as new replaces the current alternative, so equality
        // afterwards shows that the file was refused before anything was replaced.
        const Snapshot before = snapshot();
        prompts.clear();
        // Run-time errors offer a choice and are passed over with Ignore; the message about the
        // number of branches has only to be confirmed.
        prompts.answer(c.message.startsWith("Fout nummer") ? forms::vbIgnore : forms::vbOK);
        gblnAltChanged = false; // no question about the changes
        import(path, true);
        ASSERT_EQ(prompts.count(), 1u);
        EXPECT_TRUE(prompts.last().text.startsWith(QString(c.message).replace("%1", path))) << prompts.last().text.toStdString();
        if (c.message.startsWith("Fout nummer")) {
            EXPECT_TRUE(prompts.last().text.endsWith(importError));
        }
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(main->hideCount(), 0);
    }

    // A code no project has is reported and passed over; the rest is read.
    QByteArray extra = good;
    // A complete extra record: two bytes of length, five of text and 121 zeros make 128. The codes
    // run to the end of the file, so no count elsewhere has to be raised.
    extra += QByteArray::fromHex("0500") + "XX_99" + QByteArray(kRecordLength - 7, '\0');
    const QString path = dir.path() + "/extra.rvr";
    writeFile(path, extra);
    prompts.clear();
    prompts.answer(forms::vbOK);
    import(path, true);
    EXPECT_TRUE(prompts.last().text.startsWith("Het alternatief bevat een project 'XX_99' dat niet meer voorkomt"));
    EXPECT_EQ(gudtProjects(project("WL_NG_01")).State, kStateActive);
    EXPECT_EQ(gudtProjects(project("NR_UV_01")).State, kStateInactive) << "imported as new";
}

TEST_F(ExchangeFiles, ExportRefusesATextThatDoesNotFitBeforeTheFileIsTouched)
{
    composeDemoAlternative();
    // One byte more than a record can hold (126). The measure is active in the composed
    // alternative, so its code has to be written.
    gudtProjects(project("WL_NG_01")).Code = QString(127, 'x');
    const QString path = dir.path() + "/old.rvr";
    // An existing file at the chosen path shows whether the export opens it before the texts are
    // checked: its content must survive.
    writeFile(path, "old content");
    forms::DialogRecorder dialogs;
    dialogs.answerFile(path);
    prompts.answer(forms::vbIgnore);
    main->ExportAlternative();
    EXPECT_TRUE(prompts.last().text.startsWith("Fout nummer 5 (The text 'xxx")) << prompts.last().text.toStdString();
    EXPECT_TRUE(prompts.last().text.endsWith("is opgetreden bij het exporteren van het inrichtingsalternatief. Maak uw keuze."));
    EXPECT_EQ(readFile(path), "old content");
    ASSERT_EQ(dialogs.records().size(), 1u);
    EXPECT_EQ(dialogs.records()[0].file.title, "Exporteer inrichtingsalternatief");
    EXPECT_EQ(dialogs.records()[0].file.defaultExt, "rvr");
    EXPECT_EQ(dialogs.records()[0].file.fileName, "Demo");
    EXPECT_EQ(dialogs.records()[0].file.initDir, forms::proposedFolder(QString()));
}

TEST_F(ExchangeFiles, CancelledDialogsChangeNothing)
{
    const Snapshot before = snapshot();
    forms::DialogRecorder dialogs;
    // One cancel for each of the four calls below, used up in the order in which the dialogs
    // appear.
    dialogs.cancel().cancel().cancel().cancel();
    main->ExportAlternative();
    main->ExportWaterLevels();
    main->ExportDikeInfo();
    main->ImportAlternative(true);
    EXPECT_EQ(prompts.count(), 0u);
    EXPECT_EQ(snapshot(), before);
    ASSERT_EQ(dialogs.records().size(), 4u);
    const char* titles[] = {"Exporteer inrichtingsalternatief", "Exporteer waterstanden", "Exporteer dijkinformatie",
                            "Importeer inrichtingsalternatief"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(dialogs.records()[size_t(i)].file.title, titles[i]);
    EXPECT_EQ(dialogs.records()[3].kind, forms::DialogRecorder::Open);
}

TEST_F(ExchangeFiles, ExportsWriteTheChosenFiles)
{
    composeDemoAlternative();
    const QString levels = dir.path() + "/levels.brs", dikes = dir.path() + "/dikes.dww";
    forms::DialogRecorder dialogs;
    // The answers are handed out in order, so the click on item 9 gets the levels file and the one
    // on item 10 the dike file.
    dialogs.answerFile(levels).answerFile(dikes);
    main->mnuFile_Click(9);
    main->mnuFile_Click(10);
    EXPECT_EQ(prompts.count(), 0u);
    EXPECT_TRUE(readFile(levels).startsWith("Inrichtingsalternatief: \"Demo\"\r\n"));
    EXPECT_FALSE(readFile(dikes).isEmpty());
    ASSERT_EQ(dialogs.records().size(), 2u);
    EXPECT_EQ(dialogs.records()[0].file.defaultExt, "brs");
    EXPECT_EQ(dialogs.records()[1].file.filter, QString::fromUtf8("Geëxporteerde dijkinformatie (*.dww)|*.dww|Alle bestanden (*.*)|*.*"));
}

TEST(ExchangeFileNames, AlternativeNameIsTheFileNameWithoutItsLastExtension)
{
    // A dot at the very start of the name begins no extension, and a dot in a folder's name does
    // not count. With several dots only the part after the last one goes.
    const std::pair<const char*, const char*> cases[] = {
        {"/a/b/plan.rvr", "plan"}, {"/a/.rvr", ".rvr"}, {"a.b.rvr", "a.b"}, {"/x/zonder", "zonder"}, {"/x.y/z", "z"}};
    for (const auto& [path, name] : cases) EXPECT_EQ(alternatives::alternativeNameFromFile(path), QString::fromLatin1(name)) << path;
}

// ---- water levels ----------------------------------------------------------------------

TEST_F(ExchangeFiles, WaterLevelExportMatchesItsGoldenFile)
{
    // The export writes the current time, so the clock is held still; otherwise the file would
    // differ from its golden copy on every run. The seconds are not written: 09:26:53 becomes
    // 09:26.
    vb::ClockScope clock(QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53)));
    composeDemoAlternative();
    gdatDatabase = vb::DateSerial(2025, 11, 30);
    const QString path = dir.path() + "/demo.brs";
    main->WriteLevelsToFile(path);
    EXPECT_EQ(prompts.count(), 0u);
    const QByteArray bytes = readFile(path);
    compareWithGolden("demo.brs", bytes);

    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_GT(lines.size(), 10);
    // Splitting at LF leaves the CR at the end of each line and one piece after the last LF, which
    // is why the loop stops one short.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) EXPECT_TRUE(lines[i].endsWith('\r')) << "line " << i;
    EXPECT_EQ(lines[0], "Inrichtingsalternatief: \"Demo\"\r");
    EXPECT_EQ(lines[1], "Vlietkompasversie: 2.00.0010\r");
    EXPECT_EQ(lines[2], "Databasedatum: 2025-11-30\r");
    EXPECT_EQ(lines[3], "Uitvoerdatum : 2026-03-14 09:26\r");
    EXPECT_EQ(bytes.count("Riviertak:    \""), last - first + 1) << "every single branch, whatever is on screen";
    EXPECT_TRUE(bytes.contains("Kilometerraai(kmr)  Resultaat tov RVW-boek '96  Doelstelling\r\n"));
    EXPECT_TRUE(bytes.contains("\" ( 1 )\r\n")) << "the Waal's second target";

    // On a Dutch desktop the numbers take the decimal comma; the columns
    // stay where they are.
    {
        vb::LocaleScope nl(QStringLiteral("nl_NL"));
        main->WriteLevelsToFile(path);
    }
    const QList<QByteArray> dutch = readFile(path).split('\n');
    ASSERT_EQ(dutch.size(), lines.size());
    EXPECT_EQ(dutch[1], "Vlietkompasversie: 2.00.0010\r");
    int rows = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Only the rows of numbers start with two spaces. The other lines are passed over because
        // their points are no decimal signs, as in the version 2.00.0010.
        if (!lines[i].startsWith("  ")) continue;
        EXPECT_EQ(dutch[i], QByteArray(lines[i]).replace('.', ',')) << "line " << i;
        ++rows;
    }
    // Without a minimum the loop would also succeed if no line had been recognised as a row.
    EXPECT_GT(rows, 50);

    // A branch without a chosen target: no description, its index, and the
    // kilometres only.
    gudtRivers(6).TaskIndex = -1;
    main->WriteLevelsToFile(path);
    const QByteArray lek = readFile(path);
    const qsizetype at = lek.indexOf("Riviertak:    \"Lek\"\r\nDoelstelling: \"\" (-1 )\r\n");
    ASSERT_GE(at, 0);
    const QList<QByteArray> block = lek.mid(at).split('\n');
    EXPECT_EQ(block[3], "      950.0\r") << "the first row of the Lek";
}

// Every cut and many flipped bytes of a good file end in a clean refusal
// or a valid result; nothing reads past the end or sizes anything by a
// damaged count.
TEST(ExchangeFileReader, CutsAndFlipsAreRefusedCleanly)
{
    alternatives::ExchangeFile f;
    f.branchName = QString::fromUtf8("Waal \u00EB");
    f.lastRiverID = 3;
    for (int32_t b = 0; b <= 3; ++b) f.targets.push_back({b, int16_t(b % 2)});
    f.room = {true, false, true};
    f.dikeOver = true;
    // The last code has the greatest length that fits, so its record is full to the last byte.
    f.codes = {"A1", "B2", QString(126, 'c')};
    const QByteArray good = alternatives::writeExchangeFile(f);
    const alternatives::ExchangeFile back = alternatives::readExchangeFile(good, 0, 3);
    EXPECT_EQ(back.branchName, f.branchName);
    EXPECT_EQ(back.targets, f.targets);
    EXPECT_EQ(back.room, f.room);
    EXPECT_EQ(back.codes, f.codes);

    // Accepts a valid result and the two documented refusals. Any other exception leaves the
    // lambda and fails the test.
    auto attempt = [](const QByteArray& bytes) {
        try {
            alternatives::readExchangeFile(bytes, 0, 3);
        } catch (const vb::Error&) {
        } catch (const alternatives::BranchCountMismatch&) {
        }
    };
    // Not every cut is an error. The fixed part takes 15 records, so the first 1920 bytes are a
    // valid file without codes, and 1924 bytes hold the whole of "A1".
    for (qsizetype n = 0; n < good.size(); ++n) attempt(good.left(n));
    // A fixed start makes the same 2000 changes on every run, so a failure can be repeated.
    uint32_t seed = 12345;
    for (int i = 0; i < 2000; ++i) {
        QByteArray bytes = good;
        seed = seed * 1103515245u + 12345u;
        // The lowest bits of such a generator repeat after a few steps, so the position is taken
        // from the higher ones.
        const qsizetype at = qsizetype((seed >> 8) % uint32_t(bytes.size()));
        // The mask lies between 1 and 255 and is never 0, so the byte is sure to change: a top
        // byte of 255 gives 255 % 255 + 1 = 1.
        bytes[at] = char(bytes[at] ^ char(1 + (seed >> 24) % 255));
        attempt(bytes);
    }
    // The lambda adds the over-long code to a copy, so f itself stays as it was. With 127 bytes
    // the text is one too long for its record.
    EXPECT_THROW(alternatives::writeExchangeFile([&] {
                     auto g = f;
                     g.codes << QString(127, 'x');
                     return g;
                 }()),
                 vb::Error);
}
