// The shading window on shade settings of the older and the newer contract:
// what it shows, the sixteen checks of OK, the values it writes (only those
// that differ, in their order), the mirrored boxes and the suggested scale
// factor.
#include "DialogsTestSupport.h"

#include "map/dialogs/frmDataShade.h"

#include "forms/Application.h"
#include "forms/Prompts.h"
#include "vb/Locale.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <string>

using namespace ovnmdlg;
using namespace dialogs_test;

namespace {

// The parameter selects the contract: FakeShade for the older one, FakeShade2 for the newer one.
template <class Shade>
using Shading = Opened<frmDataShade, Shade>;

} // namespace

TEST(DataShade, TheOlderContractOffersOnlyDarkening)
{
    Shading<FakeShade> s;
    EXPECT_EQ(s.w.cmbShadeVersion->currentText(), QStringLiteral("Darkening"));
    // With one method on offer there is nothing to choose, so the list is greyed; the newer
    // contract enables it.
    EXPECT_FALSE(s.w.cmbShadeVersion->isEnabled());
    EXPECT_FALSE(s.w.fraIntensity1->isHidden());
    EXPECT_TRUE(s.w.fraIntensity2->isHidden());
    EXPECT_EQ(s.w.txtAltitude->text(), QStringLiteral("45"));
    EXPECT_EQ(s.w.txtAzimuth->text(), QStringLiteral("315"));
    EXPECT_EQ(s.w.cmbCombine->currentText(), QStringLiteral("Shade and Colors"));
    EXPECT_EQ(s.w.txtMinIntensity->text(), QStringLiteral("50"));
    EXPECT_EQ(s.w.txtNrOfShades->text(), QStringLiteral("128"));
    EXPECT_EQ(s.w.txtScaleFactor->text(), QStringLiteral("0.001"));
    // The boxes of the other method keep their design texts and pass.
    EXPECT_EQ(s.w.txtIntensityMid->text(), QStringLiteral("100"));
    EXPECT_EQ(s.w.txtIntensityMax->text(), QStringLiteral("150"));
    EXPECT_EQ(s.w.txtAltitudeDefault->text(), QStringLiteral("30"));

    // 30 differs from the loaded 45, which gives OK one real change to write.
    s.w.txtAltitude->setText(QStringLiteral("30"));
    s.w.cmdOK_Click();
    // LastShadeIndex comes along without an edit and repeats the number of shades, 128. There is
    // no FirstShadeIndex here, which the newer contract writes as well.
    EXPECT_EQ(s.settings->writes, QStringList({"Altitude=30", "LastShadeIndex=128"}));
    EXPECT_TRUE(s.w.IsDirty());
    EXPECT_TRUE(s.w.isHidden());
}

TEST(DataShade, TheNewerContractFillsEveryBox)
{
    Shading<FakeShade2> s;
    EXPECT_EQ(s.w.cmbShadeVersion->currentText(), QStringLiteral("Sun and shadow"));
    EXPECT_TRUE(s.w.cmbShadeVersion->isEnabled());
    EXPECT_TRUE(s.w.fraIntensity1->isHidden());
    EXPECT_FALSE(s.w.fraIntensity2->isHidden());
    EXPECT_EQ(s.w.txtIntensityMin->text(), QStringLiteral("50"));
    EXPECT_EQ(s.w.txtIntensityMid->text(), QStringLiteral("100"));
    EXPECT_EQ(s.w.txtIntensityMax->text(), QStringLiteral("150"));
    EXPECT_EQ(s.w.txtNrOfShades2->text(), QStringLiteral("128"));
    EXPECT_EQ(s.w.txtAltitudeDefault->text(), QStringLiteral("30"));
    EXPECT_FALSE(s.w.chkMidIndexAutomatic->isChecked());
    // Both frames occupy the same rectangle, so changing the method swaps one for the other in
    // place.
    EXPECT_EQ(s.w.fraIntensity2->geometry(), s.w.fraIntensity1->geometry());

    // Index 0 is Darkening. The switch is checked in the window alone; the settings would learn of
    // it through OK.
    s.w.cmbShadeVersion->setCurrentIndex(0);
    EXPECT_FALSE(s.w.fraIntensity1->isHidden());
    EXPECT_TRUE(s.w.fraIntensity2->isHidden());
    // The first way of combining greys both intensity frames, the hidden one included, so that a
    // later change of method cannot bring up an enabled frame.
    s.w.cmbCombine->setCurrentIndex(0);
    EXPECT_FALSE(s.w.fraIntensity1->isEnabled());
    EXPECT_FALSE(s.w.fraIntensity2->isEnabled());
    s.w.cmbCombine->setCurrentIndex(2);
    EXPECT_TRUE(s.w.fraIntensity1->isEnabled());
}

TEST(DataShade, TheMirroredBoxesShowOneText)
{
    Shading<FakeShade2> s;
    // Each of the four boxes is edited once, so the copying is proven in both directions. Each
    // step uses a new number, so a text left from the step before cannot pass for a copy.
    s.w.txtMinIntensity->setText(QStringLiteral("40"));
    EXPECT_EQ(s.w.txtIntensityMin->text(), QStringLiteral("40"));
    s.w.txtIntensityMin->setText(QStringLiteral("35"));
    EXPECT_EQ(s.w.txtMinIntensity->text(), QStringLiteral("35"));
    s.w.txtNrOfShades2->setText(QStringLiteral("64"));
    EXPECT_EQ(s.w.txtNrOfShades->text(), QStringLiteral("64"));
    s.w.txtNrOfShades->setText(QStringLiteral("32"));
    EXPECT_EQ(s.w.txtNrOfShades2->text(), QStringLiteral("32"));
}

TEST(DataShade, OkChecksEveryBoxFirst)
{
    // The two texts also decide the expected title further down, so a case does not need to name
    // it.
    const QString number = QStringLiteral("Valid number required."), range = QStringLiteral("Number not within range.");
    struct Case {
        const char* what;
        bool darkening;
        std::vector<std::pair<const char*, const char*>> texts;  // box, text
        QString message;
        const char* focus;
    };
    // The first two rows fix the order for the angles: both must be numbers before either range is
    // tested, so "x" for the azimuth is reported ahead of an altitude of 91. Where two boxes
    // contradict each other, the reported one is fixed too: 120 above 100 is reported at the full
    // sun, 60 above 50 at the full shade. The hidden mid light of 200 fails against the untouched
    // 150.
    const std::vector<Case> cases = {
        {"altitude no number", false, {{"txtAltitude", "hoog"}, {"txtAzimuth", "x"}}, number, "txtAltitude"},
        {"azimuth no number", false, {{"txtAzimuth", "x"}, {"txtAltitude", "91"}}, number, "txtAzimuth"},
        {"altitude 91", false, {{"txtAltitude", "91"}}, range, "txtAltitude"},
        {"azimuth 361", false, {{"txtAzimuth", "361"}}, range, "txtAzimuth"},
        {"scale factor", false, {{"txtScaleFactor", "f"}}, number, "txtScaleFactor"},
        {"multiplier", false, {{"txtScaleMultiplier", "m"}}, number, "txtScaleMultiplier"},
        {"negative factor", false, {{"txtScaleFactor", "-1"}}, range, "txtScaleFactor"},
        {"negative multiplier", false, {{"txtScaleMultiplier", "-0.5"}}, range, "txtScaleMultiplier"},
        {"first shade", false, {{"txtFirstShadeIndex", "e"}}, number, "txtFirstShadeIndex"},
        {"first shade 0", false, {{"txtFirstShadeIndex", "0"}}, range, "txtFirstShadeIndex"},
        {"mid light", false, {{"txtIntensityMid", "x"}}, number, "txtIntensityMid"},
        {"full sun", false, {{"txtIntensityMax", "x"}}, number, "txtIntensityMax"},
        {"mid above full sun", false, {{"txtIntensityMid", "120"}, {"txtIntensityMax", "100"}}, range, "txtIntensityMax"},
        {"full shade above mid", false, {{"txtIntensityMin", "60"}, {"txtIntensityMid", "50"}}, range, "txtIntensityMin"},
        {"negative full shade", false, {{"txtIntensityMin", "-1"}}, range, "txtIntensityMin"},
        {"shades 0", false, {{"txtNrOfShades2", "0"}}, range, "txtNrOfShades2"},
        {"shades no number", false, {{"txtNrOfShades2", "veel"}}, number, "txtNrOfShades2"},
        {"darkening intensity 101", true, {{"txtMinIntensity", "101"}}, range, "txtMinIntensity"},
        {"darkening shades 256", true, {{"txtNrOfShades", "256"}}, range, "txtNrOfShades"},
        {"darkening: the hidden mid is tested too", true, {{"txtIntensityMid", "200"}}, range, "txtIntensityMax"},
        {"reference altitude", false, {{"txtAltitudeDefault", "r"}}, number, "txtAltitudeDefault"},
        {"reference altitude 91", false, {{"txtAltitudeDefault", "91"}}, range, "txtAltitudeDefault"},
    };
    forms::PromptRecorder prompts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shading<FakeShade2> s;
        s.w.show();
        // The window loads with Sun and shadow, so the darkening rows switch over before their
        // texts are set.
        if (c.darkening) s.w.cmbShadeVersion->setCurrentIndex(0);
        // The names in the table must match the object names of line edits in the window, since
        // the result of the lookup is used without a test for null. Texts can be set in hidden
        // boxes as well.
        for (const auto& [box, text] : c.texts)
            s.w.findChild<QLineEdit*>(QString::fromLatin1(box))->setText(QString::fromLatin1(text));
        QLineEdit* focus = s.w.findChild<QLineEdit*>(QString::fromLatin1(c.focus));
        // Starting on the OK button keeps a box from having the focus by chance before the check
        // runs.
        giveFocus(s.w.cmdOK);
        prompts.answer(forms::vbOK);
        s.w.cmdOK_Click();
        EXPECT_EQ(prompts.last().text, c.message);
        EXPECT_EQ(prompts.last().title, c.message == number ? QStringLiteral("Invalid number") : QStringLiteral("Invalid range"));
        EXPECT_EQ(prompts.last().buttons, forms::vbInformation | forms::vbOKOnly);
        // In the row with the hidden mid light the reported box lies in the hidden frame and
        // cannot take the focus. For such a box the message is tested and the focus is not.
        if (focus->isVisibleTo(&s.w)) {
            EXPECT_EQ(QApplication::focusWidget(), focus);
        }
        EXPECT_TRUE(s.settings->writes.isEmpty()) << s.settings->writes.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(s.w.isVisible()) << "the window stays open";
    }
    // A number beyond 32 bits fails the check as an unexpected error.
    Shading<FakeShade2> s;
    // The text is a number, so it gets past the test for one and fails in the conversion, as it is
    // above 2147483647. The prompt then carries the text of the error instead of one of the two
    // messages used above.
    s.w.txtAltitude->setText(QStringLiteral("99999999999"));
    prompts.answer(forms::vbOK);
    s.w.cmdOK_Click();
    EXPECT_EQ(prompts.last().title, QStringLiteral("Unexpected error"));
    EXPECT_EQ(prompts.last().text, QStringLiteral("Overflow"));
    EXPECT_TRUE(s.settings->writes.isEmpty());
}

TEST(DataShade, WholeDegreesRoundHalfToEvenInTheUsersLocale)
{
    for (const char* locale : {"C", "nl_NL"}) {
        const vb::LocaleScope scope{QString::fromLatin1(locale)};
        const QString sep = vb::decimalSeparator();
        SCOPED_TRACE(locale);
        // 44.5 must become 44 and 45.5 must become 46. Rounding halves up would turn 44.5 into 45,
        // which is the loaded altitude, so nothing would be written for it and both checks below
        // would fail.
        for (const auto& [typed, written] : {std::pair{"44", 44}, std::pair{"45", 46}}) {
            Shading<FakeShade2> s;
            s.w.txtAltitude->setText(QString::fromLatin1(typed) + sep + QStringLiteral("5"));
            s.w.cmdOK_Click();
            EXPECT_EQ(s.settings->altitude, written);
            EXPECT_TRUE(s.settings->writes.contains(QStringLiteral("Altitude=%1").arg(written)));
        }
    }
}

// A number typed with the other language's decimal sign is refused as a
// word is, not read ten times as large; one grouped as the user's format
// groups it is read.
TEST(DataShade, ADecimalWithTheOtherSignIsNoNumber)
{
    // A row is either refused, with null in the last field, or accepted, with the exact entry
    // expected in the log. A comma or point that groups is accepted before three digits, as in
    // "1,000" for 1000 in en_US, but not in "2,5".
    struct Case {
        const char* locale;
        const char* box;
        const char* text;
        const char* written; // nullptr: refused as no number
    } cases[] = {
        {"nl_NL", "txtScaleFactor", "0.5", nullptr},
        {"nl_NL", "txtAltitude", "44.5", nullptr},
        {"C", "txtScaleFactor", "0,5", nullptr},
        {"en_US", "txtScaleMultiplier", "2,5", nullptr},
        {"nl_NL", "txtScaleFactor", "0,5", "ScaleFactor=0.5"},
        {"en_US", "txtScaleMultiplier", "1,000", "ScaleMultiplier=1000"},
        {"nl_NL", "txtScaleMultiplier", "1.000", "ScaleMultiplier=1000"},
    };
    forms::PromptRecorder prompts;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.box + " " + c.text);
        const vb::LocaleScope scope{QString::fromLatin1(c.locale)};
        Shading<FakeShade2> s;
        s.w.findChild<QLineEdit*>(QString::fromLatin1(c.box))->setText(QString::fromLatin1(c.text));
        // One recorder serves all rows, so a prompt of this row shows as a rise in the count and
        // not as a count of one.
        const std::size_t before = prompts.count();
        // An answer is queued just for the rows that should prompt, so none is left over for a
        // later row.
        if (!c.written) prompts.answer(forms::vbOK);
        s.w.cmdOK_Click();
        if (c.written) {
            EXPECT_EQ(prompts.count(), before);
            // The log is searched and not compared as a whole, because the two shade indexes are
            // written at every OK.
            EXPECT_TRUE(s.settings->writes.contains(QString::fromLatin1(c.written))) << s.settings->writes.join(QLatin1Char(' ')).toStdString();
        } else {
            // ASSERT stops here when no prompt came; last() would otherwise speak of an earlier
            // row.
            ASSERT_EQ(prompts.count(), before + 1);
            EXPECT_EQ(prompts.last().text, QStringLiteral("Valid number required."));
            EXPECT_TRUE(s.settings->writes.isEmpty()) << s.settings->writes.join(QLatin1Char(' ')).toStdString();
        }
    }
}

TEST(DataShade, OkWritesWhatDiffersInItsOrder)
{
    {
        Shading<FakeShade2> s;
        s.w.cmdOK_Click();
        EXPECT_EQ(s.settings->writes, QStringList({"LastShadeIndex=128", "FirstShadeIndex=1"}))
            << "unchanged: only the shade indexes, always written";
        // The two index writes do not count as a change, so OK without edits leaves the flag
        // clear.
        EXPECT_FALSE(s.w.IsDirty());
    }
    {
        Shading<FakeShade2> s;
        s.w.txtAltitude->setText(QStringLiteral("30"));
        s.w.txtAzimuth->setText(QStringLiteral("270"));
        s.w.cmbCombine->setCurrentIndex(2);
        s.w.txtIntensityMin->setText(QStringLiteral("40"));
        s.w.txtIntensityMid->setText(QStringLiteral("110"));
        s.w.txtIntensityMax->setText(QStringLiteral("160"));
        s.w.txtAltitudeDefault->setText(QStringLiteral("20"));
        // Ticking this box ends up as MidShadeIndexAutomatic=false in the log below.
        s.w.chkMidIndexAutomatic->setChecked(true);
        s.w.txtNrOfShades2->setText(QStringLiteral("64"));
        s.w.txtFirstShadeIndex->setText(QStringLiteral("3"));
        s.w.chkScaleAutomatic->setChecked(true);
        s.w.txtScaleFactor->setText(QStringLiteral("0.5"));
        s.w.txtScaleMultiplier->setText(QStringLiteral("2"));
        // The method is changed last here but comes first in the log, so the order is that of OK
        // and not that of the edits.
        s.w.cmbShadeVersion->setCurrentIndex(0);
        s.w.cmdOK_Click();
        // The intensities are typed in percent and stored as fractions: 40 becomes 0.4, 110
        // becomes 1.1 and 160 becomes 1.6. The reference altitude of 20 is stored as -20. The one
        // box with 64 feeds both NrOfClasses and LastShadeIndex, and the last index stays 64
        // although the first is 3. Darkening is stored as 10.
        EXPECT_EQ(s.settings->writes,
                  QStringList({"VersionLoaded=10", "Altitude=30", "Azimuth=270", "CombineOption=2", "MinIntensity=0.4",
                               "MidIntensity=1.1", "MaxIntensity=1.6", "MidShadeIndex=-20", "MidShadeIndexAutomatic=false",
                               "NrOfClasses=64", "LastShadeIndex=64", "FirstShadeIndex=3", "ScaleAutomatic=true",
                               "ScaleFactor=0.5", "ScaleMultiplier=2"}));
        EXPECT_TRUE(s.w.IsDirty());
    }
}

TEST(DataShade, AMethodOfNoEntryBecomesSunAndShadow)
{
    Shading<FakeShade2> s;
    // 15 is neither the 10 written for Darkening nor the 20 written for Sun and shadow, so no
    // entry of the list fits it.
    s.settings->versionLoaded = 15;
    s.settings->firstShadeIndex = 4;
    // The window is loaded again because it read the method when it was first opened.
    s.w.Unload();
    s.w.Register(s.settings);
    s.w.Load();
    EXPECT_EQ(s.w.cmbShadeVersion->currentText(), QStringLiteral("Sun and shadow"));
    s.w.cmdOK_Click();
    // OK stores the entry shown, 20, in place of the 15, and the first shade index goes from 4 to
    // 1. The window is dirty although no control was touched.
    EXPECT_EQ(s.settings->versionLoaded, 20);
    EXPECT_EQ(s.settings->firstShadeIndex, 1);
    EXPECT_TRUE(s.w.IsDirty());
}

TEST(DataShade, TheReferenceAltitudeIsKeptNegative)
{
    Shading<FakeShade2> s;
    // A positive 17 is stored here, where OK itself would store a negative number. The box shows
    // 17 without a sign.
    s.settings->midShadeIndex = 17;
    s.w.Unload();
    s.w.Register(s.settings);
    s.w.Load();
    EXPECT_EQ(s.w.txtAltitudeDefault->text(), QStringLiteral("17"));
    s.w.cmdOK_Click();
    // The equals sign keeps the search from matching MidShadeIndexAutomatic. The 17 keeps its
    // sign, since an altitude that was not edited is not written back.
    EXPECT_FALSE(s.settings->writes.join(QLatin1Char(' ')).contains(QStringLiteral("MidShadeIndex=")));
    // The first OK hid the window, so it is shown again for a second round on the same settings.
    s.w.show();
    s.w.txtAltitudeDefault->setText(QStringLiteral("20"));
    s.w.cmdOK_Click();
    EXPECT_EQ(s.settings->midShadeIndex, -20);
}

TEST(DataShade, SuggestAsksTheDataForAScaleFactor)
{
    forms::PromptRecorder prompts;
    Shading<FakeShade2> s;
    // What the settings answer when asked for a factor; an empty suggestion, set further down,
    // means that there is none.
    s.settings->suggestion = 0.0125;
    s.w.cmdScaleFactor_Click();
    EXPECT_EQ(s.w.txtScaleFactor->text(), QStringLiteral("0.0125"));
    // The pointer must be back to its default after a suggestion, and it is tested again below for
    // the way that ends in a prompt.
    EXPECT_EQ(forms::MousePointer(), forms::vbDefault);
    EXPECT_FALSE(s.w.IsDirty());
    EXPECT_TRUE(s.settings->writes.isEmpty()) << "the suggestion reaches the data only through OK";

    // Without a suggestion the user gets a message, and the box keeps the 0.0125 from the first
    // click instead of being emptied.
    s.settings->suggestion.reset();
    prompts.answer(forms::vbOK);
    s.w.cmdScaleFactor_Click();
    EXPECT_EQ(prompts.last().text, QStringLiteral("Scale factor could not be determined.\r\nData might not be valid yet."));
    EXPECT_EQ(prompts.last().title, QStringLiteral("Suggest Scale Factor not possible"));
    EXPECT_EQ(prompts.last().buttons, forms::vbInformation | forms::vbOKOnly);
    EXPECT_EQ(s.w.txtScaleFactor->text(), QStringLiteral("0.0125"));
    EXPECT_EQ(forms::MousePointer(), forms::vbDefault);

    // Cancel after a suggestion writes nothing; so does the close box.
    s.w.show();
    s.w.cmdCancel_Click();
    EXPECT_FALSE(s.w.IsDirty());
    // Cancel hid the window, so it is shown again to give the close box something to close.
    s.w.show();
    s.w.close();
    EXPECT_TRUE(s.w.isHidden());
    EXPECT_TRUE(s.settings->writes.isEmpty());
}

TEST(DataShade, WithoutShadeSettingsTheWindowRefusesToLoad)
{
    frmDataShade w;
    // A try block is used and not EXPECT_THROW because the number of the error is tested as well.
    // FAIL is reached when Load returns normally.
    try {
        w.Load();
        FAIL() << "loaded without settings";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 364);
    }
    // The failed load must leave the window unloaded, so that it is not taken for one that is
    // ready to use.
    EXPECT_FALSE(w.IsLoaded());
}
