// The isoline window on isoline settings with their own line and font: the
// lists, whole-pixel widths, every box checked before anything is written,
// the font and colour choosers, and writing only what differs.
#include "DialogsTestSupport.h"

#include "map/dialogs/frmDataIsoline.h"

#include "forms/CommonDialogs.h"
#include "forms/Prompts.h"
#include "map/controls/PictureBox.h"
#include "vb/Locale.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace ovnmdlg;
using namespace dialogs_test;

namespace {

using Isolines = Opened<frmDataIsoline, FakeIsoline>;

// The texts come back in list order, so comparing them with a QStringList fails on a moved or
// extra entry as well as on a missing one.
QStringList itemsOf(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
}

} // namespace

TEST(DataIsoline, ListsAndValuesAfterLoading)
{
    // The distances are formatted with the desktop's decimal sign, so the same window is checked
    // with a point and with a comma. The expected texts follow vb::decimalSeparator() and not the
    // name of the locale.
    for (const char* locale : {"C", "nl_NL"}) {
        SCOPED_TRACE(locale);
        // The scope has to come before the window, whose texts are formatted while it loads. Set
        // later, "nl_NL" would still find "0.25" in the distance box.
        const vb::LocaleScope scope{QString::fromLatin1(locale)};
        const bool comma = vb::decimalSeparator() == QLatin1String(",");
        Isolines i;
        EXPECT_EQ(itemsOf(i.w.cmbRangeStep), QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
        // The position in this list doubles as the style's number: OkWritesWhatDiffersInItsOrder
        // selects index mplLSDash and then finds that same value in the line's Style(). An entry
        // moved here would stand for another style.
        EXPECT_EQ(itemsOf(i.w.cmbLineStyle),
                  QStringList({"Solid", "Dash", "Dot", "Dash-Dot", "Dash-Dot-Dot", "Invisible", "Inside Solid"}));
        const QStringList distances = comma ? QStringList{"0,1", "0,15", "0,2", "0,25", "0,3", "0,4", "0,5"}
                                            : QStringList{"0.1", "0.15", "0.2", "0.25", "0.3", "0.4", "0.5"};
        EXPECT_EQ(itemsOf(i.w.cmbLabelDistance), distances);
        EXPECT_EQ(i.w.cmbLabelDistance->currentText(), comma ? QStringLiteral("0,25") : QStringLiteral("0.25"));
        EXPECT_EQ(i.w.cmbRangeStep->currentText(), QStringLiteral("1"));
        EXPECT_EQ(i.w.pctColor->BackColor(), 0x0000FF);
        EXPECT_EQ(i.w.txtLineWidth->text(), QStringLiteral("1"));
        EXPECT_EQ(i.w.txtLineMaxWidth->text(), QStringLiteral("3"));
        EXPECT_TRUE(i.w.chkLabelVisible->isChecked());
        // ASSERT ends the test on a null font, which the lines below would otherwise dereference.
        ASSERT_TRUE(i.w.workingFont());
        EXPECT_EQ(i.w.workingFont()->Name(), QStringLiteral("Liberation Sans"));
        EXPECT_EQ(i.w.workingFont()->Size(), 8);
    }
}

TEST(DataIsoline, WidthsAreWholePixelsRoundedHalfToEven)
{
    for (const char* locale : {"C", "nl_NL"}) {
        const vb::LocaleScope scope{QString::fromLatin1(locale)};
        const QString sep = vb::decimalSeparator();
        SCOPED_TRACE(locale);
        // 2.5 must become 2 and 3.5 must become 4. Rounding halves up would give 3 for the first
        // and cutting the fraction would give 3 for the second, so the pair tells half to even
        // from both. Either result differs from the loaded width of 1, so the window is dirty each
        // time.
        for (const auto& [typed, written] : {std::pair{"2", 2.0}, std::pair{"3", 4.0}}) {
            Isolines i;
            i.w.txtLineWidth->setText(QString::fromLatin1(typed) + sep + QStringLiteral("5"));
            i.w.cmdOK_Click();
            EXPECT_EQ(i.settings->line->Width(), written);
            EXPECT_TRUE(i.w.IsDirty());
        }
        // A label distance keeps its fraction.
        Isolines i;
        // 0.33 is not among the listed distances, so it goes in as free text; the box has to
        // accept values outside its list.
        i.w.cmbLabelDistance->setEditText(QStringLiteral("0") + sep + QStringLiteral("33"));
        i.w.cmdOK_Click();
        EXPECT_EQ(i.settings->distance, 0.33);
    }
}

// Rounded half to even, 1.5 would become 2. A width still at 1.5 after OK, with nothing logged,
// shows that rounding applies to a typed width and not to a stored one that was merely displayed.
TEST(DataIsoline, AnUntouchedWidthIsNotRounded)
{
    Isolines i;
    i.settings->line->setWidth(1.5);
    // The log is emptied after the setup, so whatever it holds at the end comes from cmdOK_Click.
    i.settings->writes.clear();
    // The window took its values when it first loaded, so a changed setting shows after a round of
    // Unload, Register and Load. Register goes before Load because loading reads from the
    // registered settings.
    i.w.Unload();
    i.w.Register(i.settings);
    i.w.Load();
    EXPECT_EQ(i.w.txtLineWidth->text(), QStringLiteral("1.5"));
    i.w.cmdOK_Click();
    EXPECT_EQ(i.settings->line->Width(), 1.5);
    EXPECT_FALSE(i.w.IsDirty());
    EXPECT_TRUE(i.settings->writes.isEmpty());
}

TEST(DataIsoline, EveryBoxIsCheckedBeforeAnythingIsWritten)
{
    forms::PromptRecorder prompts;
    forms::DialogRecorder dialogs;
    struct Case {
        const char* box;
        const char* text;
        const char* title;
    };
    // Each row spoils one box. 99999999999 is a number but does not fit in 32 bits, so it is
    // reported as a range error where the words are reported as no number.
    const Case cases[] = {
        {"cmbRangeStep", "abc", "Invalid number"},
        {"txtLineWidth", "breed", "Invalid number"},
        {"txtLineMaxWidth", "99999999999", "Invalid range"},
        {"cmbLabelDistance", "ver", "Invalid number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        Isolines i;
        // Changes before the box in error are not written either.
        i.w.cmbRangeStep->setEditText(QStringLiteral("4"));
        // The answer is queued before the click, because the recorder replies in place of the
        // dialog while pctColor_Click is still running.
        dialogs.answerColor(0x00FF00);
        i.w.pctColor_Click();
        // The box is looked up by object name so that one table can hold combo boxes and line
        // edits. Whatever is not a combo box is cast to a line edit unchecked, so a name added to
        // the table must belong to one of these two kinds.
        QWidget* box = i.w.findChild<QWidget*>(QString::fromLatin1(c.box));
        if (auto* combo = qobject_cast<QComboBox*>(box)) combo->setEditText(QString::fromLatin1(c.text));
        else static_cast<QLineEdit*>(box)->setText(QString::fromLatin1(c.text));
        prompts.answer(forms::vbOK);
        i.w.cmdOK_Click();
        EXPECT_EQ(prompts.last().title, QString::fromLatin1(c.title));
        // The new colour, and in all rows but the first the step of 4, are valid edits that differ
        // from the settings. An empty log therefore means that OK finished its checks before its
        // first write.
        EXPECT_TRUE(i.settings->writes.isEmpty()) << i.settings->writes.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(i.w.IsDirty());
    }
}

// A label distance typed with the other language's decimal sign is refused,
// not written as 33.
TEST(DataIsoline, ADistanceWithTheOtherDecimalSignIsNoNumber)
{
    expectTypedNumbers({{"nl_NL", "0.33", std::nullopt},
                        {"C", "0,33", std::nullopt},
                        {"en_US", "0,33", std::nullopt},
                        {"nl_NL", "0,33", 0.33},
                        {"en_US", "0.33", 0.33}},
                       [](const QString& text) -> std::optional<double> {
                           Isolines i;
                           i.w.cmbLabelDistance->setEditText(text);
                           i.w.cmdOK_Click();
                           // An empty log is read as a refusal. That works because the accepted
                           // 0.33 differs from the loaded distance of 0.25 and so has to be
                           // written; a test text equal to 0.25 would look refused.
                           if (i.settings->writes.isEmpty()) return std::nullopt;
                           return i.settings->distance;
                       });
}

// Each control is moved away from its loaded value, so each setting has a reason to appear in the
// log. Comparing the whole list also catches a setting written twice or out of turn.
TEST(DataIsoline, OkWritesWhatDiffersInItsOrder)
{
    forms::DialogRecorder dialogs;
    Isolines i;
    i.w.cmbRangeStep->setEditText(QStringLiteral("2"));
    dialogs.answerColor(0x808080);
    i.w.pctColor_Click();
    i.w.txtLineWidth->setText(QStringLiteral("3"));
    // The index is the style's own number, as the expected Style() below confirms.
    i.w.cmbLineStyle->setCurrentIndex(mplLSDash);
    i.w.chkLineUseRangeColor->setChecked(true);
    i.w.chkLineUseRangeWidth->setChecked(true);
    i.w.txtLineMaxWidth->setText(QStringLiteral("5"));
    i.w.chkLabelVisible->setChecked(false);
    i.w.chkLabelAllIsolines->setChecked(true);
    i.w.chkLabelUseRangeColor->setChecked(true);
    i.w.cmbLabelDistance->setEditText(QStringLiteral("0.5"));
    // The choice differs from the loaded font in face, size, colour and all four flags, so each
    // font property is due for writing.
    forms::FontChoice chosen{QStringLiteral("DejaVu Serif"), 11, true, true, true, true, 0x0000C0};
    dialogs.answerFont(chosen);
    i.w.cmdFont_Click();
    i.w.cmdOK_Click();
    // The order belongs to OK: step, line, range options, labels, and the font last with its
    // colour after its other properties.
    EXPECT_EQ(i.settings->writes,
              QStringList({"StepRange=2", "Line.Color", "Line.Width", "Line.Style", "LineUseRangeColor=true",
                           "LineUseRangeWidth=true", "LineMaxRangeWidth=5", "LabelVisible=false", "LabelAllLines=true",
                           "LabelUseRangeColor=true", "LabelDistance=0.5", "Font.Bold", "Font.Italic", "Font.Name",
                           "Font.Size", "Font.StrikeThru", "Font.Underline", "Font.Color"}));
    EXPECT_EQ(i.settings->line->Color(), 0x808080);
    EXPECT_EQ(i.settings->line->Width(), 3);
    EXPECT_EQ(i.settings->line->Style(), mplLSDash);
    EXPECT_EQ(i.settings->font->Name(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(i.settings->font->Size(), 11);
    EXPECT_EQ(i.settings->font->Color(), 0x0000C0);
    EXPECT_TRUE(i.w.IsDirty());
    EXPECT_TRUE(i.w.isHidden());

    // The font chooser opened with the working font.
    const forms::DialogRecorder::Record& font = dialogs.records().back();
    EXPECT_EQ(font.kind, forms::DialogRecorder::Font);
    EXPECT_EQ(font.font.name, QStringLiteral("Liberation Sans"));
    EXPECT_EQ(font.font.size, 8);
}

TEST(DataIsoline, TheFontIsWrittenOnlyWhenItDiffers)
{
    forms::DialogRecorder dialogs;
    {
        // The same face in other letters is the same font.
        Isolines i;
        // The working font takes over the new spelling, yet OK compares names without regard to
        // case and leaves the settings' font alone. The fields not given here keep their defaults,
        // which must match the loaded font for the log to stay empty.
        dialogs.answerFont({QStringLiteral("LIBERATION SANS"), 8});
        i.w.cmdFont_Click();
        EXPECT_EQ(i.w.workingFont()->Name(), QStringLiteral("LIBERATION SANS"));
        i.w.cmdOK_Click();
        EXPECT_TRUE(i.settings->writes.isEmpty());
        EXPECT_FALSE(i.w.IsDirty());
    }
    {
        // A cancelled chooser keeps the working font.
        Isolines i;
        dialogs.cancel();
        i.w.cmdFont_Click();
        i.w.cmdOK_Click();
        EXPECT_TRUE(i.settings->writes.isEmpty());
        EXPECT_FALSE(i.w.IsDirty());
    }
}

TEST(DataIsoline, ARangeStepOutsideTheListIsKept)
{
    Isolines i;
    // 12 lies beyond the last entry, 10. The box has to show it as free text; falling back to a
    // list entry would make an OK without edits write that entry over the 12.
    i.settings->stepRange = 12;
    i.w.Unload();
    i.w.Register(i.settings);
    i.w.Load();
    EXPECT_EQ(i.w.cmbRangeStep->currentText(), QStringLiteral("12"));
    i.w.cmdOK_Click();
    EXPECT_EQ(i.settings->stepRange, 12);
    EXPECT_TRUE(i.settings->writes.isEmpty());
}

TEST(DataIsoline, CancelAfterAColourWritesNothing)
{
    forms::DialogRecorder dialogs;
    // The first pass leaves through cmdCancel_Click, the second through the window's own close,
    // and both must end in the same state.
    for (bool closeBox : {false, true}) {
        Isolines i;
        // A window never shown counts as hidden already, so without this the isHidden() check
        // below would prove nothing.
        i.w.show();
        dialogs.answerColor(0x00FF00);
        i.w.pctColor_Click();
        EXPECT_EQ(i.w.pctColor->BackColor(), 0x00FF00);
        if (closeBox) i.w.close();
        else i.w.cmdCancel_Click();
        EXPECT_TRUE(i.w.isHidden());
        EXPECT_FALSE(i.w.IsDirty());
        // The box already shows 0x00FF00 while the line still has its old colour: a chosen colour
        // waits in the window until OK.
        EXPECT_EQ(i.settings->line->Color(), 0x0000FF);
        EXPECT_TRUE(i.settings->writes.isEmpty());
    }
    // A cancelled colour chooser leaves the box as it was.
    Isolines i;
    dialogs.cancel();
    i.w.pctColor_Click();
    EXPECT_EQ(i.w.pctColor->BackColor(), 0x0000FF);
}

TEST(DataIsoline, WithoutSettingsOkLeavesTheWindowOpen)
{
    frmDataIsoline w;
    // No Register comes before this Load, and the load still succeeds; the width box then shows
    // "1" with no settings behind it.
    w.Load();
    w.show();
    EXPECT_EQ(w.txtLineWidth->text(), QStringLiteral("1"));
    // With nothing to write to, OK returns without hiding the window, so Cancel is the way out
    // here.
    w.cmdOK_Click();
    EXPECT_TRUE(w.isVisible());
    w.cmdCancel_Click();
    EXPECT_TRUE(w.isHidden());
    w.Unload();
}
