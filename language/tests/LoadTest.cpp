// Reading language files and choosing the language.
#include "LngTestSupport.h"

#include "com/ClassRegistry.h"

#include "vb/Locale.h"

namespace {

TEST_F(LngTest, VersionOneAndTwoFormsLoadTheSame)
{
    const QString v2 = write("v2.lng", {
                                           R"(0,"version",2.0)",
                                           R"(-99999,3,"Key","Nederlands","English")",
                                           R"(-99998,3,"FALSE","TRUE"," True ")",
                                           R"(-99,3,"ignored in version 2","x","y")",
                                           R"(1,"Fout %1 (%2) in routine %3.","","Error %1 (%2) in routine %3.")",
                                           R"(2,"Omschrijving","","Description")",
                                       });
    const QString v1 = write("v1.lng", {
                                           R"(0,"Version",1.5)",
                                           R"(-99,3,"Key","Nederlands","English")",
                                           R"(-98,3,0,-1,-1)",
                                           R"(1,"Fout %1 (%2) in routine %3.","","Error %1 (%2) in routine %3.")",
                                           R"(2,"Omschrijving","","Description")",
                                       });
    for (int32_t index : {1, 2}) {
        auto a = load(v2, index);
        auto b = load(v1, index);
        ASSERT_EQ(a->LastError(), "");
        ASSERT_EQ(b->LastError(), "");
        EXPECT_EQ(a->Index(), index);
        EXPECT_EQ(b->Index(), index);
        EXPECT_EQ(a->Count(), 2);
        EXPECT_EQ(b->Count(), 2);
        for (int32_t i = 0; i <= 3; ++i) {
            EXPECT_EQ(a->Name(i), b->Name(i)) << i;
            EXPECT_EQ(a->Active(i), b->Active(i)) << i;
        }
        for (const QString key : {"Omschrijving", "Fout %1 (%2) in routine %3.", "Onbekend"})
            EXPECT_EQ(a->TranslateStr(key), b->TranslateStr(key)) << key.toStdString();
    }
    auto en = load(v1, 2);
    EXPECT_EQ(en->Name(2), "English");
    EXPECT_TRUE(en->Active(2));
    EXPECT_FALSE(en->Active(0));
    EXPECT_EQ(en->TranslateStr("Omschrijving"), "Description");
    // An empty language text means the key itself.
    EXPECT_EQ(load(v1, 1)->TranslateStr("Omschrijving"), "Omschrijving");
}

TEST_F(LngTest, MissingOptionalRecordsTakeTheirDefaults)
{
    const QString path = write("names.lng", {
                                                R"(0,"version",2)",
                                                R"(1,"Ja","Yes","Oui")",
                                                R"(-99999,3,"Key","English","Français")",
                                            });
    auto lng = load(path, 2);
    ASSERT_EQ(lng->LastError(), "");
    EXPECT_EQ(lng->Count(), 2);
    EXPECT_TRUE(lng->Active(1));
    EXPECT_TRUE(lng->Active(2));
    for (int32_t i : {1, 2}) {
        EXPECT_FALSE(lng->RTL(i));
        EXPECT_EQ(lng->CharSet(i), 0);
    }
    EXPECT_EQ(lng->TranslateStr("Ja"), "Oui");
}

TEST_F(LngTest, DefinitionRecordGivenTwiceIsReadAgain)
{
    const QString path = write("twice.lng", {
                                                R"(0,"version",2)",
                                                R"(-99999,2,"Key","First name")",
                                                R"(-99998,2,"FALSE","FALSE")",
                                                R"(1,"Ja","Yes")",
                                                R"(-99999,2,"Key","Second name")",
                                                R"(-99998,2,"FALSE","TRUE")",
                                            });
    auto lng = load(path);
    EXPECT_EQ(lng->LastError(), "");
    EXPECT_EQ(lng->Name(1), "Second name");
    EXPECT_EQ(lng->TranslateStr("Ja"), "Yes");
}

TEST_F(LngTest, HeaderValuesAndOutOfRangeLanguageNumbers)
{
    auto lng = load(write("std.lng", standardLines()), 2);
    EXPECT_EQ(lng->CharSet(2), 161);
    EXPECT_EQ(lng->Name(2), "Deutsch");
    EXPECT_TRUE(lng->Active(2)); // "true" in any letter case
    for (int32_t i : {-1, 0, 3}) {
        EXPECT_EQ(lng->Name(i), "");
        EXPECT_FALSE(lng->Active(i));
        EXPECT_FALSE(lng->RTL(i));
        EXPECT_EQ(lng->CharSet(i), 0);
    }

    // Nothing loaded: no languages, but the header last read still answers.
    lng->setFile(dir.filePath("missing.lng"));
    lng->Load();
    EXPECT_EQ(lng->Count(), 0);
    EXPECT_EQ(lng->Name(2), "");
    EXPECT_FALSE(lng->Active(2));
    EXPECT_EQ(lng->CharSet(2), 161);

    KVTlng fresh;
    EXPECT_EQ(fresh.Count(), 0);
    EXPECT_EQ(fresh.CharSet(1), 0);
    EXPECT_FALSE(fresh.RTL(1));
    EXPECT_EQ(fresh.Index(), -1);
}

TEST_F(LngTest, LanguageChoice)
{
    // Columns: key, English (active), Nederlands (active), Deutsch (inactive).
    const QString path = write("choice.lng", {
                                                 R"(0,"version",2)",
                                                 R"(-99999,4,"Key","English","Nederlands","Deutsch")",
                                                 R"(-99998,4,"TRUE","TRUE","TRUE","FALSE")",
                                                 R"(1,"Rivier","River","Rivier","Fluss")",
                                             });
    struct Case {
        const char* locale;
        int32_t asked;
        int32_t chosen;
    };
    const Case cases[] = {
        {"nl_NL", 1, 1},  {"nl_NL", 2, 2},  {"nl_NL", 3, 2}, // inactive column: the system language
        {"nl_NL", 0, 2},  {"nl_NL", -1, 2}, {"nl_NL", 4, 2}, {"nl_NL", 99, 2},
        {"C", 0, 1},      {"C", 3, 1}, // no system language name: the first active column
        {"de_DE", 3, 1},                   // the system language's column is inactive
    };
    for (const auto& c : cases) {
        vb::LocaleScope scope{QString::fromLatin1(c.locale)};
        auto lng = load(path, c.asked);
        EXPECT_EQ(lng->Index(), c.chosen) << c.locale << " asked " << c.asked;
        EXPECT_EQ(lng->LastError(), "");
    }
}

TEST_F(LngTest, LanguageChoiceIgnoresTheTerritory)
{
    // The native names under en_US and en_GB carry the territory ("American
    // English"); the plain language name still finds its column, and an exact
    // match comes first.
    const QString plain = write("plain.lng", {
                                                 R"(0,"version",2)",
                                                 R"(-99999,4,"Key","Deutsch","Nederlands","English")",
                                                 R"(-99998,4,"TRUE","TRUE","TRUE","TRUE")",
                                                 R"(1,"Rivier","Fluss","Rivier","River")",
                                             });
    const QString exact = write("exact.lng", {
                                                 R"(0,"version",2)",
                                                 R"(-99999,3,"Key","English","American English")",
                                                 R"(-99998,3,"TRUE","TRUE","TRUE")",
                                                 R"(1,"Rivier","River","River")",
                                             });
    struct Case {
        const char* file;
        const char* locale;
        int32_t chosen;
    } cases[] = {
        {"plain", "en_US", 3}, {"plain", "en_GB", 3}, {"plain", "en_AU", 3}, {"plain", "nl_BE", 2},
        {"plain", "nl_NL", 2}, {"plain", "de_AT", 1}, {"exact", "en_US", 2}, {"exact", "en_GB", 1},
    };
    for (const auto& c : cases) {
        vb::LocaleScope scope{QString::fromLatin1(c.locale)};
        auto lng = load(QString::fromLatin1(c.file) == "plain" ? plain : exact, 0);
        EXPECT_EQ(lng->Index(), c.chosen) << c.file << " " << c.locale;
    }
}

TEST_F(LngTest, RefusedFilesLeaveTheirText)
{
    const QString header = R"(0,"version",2)";
    struct Case {
        const char* name;
        QStringList lines;
        QString text; // %1 is the file's path
    };
    const std::vector<Case> cases = {
        {"noversion.lng",
         {R"(-99999,2,"Key","English")", R"(1,"Ja","Yes")"},
         "File %1 is not a valid LNG file."},
        {"nolanguages.lng", {header, R"(-99999,0)", R"(1,"Ja")"}, "Number of languages < 1 in file '%1'."},
        {"mismatch.lng",
         {header, R"(-99999,3,"Key","English","Deutsch")", R"(-99998,2,"FALSE","TRUE")", R"(1,"Ja","Yes","Ja")"},
         "Number of items in definition records do not match in file '%1'."},
        {"zerofirst.lng", // a first record of no columns cannot serve the two named later
         {header, R"(-99998,0)", R"(-99999,2,"Key","English")", R"(1,"Ja","Yes")"},
         "Number of items in definition records do not match in file '%1'."},
        {"nonames.lng",
         {header, R"(-99998,2,"FALSE","TRUE")", R"(1,"Ja","Yes")"},
         "Error: Language names not found (record -99999) in file %1"},
        {"charset.lng",
         {header, R"(-99999,2,"Key","English")", R"(-99995,2,0,300)", R"(1,"Ja","Yes")"},
         "Error 6 (Overflow) reading file %1"},
        {"empty.lng", {}, "Error 62 (Input past end of file) reading file %1"},
        {"inactive.lng",
         {header, R"(-99999,2,"Key","English")", R"(-99998,2,"TRUE","FALSE")", R"(1,"Ja","Yes")"},
         "Could not find any active language."},
        {"truncated.lng",
         {header, R"(-99999,3,"Key","English","Deutsch")", R"(1,"Ja","Yes","Ja")", R"(2,"Nee","No")"},
         "Error 62 (Input past end of file) reading item 2 in LoadLanguage. (Source FerwoldLng)"},
    };
    for (const auto& c : cases) {
        const QString path = write(c.name, c.lines);
        auto lng = load(path);
        EXPECT_EQ(lng->LastError(), QString(c.text).arg(path)) << c.name;
        EXPECT_EQ(lng->Index(), -1) << c.name;
        EXPECT_EQ(lng->Count(), 0) << c.name;
        EXPECT_EQ(lng->TranslateStr("Ja"), "Ja") << c.name;
    }

    for (const QString& name : {dir.filePath("absent.lng"), QString("   ")}) {
        KVTlng lng;
        lng.setFile(name);
        lng.setIndex(1);
        lng.Load();
        EXPECT_EQ(lng.LastError(), QString("File '%1' does not exist.").arg(name.trimmed()));
        EXPECT_EQ(lng.Index(), -1);
    }
}

TEST_F(LngTest, FileWithoutItemsLeavesLastErrorAlone)
{
    const QString path = write("noitems.lng", {R"(0,"version",2)", R"(-99999,2,"Key","English")"});
    KVTlng lng;
    lng.setFile(dir.filePath("absent.lng"));
    lng.Load();
    const QString before = lng.LastError();
    ASSERT_FALSE(before.isEmpty());
    lng.setFile(path);
    lng.setIndex(1);
    lng.Load();
    EXPECT_EQ(lng.LastError(), before);
    EXPECT_EQ(lng.Index(), -1);
    EXPECT_EQ(lng.Count(), 0);
}

TEST_F(LngTest, RepeatedKeyInOtherLetterCaseKeepsTheFirstItem)
{
    const QString path = write("repeat.lng", {
                                                 R"(0,"version",2)",
                                                 R"(-99999,2,"Key","English")",
                                                 R"(1,"Open","First")",
                                                 R"(2,"OPEN","Second")",
                                                 R"(3,"Sluiten","Close")",
                                             });
    auto lng = load(path);
    EXPECT_EQ(lng->LastError(), "");
    EXPECT_EQ(lng->TranslateStr("oPeN"), "First");
    EXPECT_EQ(lng->TranslateStr("OPEN"), "First");
    EXPECT_EQ(lng->TranslateStr("Sluiten"), "Close");
}

TEST_F(LngTest, ShortItemRecordTakesItsTextsFromTheNextLine)
{
    const QString path = write("short.lng", {
                                                R"(0,"version",2)",
                                                R"(-99999,3,"Key","English","Deutsch")",
                                                R"(1,"A","a-en")",
                                                R"(2,"B","b-en","b-de")",
                                                R"(3,"C","c-en","c-de")",
                                            });
    auto lng = load(path, 2);
    EXPECT_EQ(lng->LastError(), "");
    EXPECT_EQ(lng->TranslateStr("A"), "2"); // the next record's code became A's third text
    EXPECT_EQ(lng->TranslateStr("B"), "B"); // B's record was skipped
    EXPECT_EQ(lng->TranslateStr("C"), "c-de");
}

TEST_F(LngTest, FieldFormsOfTheFile)
{
    // Unquoted fields, blanks around fields, a quoted comma, LF line ends,
    // records of other codes skipped, a trailing empty line.
    const QString path = dir.filePath("forms.lng");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("0 , version , 2.0\n"
            "-99999, 2 , Key , English\n"
            "-5,\"commentaar, genegeerd\"\n"
            "1,  \"Ja, graag\"  , \"Yes, please\"  \n"
            "2, Nee ,No\n"
            "\n");
    f.close();
    auto lng = load(path);
    EXPECT_EQ(lng->LastError(), "");
    EXPECT_EQ(lng->TranslateStr("Ja, graag"), "Yes, please");
    EXPECT_EQ(lng->TranslateStr("Nee"), "No");
    EXPECT_EQ(lng->TranslateStr("commentaar, genegeerd"), "commentaar, genegeerd");
}

TEST_F(LngTest, ClassIsRegisteredWithItsIdentifiers)
{
    FerwoldLng::registerServer();
    auto byName = com::createObject(QStringLiteral("ferwoldlng.kvtlng"));
    auto byId = com::createObject(KVTlng::CLSID);
    ASSERT_TRUE(byName && byId);
    for (const auto& iid : {KVTlng::IID, KVTlng::IID_v1, KVTlng::IID_v2, KVTlng::IID_v3, com::IID_IUnknown})
        EXPECT_TRUE(com::queryInterface(byName, iid)) << iid.toString().toStdString();
    EXPECT_FALSE(com::queryInterface(byName, KVTlng::LIBID));
    EXPECT_TRUE(com::queryInterface<KVTlng>(byId));
    EXPECT_EQ(KVTlng::IID_v2.toString(), "{564B2126-F670-11D2-805F-0080C8E9281A}");
    EXPECT_EQ(KVTlng::HelpString, "Ferwold Tools language class");

    EXPECT_FALSE(FerwoldLng::canUnloadNow());
    byName.reset();
    byId.reset();
    EXPECT_TRUE(FerwoldLng::canUnloadNow());
    EXPECT_TRUE(FerwoldLng::getClassObject(KVTlng::CLSID));
    try {
        FerwoldLng::getClassObject(KVTlng::IID);
        ADD_FAILURE() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), vb::err::CantCreateObject);
    }
    FerwoldLng::unregisterServer();
    EXPECT_FALSE(com::ClassRegistry::instance().isRegistered(KVTlng::CLSID));
    FerwoldLng::registerServer();
}

} // namespace
