// The language menu, the run-time texts of the window, the spreadsheet's
// headers and its column settings.
#include "main/mainwindow/frmMain.h"

#include "main/data/Records.h"
#include "main/data/ScenarioData.h"
#include "main/mainwindow/MainGlobals.h"
#include "main/media/frmClickMap.h"
#include "main/shell/ErrorReporter.h"
#include "main/shell/Globals.h"
#include "main/shell/HelpContexts.h"
#include "main/shell/Settings.h"
#include "main/shell/Text.h"
#include "main/shell/TraceLog.h"
#include "main/spreadsheet/Sheet.h"

#include "forms/Application.h"
#include "forms/Chart.h"
#include "forms/Events.h"
#include "forms/Prompts.h"
#include "forms/Screen.h"
#include "forms/TranslatableWindow.h"
#include "language/KVTlng.h"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolBar>

#include <set>

namespace {

// The twelve fixed columns in the order their headers are written.
struct FixedHeader {
    // Logical column number; SetHeader turns it into the display position, so this table stays
    // valid when the user has reordered the columns.
    int32_t column;
    // Dutch source text with '|' between the heading lines. SetHeader translates it whole and
    // splits afterwards, so a translation has to bring its own bars.
    const char* caption;
};
constexpr FixedHeader kFixedHeaders[] = {
    {0, "STATE"}, {1, "ID"}, {2, "Code"}, {7, "Omschrijving"}, {8, "Rivier"}, {10, "Km"}, {11, "Type"},
    {3, "Foto(s)|aanwezig"}, {4, "Lucht-|opname|aanwezig"}, {5, "Visua-|lisatie|aanwezig"},
    {6, "Land-|schaps-|beeld|aanwezig"}, {9, "Traject"},
};

} // namespace

// ---- language ---------------------------------------------------------------------------

void frmMain::ChangeLanguage(bool init)
{
    const QString routine = QStringLiteral("ChangeLanguage");
    // Runs one part under the routine's name and tells whether it succeeded; callers stop at the
    // first part that did not.
    auto step = [&](const std::function<void()>& f) { return shell::runReported(routine, f); };
    QAction* menu = mnuMain(6);
    // Without a language file there is nothing to choose from. This return comes before the sheet
    // and chart are hidden, so they stay as they were.
    if (!gobjLanguage || gobjLanguage->File().isEmpty()) {
        menu->setVisible(false);
        return;
    }
    // Hiding the spreadsheet sent its focus on to the branch list, where
    // the next arrow key chose another branch: the user is given it back.
    const bool sheetHadFocus = vsFlexArray->hasFocus();
    vsFlexArray->setVisible(false);
    objChart->setVisible(false);
    menu->setVisible(true);
    // A switch (init false) re-translates the windows already loaded; the first call (init true)
    // builds the language menu instead. Both then go on to SetItemsLanguage.
    if (!init) {
        if (!step([] {
                forms::LoadedWindows windows;
                // The windows' own captions too: a window sets its caption
                // in the language of the moment when it loads, and one that
                // stays loaded, hidden for its next use, would show it in
                // the language it was first opened in.
                struct Captions {
                    // The member initializer reads the old flag before the constructor body sets
                    // it to true. The destructor puts it back even when SetLanguage throws.
                    const bool kept = gobjLanguage->DoFormCap();
                    Captions() { gobjLanguage->setDoFormCap(true); }
                    ~Captions() { gobjLanguage->setDoFormCap(kept); }
                } captions;
                gobjLanguage->SetLanguage(gobjLanguage->File(), gobjLanguage->Index(), &windows);
                shell::SyncQtLanguage();
                // The help follows the language.
                forms::App().setHelpFile(shell::programHelpFile());
            }))
            return;
        if (!step([] { GetPhotoData(); })) return;
    } else {
        // `count` is the number of languages offered, `first` the lowest number among them, kept
        // as the fallback for a current language that is not active.
        int count = 0, first = 0;
        QMenu* languages = menu->menu();
        for (int i = 1; i <= gobjLanguage->Count(); ++i) {
            try {
                const QString name = gobjLanguage->Name(i).trimmed();
                if (name.isEmpty() || !gobjLanguage->Active(i)) continue;
                // An item is made and connected once and reused afterwards; connecting it again
                // would make one click run the handler twice.
                if (!mnuLanguage.exists(i)) {
                    QAction* a = languages->addAction(name);
                    a->setObjectName(QStringLiteral("mnuLanguage_%1").arg(i));
                    a->setCheckable(true);
                    mnuLanguage.Load(i, a);
                    connect(a, &QAction::triggered, this,
                            [this, i] { forms::runGuarded(QStringLiteral("mnuLanguage_Click"), [&] { mnuLanguage_Click(i); }); });
                }
                // Every offered item loses its mark here; the current one is marked after the
                // loop, once it is certain which language that is.
                QAction* item = mnuLanguage(i);
                item->setVisible(true);
                item->setText(name);
                item->setChecked(false);
                ++count;
                if (first == 0) first = i;
            } catch (const vb::Error&) {
                // A language that cannot be offered is left out.
            }
        }
        // With fewer than two languages there is no choice to make, and the whole menu disappears.
        if (count >= 2) {
            if (!step([&] {
                    // The loop skips an inactive language without hiding an item it may already
                    // have, so item 1 gets its visibility here.
                    mnuLanguage(1)->setVisible(gobjLanguage->Active(1));
                    // An inactive current language gives way to the first one offered: with 2 and
                    // 3 active and the index at 1, `first` is 2 and the index becomes 2.
                    if (!gobjLanguage->Active(gobjLanguage->Index())) gobjLanguage->setIndex(first);
                    const int current = gobjLanguage->Index();
                    if (mnuLanguage.exists(current)) mnuLanguage(current)->setChecked(true);
                }))
                return;
        } else {
            menu->setVisible(false);
        }
    }
    if (!step([&] { SetItemsLanguage(); })) return;
    // The result panels speak the new language too.
    if (!init && !step([&] {
            UpdateCurrentAreaPanel();
            UpdateCostPanels();
        }))
        return;
    // So does the map window, loaded and kept for its next use: the texts
    // its code and its map documents show.
    if (!init && clickMapLoaded() && !step([] { ClickMapWindow().showTextsInLanguage(); })) return;
    // Shown again only when no hide is still counted in hideCount_; otherwise both stay hidden.
    vsFlexArray->setVisible(hideCount_ == 0);
    objChart->setVisible(hideCount_ == 0);
    if (sheetHadFocus && vsFlexArray->isVisible()) vsFlexArray->setFocus();
}

void frmMain::mnuLanguage_Click(int index)
{
    // A checkable action toggles itself when clicked, so choosing the current language again would
    // take its mark away.
    if (index == gintLanguage) {
        // Only the chosen language keeps its mark.
        mnuLanguage(index)->setChecked(true);
        return;
    }
    try {
        if (mnuLanguage.exists(gintLanguage)) mnuLanguage(gintLanguage)->setChecked(false);
        gintLanguage = static_cast<int16_t>(index);
        shell::settingsLoaded().language = true;
        mnuLanguage(gintLanguage)->setChecked(true);
        // Must come before ChangeLanguage, which hands the object's Index() to SetLanguage; the
        // other way round the old language would be loaded again.
        if (gobjLanguage) gobjLanguage->setIndex(gintLanguage);
        ChangeLanguage(false);
    } catch (const vb::Error& e) {
        forms::MsgBox(shell::LangFormat(T(QStringLiteral("Fout %1 (%2) in routine %3.")),
                                        {e.number(), e.description(), QStringLiteral("mnuLanguage_Click()")}),
                      forms::vbAbortRetryIgnore | forms::vbCritical | forms::vbDefaultButton2, shell::programTitle());
    }
}

// Rewrites the texts that code puts in the window. Headers and type names are written before the
// widths are fitted, because the fitting measures the text in the cells.
void frmMain::SetItemsLanguage()
{
    const QString routine = QStringLiteral("SetItemsLanguage");
    auto step = [&](const std::function<void()>& f) { return shell::runReported(routine, f); };
    if (!step([&] { SetChartTexts(); })) return;
    for (const auto& h : kFixedHeaders)
        if (!step([&] { SetHeader(h.column, QString::fromUtf8(h.caption), QString(), -1); })) return;
    if (!noElements(gudtSpreadData)) {
        for (int32_t j = 1; j <= gudtSpreadData.UBound(); ++j) {
            const bool ok = step([&] {
                const auto& row = gudtSpreadData(j);
                if (row.ColNr < 1) return;
                // The study's columns follow the twelve fixed ones (0 to 11): ColNr 1 is logical
                // column 12, ColNr 5 is 16.
                const int32_t c = row.ColNr + 11;
                SetHeader(c, row.TabHdr, row.Unit, row.ColNr);
                // Comes after SetHeader, which adds grid columns when this one lies beyond the
                // present last.
                vsFlexArray->setColWidth(gintDisplayColumn(c), glngColumnWidth(c));
            });
            if (!ok) return;
        }
    }
    if (!noElements(gintDisplayColumn) && gintDisplayColumn.UBound() >= 11) {
        const int32_t idCol = gintDisplayColumn(1), typeCol = gintDisplayColumn(11);
        // Rows 0 to 5 are the header; measures start at row 6. Rows without an ID are passed over.
        for (int32_t r = 6; r < vsFlexArray->Rows(); ++r) {
            const bool ok = step([&] {
                const QString id = vsFlexArray->TextMatrix(r, idCol).trimmed();
                if (id.isEmpty()) return;
                const int16_t type = gudtProjects(id.toInt()).Type;
                vsFlexArray->setTextMatrix(r, typeCol, T(gstrTypeDescriptions(type)));
            });
            if (!ok) return;
        }
    }
    // Headings and type names in the new language fit their columns.
    if (!step([&] {
            fitHeaderWidths();
            if (sheet_) sheet_->fitKeyColumns();
        }))
        return;
    const std::pair<const char*, const char*> tips[] = {
        {"new", "Start een nieuw alternatief"},
        {"open", "Open een bestaand alternatief"},
        {"save", "Sla het huidige alternatief op"},
        {"import", "Importeer het alternatief"},
        {"export", "Exporteer het alternatief"},
        {"preview", "Toon hoe de afdruk er uit zal zien"},
        {"print", "Druk het huidige alternatief af (gehele gebied)"},
        {"score", "Toon de scoretabel"},
        {"map", "Toon de klikbare kaart"},
        {"help", "Toon het helpbestand"},
        {"exit", "Sluit het programma af"},
    };
    for (const auto& [key, tip] : tips)
        if (QAction* button = toolbarButton(QString::fromLatin1(key))) button->setToolTip(T(QString::fromUtf8(tip)));
    txtOneMoment->setPlainText(T(QStringLiteral("Even geduld a.u.b. Er worden nieuwe gegevens ingelezen....")));
    if (gstrRefID == QLatin1String("ZRV"))
        mnuOptions(0)->setText(T(QStringLiteral("Kies 'lange termijn' (HNT) of 'korte termijn' (ZRV)")));
    if (!step([&] { SetCaption(); })) return;
    const QString on = T(QStringLiteral("Zet projecten in '%1' aan"));
    const QString off = T(QStringLiteral("Zet projecten in '%1' uit"));
    const QString edit = T(QStringLiteral("Bewerk lijst '%1'"));
    // Each group has an on/off pair from item 6 and an edit item from 54: group 1 uses 6, 7 and
    // 54, group 3 uses 10, 11 and 56.
    for (int n = 1; n <= kGroupCount; ++n) {
        const QString g = gudtGroups[size_t(n)].GroupName;
        mnuOptions(2 * n + 4)->setText(shell::LangFormat(on, {g}));
        mnuOptions(2 * n + 5)->setText(shell::LangFormat(off, {g}));
        mnuOptions(n + 53)->setText(shell::LangFormat(edit, {g}));
    }
}

// ---- spreadsheet headers and column settings -------------------------------------------------

void frmMain::SetHeader(int32_t logicalColumn, const QString& caption, const QString& unit, int32_t number)
{
    // Until the column map is filled, logical and display positions are the same.
    const int32_t c = noElements(gintDisplayColumn) ? logicalColumn : gintDisplayColumn(logicalColumn);
    if (c >= vsFlexArray->Cols()) vsFlexArray->setCols(c + 1);
    // Six header rows: the column number in row 0, up to four caption lines in rows 1 to 4, the
    // unit in row 5.
    if (vsFlexArray->Rows() < 6) vsFlexArray->setRows(6);
    QStringList parts = T(caption).split(QLatin1Char('|'));
    for (QString& p : parts) p = p.trimmed();
    // Four header rows; further lines share the last one.
    while (parts.size() > 4) parts[3] += QLatin1Char(' ') + parts.takeAt(4);
    // The alignment applies to the grid's current cell, hence setRow and setCol first. As a result
    // the current cell ends up in the header.
    auto write = [&](int32_t row, const QString& text) {
        vsFlexArray->setTextMatrix(row, c, text);
        vsFlexArray->setRow(row);
        vsFlexArray->setCol(c);
        vsFlexArray->setCellAlignment(forms::flexAlignCenterCenter);
    };
    write(0, number > 0 ? QString::number(number) : QString());
    // Unused lines are written as empty text, so a shorter heading leaves nothing of a longer one
    // behind.
    for (int32_t k = 0; k < 4; ++k) write(k + 1, k < parts.size() ? parts[k] : QString());
    write(5, unit.isEmpty() ? QString() : QStringLiteral("[") + T(unit) + QStringLiteral("]"));
}

// The words of a column's heading are not cut: a visible column narrower
// than its longest heading line (with the cell's margins) is widened to it,
// the study's metadata columns too (their widths were chosen for another
// font, and the English headings are longer). Columns only widen.
void frmMain::fitHeaderWidths()
{
    const QFontMetrics fm(vsFlexArray->font());
    const int margins = 6;
    const int32_t last = noElements(gintDisplayColumn) ? 11 : gintDisplayColumn.UBound();
    for (int32_t logical = 0; logical <= last; ++logical) {
        if (!noElements(gintDisplayColumn) && logical > gintDisplayColumn.UBound()) break;
        const int32_t c = noElements(gintDisplayColumn) ? logical : gintDisplayColumn(logical);
        // Width 0 means a hidden column; widening it to its heading would bring it into view.
        if (c >= vsFlexArray->Cols() || vsFlexArray->ColWidth(c) <= 0) continue;
        int needed = 0;
        for (int32_t r = 1; r <= 5; ++r) needed = std::max(needed, fm.horizontalAdvance(vsFlexArray->TextMatrix(r, c)));
        if (needed == 0) continue;
        // Grid widths are in twips: a line of 60 pixels plus 6 of margin is 66 pixels, or 990
        // twips at 15 twips per pixel.
        const int32_t twips = forms::pixelsToTwipsX(needed + margins);
        if (vsFlexArray->ColWidth(c) >= twips) continue;
        vsFlexArray->setColWidth(c, twips);
        // Kept under the logical number too, so that SaveColumnSettings stores the widened value
        // and a later SetItemsLanguage does not narrow the column again.
        if (!noElements(glngColumnWidth) && logical <= glngColumnWidth.UBound()) glngColumnWidth(logical) = twips;
    }
}

void frmMain::SetDefaultColumnWidths() { applyDefaultColumnWidths(true); }

void frmMain::applyDefaultColumnWidths(bool trace)
{
    if (noElements(glngColumnWidth)) return;
    // In twips, by logical column. Columns 0 and 1 (STATE and ID) have width 0 and so stay out of
    // sight.
    const int32_t defaults[12] = {0, 0, 1000, 800, 800, 800, 800, 4000, 2000, 4000, 1400, 1800};
    for (int32_t i = 0; i < 12 && i <= glngColumnWidth.UBound(); ++i) glngColumnWidth(i) = defaults[i];
    if (noElements(gudtSpreadData) || gudtSpreadData.UBound() < 1) return;
    for (int32_t j = 1; j <= gudtSpreadData.UBound(); ++j) {
        const auto& row = gudtSpreadData(j);
        // ColNr 0 would land on logical column 11 and overwrite the width of the Type column.
        if (row.ColNr <= 0 || row.ColNr + 11 > glngColumnWidth.UBound()) continue;
        glngColumnWidth(row.ColNr + 11) = row.ColWidth;
        if (trace)
            shell::LogLine(QStringLiteral("  set width of logical col ") + shell::traceNumber(row.ColNr + 11) + QStringLiteral(" to ")
                           + shell::traceNumber(row.ColWidth));
    }
}

void frmMain::ReadColumnSettings()
{
    Load();
    if (noElements(gintDisplayColumn)) return;
    const QString key = RegSubKey(QStringLiteral("Columns"));
    const int32_t nr = RegGetDWord(HKEY_CURRENT_USER, key, QStringLiteral("Nr"), -1);
    // `nr` is the highest index, not the count: 20 columns are stored as 19. A missing value reads
    // as -1 and also ends here, leaving the current layout untouched.
    if (nr != gintDisplayColumn.UBound()) {
        shell::LogLine(QStringLiteral("ReadColumnSettings(): nr of columns in registry does not match actual nr of columns!"));
        return;
    }
    for (int32_t i = 0; i <= nr; ++i) {
        const int32_t d = RegGetDWord(HKEY_CURRENT_USER, key, QStringLiteral("DispCol%1").arg(i), -1);
        // A missing entry keeps the position already in the map; the check below then judges the
        // mixture as a whole.
        if (d >= 0) gintDisplayColumn(i) = d;
        if (i >= 2) {
            const int32_t w = RegGetDWord(HKEY_CURRENT_USER, key, QStringLiteral("Width%1").arg(i), -1);
            if (w >= 0) glngColumnWidth(i) = w;
        } else {
            // Columns 0 and 1 stay hidden whatever width the registry holds for them.
            glngColumnWidth(i) = 0;
        }
    }
    // The map is usable only if it is one-to-one. With three columns mapped to 0, 1 and 1, the
    // second 1 is refused, two positions remain instead of three, and the layout is reset.
    std::set<int32_t> displays, logicals;
    for (int32_t i = 0; i <= nr; ++i) {
        const int32_t d = gintDisplayColumn(i);
        if (d < 0 || d > nr)
            shell::LogLine(QStringLiteral("ReadColumnSettings(): logical column ") + shell::traceNumber(i) + QStringLiteral(" maps outside range (")
                           + shell::traceNumber(d) + QStringLiteral(")!"));
        else if (displays.count(d))
            shell::LogLine(QStringLiteral("ReadColumnSettings(): logical column ") + shell::traceNumber(i)
                           + QStringLiteral(" maps to display column ") + shell::traceNumber(d) + QStringLiteral(", which is already in use!"));
        else {
            displays.insert(d);
            logicals.insert(i);
        }
    }
    if (int32_t(displays.size()) == nr + 1 && int32_t(logicals.size()) == nr + 1) {
        // The reverse map is built only after the check, when each display position is known to
        // lie within 0 to nr and to occur once.
        for (int32_t i = 0; i <= nr; ++i) glngLogicalColumn(gintDisplayColumn(i)) = i;
        return;
    }
    shell::LogLine(QStringLiteral("ReadColumnSettings(): not all columns map correctly!"));
    // Falls back to every column in its own place. The widths just read go as well, replaced by
    // the defaults.
    for (int32_t i = 0; i <= nr; ++i) {
        gintDisplayColumn(i) = i;
        glngLogicalColumn(i) = i;
    }
    SetDefaultColumnWidths();
}

void frmMain::SaveColumnSettings()
{
    if (noElements(gintDisplayColumn)) return;
    const QString key = RegSubKey(QStringLiteral("Columns"));
    const int32_t n = gintDisplayColumn.UBound();
    // Stores the highest index, which ReadColumnSettings compares with its own before it accepts
    // any of the other values.
    RegSetDWord(HKEY_CURRENT_USER, key, QStringLiteral("Nr"), n);
    for (int32_t i = 0; i <= n; ++i) {
        RegSetDWord(HKEY_CURRENT_USER, key, QStringLiteral("Width%1").arg(i), glngColumnWidth(i));
        RegSetDWord(HKEY_CURRENT_USER, key, QStringLiteral("DispCol%1").arg(i), gintDisplayColumn(i));
    }
}

void frmMain::UpdateVisualStateSpreadSheet(int32_t project)
{
    sheet_->UpdateVisualStateSpreadSheet(project);
}
