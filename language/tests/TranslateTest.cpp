// Translating single texts, collecting unknown texts and filling formats.
#include "LngTestSupport.h"

#include "vb/Error.h"
#include "vb/Locale.h"

namespace {

// Lookup leaves out the blanks around a text and its letter case, then puts the blanks back around
// the result. The result's own letter case comes from the file, so "NAAM" gives "Name" and not
// "NAME". A text without an entry comes back unchanged and is no error: LastError stays empty.
TEST_F(LngTest, TranslateStrKeepsBlanksAndIgnoresLetterCase)
{
    auto lng = load(write("std.lng", standardLines()));
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"Naam", "Name"},
        {"  Naam ", "  Name "},
        {"NAAM", "Name"},
        {"&openen", "&Open"},
        {"Opties", "Opties"}, // empty English text: the key
        {"Niet in het bestand", "Niet in het bestand"},
        {" Niet in het bestand ", " Niet in het bestand "},
        {"Eén", "One"},
    };
    // Both literals hold UTF-8 bytes, so they are decoded explicitly; "Eén" would otherwise depend
    // on a default conversion. The streamed input names the failing case.
    for (const auto& c : cases) EXPECT_EQ(lng->TranslateStr(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    EXPECT_EQ(lng->LastError(), "");
}

TEST_F(LngTest, NothingIsTranslatedBeforeALoad)
{
    KVTlng lng;
    EXPECT_EQ(lng.TranslateStr("Naam"), "Naam");
    // Naming the file and choosing the index only prepare the object. TranslateStr keeps returning
    // its input until Load has run.
    lng.setFile(write("std.lng", standardLines()));
    lng.setIndex(1);
    EXPECT_EQ(lng.TranslateStr("Naam"), "Naam"); // file named, not yet loaded
    lng.Load();
    EXPECT_EQ(lng.TranslateStr("Naam"), "Name");
}

TEST_F(LngTest, NumbersHyphensAndBlanksAreNeitherTranslatedNorCollected)
{
    // These texts get entries of their own on purpose. Without them an unchanged result could
    // simply mean that the text was not found; with them it shows that such texts are never looked
    // up.
    const QStringList lines = standardLines()
                              << R"(20,"-","Hyphen","Strich")" << R"(21,"12","Twelve","Zwölf")"
                              << R"(22,"1,5","One and a half","Eineinhalb")";
    const QString path = write("numbers.lng", lines);
    const QString unknowns = dir.filePath("unknowns.lng");
    for (const char* localeName : {"C", "nl_NL"}) {
        vb::LocaleScope scope{QString::fromLatin1(localeName)};
        auto lng = load(path);
        lng->setCollectUnknownStrings(true);
        // Gives "1.5" under C and "1,5" under nl_NL, so under nl_NL the text is the same as the
        // key of entry 22. Character 1 is the decimal separator, which the last text borrows:
        // "2.5e-3" becomes "2,5e-3".
        const QString decimal = vb::locale().toString(1.5);
        for (const QString& text : {QString("-"), QString(" - "), QString(), QString("   "), QString("12"),
                                    QString(" 12 "), decimal, QStringLiteral(" %1 ").arg(decimal),
                                    QString("-3"), QString("1E5"), QString("2.5e-3").replace('.', decimal[1])})
            EXPECT_EQ(lng->TranslateStr(text), text) << localeName << " [" << text.toStdString() << "]";
        lng->SaveUnknownStrings(unknowns);
        EXPECT_EQ(read(unknowns), QByteArray()) << localeName;
    }
}

TEST_F(LngTest, UnknownStringsAreSavedByteExact)
{
    auto lng = load(write("std.lng", standardLines()));
    lng->setCollectUnknownStrings(true);
    // Written without its outer blanks and in the letter case seen first, so the later "nieuw
    // VENSTER" adds no row.
    lng->TranslateStr("  Nieuw venster ");
    lng->TranslateStr("Naam");            // has an entry: collected, not written
    lng->TranslateStr("nieuw VENSTER");   // the same text in other letter case: once
    lng->TranslateStr(QString::fromUtf8("Ééntje € en m³/s"));
    lng->TranslateStr("Met, komma");

    const QString path = dir.filePath("unknowns.lng");
    lng->SaveUnknownStrings(path);
    EXPECT_EQ(lng->LastError(), "");
    // The file is in Windows-1252 with CRLF line ends: É is C9, é is E9, € is 80 and ³ is B3.
    // Numbering starts at 1000 and counts only rows that are written, so "Naam" leaves no gap. A
    // hex escape takes in every hex digit after it, so take care when changing the letters behind
    // one.
    const QByteArray expected = QByteArray("1000,\"Nieuw venster\",\"\",\"\"\r\n"
                                           "1001,\"\xC9\xE9ntje \x80 en m\xB3/s\",\"\",\"\"\r\n"
                                           "1002,\"Met, komma\",\"\",\"\"\r\n");
    EXPECT_EQ(read(path), expected);

    // Saving forgets what was collected: an empty file the next time.
    lng->SaveUnknownStrings(path);
    EXPECT_EQ(read(path), QByteArray());

    // Collecting only while the switch is on.
    lng->setCollectUnknownStrings(false);
    lng->TranslateStr("Nog een");
    lng->SaveUnknownStrings(path);
    EXPECT_EQ(read(path), QByteArray());
}

TEST_F(LngTest, NamingAnotherFileForgetsTheCollectedStrings)
{
    const QString path = write("std.lng", standardLines());
    auto lng = load(path);
    lng->setCollectUnknownStrings(true);
    lng->TranslateStr("Eerste");
    const QString unknowns = dir.filePath("unknowns.lng");

    // File names are compared without outer blanks and letter case. This call therefore counts as
    // naming the same file, yet File() gives the new spelling, trimmed.
    lng->setFile("  " + path.toUpper() + " "); // the same name: kept
    lng->SaveUnknownStrings(unknowns);
    EXPECT_EQ(read(unknowns), QByteArray("1000,\"Eerste\",\"\",\"\"\r\n"));
    EXPECT_EQ(lng->File(), path.toUpper());

    // The save above emptied the collection, so a new text is needed for the next check to have
    // something to forget.
    lng->TranslateStr("Tweede");
    lng->setFile(dir.filePath("other.lng"));
    lng->SaveUnknownStrings(unknowns);
    EXPECT_EQ(read(unknowns), QByteArray());
}

// A failed save does not throw: it sets LastError, puts Index at -1 and keeps the collected texts
// for another try.
TEST_F(LngTest, SavingIntoAMissingFolderFails)
{
    auto lng = load(write("std.lng", standardLines()));
    lng->setCollectUnknownStrings(true);
    lng->TranslateStr("Eerste");
    lng->SaveUnknownStrings(dir.filePath("no/such/folder/unknowns.lng"));
    EXPECT_EQ(lng->LastError(), "Error 76 (Path not found) in SaveUnknownStrings");
    EXPECT_EQ(lng->Index(), -1);
    // Nothing collected is lost.
    lng->SaveUnknownStrings(dir.filePath("unknowns.lng"));
    EXPECT_EQ(read(dir.filePath("unknowns.lng")), QByteArray("1000,\"Eerste\",\"\",\"\"\r\n"));
}

// Values are put in one after another, each at the first place of its token in the text as it
// stands by then. "%1 %2" with "%2" and "x" first becomes "%2 %2" and then "x %2".
TEST(LangFormatTest, Placeholders)
{
    KVTlng lng;
    struct Case {
        QString format;
        std::vector<vb::Variant> values;
        QString result;
    };
    const std::vector<Case> cases = {
        {"Fout %1 (%2) in routine %3.", {13, "Type mismatch", "Main"}, "Fout 13 (Type mismatch) in routine Main."},
        {"Fout %1 (%2) in routine %3.", {}, "Fout %1 (%2) in routine %3."},
        {"%2 en %2", {"a", "b"}, "b en %2"},         // only the first occurrence
        {"%1 %2", {"%2", "x"}, "x %2"},              // an inserted token takes the later value
        {"[%3]", {"a"}, "[%3]"},                     // no value for a token
        {"%10|%1", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "10|%1"}, // %1 matches the start of %10
        {"%1%", {100}, "100%"},
    };
    for (const auto& c : cases) EXPECT_EQ(lng.LangFormat(c.format, c.values), c.result) << c.format.toStdString();

    // Numbers are converted with the decimal separator of the current locale, so 2.5 gives "2,5".
    vb::LocaleScope dutch{QStringLiteral("nl_NL")};
    EXPECT_EQ(lng.LangFormat("%1 m", {2.5}), "2,5 m");
    // Null raises error 94 (invalid use of Null). ADD_FAILURE catches the case in which nothing is
    // thrown at all.
    try {
        lng.LangFormat("%1", {vb::Variant(vb::Null{})});
        ADD_FAILURE() << "Null has no text form";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 94);
    }
    // Only a value whose token stands in the text is converted.
    EXPECT_EQ(lng.LangFormat("[%2]", {vb::Variant(vb::Null{}), "b"}), "[b]");
}

TEST(SwitchTest, DefaultsAndLastError)
{
    KVTlng lng;
    EXPECT_TRUE(lng.DoCaption());
    EXPECT_TRUE(lng.DoToolTipText());
    EXPECT_FALSE(lng.DoText());
    EXPECT_FALSE(lng.DoLists());
    EXPECT_FALSE(lng.DoFont());
    EXPECT_FALSE(lng.DoFormCap());
    EXPECT_FALSE(lng.DoSpread());
    EXPECT_FALSE(lng.CollectUnknownStrings());
    EXPECT_EQ(lng.File(), "");
    // Loading without a file name reports through LastError instead of throwing, and the message
    // stays until it is cleared.
    lng.Load();
    EXPECT_EQ(lng.LastError(), "File '' does not exist.");
    lng.ClearLastError();
    EXPECT_EQ(lng.LastError(), "");
    lng.setIndex(3);
    EXPECT_EQ(lng.Index(), 3);
}

} // namespace
