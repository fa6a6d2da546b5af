// The data options window on the classification settings' three special
// values: greying by Enabled, the edits, Default, the checks of OK in their
// order, the band around zero, and Cancel.
#include "DialogsTestSupport.h"

#include "map/dialogs/frmDataOptions.h"

#include "forms/CommonDialogs.h"
#include "forms/Prompts.h"
#include "map/controls/PictureBox.h"
#include "map/objects/DataProperties.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace ovnmdlg;
using namespace dialogs_test;

namespace {

// Sets every property, so that no test leans on the defaults of CDataValue. Transparent off and in
// the legend are the opposite of what Default gives the missing value, which makes the effect of
// Default visible, and the tag is there to show that Default passes it by.
void setValue(CDataValue& v, bool enabled, double min, double max, int32_t color)
{
    v.setEnabled(enabled);
    v.setMin(min);
    v.setMax(max);
    v.setColor(color);
    v.setTransparent(false);
    v.setInLegend(true);
    v.setTag(QStringLiteral("tag"));
}

// Holds the settings, a log of the missing value's changes and the loaded window. Members are
// destroyed in reverse order, so the window goes before the log and the settings it works on. The
// signal handler keeps a pointer to this object, which therefore must stay where it was built.
struct Options {
    Options()
    {
        // The lower bound is a thousandth off the -999.999 that Default fills in, so the two can
        // be told apart in the box and in the settings.
        setValue(*settings->MissingValue(), false, -999.998, -999.99, 0x0000FF);
        setValue(*settings->ZeroValue(), true, -0.0001, 0.0001, 0x00FF00);
        setValue(*settings->NoDataValue(), true, -999, -999, 0xFF0000);
        // Connected after the values are set, so the setup is not logged. The log covers the
        // missing value alone; changes to the zero and no-data values have to be read from the
        // settings.
        settings->MissingValue()->Changed.connect([this](const QString& p) { changes << QStringLiteral("Missing.") + p; });
        // The settings must be in place before Load, which throws without them.
        w.m_DataProperties = settings;
        w.Load();
    }
    ~Options() { w.Unload(); }
    std::shared_ptr<CDataProperties> settings = std::make_shared<CDataProperties>();
    QStringList changes;
    frmDataOptions w;
};

} // namespace

TEST(DataOptions, EachFrameIsGreyedByItsEnabledFlag)
{
    Options o;
    // Index 0 is the missing value, 1 the zero value and 2 the no-data value, here and in the
    // other tests.
    EXPECT_FALSE(o.w.chkEnabled(0)->isChecked());
    EXPECT_TRUE(o.w.chkEnabled(1)->isChecked());
    EXPECT_EQ(o.w.txtMinValue(0)->text(), QStringLiteral("-999.998"));
    EXPECT_EQ(o.w.txtMaxValue(0)->text(), QStringLiteral("-999.99"));
    // The band from -0.0001 to 0.0001 is shown as the single number 0.0001, which leaves the
    // second box of this frame without a use, so it is hidden.
    EXPECT_EQ(o.w.txtMinValue(1)->text(), QStringLiteral("0.0001")) << "the band shows its width";
    EXPECT_TRUE(o.w.txtMaxValue(1)->isHidden());
    EXPECT_EQ(o.w.pctColor(2)->BackColor(), 0xFF0000);
    EXPECT_TRUE(o.w.chkInLegend(0)->isHidden());
    // The list's type is spelled out because the pointers are to different widget classes, from
    // which a plain braced list could not deduce one type.
    for (QWidget* w : std::initializer_list<QWidget*>{o.w.lblMinData(0), o.w.txtMinValue(0), o.w.txtMaxValue(0),
                                                      o.w.pctColor(0), o.w.chkTransparent(0)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // The check box itself has to stay enabled, or a greyed frame could never be switched on
    // again.
    EXPECT_TRUE(o.w.chkEnabled(0)->isEnabled());
    EXPECT_TRUE(o.w.lblColorData(0)->isEnabled());
    EXPECT_TRUE(o.w.txtMinValue(1)->isEnabled());

    // click() acts as the user does and emits clicked, which setChecked() would not. The record
    // and the dirty flag follow at once, without waiting for OK.
    o.w.chkEnabled(0)->click();
    EXPECT_TRUE(o.w.txtMinValue(0)->isEnabled());
    EXPECT_TRUE(o.w.record(0).Enabled);
    EXPECT_TRUE(o.w.IsDirty());
}

TEST(DataOptions, EditsSetTheDirtyFlag)
{
    Options o;
    // An empty box is no number, so it leaves the flag alone. It is also needed for the next step:
    // QLineEdit reports no change when given the text it already has, and "-999" was already
    // there.
    o.w.txtMinValue(2)->clear();
    EXPECT_FALSE(o.w.IsDirty());
    o.w.txtMinValue(2)->setText(QStringLiteral("-999"));
    EXPECT_TRUE(o.w.IsDirty()) << "the same number typed again counts";
    // A second window is needed because the first one is already dirty and could not show that
    // "nix" leaves the flag clear.
    Options p;
    p.w.txtMinValue(2)->setText(QStringLiteral("nix"));
    EXPECT_FALSE(p.w.IsDirty());
    p.w.chkTransparent(2)->click();
    EXPECT_TRUE(p.w.IsDirty());
    EXPECT_TRUE(p.w.record(2).Transparent);
}

TEST(DataOptions, AColourIsChosenForItsBox)
{
    forms::DialogRecorder dialogs;
    Options o;
    // The two answers are used up in the order they were queued: the first click meets the cancel,
    // the second gets 0x123456.
    dialogs.cancel().answerColor(0x123456);
    o.w.pctColor_Click(1);
    EXPECT_EQ(o.w.record(1).Color, 0x00FF00);
    EXPECT_FALSE(o.w.IsDirty());
    o.w.pctColor_Click(1);
    EXPECT_EQ(o.w.record(1).Color, 0x123456);
    EXPECT_EQ(o.w.pctColor(1)->BackColor(), 0x123456);
    EXPECT_TRUE(o.w.IsDirty());
    // Record 0 is the cancelled chooser, which still shows the colour it was offered at the start.
    EXPECT_EQ(dialogs.records()[0].color, 0x00FF00u) << "the chooser starts from the value's colour";
}

TEST(DataOptions, DefaultThenOkWritesTheDefaults)
{
    Options o;
    o.w.cmdDefault_Click();
    EXPECT_TRUE(o.w.IsDirty());
    // The box changes from "-999.998" as soon as Default is clicked, while the settings wait for
    // OK.
    EXPECT_EQ(o.w.txtMinValue(0)->text(), QStringLiteral("-999.999"));
    o.w.cmdOK_Click();
    const CDataProperties& s = *o.settings;
    EXPECT_EQ(s.MissingValue()->Min(), -999.999);
    EXPECT_EQ(s.MissingValue()->Max(), -999);
    EXPECT_FALSE(s.MissingValue()->Enabled());
    EXPECT_TRUE(s.MissingValue()->Transparent());
    EXPECT_FALSE(s.MissingValue()->InLegend());
    EXPECT_EQ(s.MissingValue()->Color(), 0x00C0FFFF);
    EXPECT_EQ(s.MissingValue()->Tag(), QStringLiteral("tag")) << "Default leaves the tag";
    EXPECT_EQ(s.ZeroValue()->Min(), -0.0001);
    EXPECT_EQ(s.ZeroValue()->Max(), 0.0001);
    EXPECT_TRUE(s.NoDataValue()->Enabled());
    EXPECT_EQ(s.NoDataValue()->Min(), -999) << "the no-data bounds stay";
    // OK passes on all seven properties whether they differ or not: Enabled was already false and
    // the tag is unchanged, and both are in the list. Other tests rely on this to recognise an
    // accepted OK by a log that is not empty.
    EXPECT_EQ(o.changes, QStringList({"Missing.Color", "Missing.Enabled", "Missing.InLegend", "Missing.Max", "Missing.Min",
                                      "Missing.Tag", "Missing.Transparent"}));
    // The flag outlives OK although the window is hidden, so it can still be read afterwards;
    // Cancel and the close box clear it.
    EXPECT_TRUE(o.w.IsDirty());
    EXPECT_TRUE(o.w.isHidden());
}

TEST(DataOptions, OkChecksTheBoundsInOrder)
{
    forms::PromptRecorder prompts;
    struct Case {
        const char* missingMin;
        const char* missingMax;
        const char* zero;
        const char* message;
        const char* title;
        const char* focus;
    };
    // The rows leave later boxes wrong as well, so the box that is reported shows which check came
    // first. In the fourth row 5 is above 4, yet the "y" of the band is reported: all three texts
    // must be numbers before the bounds are compared. In the last row the band is a number, and
    // the 5 is then refused as too large.
    const Case cases[] = {
        {"abc", "x", "y", "Valid number required.", "Invalid number", "txtMinValue(0)"},
        {"1", "x", "y", "Valid number required.", "Invalid number", "txtMaxValue(0)"},
        {"1", "2", "y", "Valid number required.", "Invalid number", "txtMinValue(1)"},
        {"5", "4", "y", "Valid number required.", "Invalid number", "txtMinValue(1)"},
        {"5", "4", "0", "Number too large.", "Invalid range", "txtMinValue(0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Options o;
        // Keyboard focus can be given only to a visible, enabled widget, so the window is shown
        // and the first frame switched on before the focus is tested.
        o.w.show();
        o.w.chkEnabled(0)->click();  // so that the boxes can take the focus
        o.w.txtMinValue(0)->setText(QString::fromLatin1(c.missingMin));
        o.w.txtMaxValue(0)->setText(QString::fromLatin1(c.missingMax));
        o.w.txtMinValue(1)->setText(QString::fromLatin1(c.zero));
        // The focus starts on the OK button, so finding it in a box afterwards means that the
        // failed check moved it there.
        giveFocus(o.w.cmdOK);
        prompts.answer(forms::vbOK);
        o.w.cmdOK_Click();
        EXPECT_EQ(prompts.last().text, QString::fromLatin1(c.message));
        EXPECT_EQ(prompts.last().title, QString::fromLatin1(c.title));
        EXPECT_EQ(prompts.last().buttons, forms::vbInformation | forms::vbOKOnly);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.focus));
        EXPECT_TRUE(o.changes.isEmpty());
        EXPECT_TRUE(o.w.isVisible());
    }
    // Equal bounds pass; a disabled frame is checked all the same.
    Options o;
    o.w.txtMinValue(0)->setText(QStringLiteral("5"));
    o.w.txtMaxValue(0)->setText(QStringLiteral("5"));
    o.w.cmdOK_Click();
    EXPECT_EQ(o.settings->MissingValue()->Min(), 5);
    EXPECT_EQ(o.settings->MissingValue()->Max(), 5);
}

// A bound typed with the other language's decimal sign is refused, not read
// ten times as large.
TEST(DataOptions, ABoundWithTheOtherDecimalSignIsNoNumber)
{
    // "-999.5" has one digit after the Dutch grouping point and is refused, while "-1.000,5" has a
    // full group of three and is read as -1000.5. Grouping is thus accepted where it is complete.
    expectTypedNumbers({{"nl_NL", "-999.5", std::nullopt},
                        {"C", "-999,5", std::nullopt},
                        {"nl_NL", "-1.000,5", -1000.5},
                        {"en_US", "-1,000.5", -1000.5},
                        {"nl_NL", "-1000,25", -1000.25}},
                       [](const QString& text) -> std::optional<double> {
                           Options o;
                           o.w.txtMinValue(0)->setText(text);
                           o.w.cmdOK_Click();
                           if (o.changes.isEmpty()) return std::nullopt;
                           return o.settings->MissingValue()->Min();
                       });
}

// The no-data bounds are read whole at OK, as the window shows them: a text
// that is no number is refused, not cut to the last number it held while
// typed ("-998" of "-998.7" on a Dutch desktop).
TEST(DataOptions, TheNoDataBoundsAreReadWholeAtOk)
{
    // The same rows run for the lower bound (0) and the upper bound (1), since each box is read on
    // its own.
    for (int box : {0, 1}) {
        SCOPED_TRACE(box);
        expectTypedNumbers({{"nl_NL", "-998.7", std::nullopt},
                            {"C", "abc", std::nullopt},
                            {"nl_NL", "abc", std::nullopt},
                            {"C", "-998.7", -998.7},
                            {"nl_NL", "-998,7", -998.7}},
                           [box](const QString& text) -> std::optional<double> {
                               Options o;
                               QLineEdit* field = box == 0 ? o.w.txtMinValue(2) : o.w.txtMaxValue(2);
                               // Typed key by key, as the user types it.
                               field->clear();
                               // Each step is a change of text of its own, so the window sees "-",
                               // "-9", "-99" and so on. Setting the whole text at once would never
                               // pass through "-998", the number that must not be kept.
                               for (QChar c : text) field->setText(field->text() + c);
                               o.w.cmdOK_Click();
                               // The log follows the missing value, not the no-data value edited
                               // here. It still tells an accepted OK from a refused one, because
                               // OK sets the missing value's properties even when they are
                               // unchanged.
                               if (o.changes.isEmpty()) return std::nullopt;
                               const auto v = o.settings->NoDataValue();
                               return box == 0 ? v->Min() : v->Max();
                           });
    }
    // A click that greys or restores the frame leaves the typed text alone.
    const vb::LocaleScope dutch{QStringLiteral("nl_NL")};
    Options o;
    // The first text is a number the window can take over, the second is none in Dutch. If a later
    // click filled the box again from the last good number, "-998" would come back and the check
    // below would fail.
    o.w.txtMaxValue(2)->setText(QStringLiteral("-998"));
    o.w.txtMaxValue(2)->setText(QStringLiteral("-998.7"));
    o.w.chkTransparent(2)->click();
    // Two clicks switch the frame off and on again, so both directions are covered and the frame
    // ends as it began.
    o.w.chkEnabled(2)->click();
    o.w.chkEnabled(2)->click();
    EXPECT_EQ(o.w.txtMaxValue(2)->text(), QStringLiteral("-998.7"));
    o.w.cmdDefault_Click();
    EXPECT_EQ(o.w.txtMaxValue(2)->text(), QStringLiteral("-998.7")) << "Default leaves the no-data bounds";
}

// The band box shows the width the band is read back as: OK without an edit
// leaves the box showing what it showed.
TEST(DataOptions, TheBandShowsItsWidthBeforeAndAfterOk)
{
    Options o;
    // The band is given one-sided, from 0.0001 to 0, a form that OK itself does not produce. It
    // shows as 0.0001, and OK turns it into -0.0001 to 0.0001.
    o.settings->ZeroValue()->setMin(0.0001);
    o.settings->ZeroValue()->setMax(0);
    o.w.Unload();
    o.w.m_DataProperties = o.settings;
    o.w.Load();
    EXPECT_EQ(o.w.txtMinValue(1)->text(), QStringLiteral("0.0001"));
    o.w.cmdOK_Click();
    // Loading again makes the box show what OK stored, not text left over from before.
    o.w.Unload();
    o.w.m_DataProperties = o.settings;
    o.w.Load();
    EXPECT_EQ(o.w.txtMinValue(1)->text(), QStringLiteral("0.0001"));
    EXPECT_EQ(o.settings->ZeroValue()->Min(), -0.0001);
    EXPECT_EQ(o.settings->ZeroValue()->Max(), 0.0001);
}

TEST(DataOptions, TheZeroValueIsABandAroundZero)
{
    // The sign typed does not matter: -0.5 and 0.5 both give the band from -0.5 to 0.5, so the
    // lower bound can never end up above the upper one.
    for (const char* typed : {"-0.5", "0.5"}) {
        SCOPED_TRACE(typed);
        Options o;
        o.w.txtMinValue(1)->setText(QString::fromLatin1(typed));
        o.w.cmdOK_Click();
        EXPECT_EQ(o.settings->ZeroValue()->Min(), -0.5);
        EXPECT_EQ(o.settings->ZeroValue()->Max(), 0.5);
    }
    Options o;
    o.w.cmdOK_Click();
    EXPECT_EQ(o.settings->ZeroValue()->Min(), -0.0001);
    EXPECT_EQ(o.settings->ZeroValue()->Max(), 0.0001);
    EXPECT_FALSE(o.w.IsDirty()) << "OK without edits keeps the flag as it was";
}

TEST(DataOptions, CancelAndTheCloseBoxLeaveTheValues)
{
    for (bool closeBox : {false, true}) {
        Options o;
        o.w.show();
        // Default changes the missing and zero values and sets the dirty flag, and the next line
        // edits the no-data value. The way out has to drop all of this and clear the flag too.
        o.w.cmdDefault_Click();
        o.w.txtMinValue(2)->setText(QStringLiteral("-1"));
        if (closeBox) o.w.close();
        else o.w.cmdCancel_Click();
        EXPECT_FALSE(o.w.IsDirty());
        EXPECT_TRUE(o.w.isHidden());
        EXPECT_TRUE(o.changes.isEmpty());
        // One property of each value is read back, because the log would not show a change to the
        // zero or no-data value.
        EXPECT_EQ(o.settings->MissingValue()->Min(), -999.998);
        EXPECT_EQ(o.settings->ZeroValue()->Color(), 0x00FF00);
        EXPECT_EQ(o.settings->NoDataValue()->Min(), -999);
    }
}

TEST(DataOptions, WithoutSettingsTheWindowRefusesToLoad)
{
    frmDataOptions w;
    // m_DataProperties is left unset. Load reports that by throwing, and the window must not count
    // as loaded afterwards.
    EXPECT_THROW(w.Load(), vb::Error);
    EXPECT_FALSE(w.IsLoaded());
}
