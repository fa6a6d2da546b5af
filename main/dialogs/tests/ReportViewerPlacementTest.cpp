// The report viewer laid out when it first shows on a fresh profile, and
// coming back with the placement it stored when it is opened and closed
// again and again.
#include "main/report/tests/ReportFixture.h"

#include "main/dialogs/frmAltInfo.h"
#include "main/report/ReportHeader.h"
#include "main/shell/MainWindowLink.h"
#include "main/shell/Settings.h"
#include "main/testsupport/WindowChecks.h"

#include "forms/RichTextBox.h"
#include "forms/Screen.h"

#include <QCoreApplication>
#include <QPushButton>

namespace {

// Tests the report viewer's layout on its first show and the placement it stores on closing. Each
// test gets the window from opened(), which loads it, fills the header and runs the event loop
// before anything is measured. The stub link answers yes to keeping positions, and only the second
// test installs it.
class KeepingPositions : public shell::MainWindowLink {
public:
    bool keepWindowPositions() const override { return true; }
};

} // namespace

class ReportViewerPlacement : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so it has to be tested for
        // here.
        if (HasFatalFailure()) return;
        forms::Screen().setTwipsPerPixel(15, 15);
    }
    void TearDown() override
    {
        unloadReportWindows();
        // The link is global and would otherwise stay in force for the next test.
        shell::setMainWindowLink(nullptr);
        forms::Screen().setTwipsPerPixel(0, 0);
        ReportFixture::TearDown();
    }
    static frmAltInfo& opened()
    {
        frmAltInfo& v = AltInfoWindow();
        v.Load();
        v.setHeaderRtf(report::GeneratedHeaderRtf());
        v.show();
        QCoreApplication::processEvents();
        return v;
    }
};

TEST_F(ReportViewerPlacement, TheFirstShowIsLaidOut)
{
    frmAltInfo& v = opened();
    const int SW = forms::ScaleWidth(&v), SH = forms::ScaleHeight(&v);
    EXPECT_GE(forms::Width(&v), 9600 - 15) << "the least width";
    // Sizes are in twips, with 15 to the pixel as tolerance. For SH = 7035, H is 6000: body 5400,
    // header 600, close button at 6400.
    const int W = SW - 400, H = SH - 600 - 435;
    EXPECT_NEAR(forms::Width(v.rtxInfo), W, 15) << "the body box fills the width";
    EXPECT_NEAR(forms::Height(v.rtxInfo), H * 9 / 10, 15);
    EXPECT_NEAR(forms::Height(v.rtxHeader), H / 10, 15) << "the header is shown";
    EXPECT_NEAR(forms::Top(v.cmdClose), SH - 200 - 435, 15);
    EXPECT_FALSE(v.cmdClose->geometry().intersects(v.cmdASCII->geometry())) << "the buttons do not overlap";
    EXPECT_FALSE(v.cmdClose->geometry().intersects(v.rtxInfo->geometry()));
    testsupport::keepPicture(&v, QStringLiteral("frmAltInfo-first-show"));
}

TEST_F(ReportViewerPlacement, ItComesBackWhereItWasClosed)
{
    shell::setMainWindowLink(std::make_shared<KeepingPositions>());
    QString first;
    for (int open = 1; open <= 5; ++open) {
        frmAltInfo& v = opened();
        v.cmdClose_Click();
        const QString stored = RegGetString(HKEY_CURRENT_USER, RegSubKey("Windows"), "frmAltInfo", "");
        if (open == 1) first = stored;
        EXPECT_EQ(stored, first) << "open " << open;
    }
    // Five empty strings would also be equal, so the stored text itself is checked too.
    EXPECT_FALSE(first.isEmpty());
}
