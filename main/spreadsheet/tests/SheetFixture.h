/*
 * Builds the global tables the measures sheet reads, loads the main window over them and gives the
 * tests ways to look into the grid. SetUp fills colours, branches, types, metadata, measures and
 * one group before the window is made, then loads it, writes the captions and installs the
 * recording link; no rows are filled until a test calls FillSpreadsheet. The tables are globals,
 * so a test may change them between fills. The reading helpers translate logical columns to
 * display columns through gintDisplayColumn, except backColour, and the ones that read formats or
 * pictures move the grid's current cell.
 */
#pragma once
// A small spreadsheet world for the sheet's tests: three branches and a
// combination of two of them, five measures (one of type 99, one on a
// branch outside the combination), metadata columns with every alignment
// code and signal kind, detail rows (two under one parent, one whose text
// holds "|", one under a column that does not exist), a group with its own
// colour, the main window loaded over it and the trace log kept.
#include "main/data/Records.h"
#include "main/data/SpreadCaptions.h"
#include "main/mainwindow/frmMain.h"
#include "main/shell/TraceLog.h"
#include "main/spreadsheet/Sheet.h"
#include "main/spreadsheet/SheetLink.h"
#include "main/testsupport/MainProgramTest.h"

#include "forms/FlexGrid.h"
#include "forms/Screen.h"
#include "vb/Files.h"

#include <QFile>

#include <memory>

namespace sheettest {

// These four stand at indices 15 to 18 of the colour table filled in SetUp, so a test can name the
// colour it expects instead of a slot number.
inline constexpr int32_t kSlotActive = 0xA8D6FB, kSlotGroup = 0xFFFFC0, kSlotBlocked = 0xA0FAFA, kSlotSignal = 0x0000FF;

// A link that records what the spreadsheet asked of the media windows.
class RecordingLink : public measures::SheetLink {
public:
    void ShowAerialPhoto(const QString& code) override { calls << QStringLiteral("aerial ") + code; }
    void ShowVisualisation(const QString& code) override { calls << QStringLiteral("visualisation ") + code; }
    void ShowLandscape(const QString& code) override { calls << QStringLiteral("landscape ") + code; }
    int32_t LoadProjectPhotos(const QString& code) override
    {
        calls << QStringLiteral("load photos ") + code;
        // The count is whatever the test put in photos, so setting it to 0 plays a measure without
        // pictures.
        return photos;
    }
    void ShowPhotos() override { calls << QStringLiteral("show photos"); }
    void ShowColumnSettings() override { calls << QStringLiteral("column settings"); }
    // Calls are kept in the order they came, each as a word or two and, where there is one, the
    // measure's code, so one comparison checks both what was asked and when.
    QStringList calls;
    int32_t photos = 1;
};

} // namespace sheettest

class SheetFixture : public MainProgramTest {
protected:
    void SetUp() override
    {
        MainProgramTest::SetUp();
        // The position in the list is the slot number. Slot 14 is 0, which the grid reports for a
        // cell in its default colour.
        glngColours = {0xFF0000, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFF00FF, 0x00FFFF, 0xFF00FF, 0x00FFFF, 0, 0x00FF00, 0x0000FF,
                       0xFF0000, 0x00FFFF, 0, 0, sheettest::kSlotActive, sheettest::kSlotGroup, sheettest::kSlotBlocked,
                       sheettest::kSlotSignal, 0, 0x00F0E0C0};
        glngFirstRiverID = 2;
        // The array starts at 2, the first branch id, so a branch's id is also its index; the
        // names below are shifted by two to match.
        gudtRivers.ReDim(2, 5);
        const char* names[] = {"Waal", "IJssel", "Nederrijn", "Lek"};
        for (int b = 2; b <= 5; ++b) {
            gudtRivers(b).Name = QString::fromUtf8(names[b - 2]);
            gudtRivers(b).LastRiverID = 5;
        }
        // The quoted name holds a comma of its own, so the text can't simply be split at commas.
        // The members follow it: branches 2 and 3. FillSpreadsheet(1001) reaches this entry, and
        // 1002 has none.
        gcolCombinations.Add(QStringLiteral("K1001,\"Waal, IJssel\",2,3"), QStringLiteral("K1001"));
        // The type number is the index, so the array must run to 99 for the study type; the types
        // not set here keep an empty description.
        gstrTypeDescriptions.ReDim(0, 99);
        gstrTypeDescriptions(1) = QStringLiteral("Nevengeul");
        gstrTypeDescriptions(2) = QStringLiteral("Uiterwaardverlaging");
        gstrTypeDescriptions(99) = QStringLiteral("Studie");

        struct Meta {
            int32_t colNr, parent;
            int16_t width;
            const char *format, *header, *descript, *unit, *signal;
        };
        // A row with a column number is a column of the sheet; a row with number 0 and a parent is
        // a detail of that parent. So rows 4 and 5 belong to column 1, and row 6 names column 99,
        // which no row defines.
        const Meta meta[] = {
            {1, 0, 1000, "0.0", "Totale|kosten", "Totale kosten", "M\u20AC", "> 5"},
            {2, 0, 900, "<>", "Oordeel", "Oordeel", "+/-", nullptr},
            {3, 0, 1200, "<", "Opmerking", "Opmerking", "", "!=0"},
            {0, 1, 0, "0.00", nullptr, "Beheer", "M\u20AC", nullptr},
            {0, 1, 0, "0.00", nullptr, "Aankoop|grond", "M\u20AC", nullptr},
            {0, 99, 0, "0", nullptr, "Wegen", "km", nullptr},
            {4, 0, 900, "0", "Woningen", "Woningen", "st.", "~~3"},
        };
        gudtSpreadData.ReDim(0, 7);
        for (int j = 1; j <= 7; ++j) {
            const Meta& m = meta[j - 1];
            auto& r = gudtSpreadData(j);
            r.ColNr = m.colNr;
            r.ParentCol = m.parent;
            r.ColWidth = m.width;
            r.Format = QString::fromUtf8(m.format);
            r.TabHdr = m.header ? QString::fromUtf8(m.header) : QString();
            r.Descript = QString::fromUtf8(m.descript);
            r.Unit = QString::fromUtf8(m.unit);
            // A missing condition must be Null and not an empty text, since a column without a
            // condition is a case of its own.
            r.SIGNAL_VALUE = m.signal ? vb::Variant(QString::fromUtf8(m.signal)) : vb::Variant(vb::Null{});
        }
        // Four metadata columns come after the fixed ones: column number n is logical column n +
        // 11, so 1 to 4 become 12 to 15.
        const int32_t last = 4 + 11;
        gintDisplayColumn.ReDim(0, last);
        glngLogicalColumn.ReDim(0, last);
        glngColumnWidth.ReDim(0, last);
        // Display and logical order start out the same, but both maps must be filled, as the sheet
        // and the helpers below look columns up through them.
        for (int32_t i = 0; i <= last; ++i) gintDisplayColumn(i) = glngLogicalColumn(i) = i;

        struct Project {
            const char *code, *name;
            int16_t river;
            float begin, end;
            const char* side;
            int16_t type;
            int32_t state;
            int16_t photos;
            bool contour, visualisation, landscape;
        };
        // States are 1 inactive, 2 active and 4 shut out. A1, C99 and E1 share branch 2, and D1 on
        // branch 4 is in neither the single branch nor the combination the tests fill.
        const Project projects[] = {
            {"A1", "Nevengeul Oost", 2, 12.5f, 14.0f, "L", 1, 1, 2, true, false, false},
            {"B1", "Uiterwaard Zuid", 3, 12.5f, 12.5f, "R", 2, 2, 0, false, true, true},
            {"C99", "Studie", 2, 1.0f, 2.0f, "L", 99, 1, 0, false, false, false},
            {"D1", "Dijk Noord", 4, 30.0f, 31.0f, "L", 2, 4, 0, false, false, false},
            {"E1", "Kade West", 2, 40.0f, 41.5f, "B", 2, 4, 0, false, false, false},
        };
        gudtProjects.ReDim(0, 4);
        for (int i = 0; i <= 4; ++i) {
            const Project& s = projects[i];
            auto& p = gudtProjects(i);
            p.Code = QString::fromUtf8(s.code);
            p.Name = QString::fromUtf8(s.name);
            p.RiverID = s.river;
            p.BeginKm = s.begin;
            p.EndKm = s.end;
            p.Side = QString::fromUtf8(s.side);
            p.Type = s.type;
            p.State = s.state;
            p.NrPhotos = s.photos;
            p.HasContour = s.contour;
            p.HasVisualisation = s.visualisation;
            p.HasLandscape = s.landscape;
            p.Traject = QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0'));
            p.MetaValues.ReDim(0, 7);
            // Each value starts as Null, and C99 and E1 get no others, which makes E1 the listed
            // measure with empty cells.
            for (int j = 0; j <= 7; ++j) p.MetaValues(j) = vb::Null{};
        }
        // The values go in metadata order from index 1, at most seven of them: for A1 the 7.2
        // lands in row 1, the details 1.5 and 2.25 in rows 4 and 5, and the 12 in row 7.
        auto values = [](int p, std::initializer_list<vb::Variant> v) {
            int j = 1;
            for (const auto& x : v) gudtProjects(p).MetaValues(j++) = x;
        };
        values(0, {7.2, QStringLiteral("+"), QStringLiteral("veel"), 1.5, 2.25, 3.0, 12});
        values(1, {3.0, QStringLiteral("-"), vb::Null{}, vb::Null{}, 0.5, vb::Null{}, 1});
        values(3, {1.0, QStringLiteral("o"), QStringLiteral("x"), 0.1, 0.2, 0.3, 0});
        gudtGroups[1].GroupName = QStringLiteral("Eigen kleur");
        gudtGroups[1].SeparateColour = true;
        // B1 is also active, so its row shows which of the two colours wins.
        gudtGroups[1].ProjectCodes = std::make_shared<vb::Collection<QString>>();
        gudtGroups[1].ProjectCodes->Add(QStringLiteral("B1"), QStringLiteral("B1"));

        // The log is opened before the window exists, so that messages from loading and filling
        // are kept too.
        shell::OpenLogFile(QStringLiteral("/LOG"));
        main = MainWindow();
        main->SetDefaultColumnWidths();
        main->Load();
        subSpreadCaptions();
        measures::setSheetLink(link);
    }
    void TearDown() override
    {
        measures::setSheetLink(nullptr);
        gblnMediaBusy = false;
        // The fixture lets go of its own reference first, then the program's is released; the link
        // was taken out before either.
        main.reset();
        releaseMainWindow();
        vb::Close();
        MainProgramTest::TearDown();
    }
    // The trace log so far (closes it).
    QString log()
    {
        // Closing first makes sure that what was written is on disk. Call this after the last step
        // that should be traced. A file that can't be opened gives an empty text.
        vb::Close();
        QFile f(dir.path() + QStringLiteral("/Vlietkompas.dbg"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    forms::FlexGrid& grid() { return *main->vsFlexArray; }
    // The text of a logical column in a grid row.
    QString cell(int32_t row, int32_t logical) { return grid().TextMatrix(row, gintDisplayColumn(logical)); }
    // Formats of a cell, read through the current cell.
    int32_t backColour(int32_t row, int32_t display)
    {
        // The current cell is left here and not put back, so check Row() and Col() before calling
        // one of these helpers. This one takes a display column, the others a logical one.
        grid().setRow(row);
        grid().setCol(display);
        return grid().CellBackColor();
    }
    int32_t foreColour(int32_t row, int32_t logical)
    {
        grid().setRow(row);
        grid().setCol(gintDisplayColumn(logical));
        return grid().CellForeColor();
    }
    int16_t alignment(int32_t row, int32_t logical)
    {
        grid().setRow(row);
        grid().setCol(gintDisplayColumn(logical));
        return grid().CellAlignment();
    }
    bool hasPicture(int32_t row, int32_t logical)
    {
        grid().setRow(row);
        grid().setCol(gintDisplayColumn(logical));
        return !grid().CellPicture().isNull();
    }
    // The grid row of a measure (-1 when not listed).
    int32_t rowOf(const QString& code)
    {
        // Rows 0 to 5 are headings. A row hidden by a height of 0 is still found, as only its text
        // is compared.
        for (int32_t r = 6; r < grid().Rows(); ++r)
            if (cell(r, measures::colCode) == code) return r;
        return -1;
    }

    std::shared_ptr<frmMain> main;
    std::shared_ptr<sheettest::RecordingLink> link = std::make_shared<sheettest::RecordingLink>();
};
