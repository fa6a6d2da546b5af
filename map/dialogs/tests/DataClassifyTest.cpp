// The classification window on the map library's classification settings:
// what it shows, which fields each method enables, the range that keeps its
// width, the checks of OK in their order, writing only what changed, and
// automatic classification switched on and off.
#include "DialogsTestSupport.h"

#include "map/dialogs/frmDataClassify.h"

#include "forms/Beep.h"
#include "forms/Prompts.h"
#include "map/objects/DataProperties.h"
#include "vb/Locale.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <tuple>

using namespace ovnmdlg;
using namespace dialogs_test;

namespace {

// Equal intervals, five classes of 0..10, labels with two decimals.
std::shared_ptr<CDataProperties> fiveIntervals()
{
    // Every call makes a new object, so a test can change its settings without touching another's.
    // The step follows from the range: (10 - 0) / 5 = 2.
    auto p = std::make_shared<CDataProperties>();
    p->setClassificationType(mplCfEqualInterval);
    p->setMinValue(0);
    p->setMaxValue(10);
    p->setNrOfClasses(5);
    p->setValueFormat(QStringLiteral("0.00"));
    p->setRangeFormat(0);
    p->setRangeSizeFirst(2);
    p->setRangeSizeLast(40);
    return p;
}

// Holds a loaded window on the given settings and unloads it at the end. Register has to come
// before Load, which fails without settings. The settings are shared with the window, so a test
// reads from them what OK has written. The default data range, -5 to 50, differs from the
// settings' 0 to 10, so a test can tell which of the two was used.
struct Classify {
    explicit Classify(std::shared_ptr<CDataProperties> p, double dMin = -5, double dMax = 50, int32_t flags = 0x7FFF)
        : settings(std::move(p))
    {
        w.Register(settings, dMin, dMax, flags);
        w.Load();
    }
    ~Classify() { w.Unload(); }
    // Types a value into a field and leaves it, as the user would.
    void type(QLineEdit* field, const QString& text)
    {
        giveFocus(field);
        field->setText(text);
        // Moving the focus away is what makes the window read the field, so any other control that
        // takes the focus would do.
        giveFocus(w.cboFormat);
    }
    std::shared_ptr<CDataProperties> settings;
    frmDataClassify w;
};

} // namespace

TEST(DataClassify, ShowsTheWorkedExample)
{
    Classify c(fiveIntervals());
    EXPECT_EQ(c.w.cboMethod->currentText(), QStringLiteral("Equal intervals"));
    EXPECT_EQ(c.w.cboClasses->currentText(), QStringLiteral("5"));
    EXPECT_EQ(c.w.txtMin->text(), QStringLiteral("0.00"));
    EXPECT_EQ(c.w.txtMax->text(), QStringLiteral("10.00"));
    EXPECT_EQ(c.w.txtStep->text(), QStringLiteral("2.00"));
    // With equal intervals the step is a result of range and count, so it is shown but cannot be
    // typed.
    EXPECT_FALSE(c.w.txtStep->isEnabled());
    EXPECT_TRUE(c.w.txtMax->isEnabled());
    EXPECT_EQ(c.w.cboFormat->currentText(), QStringLiteral("0.00"));
    EXPECT_EQ(c.w.cboFormat->count(), 12);
    // The list offers 64 counts, but larger ones can be typed, up to 255.
    EXPECT_EQ(c.w.cboClasses->count(), 64);
    EXPECT_EQ(c.w.cboRangeFormat->currentText(), QStringLiteral("By Color"));
    EXPECT_EQ(c.w.txtSizeFirst->text(), QStringLiteral("2"));
    EXPECT_EQ(c.w.txtSizeLast->text(), QStringLiteral("40"));
    EXPECT_TRUE(c.w.cboClasses->isEnabled());
    EXPECT_FALSE(c.w.IsDirty());
}

TEST(DataClassify, ShowsTheUsersNumbers)
{
    // The locale is set before the window is made, because the texts are formatted while it loads.
    const vb::LocaleScope dutch(QStringLiteral("nl_NL"));
    Classify c(fiveIntervals());
    EXPECT_EQ(c.w.txtMax->text(), QStringLiteral("10,00"));
    EXPECT_EQ(c.w.txtStep->text(), QStringLiteral("2,00"));
    c.type(c.w.txtMin, QStringLiteral("2,5"));
    EXPECT_EQ(c.w.workingMin(), 2.5);
    // The new minimum changes the step at once: (10 - 2.5) / 5 = 1.5.
    EXPECT_EQ(c.w.txtStep->text(), QStringLiteral("1,50"));
    c.w.cmdOK_Click();
    EXPECT_EQ(c.settings->MinValue(), 2.5);
    EXPECT_EQ(c.settings->StepValue(), 1.5);
}

TEST(DataClassify, EachMethodEnablesItsFields)
{
    struct Case {
        int32_t type;
        const char* shown;
        bool min, max, step;
    };
    const Case cases[] = {
        {mplCfEqualInterval, "Equal intervals", true, true, false},
        {mplCfEqualStep, "Equal steps", true, false, true},
        {mplCfUserDefined, "User defined", true, false, false},
        {mplCfQuantile, "Equal intervals", true, false, false},  // no entry: the first shows, the type stays
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.shown);
        auto p = fiveIntervals();
        p->setClassificationType(k.type);
        Classify c(p);
        EXPECT_EQ(c.w.cboMethod->currentText(), QString::fromLatin1(k.shown));
        EXPECT_EQ(c.w.txtMin->isEnabled(), k.min);
        EXPECT_EQ(c.w.txtMax->isEnabled(), k.max);
        EXPECT_EQ(c.w.txtStep->isEnabled(), k.step);
        // Label 4 goes with the maximum and label 0 with the step; each is enabled and disabled
        // together with its field.
        EXPECT_EQ(c.w.lblClassify(4)->isEnabled(), k.max);
        EXPECT_EQ(c.w.lblClassify(0)->isEnabled(), k.step);
        EXPECT_EQ(c.w.workingType(), k.type);
        // OK must not write the method the box happens to show: quantile settings stay quantile
        // although "Equal intervals" is displayed.
        c.w.cmdOK_Click();
        EXPECT_EQ(c.settings->ClassificationType(), k.type);
    }
}

TEST(DataClassify, EqualStepsComputesTheMaximumFromTheStep)
{
    auto p = fiveIntervals();
    p->setMaxValue(30);  // step 6 for five classes
    Classify c(p);
    // Entry 1 is equal steps. The switch itself leaves the range alone, as 0 + 5 * 6 is still 30.
    c.w.cboMethod->setCurrentIndex(1);
    EXPECT_EQ(c.w.txtMax->text(), QStringLiteral("30.00"));
    EXPECT_EQ(c.w.workingType(), mplCfEqualStep);
    c.type(c.w.txtStep, QStringLiteral("2"));
    // Now the maximum is the derived value: 0 + 5 * 2 = 10.
    EXPECT_EQ(c.w.txtMax->text(), QStringLiteral("10.00"));
    EXPECT_FALSE(c.w.txtMax->isEnabled());
}

// A limit that passes the other one pushes it along. A minimum of 12 on the range 0 to 10 gives 12
// to 22, and a maximum of -5 gives -15 to -5, so the width stays 10. A step of zero or less
// becomes 1.
TEST(DataClassify, TheRangeKeepsItsWidthWhenALimitPassesTheOther)
{
    {
        Classify c(fiveIntervals());
        c.type(c.w.txtMin, QStringLiteral("12"));
        EXPECT_EQ(c.w.workingMin(), 12);
        EXPECT_EQ(c.w.workingMax(), 22);
        EXPECT_EQ(c.w.txtMax->text(), QStringLiteral("22.00"));
    }
    {
        Classify c(fiveIntervals());
        c.type(c.w.txtMax, QStringLiteral("-5"));
        EXPECT_EQ(c.w.workingMin(), -15);
        EXPECT_EQ(c.w.workingMax(), -5);
    }
    {
        auto p = fiveIntervals();
        p->setClassificationType(mplCfEqualStep);
        Classify c(p);
        c.type(c.w.txtStep, QStringLiteral("-3"));
        EXPECT_EQ(c.w.workingStep(), 1);
        c.type(c.w.txtStep, QStringLiteral("0"));
        EXPECT_EQ(c.w.workingStep(), 1);
    }
}

// The leading 3 is not taken from "3x": the whole text has to be a number, or the old value stays.
TEST(DataClassify, TextThatIsNoNumberBeepsAndShowsTheValueAgain)
{
    forms::BeepRecorder beeps;
    Classify c(fiveIntervals());
    c.type(c.w.txtMin, QStringLiteral("3x"));
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_EQ(c.w.txtMin->text(), QStringLiteral("0.00"));
    EXPECT_EQ(c.w.workingMin(), 0);
}

// A value typed with the other language's decimal sign beeps as a word does
// and OK refuses it, where it was read ten times as large.
TEST(DataClassify, AValueWithTheOtherDecimalSignIsNoNumber)
{
    // Each locale is tried with the sign it must refuse and then with its own, so the refusal is
    // shown to depend on the locale and not on the text.
    for (const auto& [locale, other, own] : {std::tuple{"nl_NL", "2.5", "2,5"}, std::tuple{"C", "2,5", "2.5"}}) {
        SCOPED_TRACE(locale);
        const vb::LocaleScope scope{QString::fromLatin1(locale)};
        forms::BeepRecorder beeps;
        forms::PromptRecorder prompts;
        Classify c(fiveIntervals());
        c.type(c.w.txtMin, QString::fromLatin1(other));
        EXPECT_EQ(beeps.count(), 1);
        EXPECT_EQ(c.w.workingMin(), 0);
        c.type(c.w.txtMin, QString::fromLatin1(own));
        EXPECT_EQ(c.w.workingMin(), 2.5);

        // This field is filled but never left, so it is the check in OK that has to catch it.
        c.w.txtSizeLast->setText(QString::fromLatin1(other));
        prompts.answer(forms::vbOK);
        c.w.cmdOK_Click();
        ASSERT_EQ(prompts.count(), 1u);
        EXPECT_EQ(prompts.last().text, QStringLiteral("Invalid number!"));
        EXPECT_FALSE(c.w.IsDirty());
        c.w.txtSizeLast->setText(QString::fromLatin1(own));
        c.w.cmdOK_Click();
        EXPECT_EQ(c.settings->RangeSizeLast(), 2.5);
    }
}

TEST(DataClassify, TheClassCountStaysWithinItsLimits)
{
    Classify c(fiveIntervals());
    // A change of the edit text is handled at once, so the count needs no loss of focus, unlike
    // the number fields.
    c.w.cboClasses->setEditText(QStringLiteral("300"));
    EXPECT_EQ(c.w.cboClasses->currentText(), QStringLiteral("255"));
    EXPECT_EQ(c.w.workingCount(), 255);
    c.w.cboClasses->setEditText(QStringLiteral("0"));
    EXPECT_EQ(c.w.cboClasses->currentText(), QStringLiteral("1"));
    EXPECT_EQ(c.w.workingCount(), 1);
    // Entry 3 is the count 4, which makes the step 10 / 4 = 2.5.
    c.w.cboClasses->setCurrentIndex(3);
    EXPECT_EQ(c.w.workingCount(), 4);
    EXPECT_EQ(c.w.txtStep->text(), QStringLiteral("2.50"));

    // A count or a value that the leading number and a Dutch desktop read
    // differently ("1.250": 1,25 or 1250) is read as the desktop reads it,
    // as the box then shows it: the count cut to 255, the minimum 1000.
    {
        const vb::LocaleScope dutch{QStringLiteral("nl_NL")};
        auto p = fiveIntervals();
        p->setMinValue(1);
        Classify d(p);
        d.w.cboClasses->setEditText(QStringLiteral("1.250"));
        EXPECT_EQ(d.w.cboClasses->currentText(), QStringLiteral("255"));
        EXPECT_EQ(d.w.workingCount(), 255);
        EXPECT_EQ(d.w.txtMin->text(), QStringLiteral("1,00"));
        d.type(d.w.txtMin, QStringLiteral("1.000"));
        EXPECT_EQ(d.w.workingMin(), 1000);
        EXPECT_EQ(d.w.txtMin->text(), QStringLiteral("1000,00"));
    }

    // Without the flag the count cannot be changed.
    Classify fixed(fiveIntervals(), -5, 50, 0);
    EXPECT_FALSE(fixed.w.cboClasses->isEnabled());
}

// Each round repairs one mistake and meets the next check: numbers first, then the range, then the
// class count. The fields are set without being left, so the window has no chance to correct them
// before OK sees them.
TEST(DataClassify, OkChecksInOrderAndWritesNothingOnAFailure)
{
    forms::PromptRecorder prompts;
    Classify c(fiveIntervals());
    // A copy is needed for the comparison below, because the window works on the settings object
    // itself.
    const auto before = c.settings->Clone();

    c.w.txtSizeLast->setText(QStringLiteral("groot"));
    c.w.txtMax->setText(QStringLiteral("0"));  // min = max as well: the number check comes first
    prompts.answer(forms::vbOK);
    c.w.cmdOK_Click();
    EXPECT_EQ(prompts.last().text, QStringLiteral("Invalid number!"));
    EXPECT_EQ(prompts.last().title, QStringLiteral("Wrong value"));
    EXPECT_EQ(prompts.last().buttons, forms::vbExclamation | forms::vbOKOnly);

    c.w.txtSizeLast->setText(QStringLiteral("40"));
    prompts.answer(forms::vbOK);
    c.w.cmdOK_Click();
    EXPECT_EQ(prompts.last().text, QStringLiteral("Maximum value must be greater then Minimum value!"));

    c.w.txtMax->setText(QStringLiteral("10"));
    {
        // Without the blocker the window would turn "0" into "1" right away and the check of the
        // class count would never be reached.
        const QSignalBlocker quiet(c.w.cboClasses);
        c.w.cboClasses->setEditText(QStringLiteral("0"));
    }
    prompts.answer(forms::vbOK);
    c.w.cmdOK_Click();
    EXPECT_EQ(prompts.last().text, QStringLiteral("Number of classes invalid!"));
    EXPECT_EQ(prompts.count(), 3u);
    // After three refusals the window still counts as unchanged, which tells the caller that
    // nothing was written.
    EXPECT_FALSE(c.w.IsDirty());
    EXPECT_EQ(c.settings->MaxValue(), before->MaxValue());
    EXPECT_EQ(c.settings->NrOfClasses(), before->NrOfClasses());
}

TEST(DataClassify, OkWritesOnlyWhenSomethingChanged)
{
    {
        // OK on an untouched window is no change, so the dirty flag stays off.
        Classify c(fiveIntervals());
        c.w.cmdOK_Click();
        EXPECT_FALSE(c.w.IsDirty());
    }
    {
        Classify c(fiveIntervals());
        c.w.cboRangeFormat->setCurrentIndex(2);
        c.w.cmdOK_Click();
        EXPECT_TRUE(c.w.IsDirty());
        EXPECT_EQ(c.settings->RangeFormat(), 2);
        EXPECT_EQ(c.settings->StepValue(), 2);
    }
    {
        // Fewer classes: the settings take the count first and the range
        // after it, so the step follows the new count.
        Classify c(fiveIntervals());
        c.w.cboClasses->setEditText(QStringLiteral("4"));
        c.w.chkSeriesInLegend->setChecked(true);
        c.w.cmdOK_Click();
        EXPECT_TRUE(c.w.IsDirty());
        EXPECT_EQ(c.settings->NrOfClasses(), 4);
        EXPECT_EQ(c.settings->MinValue(), 0);
        EXPECT_EQ(c.settings->MaxValue(), 10);
        // Four classes over the unchanged range 0 to 10 give a step of 2.5; the old step of 2
        // would mean that the range was not applied again after the count.
        EXPECT_EQ(c.settings->StepValue(), 2.5);
        EXPECT_TRUE(c.settings->SeriesInLegend());
    }
}

// The box shows 0.123 as "0.12". OK may take the number from the text only if the user edited it,
// or each visit to the window would lose decimals.
TEST(DataClassify, AnUntouchedFieldKeepsItsPrecision)
{
    auto p = fiveIntervals();
    p->setMinValue(0.123);
    {
        Classify c(p);
        EXPECT_EQ(c.w.txtMin->text(), QStringLiteral("0.12"));
        c.w.chkClassiffyAsMissing->click();
        c.w.cmdOK_Click();
        EXPECT_TRUE(c.w.IsDirty());
        EXPECT_TRUE(c.settings->OutOfRangeAsMissing());
        EXPECT_EQ(c.settings->MinValue(), 0.123) << "another change does not round the minimum";
    }
    {
        // Uses the same settings again; they still hold 0.123 after the first window.
        Classify c(p);
        c.w.txtMin->setText(QStringLiteral("0.1"));
        c.w.cmdOK_Click();
        EXPECT_EQ(c.settings->MinValue(), 0.1) << "an edited field is taken as typed";
    }
}

// "0.0#" is not in the list, so the box falls back to General and the step shows as "2" without
// decimals. OK then writes General and reports a change, although the user touched nothing.
TEST(DataClassify, AFormatOfNoEntryShowsGeneralAndOkWritesIt)
{
    auto p = fiveIntervals();
    p->setValueFormat(QStringLiteral("0.0#"));
    Classify c(p);
    EXPECT_EQ(c.w.cboFormat->currentText(), QStringLiteral("General"));
    EXPECT_EQ(c.w.txtStep->text(), QStringLiteral("2"));
    c.w.cmdOK_Click();
    EXPECT_TRUE(c.w.IsDirty());
    EXPECT_EQ(c.settings->ValueFormat(), QStringLiteral("General"));
}

// Switching on takes ten classes over the data range, -5 to 50, and locks the fields that would
// contradict it. Switching off brings back the earlier method and class count, but not the earlier
// range.
TEST(DataClassify, AutomaticClassificationOnAndOff)
{
    auto p = fiveIntervals();
    p->setClassificationType(mplCfEqualStep);
    Classify c(p, -5, 50);
    c.w.chkAutoClassify->setChecked(true);
    EXPECT_EQ(c.w.workingType(), mplCfEqualIntervalAutomatic);
    EXPECT_EQ(c.w.cboClasses->currentText(), QStringLiteral("10"));
    EXPECT_EQ(c.w.workingCount(), 10);
    EXPECT_EQ(c.w.txtMin->text(), QStringLiteral("-5.00"));
    EXPECT_EQ(c.w.txtMax->text(), QStringLiteral("50.00"));
    for (QWidget* field : std::initializer_list<QWidget*>{c.w.cboMethod, c.w.txtMin, c.w.txtMax, c.w.txtStep, c.w.cmdDefault})
        EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();

    c.w.chkAutoClassify->setChecked(false);
    EXPECT_EQ(c.w.workingType(), mplCfEqualStep);
    EXPECT_EQ(c.w.workingCount(), 5);
    EXPECT_EQ(c.w.cboClasses->currentText(), QStringLiteral("5"));
    EXPECT_EQ(c.w.workingMin(), -5) << "the data range stays";
    EXPECT_TRUE(c.w.txtStep->isEnabled());

    // Settings that were automatic come back as equal intervals.
    auto automatic = fiveIntervals();
    automatic->setClassificationType(mplCfEqualIntervalAutomatic);
    Classify a(automatic);
    EXPECT_TRUE(a.w.chkAutoClassify->isChecked());
    a.w.chkAutoClassify->setChecked(false);
    EXPECT_EQ(a.w.workingType(), mplCfEqualInterval);
}

// Default goes back to equal intervals over the data range, and also to two decimals: the format
// was "0.0", yet the minimum shows as "1.00". The class count stays 5, so the step is (21 - 1) / 5
// = 4.
TEST(DataClassify, DefaultTakesTheDataRangeAndIsHiddenWithoutOne)
{
    auto p = fiveIntervals();
    p->setValueFormat(QStringLiteral("0.0"));
    p->setClassificationType(mplCfUserDefined);
    Classify c(p, 1, 21);
    c.w.cmdDefault_Click();
    EXPECT_EQ(c.w.workingType(), mplCfEqualInterval);
    EXPECT_EQ(c.w.txtMin->text(), QStringLiteral("1.00"));
    EXPECT_EQ(c.w.txtMax->text(), QStringLiteral("21.00"));
    EXPECT_EQ(c.w.txtStep->text(), QStringLiteral("4.00"));
    EXPECT_EQ(c.w.workingCount(), 5);

    Classify unknown(fiveIntervals(), -999, -999);
    // isHidden is asked, not isVisible: the window is never shown here, so isVisible would be
    // false for any button.
    EXPECT_TRUE(unknown.w.cmdDefault->isHidden());
}

// The first round through OK makes the window dirty, so the second one proves that Cancel and the
// close box clear that flag and do not just leave it off.
TEST(DataClassify, CancelAndTheCloseBoxWriteNothing)
{
    for (bool closeBox : {false, true}) {
        Classify c(fiveIntervals());
        c.w.show();
        c.w.cboRangeFormat->setCurrentIndex(1);
        c.w.cmdOK_Click();
        ASSERT_TRUE(c.w.IsDirty());
        // Puts the settings back to 0, so that the last check can tell a written 2 from the 1 of
        // the first round.
        c.settings->setRangeFormat(0);
        c.w.show();
        c.w.cboRangeFormat->setCurrentIndex(2);
        if (closeBox) c.w.close();
        else c.w.cmdCancel_Click();
        EXPECT_FALSE(c.w.IsDirty());
        EXPECT_FALSE(c.w.isVisible());
        EXPECT_TRUE(c.w.IsLoaded()) << "the caller unloads it";
        EXPECT_EQ(c.settings->RangeFormat(), 0);
    }
}

TEST(DataClassify, WithoutSettingsTheWindowDoesNotLoad)
{
    frmDataClassify w;
    // Caught by hand because the error number matters; EXPECT_THROW would check just the type.
    try {
        w.Load();
        FAIL() << "loaded without settings";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), vb::err::ObjectVariableNotSet);
    }
    EXPECT_FALSE(w.IsLoaded());
}
