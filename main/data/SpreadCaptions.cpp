/*
 * Fills in the texts and column widths of the measures spreadsheet and sizes the details sheet
 * that goes with its metadata columns. Both routines read the metadata rows in gudtSpreadData,
 * which must be loaded first, and use them 1-based. Steps that go through the common error
 * reporter can end a routine early, and the closing trace lines are still written then. The first
 * routine works on the main window's grid, while the second gets its window and grid from the
 * caller.
 */
#include "main/data/SpreadCaptions.h"

#include "main/data/Records.h"
#include "main/mainwindow/frmMain.h"
#include "main/shell/ErrorReporter.h"
#include "main/shell/Text.h"
#include "main/shell/TraceLog.h"

#include "forms/FlexGrid.h"
#include "forms/Screen.h"

#include <QFontMetrics>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// A number as the trace log writes it: a blank for its sign, one after.
int32_t upperBound(const vb::Array<SpreadDataRecord>& rows)
{
    // Gives 0 for an array without bounds or without rows, so the loops that start at 1 do nothing
    // and UBound is not asked of such an array.
    return rows.isDimensioned() && rows.size() > 0 ? rows.UBound() : 0;
}

} // namespace

void subSpreadCaptions()
{
    const QString routine = QStringLiteral("SpreadCaptions");
    auto step = [&](const std::function<void()>& f) { return shell::runReported(routine, f); };
    auto finish = [] {
        shell::LogLine(QStringLiteral("Einde subSpreadCaptions"));
        shell::LogLine(QString());
    };
    shell::LogLine(QString());
    shell::LogLine(QStringLiteral("subSpreadCaptions"));
    auto main = MainWindow();
    forms::FlexGrid& grid = *main->vsFlexArray;
    // Columns are addressed here by their fixed logical number; gintDisplayColumn turns that into
    // the position in the grid.
    for (int32_t i = 0; i <= 11; ++i)
        if (!step([&] { grid.setColWidth(gintDisplayColumn(i), glngColumnWidth(i)); })) return finish();
    // Each entry is tied to its logical column by the number, so the order of the list does not
    // matter. The -1 passed with it below stands where a metadata column passes its ColNr.
    const std::pair<int32_t, const char*> fixed[] = {
        {0, "STATE"}, {1, "ID"}, {2, "Code"}, {7, "Omschrijving"}, {8, "Rivier"}, {10, "Km"}, {11, "Type"},
        {3, "Foto(s)|aanwezig"}, {4, "Lucht-|opname|aanwezig"}, {5, "Visua-|lisatie|aanwezig"},
        {6, "Land-|schaps-|beeld|aanwezig"}, {9, "Traject"},
    };
    for (const auto& entry : fixed)
        if (!step([&] { main->SetHeader(entry.first, QString::fromUtf8(entry.second), QString(), -1); })) return finish();
    const int32_t n = upperBound(gudtSpreadData);
    for (int32_t j = 1; j <= n; ++j) {
        const bool ok = step([&] {
            const auto& row = gudtSpreadData(j);
            // A row without a column number has no column in the sheet. Returning here ends only
            // this step, and the loop goes on with the next row.
            if (row.ColNr <= 0) return;
            // Metadata columns follow the fixed columns 0 to 11, so ColNr 1 becomes column 12.
            const int32_t c = row.ColNr + 11;
            main->SetHeader(c, row.TabHdr, row.Unit, row.ColNr);
            grid.setColWidth(gintDisplayColumn(c), glngColumnWidth(c));
        });
        if (!ok) return finish();
    }
    finish();
}

void subInitToolTip(QWidget& frmDetails, forms::FlexGrid& grdDetails)
{
    const QString routine = QStringLiteral("InitToolTip");
    auto step = [&](const std::function<void()>& f) { return shell::runReported(routine, f); };
    shell::LogLine(QString());
    shell::LogLine(QStringLiteral("subInitToolTip"));
    int32_t rows = 0;
    // Reads the sizes when it is called, so after an early exit the log shows the grid as it stood
    // then.
    auto finish = [&] {
        shell::LogLine(QStringLiteral("Aantal rijen in de tooltipsheet=") + shell::traceNumber(grdDetails.Rows()));
        shell::LogLine(QStringLiteral("Form/spreadheight=") + shell::traceNumber(forms::Height(&grdDetails)));
        shell::LogLine(QStringLiteral("Form/spreadwidth =") + shell::traceNumber(forms::Width(&grdDetails)));
        shell::LogLine(QStringLiteral("Einde subInitToolTip"));
        shell::LogLine(QString());
    };

    const int32_t n = upperBound(gudtSpreadData);
    // One element more than there are rows, so a 1-based row number can be the index; element 0
    // stays unused.
    std::vector<int32_t> counts(size_t(n) + 1, 0);
    for (int32_t j = 1; j <= n; ++j) {
        const bool ok = step([&] {
            const int32_t parent = gudtSpreadData(j).ParentCol;
            // A parent column that does not exist has no details to show
            // (the spreadsheet leaves such rows out).
            if (parent <= 0 || parent > n) return;
            ++counts[size_t(parent)];
        });
        if (!ok) return finish();
    }
    // The sheet is made high enough for the parent with the most details: parents 2, 2 and 5 give
    // counts of 2 and 1, so rows becomes 2.
    for (int32_t c = 1; c <= n; ++c) rows = std::max(rows, counts[size_t(c)]);

    if (grdDetails.Cols() < 3) grdDetails.setCols(3);
    grdDetails.setColAlignment(0, forms::flexAlignLeftCenter);
    grdDetails.setColAlignment(1, forms::flexAlignCenterCenter);
    grdDetails.setColAlignment(2, forms::flexAlignRightCenter);
    const QString headers[3] = {shell::TranslateStr(QStringLiteral("Details variabele")), shell::TranslateStr(QStringLiteral("Eenheid")),
                                shell::TranslateStr(QStringLiteral("Waarde"))};
    int32_t lengths[3] = {0, 0, 0};
    for (int c = 0; c < 3; ++c) {
        grdDetails.setTextMatrix(0, c, headers[c]);
        lengths[c] = std::max<int32_t>(lengths[c], int32_t(headers[c].size()));
    }
    forms::setWidth(&frmDetails, 0);
    int32_t total = 0;
    const QFontMetrics metrics(frmDetails.font());
    for (int c = 1; c <= 3; ++c) {
        // The width is estimated from as many capital O's as the translated header has characters,
        // measured in the window's font, plus 20 percent: 1000 twips become 1200. The details
        // themselves play no part in it.
        const double measured = forms::pixelsToTwipsX(metrics.horizontalAdvance(QString(lengths[c - 1], QLatin1Char('O'))));
        const auto width = static_cast<int32_t>(std::nearbyint(1.2 * measured));
        grdDetails.setColWidth(c - 1, width);
        shell::LogLine(QStringLiteral("Col=") + shell::traceNumber(c) + QStringLiteral("Width=") + shell::traceNumber(width));
        total += width;
    }
    forms::setWidth(&frmDetails, total);
    forms::setWidth(&grdDetails, total);
    // One row extra for the headers. This must come before the heights, which are worked out from
    // Rows(): two details give 3 rows and a height of 720.
    grdDetails.setRows(rows + 1);
    forms::setHeight(&frmDetails, grdDetails.Rows() * 240);
    forms::setHeight(&grdDetails, forms::Height(&frmDetails));
    finish();
}
