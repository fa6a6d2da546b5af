// The column settings in the registry: the checks made when they are read
// back, with their trace lines, the round trip, and the spreadsheet options
// menu.
#include "SheetFixture.h"

#include "main/dialogs/frmColumnSettings.h"
#include "main/shell/Settings.h"

#include <QAction>

using namespace measures;

namespace {

const QString kColumns = QStringLiteral("Columns");

void store(const char* name, int32_t value) { RegSetDWord(HKEY_CURRENT_USER, RegSubKey(kColumns), QString::fromLatin1(name), value); }

// Copies from LBound to UBound inclusive, so that a whole array compares with a plain list in one
// expectation.
std::vector<int32_t> values(const vb::Array<int32_t>& a)
{
    std::vector<int32_t> out;
    for (int32_t i = a.LBound(); i <= a.UBound(); ++i) out.push_back(a(i));
    return out;
}

std::vector<int32_t> identity()
{
    std::vector<int32_t> out;
    for (int32_t i = 0; i <= 15; ++i) out.push_back(i);
    return out;
}

// Indexed by logical column: entries 0 and 1 are hidden at width 0, and entry 7 is 4000.
const std::vector<int32_t> kDefaultWidths = {0, 0, 1000, 800, 800, 800, 800, 4000, 2000, 4000, 1400, 1800, 1000, 900, 1200, 900};

} // namespace

// Runs each case against the same starting arrangement, then checks the trace of all cases
// together at the end. A wrong column count leaves the arrangement in memory alone, while a bad
// mapping puts back the identity order and the default widths.
TEST_F(SheetFixture, ReadColumnSettingsChecksWhatItReads)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int32_t>> stored;
        std::vector<QString> lines; // expected trace lines, in order
        bool reset;                 // identity order and default widths
    };
    // Nr holds the highest column index, so 15 fits columns 0 to 15 and lets the mapping checks
    // run, while 14 ends in the count message. In the third case DispCol13 is not stored, so
    // column 13 falls back on place 13, which column 12 has already taken.
    const Case cases[] = {
        {"nothing stored", {}, {"ReadColumnSettings(): nr of columns in registry does not match actual nr of columns!"}, false},
        {"another number of columns",
         {{"Nr", 14}, {"DispCol12", 13}},
         {"ReadColumnSettings(): nr of columns in registry does not match actual nr of columns!"},
         false},
        {"a display column used twice",
         {{"Nr", 15}, {"DispCol12", 13}, {"Width12", 50}},
         {"ReadColumnSettings(): logical column  13  maps to display column  13 , which is already in use!",
          "ReadColumnSettings(): not all columns map correctly!"},
         true},
        {"a display column out of range",
         {{"Nr", 15}, {"DispCol9", 99}},
         {"ReadColumnSettings(): logical column  9  maps outside range ( 99 )!", "ReadColumnSettings(): not all columns map correctly!"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The names cover every value that a case stores, so nothing from an earlier case reaches
        // the next one.
        for (const char* name : {"Nr", "DispCol9", "DispCol12", "Width12"})
            RegDeleteValue(HKEY_CURRENT_USER, RegSubKey(kColumns), QString::fromLatin1(name));
        for (const auto& [name, value] : c.stored) store(name, value);
        // A changed arrangement in memory shows what the read keeps.
        for (int32_t i = 0; i <= 15; ++i) gintDisplayColumn(i) = glngLogicalColumn(i) = i;
        main->SetDefaultColumnWidths();
        // Column 7 is 4000 by default, so 1234 tells widths left alone from widths that were
        // reset.
        glngColumnWidth(7) = 1234;
        // This marker line opens the case's section of the trace, which the second loop looks up
        // by name.
        shell::LogLine(QStringLiteral("-- ") + QString::fromUtf8(c.name));
        main->ReadColumnSettings();
        EXPECT_EQ(values(gintDisplayColumn), identity());
        EXPECT_EQ(values(glngLogicalColumn), identity());
        EXPECT_EQ(glngColumnWidth(7), c.reset ? 4000 : 1234);
    }
    const QString trace = log();
    for (const auto& c : cases) {
        const QString from = QStringLiteral("-- ") + QString::fromUtf8(c.name) + QStringLiteral("\r\n");
        const auto at = trace.indexOf(from);
        ASSERT_GE(at, 0);
        // The section runs to the next marker. The last case has none, so end is -1 and mid()
        // takes the rest of the trace.
        auto end = trace.indexOf(QStringLiteral("-- "), at + from.size());
        const QString part = trace.mid(at + from.size(), end < 0 ? -1 : end - at - from.size());
        QStringList lines;
        // Other code may write to the same trace, so only the lines of the read itself are kept.
        for (const QString& l : part.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            if (l.startsWith(QLatin1String("ReadColumnSettings"))) lines << l;
        // Joined into one string, the lines must agree in number, order and text, and a failure
        // prints them readably.
        EXPECT_EQ(lines.join('\n').toStdString(), QStringList(c.lines.begin(), c.lines.end()).join('\n').toStdString()) << c.name;
    }
}

// Saves a changed arrangement, overwrites it in memory and reads it back, then checks that a fill
// and the reset menu item follow the maps.
TEST_F(SheetFixture, ColumnSettingsRoundTripThroughTheRegistry)
{
    // Two metadata columns swapped, one hidden from the popup, odd widths
    // stored for the hidden STATE and ID columns.
    std::swap(gintDisplayColumn(12), gintDisplayColumn(13));
    glngColumnWidth(14) = 0;
    glngColumnWidth(9) = 2500;
    glngColumnWidth(0) = 500;
    main->SaveColumnSettings();
    EXPECT_EQ(RegGetDWord(HKEY_CURRENT_USER, RegSubKey(kColumns), "Nr", -1), 15);
    EXPECT_EQ(RegGetDWord(HKEY_CURRENT_USER, RegSubKey(kColumns), "DispCol12", -1), 13);
    EXPECT_EQ(RegGetDWord(HKEY_CURRENT_USER, RegSubKey(kColumns), "Width0", -1), 500);

    // With identity order and default widths in memory again, the changed values expected below
    // can only come from the registry.
    for (int32_t i = 0; i <= 15; ++i) gintDisplayColumn(i) = glngLogicalColumn(i) = i;
    main->SetDefaultColumnWidths();
    main->ReadColumnSettings();
    std::vector<int32_t> order = identity();
    // Swapping two entries is its own inverse, so this one list serves for both maps.
    std::swap(order[12], order[13]);
    EXPECT_EQ(values(gintDisplayColumn), order);
    EXPECT_EQ(values(glngLogicalColumn), order) << "the inverse map";
    EXPECT_EQ(glngColumnWidth(14), 0) << "a hidden column comes back hidden";
    EXPECT_EQ(glngColumnWidth(9), 2500);
    EXPECT_EQ(glngColumnWidth(0), 0) << "the stored width of STATE is never read back";

    // The sheet follows the order: the value of logical column 12 stands in display column 13.
    subSpreadCaptions();
    main->FillSpreadsheet(2);
    EXPECT_EQ(grid().TextMatrix(6, 13), "7.2     ");
    EXPECT_EQ(grid().TextMatrix(1, 13), "Totale");
    // Widths are kept by logical column but the grid counts display columns, hence the lookup
    // through the map.
    EXPECT_EQ(grid().ColWidth(gintDisplayColumn(14)), 0);

    // "&Herstel kolominstelingen": every column back at its place and default width.
    gintCurrentRiver = 2;
    main->mnuSpreadOptions(3)->trigger();
    EXPECT_EQ(values(gintDisplayColumn), identity());
    EXPECT_EQ(values(glngColumnWidth), kDefaultWidths);
    // The value that stood in display column 13 is back in 12, so the reset also rewrites the
    // cells and not just the maps.
    EXPECT_EQ(grid().TextMatrix(6, 12), "7.2     ");
    EXPECT_EQ(grid().ColWidth(14), 1200);
    EXPECT_FALSE(grid().isHidden());
}

// Triggers the items by index: 0 toggles whether settings are kept at exit, 1 saves them at once
// and 5 asks the link for the column settings window.
TEST_F(SheetFixture, SpreadsheetOptionsMenu)
{
    QAction* atExit = main->mnuSpreadOptions(0);
    EXPECT_TRUE(atExit->isChecked()) << "checked at start";
    atExit->trigger();
    EXPECT_FALSE(atExit->isChecked());
    EXPECT_FALSE(main->keepColumnSettings()) << "shutdown then keeps the stored settings";
    atExit->trigger();
    EXPECT_TRUE(main->keepColumnSettings());

    glngColumnWidth(8) = 2222;
    main->mnuSpreadOptions(1)->trigger();
    EXPECT_EQ(RegGetDWord(HKEY_CURRENT_USER, RegSubKey(kColumns), "Width8", -1), 2222);

    main->mnuSpreadOptions(5)->trigger();
    // The fixture's link only records the call, so no window opens until that link is removed
    // below.
    EXPECT_EQ(link->calls, QStringList{"column settings"});

    // Without a link of its own the item opens the column settings window.
    measures::setSheetLink(nullptr);
    main->mnuSpreadOptions(5)->trigger();
    // The menu item opens the shared default instance, so the test can reach the same window here.
    frmColumnSettings& settings = forms::defaultInstance<frmColumnSettings>();
    EXPECT_TRUE(settings.isVisible());
    // The instance outlives this scope, so it is unloaded rather than left open for later tests.
    settings.Unload();
}
