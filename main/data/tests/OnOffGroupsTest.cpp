// The on/off groups: the table in the alternatives database and the reader.
#include "DataFixture.h"

#include <QProcess>
#include <QStandardPaths>

using vb::Variant;

namespace {

class Groups : public DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        altPath = dir.filePath(QStringLiteral("alternatives.mdb"));
        openReference();
        gdbAlternatives = CreateAlternativesDatabase(altPath);
    }

    int rows(const QString& sql) const
    {
        return gdbAlternatives->OpenRecordset(sql, dao::dbOpenSnapshot)->RecordCount();
    }

    // Output of the sqlite3 command-line tool on the alternatives database;
    // empty when the tool is not installed.
    QString sqlite3(const QString& sql) const
    {
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        if (tool.isEmpty()) return {};
        QProcess p;
        p.start(tool, {altPath, sql});
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    // The projects, as the project reader leaves them.
    void readProjects()
    {
        GetSpreadData();
        ReadGlobalHydraulicData();
        ReadGlobalProjectRelatedData();
    }

    QString altPath;
};

const QString kCreated = QStringLiteral("Uw alternatieven database bevatte nog geen groepen definitie. Deze wordt nu aangemaakt.");
const QString kReplaced = QStringLiteral(
    "Uw alternatieven database bevatte een afwijkend aantal groepen definities. De definities worden vervangen.");

} // namespace

TEST_F(Groups, CreatedWhenMissingWithAPlainIndex)
{
    prompts.answer(forms::vbOK);
    CheckAndCreateOnOff();
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().text, kCreated);
    EXPECT_EQ(rows(QStringLiteral("OnOffGroups")), 10);
    const dao::TableDef def = gdbAlternatives->GetTableDef(QStringLiteral("OnOffGroups"));
    ASSERT_EQ(def.Fields.size(), 6u);
    EXPECT_EQ(def.Fields[5].Name, QStringLiteral("SeparateColour"));
    EXPECT_EQ(def.Fields[3].Type, dao::dbBoolean);

    // Checked with the database's own tool: one index, neither unique nor a key.
    gdbAlternatives->Close();
    const QString indexes = sqlite3(QStringLiteral("PRAGMA index_list('OnOffGroups');"));
    if (indexes.isEmpty()) GTEST_SKIP() << "sqlite3 not installed";
    EXPECT_EQ(indexes, QStringLiteral("0|PrimaryKey|0|c|0"));
    EXPECT_EQ(sqlite3(QStringLiteral("SELECT group_concat(name, ',') FROM pragma_table_info('OnOffGroups');")),
              QStringLiteral("ID,GroupName,ProjectList,DefaultOn,SeparateEffects,SeparateColour"));
    EXPECT_EQ(sqlite3(QStringLiteral("SELECT GroupName, DefaultOn FROM OnOffGroups WHERE ID = 9;")),
              QStringLiteral("Obstakels (altijd aan)|-1"));
}

TEST_F(Groups, AnOldTableIsRebuiltAndEqualCountsAreKept)
{
    gdbAlternatives->ExecuteScript(QStringLiteral(
        "CREATE TABLE \"OnOffGroups\"(\"ID\" INTEGER, \"GroupName\" TEXT, \"ProjectList\" MEMO, \"DefaultOn\" BOOLEAN, "
        "\"SeparateEffects\" BOOLEAN);"
        "INSERT INTO \"OnOffGroups\" VALUES (1, 'Eigen groep', 'IJ_UV_01', 0, 0);"));
    prompts.answer(forms::vbOK);
    CheckAndCreateOnOff();
    ASSERT_EQ(prompts.count(), 1u);   // only the first message
    EXPECT_EQ(prompts.last().text, kCreated);
    auto rs = gdbAlternatives->OpenRecordset(QStringLiteral("SELECT * FROM \"OnOffGroups\" WHERE \"ID\" = 1"),
                                             dao::dbOpenSnapshot);
    EXPECT_EQ(rs->Value(QStringLiteral("GroupName")).toString(), QStringLiteral("Nevengeulen Waal"));

    // The user's own lists survive while the number of groups is the same.
    gdbAlternatives->Execute(QStringLiteral("UPDATE \"OnOffGroups\" SET \"ProjectList\" = 'IJ_UV_01' WHERE \"ID\" = 1"));
    CheckAndCreateOnOff();
    EXPECT_EQ(prompts.count(), 1u);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM \"OnOffGroups\" WHERE \"ProjectList\" = 'IJ_UV_01'")), 1);
}

TEST_F(Groups, ADifferentCountReplacesTheRows)
{
    prompts.answer(forms::vbOK);
    CheckAndCreateOnOff();
    gdbReference.reset();
    mutate(QStringLiteral("INSERT INTO \"OnOffGroups\" VALUES (11, 'Elf', 'IJ_NG_01', 0, 0, NULL)"));
    openReference();
    prompts.answer(forms::vbOK);
    CheckAndCreateOnOff();
    ASSERT_EQ(prompts.count(), 2u);
    EXPECT_EQ(prompts.last().text, kReplaced);
    EXPECT_EQ(rows(QStringLiteral("OnOffGroups")), 11);

    // Both tables empty: equal counts, nothing to copy.
    gdbReference.reset();
    mutate(QStringLiteral("DELETE FROM \"OnOffGroups\""));
    openReference();
    gdbAlternatives->Execute(QStringLiteral("DELETE FROM \"OnOffGroups\""));
    CheckAndCreateOnOff();
    EXPECT_EQ(prompts.count(), 2u);
    EXPECT_EQ(rows(QStringLiteral("OnOffGroups")), 0);
}

TEST_F(Groups, AnAlternativesDatabaseThatCannotBeWrittenReachesTheReporter)
{
    prompts.answer(forms::vbOK);
    CheckAndCreateOnOff();
    gdbReference.reset();
    mutate(QStringLiteral("INSERT INTO \"OnOffGroups\" VALUES (11, 'Elf', 'IJ_NG_01', 0, 0, NULL)"));
    openReference();
    gdbAlternatives.reset();
    gdbAlternatives = dao::Database::OpenDatabase(altPath, {.readOnly = true});
    // Ignore (the default) at every failing statement: each is reported
    // under the routine's name and the routine ends normally.
    prompts.acceptDefaults();
    EXPECT_NO_THROW(CheckAndCreateOnOff());
    EXPECT_FALSE(endRecorder.ended());
    ASSERT_GT(prompts.count(), 2u);
    EXPECT_EQ(prompts.records()[1].text, kReplaced);
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("Fout 3027 (")));
    EXPECT_TRUE(prompts.last().text.endsWith(QStringLiteral(" in routine CheckAndCreateOnOff.")));
    EXPECT_EQ(rows(QStringLiteral("OnOffGroups")), 10);
}

TEST_F(Groups, AMissingReferenceTableReachesTheReporter)
{
    gdbReference.reset();
    mutate(QStringLiteral("DROP TABLE \"OnOffGroups\""));
    openReference();
    prompts.answer(forms::vbOK).answer(forms::vbAbort);
    EXPECT_TRUE(ends([] { CheckAndCreateOnOff(); }));
    EXPECT_EQ(prompts.last().text,
              QStringLiteral("Fout 3078 (no such table: OnOffGroups) in routine CheckAndCreateOnOff."));
}

TEST_F(Groups, ReadingAGroup)
{
    prompts.answer(forms::vbOK);
    CheckAndCreateOnOff();
    gdbAlternatives->ExecuteScript(QStringLiteral(
        "UPDATE \"OnOffGroups\" SET \"ProjectList\" = ' WL_NG_01,  IJ_UV_01 ,NR_UV_01, GHOST, SCHOT_PK_IJ', "
        "\"SeparateColour\" = NULL WHERE \"ID\" = 2;"
        "UPDATE \"OnOffGroups\" SET \"ProjectList\" = 'GHOST' WHERE \"ID\" = 7;"
        "DELETE FROM \"OnOffGroups\" WHERE \"ID\" = 8;"
        "UPDATE \"OnOffGroups\" SET \"ProjectList\" = 'MA_UV_01,MA_UV_01' WHERE \"ID\" = 5;"));
    {
        // Group 2: a blank before a comma makes a code unknown; unknown
        // codes are reported one by one. Group 5 fails on its repeated
        // code and the reader's handler lets the user go on.
        prompts.answer(forms::vbOK).answer(forms::vbOK).answer(forms::vbIgnore).answer(forms::vbOK);
        gudtGroups[8].GroupName = QStringLiteral("kept");
        readProjects();
    }
    const QStringList texts = promptTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("Projectgroep 'Kribverlagingen' bevat een onbekend project 'IJ_UV_01 '")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Projectgroep 'Kribverlagingen' bevat een onbekend project 'GHOST'")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Projectgroep 'IJssel' bevat een onbekend project 'GHOST'")));
    ASSERT_TRUE(gudtGroups[2].ProjectCodes);
    EXPECT_EQ(gudtGroups[2].ProjectCodes->Count(), 2);     // the partition project left out
    EXPECT_FALSE(gudtGroups[2].SeparateColour);
    EXPECT_FALSE(gudtGroups[7].ProjectCodes);               // nothing known
    EXPECT_EQ(gudtGroups[8].GroupName, QStringLiteral("kept"));   // no row: untouched

    // Out of range: the message and the end of the program.
    prompts.answer(forms::vbOK);
    EXPECT_TRUE(ends([] { ReadOnOffGroup(11); }));
    EXPECT_EQ(prompts.last().text, QStringLiteral("Ongeldig groepsnummer 11 !"));
    prompts.answer(forms::vbOK);
    EXPECT_TRUE(ends([] { ReadOnOffGroup(0); }));

    // A group that is on by default switches its projects on at every read.
    gdbAlternatives->Execute(QStringLiteral("UPDATE \"OnOffGroups\" SET \"DefaultOn\" = -1 WHERE \"ID\" = 1"));
    const int32_t a = project("WL_NG_01");
    MakeProjectInactive(a);
    ReadOnOffGroup(1);
    EXPECT_EQ(gudtProjects(a).State, kStateActive);
    EXPECT_EQ(gudtProjects(project("WL_NG_02")).State, kStateActive);
}
