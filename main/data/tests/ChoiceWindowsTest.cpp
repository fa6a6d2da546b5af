// The choice windows: project selection (group and polygon), reference, and
// open and save-as.
#include "DataFixture.h"

#include "main/data/frmReference.h"
#include "main/data/frmSelectAlt.h"
#include "main/data/frmSelectProjects.h"

#include "forms/ClippedText.h"
#include "forms/Screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QCoreApplication>
#include <QTest>

namespace {

// Projects 0..4; 0 and 1 exclude each other, 2 is excluded by 4.
void makeProjects()
{
    // Box lists in the tests below hand these indexes to SetProjects, so apart from -1 they must
    // stay within 0 to 4.
    gudtProjects.ReDim(0, 4);
    for (int32_t p = 0; p <= 4; ++p) {
        gudtProjects(p).Code = QStringLiteral("P%1").arg(p);
        gudtProjects(p).Name = QStringLiteral("Project %1").arg(p);
        gudtProjects(p).State = kStateInactive;
        // Each project needs a collection of its own before the Add calls below; project 3 keeps
        // an empty one and serves as the neutral entry in the lists.
        gudtProjects(p).Conflicts = std::make_shared<vb::Collection<int32_t>>();
    }
    // An exclusion is entered on both sides, so the lookup works from whichever project is ticked.
    gudtProjects(0).Conflicts->Add(1);
    gudtProjects(1).Conflicts->Add(0);
    gudtProjects(2).Conflicts->Add(4);
    gudtProjects(4).Conflicts->Add(2);
}

} // namespace

// The base SetUp empties the run-wide tables through freshDatabase, so the five projects can only
// be filled in after it.
class SelectProjects : public DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        makeProjects();
    }
};

TEST_F(SelectProjects, ExclusionsDisableAndReleaseBoxes)
{
    frmSelectFromGroup window;
    gudtProjects(0).State = kStateActive;
    // Boxes are numbered by list position, not by project: box 2 stands for project 3 here.
    window.SetProjects({"P0", "P1", "P3"}, {0, 1, 3}, {"Project 0", "Project 1", "Project 3"}, {true, false, false});
    EXPECT_TRUE(window.chkProject(0)->isChecked());
    EXPECT_FALSE(window.chkProject(1)->isEnabled()) << "the active project excludes P1";
    EXPECT_TRUE(window.chkProject(2)->isEnabled());
    EXPECT_EQ(window.lblProject(1)->text(), "Project 1");

    // The test leaves project 0 at kStateActive in the table, yet box 1 must come free: for a
    // listed project the tick counts, not the stored state.
    window.chkProject(0)->setChecked(false);
    EXPECT_TRUE(window.chkProject(1)->isEnabled()) << "unticking releases the box";
    // Release only enables the box; it does not tick it.
    EXPECT_FALSE(window.chkProject(1)->isChecked());

    // Ticking a project that excludes nothing listed changes no other box.
    window.chkProject(2)->setChecked(true);
    EXPECT_TRUE(window.chkProject(0)->isEnabled());
    EXPECT_TRUE(window.chkProject(1)->isEnabled());

    // A click on a name toggles its enabled box.
    window.lblProject_Click(1);
    // This runs the exclusion the other way round: ticking box 1 must now shut out box 0.
    EXPECT_TRUE(window.chkProject(1)->isChecked());
    EXPECT_FALSE(window.chkProject(0)->isEnabled());
}

TEST_F(SelectProjects, AnActiveProjectOutsideTheListKeepsItsVictimDisabled)
{
    frmSelectFromGroup window;
    gudtProjects(4).State = kStateActive;
    // Project 4 is active but not listed, so no box here can release project 2, which is box 0.
    window.SetProjects({"P2", "P3"}, {2, 3}, {"Project 2", "Project 3"}, {false, false});
    EXPECT_FALSE(window.chkProject(0)->isEnabled());
    // Both changes are needed: unticking is the moment when boxes are released, and a release that
    // looked only at the listed ticks would wrongly enable box 0.
    window.chkProject(1)->setChecked(true);
    window.chkProject(1)->setChecked(false);
    EXPECT_FALSE(window.chkProject(0)->isEnabled()) << "stays disabled whatever is ticked";
}

TEST_F(SelectProjects, CancelKeepsTheTicksAndTheNextFillClearsIt)
{
    frmSelectFromGroup window;
    window.SetProjects({"P0", "P3"}, {0, 3}, {"a", "b"}, {false, false});
    window.chkProject(1)->setChecked(true);
    window.cmdCancel_Click();
    EXPECT_TRUE(window.Canceled());
    // Cancelling does not undo the ticks, so a caller has to look at Canceled before it uses
    // Active.
    EXPECT_EQ(window.Active(), (std::vector<bool>{false, true}));
    window.SetProjects({"P3"}, {3}, {"b"}, {true});
    EXPECT_FALSE(window.Canceled());
    // The shorter second fill must give one value, not two: boxes of the earlier fill no longer
    // count.
    EXPECT_EQ(window.Active(), (std::vector<bool>{true}));
}

TEST_F(SelectProjects, PolygonWindowTakesUnknownCodesAndCutsNames)
{
    frmSelectFromPolygon window;
    const QString longName(75, QLatin1Char('n'));
    // Of the 75 letters 70 remain, after the code and two spaces. An empty name still leaves the
    // two spaces behind XX.
    window.SetProjects({"P0", "XX", "P1"}, {0, -1, 1}, {longName, "", "Project 1"}, {false, false, false});
    EXPECT_EQ(window.chkProject(0)->text(), "P0  " + longName.left(70));
    EXPECT_EQ(window.chkProject(1)->text(), "XX  ");
    EXPECT_FALSE(window.lblProject.exists(1)) << "the polygon window has no name labels";
    // The entry with index -1 can be ticked like the others, but has no exclusions to look up.
    window.chkProject(1)->setChecked(true);
    EXPECT_TRUE(window.chkProject(0)->isEnabled()) << "a code without project excludes nothing";
    EXPECT_TRUE(window.chkProject(2)->isEnabled());
}

TEST_F(SelectProjects, LayoutOfOneProject)
{
    // A fixed scale of 15 twips per pixel makes the tolerance of 15 below exactly one pixel.
    forms::Screen().setTwipsPerPixel(15, 15);
    frmSelectFromGroup window;
    window.SetProjects({"P3"}, {3}, {"b"}, {false});
    // The row height follows the font of the machine, so the expected sizes are derived from it.
    // With a font 16 pixels high, h is 240, the frame 240 * 1.5 + 450 = 810 and the top of the OK
    // button 810 + 300 = 1110.
    const double h = forms::pixelsToTwipsY(QFontMetrics(window.chkProject(0)->font()).height());
    const int32_t frameHeight = forms::Height(window.fraMain);
    EXPECT_NEAR(frameHeight, h * 1.5 + 450, 15);
    EXPECT_NEAR(forms::Top(window.cmdOK), frameHeight + 150 + 150, 15) << "buttons 150 below the frame's lower edge";
    EXPECT_NEAR(forms::Left(window.cmdCancel) + forms::Width(window.cmdCancel) + 150, forms::Left(window.cmdOK), 15);
    // The checks above are EXPECTs, not ASSERTs, so this reset is reached even when one of them
    // fails.
    forms::Screen().setTwipsPerPixel(0, 0);
}

// ---- reference window ------------------------------------------------------------------------

class ReferenceChoice : public DataFixture {};

TEST_F(ReferenceChoice, PreselectsTheCurrentReferenceAndReturnsTheWholeId)
{
    // The row goes in before openReference, which opens the file read-only and exclusive. Order 99
    // puts it at the end of the list, where the test picks it up.
    mutate("INSERT INTO \"References\"(\"ID\", \"Description\", \"Study\", \"Order\") VALUES ('A(1)', 'haakjes', 'Studie A', 99)");
    openReference("HNT");
    frmReference window;
    window.setDatabase(gdbReference);
    window.Load();
    ASSERT_GE(window.lstReference->count(), 2);
    // Stops the test before the next line would follow a null item.
    ASSERT_NE(window.lstReference->currentItem(), nullptr);
    EXPECT_TRUE(window.lstReference->currentItem()->text().startsWith("HNT ("));

    window.cmdOK_Click();
    EXPECT_FALSE(window.Canceled());
    EXPECT_EQ(window.Reference(), "HNT");

    // An identifier holding a bracket comes back whole.
    window.lstReference->setCurrentRow(window.lstReference->count() - 1);
    window.cmdOK_Click();
    // List texts have the form "HNT (...", so cutting at the first bracket would return "A" for
    // this row.
    EXPECT_EQ(window.Reference(), "A(1)");
    EXPECT_EQ(window.Study(), "Studie A");

    window.cmdCancel_Click();
    EXPECT_TRUE(window.Canceled());
    // Cancelling also empties the choice that the previous OK had stored.
    EXPECT_EQ(window.Reference(), "");
    EXPECT_EQ(window.Study(), "");

    // Nothing selected: an empty choice, not cancelled.
    window.LoadData();
    window.lstReference->setCurrentRow(-1);
    window.cmdOK_Click();
    EXPECT_FALSE(window.Canceled());
    EXPECT_EQ(window.Reference(), "");
}

TEST_F(ReferenceChoice, AnEmptyTableHidesTheWindowWithoutAChoice)
{
    mutate("DELETE FROM \"References\"");
    openReference();
    frmReference window;
    window.setDatabase(gdbReference);
    window.Load();
    EXPECT_EQ(window.lstReference->count(), 0);
    // An empty table does not count as cancelled, so Canceled alone does not tell a caller that
    // something was chosen.
    EXPECT_FALSE(window.Canceled());
    EXPECT_FALSE(window.isVisible());
}

// ---- open and save-as window --------------------------------------------------------------------

class AltChoice : public DataFixture {
protected:
    // The order matters: openAlternatives copies its groups from the open reference, and
    // readEverything needs both databases. Clearing the prompts drops the message about the
    // missing groups, so the tests count from zero.
    void SetUp() override
    {
        DataFixture::SetUp();
        openReference();
        openAlternatives();
        readEverything();
        prompts.clear();
    }
    // River and memo are Variants so that a test can store Null in either.
    void addAlternative(int32_t id, const QString& name, const vb::Variant& river, const vb::Variant& memo)
    {
        gdbAlternatives->Execute("INSERT INTO \"Alternatieven\"(\"AltID\", \"Alternatief\", \"RiverID\", \"Description\") VALUES (?, ?, ?, ?)",
                                 {vb::Variant(id), vb::Variant(name), river, memo});
    }
};

TEST_F(AltChoice, ReadOnlyOnAnEmptyTableCancelsBeforeShowing)
{
    frmSelectAlt window;
    window.setReadOnly(true);
    // The answer must be ready beforehand, because the message comes from setDatabase itself.
    prompts.answer(forms::vbOK);
    window.setDatabase(gdbAlternatives);
    EXPECT_TRUE(window.Canceled());
    EXPECT_EQ(prompts.last().text, "Geen alternatieven aanwezig in de database.");

    // Save-as on the same table: no message, a typed name, no id.
    prompts.clear();
    window.setReadOnly(false);
    window.setDatabase(gdbAlternatives);
    // The same window is used again, so the cancel of the read-only round must not linger.
    EXPECT_FALSE(window.Canceled());
    EXPECT_EQ(prompts.count(), 0u);
    window.cboAlt->setEditText("Nieuw");
    EXPECT_EQ(window.AltID(), -1);
    window.cmdOK_Click();
    EXPECT_FALSE(window.Canceled());
}

TEST_F(AltChoice, SaveAsRefusesAnEmptyName)
{
    frmSelectAlt window;
    window.setReadOnly(false);
    window.setDatabase(gdbAlternatives);
    // A name of spaces only counts as empty.
    window.cboAlt->setEditText("   ");
    prompts.answer(forms::vbOK);
    window.cmdOK_Click();
    EXPECT_EQ(prompts.last().text, "U heeft geen naam opgegeven voor het inrichtingsalternatief. Dit is niet toegestaan.");
}

TEST_F(AltChoice, DetailsFollowTheSelectionWithLargeIdsAndCombinationBranches)
{
    // Inserted in the order Beta, Alfa, Gamma, so neither insertion nor id order (5, 40000, 70000)
    // gives the name order expected below.
    addAlternative(40000, "Beta", vb::Variant(int32_t(1001)), vb::Variant(QStringLiteral("combinatie")));
    addAlternative(70000, "Alfa", vb::Variant(int32_t(2)), vb::Variant(vb::Null{}));
    addAlternative(5, "Gamma", vb::Variant(vb::Null{}), vb::Variant(QStringLiteral("zonder tak")));
    frmSelectAlt window;
    window.setReadOnly(true);
    window.setDatabase(gdbAlternatives);
    EXPECT_EQ(window.cboAltRO->count(), 3);
    EXPECT_EQ(window.cboAltRO->itemText(0), "Alfa") << "sorted by name";
    // Filling the window selects the first name, so the details are there without a click.
    EXPECT_EQ(window.AltID(), 70000);
    EXPECT_EQ(window.txtRiver->text(), gudtRivers(2).Name);
    EXPECT_EQ(window.txtMemo->toPlainText(), "");

    // Cut to 16 bits, 40000 would turn into -25536 and not be found.
    window.setAltID(40000);
    EXPECT_EQ(window.AltID(), 40000) << "ids above 32767";
    EXPECT_EQ(window.cboAltRO->currentIndex(), window.cboAlt->currentIndex()) << "the other box follows";
    // River 1001 is a combination, not an index in gudtRivers. Its entry reads
    // "K1001,Rijntakken,2,3,4", and field 1 is the name to show.
    EXPECT_EQ(window.txtRiver->text(), gcolCombinations.Item("K1001").split(',').value(1));
    EXPECT_EQ(window.txtMemo->toPlainText(), "combinatie");

    window.setAltID(5);
    EXPECT_EQ(window.txtRiver->text(), "") << "no branch, no message";
    EXPECT_EQ(prompts.count(), 0u);

    window.setAltID(12345);
    EXPECT_EQ(window.AltID(), 5) << "an unknown id leaves the selection";
}

TEST_F(AltChoice, TheCaptionACallerSetsIsShownWholeAlsoOnFirstUse)
{
    addAlternative(3, "Alfa", vb::Variant(int32_t(2)), vb::Variant(QStringLiteral("eerste")));
    // The window of the run is loaded when first reached, as the callers
    // set its mode and caption before showing it.
    frmSelectAlt& window = SelectAltWindow();
    // Setting the mode also sets a caption, as the last check shows, so the caller's own caption
    // has to come after it.
    window.setReadOnly(true);
    window.setDatabase(gdbAlternatives);
    window.setCaption(QStringLiteral("Selecteer te verwijderen inrichtingsalternatief"));
    window.Show(forms::vbModeless);
    // Lets pending resize and layout events run before anything is measured.
    QCoreApplication::processEvents();
    EXPECT_EQ(window.Caption(), "Selecteer te verwijderen inrichtingsalternatief");
    EXPECT_GE(window.width(), forms::titleBarWidth(&window)) << "the title bar shows the whole caption";
    // The boxes and buttons follow the wider window.
    EXPECT_EQ(forms::Left(window.cmdOK) + forms::Width(window.cmdOK), forms::Left(window.cboAltRO) + forms::Width(window.cboAltRO));
    EXPECT_TRUE(forms::clippedControls(&window).isEmpty()) << forms::clippedControls(&window).join("\n").toStdString();
    // This window outlives the test, so it is hidden and put back in save-as mode.
    window.Hide();
    window.setReadOnly(false);
    EXPECT_EQ(window.Caption(), "Sla inrichtingsalternatief op als...");
}

TEST_F(AltChoice, TabInTheDescriptionMovesOnInsteadOfTyping)
{
    frmSelectAlt window;
    window.setReadOnly(false);
    window.setDatabase(gdbAlternatives);
    window.Show(forms::vbModeless);
    window.txtMemo->setPlainText("Plan");
    window.txtMemo->setFocus();
    QTest::keyClick(window.txtMemo, Qt::Key_Tab);
    // setPlainText leaves the caret at the start, so a typed tab would show up in front of "Plan".
    EXPECT_EQ(window.txtMemo->toPlainText(), "Plan") << "no tab typed into the description";
    window.Hide();
}
