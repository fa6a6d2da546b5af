// The property pages and the about box. There is no form designer here:
// the pages are built and driven in code, on controls whose ambient user
// mode is off as at design time.
#include "LegendHost.h"

#include "map/legend/ActiveSplitter.h"
#include "map/legend/LegendPages.h"
#include "map/legend/SplitterPage.h"

#include "forms/AddressOpener.h"
#include "forms/CommonDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ovnlgnd;
using namespace legend_test;

namespace {

forms::AmbientProperties designTime()
{
    forms::AmbientProperties ambient;
    ambient.UserMode = false;
    return ambient;
}

} // namespace

// The second legend differs from the first in its caption, appearance and visited state by the
// time of the last checks, so a page that wrote to each selected control would be caught there.
TEST(GeneralPage, ShowsTheFirstSelectedLegendAndAppliesToItOnly)
{
    ActiveLegend first, second;
    first.startNew(designTime());
    second.startNew(designTime());
    first.setAppearance(alAppearanceFlat);
    first.setBorderStyle(alBorderFixedSingle);
    first.Header()->setText("Kaartlagen");
    first.Header()->setIsHyperLink(true);
    // Colours are 0x00BBGGRR, so this is red. The other two swatches are left at the header's
    // defaults, blue 0xFF0000 and purple 0x800080.
    first.Header()->setColor(0x0000FF);
    second.Header()->setText("Andere");

    General page;
    page.setSelectedControls({&first, &second});
    // Box 0 stands for the 3D appearance and is clear for a flat legend; box 1 stands for the
    // fixed single border.
    EXPECT_FALSE(page.chkGeneral(0)->isChecked());
    EXPECT_TRUE(page.chkGeneral(1)->isChecked());
    EXPECT_EQ(page.txtCaption->text(), "Kaartlagen");
    EXPECT_TRUE(page.chkIsHyperlink->isChecked());
    EXPECT_FALSE(page.chkIsVisited->isChecked());
    EXPECT_EQ(page.picColor(0)->BackColor(), 0x0000FF);
    EXPECT_EQ(page.picColor(1)->BackColor(), 0xFF0000);
    EXPECT_EQ(page.picColor(2)->BackColor(), 0x800080);
    // Filling the fields from the legend must not count as an edit by the user.
    EXPECT_FALSE(page.Changed());

    // Applied unchanged: the same values go back.
    page.applyChanges();
    EXPECT_EQ(first.Appearance(), alAppearanceFlat);
    EXPECT_EQ(first.BorderStyle(), alBorderFixedSingle);
    EXPECT_EQ(first.Header()->Text(), "Kaartlagen");

    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    QTest::mouseClick(page.chkGeneral(0), Qt::LeftButton);
    EXPECT_TRUE(page.Changed());
    // keyClicks inserts into the text that is there, so the old caption is cleared first.
    page.txtCaption->setText(QString());
    QTest::keyClicks(page.txtCaption, "Lagen");
    page.chkIsVisited->click();
    page.applyChanges();
    EXPECT_FALSE(page.Changed());
    EXPECT_EQ(first.Appearance(), alAppearance3D);
    EXPECT_EQ(first.Header()->Text(), "Lagen");
    EXPECT_TRUE(first.Header()->IsVisited());
    EXPECT_EQ(second.Header()->Text(), "Andere");
    EXPECT_EQ(second.Appearance(), alAppearance3D);
    EXPECT_FALSE(second.Header()->IsVisited());
}

TEST(GeneralPage, TheSwatchesChooseAColourAndShowTheirFocus)
{
    ActiveLegend legend;
    legend.startNew(designTime());
    General page;
    page.setSelectedControls({&legend});
    // The recorder must exist before the swatch is clicked: it supplies the dialog's answer and
    // keeps what the dialog was asked.
    forms::DialogRecorder dialogs;
    dialogs.answerColor(0x00C000);
    page.picColor_Click(1);
    EXPECT_EQ(page.picColor(1)->BackColor(), 0x00C000);
    EXPECT_TRUE(page.Changed());
    ASSERT_EQ(dialogs.records().size(), 1u);
    // The dialog was opened on the colour the swatch had before the click, the default 0xFF0000,
    // and not on the answer.
    EXPECT_EQ(dialogs.records()[0].color, 0xFF0000u);
    // Applying also clears the changed mark, so the check after the cancelled dialog can tell
    // whether the cancel set it again.
    page.applyChanges();
    EXPECT_EQ(legend.Header()->HoverColor(), 0x00C000);
    // Cancelled: nothing changes.
    forms::CustomColors custom{};
    dialogs.cancelColor(custom);
    page.picColor_Click(2);
    EXPECT_EQ(page.picColor(2)->BackColor(), 0x800080);
    EXPECT_FALSE(page.Changed());

    page.show();
    page.activateWindow();
    // Focus events reach a control only in an active window, so the focus checks have to wait for
    // that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    page.picColor(0)->setFocus();
    EXPECT_TRUE(page.picColor(0)->FocusShown());
    page.picColor(1)->setFocus();
    EXPECT_FALSE(page.picColor(0)->FocusShown());
    EXPECT_TRUE(page.picColor(1)->FocusShown());
    // The text box selects its whole text when it gets the focus.
    page.txtCaption->setText("Legend");
    // The focus is on a swatch at this point, so this is a real change of focus; the text is set
    // before it so that there is something to select.
    page.txtCaption->setFocus();
    EXPECT_EQ(page.txtCaption->selectedText(), "Legend");
}

TEST(AboutBox, NamesTheLibraryAndOpensTheMakersPage)
{
    // This is a local copy with the numbers replaced, so the title can be checked against a fixed
    // 2.5.14 whatever the library's real version is.
    LibraryVersion version = libraryVersion();
    version.Major = 2;
    version.Minor = 5;
    version.Revision = 14;
    EXPECT_EQ(legendAboutTitle(version), version.FileDescription + " - Version 2.5.14");

    // The pages designers show; the library's own about page is on no list.
    EXPECT_EQ(ActiveLegend::PropertyPages(), (QStringList{"General", "StandardColor", "StandardPicture", "StandardFont"}));
    EXPECT_EQ(ActiveSplitter::PropertyPages(), QStringList{"Splitter"});
    AboutPage aboutPage;
    EXPECT_EQ(aboutPage.Caption(), "About");

    LegendHost host;
    forms::AddressRecorder addresses;
    // The texts are copied while the box is open and compared once About has returned.
    QString caption, title;
    // Queued before About because that call blocks in a modal loop; the lambda runs inside it, and
    // its references stay valid as the locals outlive the call.
    QTimer::singleShot(0, [&] {
        auto* about = dynamic_cast<frmAbout*>(QApplication::activeModalWidget());
        ASSERT_NE(about, nullptr);
        caption = about->Caption();
        title = about->lblTitle->text();
        EXPECT_EQ(about->lblName->toolTip(), makerAddress());
        QTest::mouseClick(about->lblName, Qt::LeftButton);
        ASSERT_EQ(addresses.requests().size(), 1u);
        EXPECT_EQ(addresses.requests()[0].owner, about);
        about->cmdOK->click();
    });
    host.legend->About();
    EXPECT_EQ(caption, "About " + libraryVersion().ProductName);
    EXPECT_EQ(title, legendAboutTitle(libraryVersion()));
    // Counted again after the box has closed: the click on the name made the one request, and OK
    // added none.
    ASSERT_EQ(addresses.requests().size(), 1u);
    EXPECT_EQ(addresses.requests()[0].address, makerAddress());
}

TEST(SplitterPage, ShowsAndAppliesTheNumbersOfTheFirstSplitter)
{
    ActiveSplitter first, second;
    first.startNew(designTime());
    second.startNew(designTime());
    Splitter page;
    EXPECT_EQ(page.Caption(), "General");
    // Without a selected splitter all nine boxes, 0 to 8, show 0. The selection below brings in
    // the defaults, such as 60 for the bar width in box 4.
    for (int i = 0; i <= 8; ++i) EXPECT_EQ(page.txtValue(i)->text(), "0") << i;
    EXPECT_FALSE(page.txtValue(5)->isEnabled());
    EXPECT_FALSE(page.txtValue(6)->isEnabled());
    EXPECT_FALSE(page.picColor->isEnabled());
    page.setSelectedControls({&first, &second});
    EXPECT_EQ(page.txtValue(4)->text(), "60");
    EXPECT_EQ(page.txtValue(7)->text(), "300");
    EXPECT_EQ(page.txtValue(8)->text(), "300");
    EXPECT_EQ(page.txtValue(5)->text(), "0");

    // Leaving a box rounds its number to a whole 16-bit one.
    struct Case {
        const char* typed;
        const char* shown;
    };
    // Halves go to the even neighbour, so 12.5 gives 12 but 13.5 gives 14. Text after a leading
    // number is dropped, text without a number counts as 0, and the result is held between 0 and
    // 32767.
    for (const Case& c : {Case{"12.5", "12"}, Case{"13.5", "14"}, Case{"-40", "0"}, Case{"abc", "0"},
                          Case{" 250 word", "250"}, Case{"99999", "32767"}})
        EXPECT_EQ(Splitter::normalisedValue(QString::fromLatin1(c.typed)), c.shown) << c.typed;

    // The page is not shown yet and no box loses the focus here, so applyChanges has to cope with
    // raw text itself: 250 word arrives as 250, 12.5 as 12 and 13.5 as 14.
    page.txtValue(4)->setText("250 word");
    page.txtValue(0)->setText("12.5");
    page.txtValue(1)->setText("13.5");
    page.applyChanges();
    EXPECT_EQ(first.BarWidth(), 250);
    EXPECT_EQ(first.SpaceOnLeft(), 12);
    EXPECT_EQ(first.SpaceInCenter(), 14);
    EXPECT_EQ(second.BarWidth(), 60);

    // By the keyboard: a change marks the page, leaving the box rounds it.
    page.show();
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    page.txtValue(3)->setFocus();
    // Getting the focus selects the old 0, so the typed 7.5 replaces it instead of being added to
    // it.
    EXPECT_EQ(page.txtValue(3)->selectedText(), "0");
    QTest::keyClicks(page.txtValue(3), "7.5");
    EXPECT_TRUE(page.Changed());
    // Moving to another box is what triggers the rounding: 7.5 lies halfway between 7 and 8 and
    // goes to the even 8.
    page.txtValue(2)->setFocus();
    EXPECT_EQ(page.txtValue(3)->text(), "8");
}
