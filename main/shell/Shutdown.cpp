/*
 * Ends the program in a fixed order: the question about a changed alternative, the main window's
 * placement and columns, the cost factor, the printer, the other windows, the remaining settings,
 * the trace log and the collected texts. The saving and closing statements run through attempt(),
 * so a failure in one does not keep the next from running. What start-up stored in the globals,
 * such as gblnMainLoaded and gstrPrinterDevice, decides which parts apply.
 */
#include "main/shell/Shutdown.h"

#include "main/shell/Globals.h"
#include "main/shell/MainWindowLink.h"
#include "main/shell/PrinterUtil.h"
#include "main/shell/Settings.h"
#include "main/shell/Text.h"
#include "main/shell/TraceLog.h"

#include "forms/Application.h"
#include "forms/Form.h"
#include "forms/ProgramEnd.h"
#include "forms/Printers.h"
#include "forms/Prompts.h"
#include "vb/Files.h"

#include <QPointer>
#include <QWidget>

#include <vector>

namespace {

// Runs one statement of the shutdown; its failure is passed over so that as
// much as possible is saved. The end of the program itself passes through.
template <class F>
void attempt(F&& statement)
{
    try {
        statement();
    } catch (const forms::ProgramEnded&) {
        // This handler stands before the catch-all, which would otherwise swallow the end of the
        // program and let the shutdown go on.
        throw;
    } catch (...) {
    }
}

void unloadOtherWindows()
{
    // The list is copied first because closing a window can change Forms() during the loop. A
    // QPointer turns null when its window is destroyed, so one that went along with another is
    // skipped.
    std::vector<QPointer<QWidget>> windows;
    auto& all = forms::Forms();
    for (int i = 0; i < all.Count(); ++i) windows.emplace_back(all.Item(i));
    for (const auto& w : windows) {
        attempt([&] {
            if (!w || w->objectName() == QLatin1String("frmMain")) return;
            if (auto* form = dynamic_cast<forms::Form*>(w.data()))
                form->Unload();
            else
                w->close();
        });
    }
}

} // namespace

bool EndApplication(bool ask)
{
    using namespace forms;
    if (ask && gblnAltChanged) {
        const int32_t answer = MsgBox(shell::TranslateStr(QStringLiteral("Het inrichtingsalternatief is veranderd. Wilt u echt stoppen?")),
                                      vbYesNo | vbQuestion, shell::programTitle());
        if (answer == vbNo) return false;
    }

    auto& link = shell::mainWindowLink();
    if (gblnMainLoaded) {
        attempt([&] {
            if (QWidget* w = link.window()) w->hide();
        });
        attempt([&] {
            if (link.keepWindowPositions()) SaveWindowPosition(link.window(), RegSubKey(QStringLiteral("Windows")));
        });
        attempt([&] {
            if (link.keepColumnSettings()) link.SaveColumnSettings();
        });
    }

    attempt([] {
        if (!shell::WriteCostMultiplierSetting())
            MsgBox(shell::TranslateStr(QStringLiteral("Fout bij schrijven kostenfactor.")), vbCritical, shell::programTitle());
    });

    attempt([] {
        if (gstrPrinterDevice.isEmpty()) return;
        // The name is set only when it is still among the installed printers. Start-up leaves it
        // empty when it found no printer, and then nothing happens.
        for (const QString& name : Printers().names()) {
            if (name == gstrPrinterDevice) {
                setPrinter(name);
                MakeDefaultPrinter(name);
                break;
            }
        }
    });

    attempt(unloadOtherWindows);

    attempt(shell::WriteMRUList);
    attempt(shell::WriteColourSettings);
    attempt(shell::WriteGraphSettings);
    attempt(shell::WriteLanguageSetting);

    // The closing lines need the log still open, and the deletion comes after Close.
    attempt(shell::WriteLogClosing);
    attempt([] { vb::Close(); });
    attempt(shell::DeleteLogFileUnlessKept);

    attempt([] {
        if (shell::collectingUnknownStrings())
            shell::saveUnknownStrings(App().Path() + QStringLiteral("/unknowns.lng"));
    });

    endProgram(0);
}
