// Windows the program keeps for their next use: closed through the title bar
// they come back as they were, their lists filled once; and a window opened
// before a language switch shows the new language when it is shown again.
#include "main/data/frmReference.h"
#include "main/data/frmSelectAlt.h"
#include "main/dialogs/frmAltInfo.h"
#include "main/dialogs/frmColumnSettings.h"
#include "main/dialogs/frmEditGroup.h"
#include "main/dialogs/frmEffect.h"
#include "main/mainwindow/frmMain.h"
#include "main/media/frmClickMap.h"
#include "main/report/PrintRTF.h"
#include "main/report/ReportScope.h"
#include "main/report/ShowReport.h"
#include "main/score/frmAltScore.h"
#include "main/testsupport/StagedStart.h"
#include "main/testsupport/WindowChecks.h"

#include "forms/FlexGrid.h"
#include "forms/Printers.h"
#include "forms/Toolbar.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QPageSize>
#include <QPrinter>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// What a window holds that a second filling would double, with its size.
QString sizeOf(const QWidget& w) { return QStringLiteral(", %1x%2").arg(w.width()).arg(w.height()); }

} // namespace

class ReusedWindows : public StagedStart {
protected:
    void SetUp() override
    {
        StagedStart::SetUp();
        main = startWithMainWindow();
        ASSERT_TRUE(main);
        // As the program starts: the first branch on screen with its chart.
        main->selectRiverEntry(main->cboRiver->findData(gintCurrentRiver));
        // One stored alternative, so that the open window has a list.
        main->SaveAlternative(true, QStringLiteral("Bewaard"), QString(), -1);
        previousPrinter = report::setPrinterFactory([this](bool forOutput) {
            auto printer = forms::PrinterObject(forms::pdfPrinterName).createQPrinter();
            printer->setPageSize(QPageSize(QPageSize::A4));
            if (forOutput) printer->setOutputFileName(dir.filePath("print.pdf"));
            return printer;
        });
        prompts.clear();
    }
    void TearDown() override
    {
        report::setPrinterFactory(previousPrinter);
        main.reset();
        StagedStart::TearDown();
    }
    void toolbar(const char* key) { main->tbrCommands_ButtonClick(main->tbrCommands->Buttons(QString::fromLatin1(key))); }

    // Shows a modal window the program's way and runs `act` on it once it is
    // on screen (`act` must close it).
    static void whileShown(const std::function<forms::Form&()>& window, const std::function<void()>& show,
                           const std::function<void(forms::Form&)>& act)
    {
        QTimer::singleShot(0, [&] { act(window()); });
        show();
    }

    std::shared_ptr<frmMain> main;
    report::PrinterFactory previousPrinter;
};

// Closing by the title bar (the close event the window manager sends), then
// opening again the program's way: each window holds what it held, at the
// size it had; three times over.
TEST_F(ReusedWindows, ClosingByTheTitleBarKeepsWhatAWindowHolds)
{
    struct Case {
        const char* name;
        bool modal;
        std::function<void()> show;
        std::function<forms::Form&()> window;
        std::function<QString(forms::Form&)> holds;
    };
    const auto chooserHolds = [](forms::Form& f) {
        auto& w = static_cast<frmEffect&>(f);
        return QStringLiteral("%1 rows, %2 trajects").arg(w.optReport.size()).arg(w.cboTraject->count()) + sizeOf(w);
    };
    const Case cases[] = {
        {"frmEffect (report)", true, [&] { main->cmdReport_Click(); }, []() -> forms::Form& { return EffectWindow(); },
         chooserHolds},
        {"frmEffect (score table)", true, [&] { main->cmdScoreCard_Click(); }, []() -> forms::Form& { return EffectWindow(); },
         chooserHolds},
        {"frmReference", true, [&] { main->mnuOptions(0)->trigger(); }, []() -> forms::Form& { return ReferenceWindow(); },
         [](forms::Form& f) {
             return QStringLiteral("%1 references").arg(static_cast<frmReference&>(f).lstReference->count()) + sizeOf(f);
         }},
        {"frmSelectAlt", true, [&] { main->OpenAlternative(-1); }, []() -> forms::Form& { return SelectAltWindow(); },
         [](forms::Form& f) {
             return QStringLiteral("%1 alternatives").arg(static_cast<frmSelectAlt&>(f).cboAltRO->count()) + sizeOf(f);
         }},
        {"frmAltScore", true, [&] { toolbar("score"); }, []() -> forms::Form& { return AltScoreWindow(); },
         [](forms::Form& f) { return QStringLiteral("%1 alternatives").arg(static_cast<frmAltScore&>(f).lstAltern->count()); }},
        {"frmEditGroup", true, [&] { main->mnuOptions_Click(54); },
         []() -> forms::Form& { return forms::defaultInstance<frmEditGroup>(); },
         [](forms::Form& f) { return QStringLiteral("%1 measures").arg(static_cast<frmEditGroup&>(f).lstProjects->count()); }},
        {"frmColumnSettings", false, [] { ShowColumnSettings(); },
         []() -> forms::Form& { return forms::defaultInstance<frmColumnSettings>(); },
         [](forms::Form& f) { return QStringLiteral("%1 columns").arg(static_cast<frmColumnSettings&>(f).vsfColumns->Rows()); }},
        {"frmClickMap", false, [&] { main->ShowClickMap(); }, []() -> forms::Form& { return ClickMapWindow(); },
         [](forms::Form& f) { return QStringLiteral("%1 measures").arg(static_cast<frmClickMap&>(f).cboProjects->count()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QString> held;
        for (int round = 0; round < 3; ++round) {
            auto closeByTitleBar = [&](forms::Form& w) {
                held.push_back(c.holds(w));
                EXPECT_TRUE(w.isVisible());
                w.close();
                QCoreApplication::processEvents();
                EXPECT_FALSE(w.isVisible());
            };
            if (c.modal) {
                whileShown(c.window, c.show, closeByTitleBar);
            } else {
                c.show();
                QCoreApplication::processEvents();
                closeByTitleBar(c.window());
            }
        }
        ASSERT_EQ(held.size(), 3u) << "the window was not shown each time";
        EXPECT_EQ(held[1].toStdString(), held[0].toStdString());
        EXPECT_EQ(held[2].toStdString(), held[0].toStdString());
    }
    EXPECT_EQ(prompts.count(), 0u);
}

// Windows the program keeps loaded between uses, opened in Dutch, then the
// language switched to English through the language menu: at their next
// showing they are in English, their titles included. The report viewer
// stays loaded after a report went to the printer without being shown.
TEST_F(ReusedWindows, AWindowOpenedBeforeALanguageSwitchShowsTheNewLanguage)
{
    ASSERT_TRUE(gobjLanguage);
    ASSERT_EQ(gobjLanguage->Index(), 1) << "the start is in Dutch";
    struct Case {
        const char* name;
        std::function<forms::Form&()> window;
        std::function<void()> show;  // as the user opens it
        std::function<void()> close; // as the user closes it
        const char* dutchTitle;
    };
    const Case cases[] = {
        {"frmReference", []() -> forms::Form& { return ReferenceWindow(); }, [&] { main->mnuOptions(0)->trigger(); },
         [] { ReferenceWindow().cmdCancel_Click(); }, "Referentie"},
        {"frmEffect", []() -> forms::Form& { return EffectWindow(); }, [&] { main->cmdReport_Click(); },
         [] { EffectWindow().cmdCancel_Click(); }, "Rapportage"},
        {"frmSelectAlt", []() -> forms::Form& { return SelectAltWindow(); }, [&] { main->OpenAlternative(-1); },
         [] { SelectAltWindow().cmdCancel_Click(); }, "Open inrichtingsalternatief"},
        {"frmAltInfo", []() -> forms::Form& { return AltInfoWindow(); }, [] { report::ShowReport(report::ALL, true, -1); },
         [] { AltInfoWindow().cmdClose_Click(); }, "Vlietkompas - Alternatief informatie"},
    };
    auto open = [](const Case& c, const std::function<void(forms::Form&)>& look) {
        whileShown(c.window, c.show, [&](forms::Form& w) {
            look(w);
            c.close();
        });
    };
    // In Dutch, each window as the user meets it; the report also goes to
    // the printer, which fills the viewer without showing it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c, [&](forms::Form& w) { EXPECT_EQ(w.windowTitle().toStdString(), c.dutchTitle); });
    }
    toolbar("print");

    main->mnuLanguage_Click(2);
    ASSERT_EQ(gobjLanguage->Index(), 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c, [&](forms::Form& w) {
            EXPECT_NE(w.windowTitle().toStdString(), c.dutchTitle);
            EXPECT_EQ(testsupport::untranslatedTexts(&w).join(QLatin1Char('\n')).toStdString(), "");
        });
    }
    EXPECT_EQ(prompts.count(), 0u);
}
