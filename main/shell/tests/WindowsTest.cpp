/*
 * Drives the splash, progress, chart scale and visualisation windows as real widgets and checks
 * what they show, store and ask. A test typically sets the registry or a global, loads or shows a
 * window, works its public child widgets and then reads back the widgets, the registry, the
 * globals or the message boxes. The answer to a message box is queued in prompts before the action
 * that opens the box. The globals, the language object and the screen's twips scale are shared by
 * the whole process, so a test sets what it depends on before it loads a window.
 */
#include "ShellFixture.h"

#include "main/shell/frmProgress.h"
#include "main/shell/frmSetScale.h"
#include "main/shell/frmSplash.h"
#include "main/shell/frmVisualisation.h"

#include "language/KVTlng.h"

#include "forms/ProgressBar.h"
#include "forms/Placement.h"
#include "forms/Screen.h"
#include "forms/StatusBar.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <string>

namespace {

// Adds the registry and picture helpers to ShellFixture. The windows' settings lie under
// sub("Windows") of the current user, so the tests prepare and inspect the same values the windows
// read and write.
class WindowsTest : public ShellFixture {
protected:
    // A null pointer deletes the value, which is how a test makes the setting absent. An empty
    // string is stored as it is and counts as a separate case.
    void setDisclaimer(const char* value)
    {
        if (value)
            RegSetString(HKEY_CURRENT_USER, sub("Windows"), "Disclaimer", value);
        else
            RegDeleteValue(HKEY_CURRENT_USER, sub("Windows"), "Disclaimer");
    }
    QString disclaimerStored() { return RegGetString(HKEY_CURRENT_USER, sub("Windows"), "Disclaimer", "<none>"); }
    // QImage::save chooses the format by the suffix in the name, so a test picks PNG or BMP by
    // naming the file. Both keep the fill colour exactly, which lets a test recognise a picture by
    // a single pixel.
    QString picture(const char* name, QColor colour)
    {
        QImage img(20, 10, QImage::Format_RGB32);
        img.fill(colour);
        const QString path = dir.path() + "/" + name;
        EXPECT_TRUE(img.save(path));
        return path;
    }
};

// ---- splash ---------------------------------------------------------------------

TEST_F(WindowsTest, SplashLayoutFollowsTheDisclaimerValue)
{
    // Just the word "false", in any mix of capitals, selects the information layout. An absent
    // value, an empty one and "rubbish" all fall back to the disclaimer.
    struct Case {
        const char* stored;
        bool disclaimer;
    } cases[] = {{nullptr, true}, {"True", true}, {"False", false}, {"false", false}, {"FALSE", false},
                 {"rubbish", true}, {"", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(absent)");
        setDisclaimer(c.stored);
        frmSplash splash;
        splash.Load();
        EXPECT_EQ(splash.ShowDisclaimer(), c.disclaimer);
        // The window is loaded but not shown, so isVisible() would be false for every child.
        // isHidden() tells what the layout itself decided.
        EXPECT_EQ(!splash.txtDisclaimer->isHidden(), c.disclaimer);
        EXPECT_EQ(!splash.chkShowDisclaimer->isHidden(), c.disclaimer);
        EXPECT_EQ(splash.chkShowDisclaimer->isChecked(), c.disclaimer);
        EXPECT_EQ(!splash.imgLogo->isHidden(), !c.disclaimer);
        EXPECT_EQ(!splash.lblCompany->isHidden(), !c.disclaimer);
        EXPECT_EQ(!splash.lblCopyright->isHidden(), !c.disclaimer);
        EXPECT_EQ(!splash.lblWarning->isHidden(), !c.disclaimer);
        EXPECT_FALSE(splash.lblProductName->isHidden());
        EXPECT_FALSE(splash.lblVersion->isHidden());
        EXPECT_FALSE(splash.lblCompanyProduct[0]->isHidden());
        // OK stays hidden in both layouts until setInitOver(true) tells that the start-up is done.
        EXPECT_TRUE(splash.cmdOK->isHidden());
        // Unloading stores the disclaimer setting, and the next round's setDisclaimer replaces or
        // deletes that value, so the cases do not depend on their order.
        splash.Unload();
    }
}

TEST_F(WindowsTest, SplashTexts)
{
    forms::App().setLegalCopyright("(c) Ferwold Labs");
    setDisclaimer(nullptr);
    {
        frmSplash splash;
        splash.Load();
        const QString text = splash.txtDisclaimer->toPlainText();
        // Without a translation of the note the text starts with the introduction.
        EXPECT_TRUE(text.startsWith("Deze versie 2.00 van de Vlietkompas")) << text.toStdString();
        EXPECT_TRUE(text.endsWith("Aan de vlietkompas kunnen geen rechten worden ontleend."));
        // Five empty lines separate six paragraphs. With a translated note in front there are
        // seven blocks and six separators, as the language test below expects.
        EXPECT_EQ(text.count("\n\n"), 5);
        splash.Unload();
    }
    // The first splash was unloaded and destroyed in its own block. Were it unloaded after this
    // line, it would write its own setting over "False".
    setDisclaimer("False");
    frmSplash splash;
    splash.Load();
    EXPECT_EQ(splash.lblVersion->text(), "Versie 2.00.0010");
    EXPECT_EQ(splash.lblCopyright->text(), "(c) Ferwold Labs");
    EXPECT_EQ(splash.lblCompany->text(), "door Ferwold Labs");
    splash.SetStatus("Lezen projecten");
    EXPECT_EQ(splash.stbStatus->Panels(1).Text(), "Lezen projecten");
    splash.Unload();
}

TEST_F(WindowsTest, SplashDisclaimerInTheProgramsLanguageFile)
{
    // The paragraphs' key texts must be those of the delivered language
    // file, or other languages would see the Dutch text.
    const QString file = QStringLiteral(VK_SOURCE_ROOT "/data/Vlietkompas.lng");
    // Skipping comes before the global language object is made, so a skipped run leaves nothing
    // behind to reset.
    if (!QFileInfo::exists(file)) GTEST_SKIP() << "no language file";
    gobjLanguage = std::make_shared<KVTlng>();
    gobjLanguage->setFile(file);
    setDisclaimer("True");
    bool sawNote = false;
    for (int index : {1, 2}) {
        SCOPED_TRACE(index);
        // One language object serves both rounds. The index has to be set before Load, which then
        // reads the texts of that language.
        gobjLanguage->setIndex(index);
        gobjLanguage->Load();
        // A text without a translation comes back as its key, so a result that still starts with
        // "NON-" means this language lacks the note.
        const QString note = gobjLanguage->TranslateStr("NON-DUTCH USERS%1");
        const bool translated = !note.startsWith("NON-");
        frmSplash splash;
        splash.Load();
        const QString text = splash.txtDisclaimer->toPlainText();
        if (!translated) {
            EXPECT_TRUE(text.startsWith("Deze versie 2.00 ")) << text.toStdString();
            splash.Unload();
            continue;
        }
        // The note and an empty line, then six translated paragraphs.
        sawNote = true;
        // The splash fills the place of %1, so just the part before it can be compared. Should a
        // translation have no %1, indexOf gives -1 and left(-1) returns the whole note.
        EXPECT_TRUE(text.startsWith(note.left(note.indexOf("%1")))) << text.toStdString();
        EXPECT_EQ(text.count("\n\n"), 6);
        // The first 30 characters of a Dutch key are enough to find a paragraph that was left
        // untranslated.
        for (const QString& key : frmSplash::disclaimerParagraphs())
            EXPECT_FALSE(text.contains(key.left(30))) << key.toStdString();
        splash.Unload();
    }
    // Without this check the test would pass without having compared a single translated paragraph
    // when both languages lack the note.
    EXPECT_TRUE(sawNote) << "no language of the file translates the note";
    // The language object is global. Left in place, it would translate the texts that later tests
    // expect in Dutch.
    gobjLanguage.reset();
}

TEST_F(WindowsTest, SplashOkOnlyAfterStartUp)
{
    setDisclaimer("True");
    frmSplash splash;
    splash.Show();
    EXPECT_TRUE(splash.cmdOK->isHidden());
    splash.cmdOK->click(); // not visible, but even a click does nothing yet
    EXPECT_TRUE(splash.IsLoaded());
    // This call both uncovers the button and makes its click count: the same click that did
    // nothing above unloads the window below.
    splash.setInitOver(true);
    EXPECT_FALSE(splash.cmdOK->isHidden());
    // Unticking the box selects the information layout from the next start on.
    splash.chkShowDisclaimer->setChecked(false);
    splash.cmdOK->click();
    EXPECT_FALSE(splash.IsLoaded());
    EXPECT_EQ(disclaimerStored(), "False");

    // The information layout never shows OK and writes "False" again.
    frmSplash info;
    // The "False" stored by the first window selects the layout of this one, so the two halves of
    // the test must stay in this order.
    info.Show();
    info.setInitOver(true);
    EXPECT_TRUE(info.cmdOK->isHidden());
    info.Unload();
    EXPECT_EQ(disclaimerStored(), "False");
}

TEST_F(WindowsTest, SplashResizerLaysOutInTwips)
{
    // A fixed scale makes the numbers independent of the screen: 600 pixels are 9000 twips, so the
    // text, with 200 twips left free on both sides, should be about 8600 wide.
    forms::Screen().setTwipsPerPixel(15, 15);
    setDisclaimer(nullptr);
    frmSplash splash;
    splash.Load();
    splash.resize(600, 450);
    splash.Resizer();
    // Within one pixel (15 twips) of the twips the layout asks for.
    EXPECT_NEAR(forms::Left(splash.txtDisclaimer), 200, 15);
    EXPECT_NEAR(forms::Width(splash.txtDisclaimer), forms::ScaleWidth(&splash) - 400, 15);
    // The button is placed from the right: its right edge, left plus width, lies 200 twips inside
    // the window.
    EXPECT_NEAR(forms::Left(splash.cmdOK) + forms::Width(splash.cmdOK), forms::ScaleWidth(&splash) - 200, 15);
    // A minimised window keeps its layout.
    const QRect text = splash.txtDisclaimer->geometry();
    // The state is set before the resize. Resizer must leave the geometry taken above untouched
    // although the window is now half as wide.
    forms::setWindowState(&splash, forms::vbMinimized);
    splash.resize(300, 200);
    splash.Resizer();
    EXPECT_EQ(splash.txtDisclaimer->geometry(), text);
    forms::setWindowState(&splash, forms::vbNormal);
    // Too small a window gives no negative sizes.
    splash.resize(20, 20);
    splash.Resizer();
    EXPECT_GE(splash.txtDisclaimer->width(), 0);
    splash.Unload();
    // The scale belongs to the one Screen object of the process, so the forced 15 must not stay
    // behind for later tests.
    forms::Screen().setTwipsPerPixel(0, 0);
}

TEST_F(WindowsTest, SplashDisclaimerWriteFailureShowsMessage)
{
    setDisclaimer(nullptr);
    frmSplash splash;
    splash.Load();
    // The damage comes after Load, so the setting is still read normally and the write during
    // Unload is what fails.
    damageHive();
    prompts.answer(forms::vbOK);
    // The failed write is reported, but Unload still succeeds: a setting that cannot be stored
    // does not keep the splash open.
    EXPECT_TRUE(splash.Unload());
    EXPECT_EQ(prompts.last().text, "Fout bij schrijven tonen of niet tonen disclaimer.");
    EXPECT_EQ(forms::iconOf(prompts.last().buttons), forms::vbCritical);
}

// ---- progress ---------------------------------------------------------------------

TEST_F(WindowsTest, ProgressValueStaysWithinTheBounds)
{
    frmProgress progress;
    progress.Load();
    EXPECT_EQ(progress.Caption(), "Vivorived voortgang");
    // The bounds are moved away from zero so that both ends of the clamping can be seen: 5 rises
    // to 10, 51 drops to 50 and -100000 ends at 10.
    progress.barProgress->setMin(10);
    progress.barProgress->setMax(50);
    struct Case {
        int32_t in;
        float out;
    } cases[] = {{5, 10}, {10, 10}, {30, 30}, {50, 50}, {51, 50}, {-100000, 10}};
    for (const auto& c : cases) {
        progress.setValue(c.in);
        EXPECT_EQ(progress.barProgress->Value(), c.out) << c.in;
    }
    // Every call lets pending events run, also without a change.
    bool ran = false;
    // A zero timer fires only when events are processed. Nothing else here runs the event loop, so
    // ran becomes true only if setValue itself does.
    QTimer::singleShot(0, [&] { ran = true; });
    progress.setValue(50);
    EXPECT_TRUE(ran);
}

// ---- chart scale ---------------------------------------------------------------------

TEST_F(WindowsTest, ScaleWindowShowsTheSettings)
{
    // The window takes the range and the tick from these globals when it loads, so they must be
    // filled first.
    gblnFixedLeftAxis = true;
    gsngLeftAxisMin = -0.5f;
    gsngLeftAxisMax = 1.5f;
    // The locale must be in force before Load, which formats the fields: -0.5 becomes "-0,5".
    vb::LocaleScope nl(QLocale(QLocale::Dutch, QLocale::Netherlands));
    frmSetScale w;
    w.Load();
    EXPECT_EQ(w.Caption(), "Schaal voor grafiek");
    EXPECT_TRUE(w.chkFixedAxis->isChecked());
    EXPECT_TRUE(w.txtMin->isEnabled());
    EXPECT_EQ(w.txtMin->text(), "-0,5");
    EXPECT_EQ(w.txtMax->text(), "1,5");
    // click() sends the clicked signal as a user's press does, whereas setChecked would change the
    // box without it.
    w.chkFixedAxis->click();
    EXPECT_FALSE(w.txtMin->isEnabled());
    EXPECT_FALSE(w.txtMax->isEnabled());
    w.chkFixedAxis->click();
    EXPECT_TRUE(w.txtMax->isEnabled());
}

// The fields show the range as it is kept, in the user's number format: a
// kept -0.25 .. 1.75 reopens as -0,25 .. 1,75 on a Dutch desktop, not
// rounded to one decimal.
TEST_F(WindowsTest, ScaleWindowShowsTheStoredRangeInTheUsersFormat)
{
    // The rows cover more than the decimal sign. With one decimal -0.04 would vanish to zero, 3.0
    // is shown as a bare "3", and 1250.5 gets no thousands separator.
    struct Case {
        float min, max;
        const char *cMin, *cMax, *dutchMin, *dutchMax;
    } cases[] = {
        {-0.25f, 1.75f, "-0.25", "1.75", "-0,25", "1,75"},
        {-0.04f, 0.04f, "-0.04", "0.04", "-0,04", "0,04"},
        {2.125f, 3.0f, "2.125", "3", "2,125", "3"},
        {-12.5f, 1250.5f, "-12.5", "1250.5", "-12,5", "1250,5"},
    };
    for (const bool dutch : {false, true}) {
        // The scope lasts for one round of the outer loop, so the windows made inside it are both
        // filled and read under the same locale.
        vb::LocaleScope scope(dutch ? QLocale(QLocale::Dutch, QLocale::Netherlands) : QLocale::c());
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(dutch ? "nl " : "C ") + c.cMin);
            gblnFixedLeftAxis = true;
            gsngLeftAxisMin = c.min;
            gsngLeftAxisMax = c.max;
            frmSetScale w;
            w.Load();
            EXPECT_EQ(w.txtMin->text(), QString::fromLatin1(dutch ? c.dutchMin : c.cMin));
            EXPECT_EQ(w.txtMax->text(), QString::fromLatin1(dutch ? c.dutchMax : c.cMax));
        }
    }
}

// OK on fields the user left alone keeps the stored range, in the user's
// number format as in "C". A field the user typed in is read as typed.
TEST_F(WindowsTest, ScaleWindowKeepsTheStoredRangeOfUntouchedFields)
{
    // The last two rows mix a typed and an untouched field: with "4" typed as maximum, 2.125 stays
    // and 3.375 becomes 4, so the two fields are judged separately.
    struct Case {
        float min, max;
        const char* typedMin; // nullptr: left alone
        const char* typedMax;
        float wantMin, wantMax;
    } cases[] = {
        {-0.25f, 1.75f, nullptr, nullptr, -0.25f, 1.75f},
        {-0.04f, 0.04f, nullptr, nullptr, -0.04f, 0.04f}, // both shown as 0.0
        {2.125f, 3.375f, nullptr, "4", 2.125f, 4.0f},
        {2.125f, 3.375f, "1", nullptr, 1.0f, 3.375f},
    };
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::Dutch, QLocale::Netherlands)}) {
        vb::LocaleScope scope(locale);
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 %2..%3").arg(locale.name()).arg(c.min).arg(c.max).toStdString());
            gblnFixedLeftAxis = true;
            gsngLeftAxisMin = c.min;
            gsngLeftAxisMax = c.max;
            frmSetScale w;
            w.Show();
            // The table holds the number in "C" notation. It is converted and written back in the
            // round's locale, as a user of that locale would type it.
            if (c.typedMin) w.txtMin->setText(locale.toString(QString::fromLatin1(c.typedMin).toDouble()));
            if (c.typedMax) w.txtMax->setText(locale.toString(QString::fromLatin1(c.typedMax).toDouble()));
            w.cmdOK->click();
            EXPECT_FALSE(w.IsLoaded());
            // Compared exactly, not within a tolerance: an untouched -0.04f must still be the same
            // float and not one read back from rounded text.
            EXPECT_EQ(gsngLeftAxisMin, c.wantMin);
            EXPECT_EQ(gsngLeftAxisMax, c.wantMax);
            EXPECT_TRUE(gblnFixedLeftAxis);
        }
    }
    // No combination may open a message box, whatever the locale.
    EXPECT_EQ(prompts.count(), 0u);
}

// A decimal typed with the other language's sign is refused as a word is,
// not read as a number ten or a hundred times as large; a number grouped as
// the user's format groups it is read.
TEST_F(WindowsTest, ScaleWindowRefusesADecimalTypedWithTheOtherSign)
{
    // Where a text is refused, both expected bounds are 0, the value set before: a valid minimum
    // is not stored either when the maximum is refused. Three digits after the sign do not settle
    // the matter: in Dutch "0.300" is refused, while "12.345" is read as 12345.
    struct Case {
        const char* locale;
        const char *typedMin, *typedMax;
        const char* refused; // nullptr: stored
        float wantMin, wantMax;
    } cases[] = {
        {"nl_NL", "-0.3", "1.7", "-0.3", 0, 0},
        {"nl_NL", "-0,3", "1.7", "1.7", 0, 0},
        {"nl_NL", "0.300", "2", "0.300", 0, 0},
        {"nl_NL", "-0,3", "1,7", nullptr, -0.3f, 1.7f},
        {"nl_NL", "-1.234,5", "12.345", nullptr, -1234.5f, 12345.0f},
        {"C", "-0,3", "1,7", "-0,3", 0, 0},
        {"en_US", "-0.3", "1,7", "1,7", 0, 0},
        {"en_US", "-1,234.5", "1.7", nullptr, -1234.5f, 1.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.typedMin + " .. " + c.typedMax);
        vb::LocaleScope scope{QString::fromLatin1(c.locale)};
        gblnFixedLeftAxis = true;
        gsngLeftAxisMin = 0;
        gsngLeftAxisMax = 0;
        frmSetScale w;
        w.Show();
        w.txtMin->setText(QString::fromLatin1(c.typedMin));
        w.txtMax->setText(QString::fromLatin1(c.typedMax));
        // The count runs on over the cases, so each case is compared with the number of boxes
        // before its own click.
        const std::size_t before = prompts.count();
        // An answer is queued only where a box is expected. In the other cases it would stay
        // pending and could answer a later box.
        if (c.refused) prompts.answer(forms::vbOK);
        w.cmdOK->click();
        EXPECT_FLOAT_EQ(gsngLeftAxisMin, c.wantMin);
        EXPECT_FLOAT_EQ(gsngLeftAxisMax, c.wantMax);
        if (c.refused) {
            // ASSERT ends the test here when no box came, since the lines below look at the last
            // one.
            ASSERT_EQ(prompts.count(), before + 1);
            EXPECT_EQ(prompts.last().text, QStringLiteral("'%1' is geen geldig getal.").arg(QString::fromLatin1(c.refused)));
            EXPECT_EQ(forms::iconOf(prompts.last().buttons), forms::vbExclamation);
            EXPECT_TRUE(w.IsLoaded());
            // A refused OK leaves the window loaded, so the test closes it before the next case.
            w.Unload();
        } else {
            EXPECT_EQ(prompts.count(), before);
            EXPECT_FALSE(w.IsLoaded());
        }
    }
}

TEST_F(WindowsTest, ScaleWindowSwapsAReversedRange)
{
    gblnFixedLeftAxis = true;
    frmSetScale w;
    w.Show();
    w.txtMin->setText("2");
    w.txtMax->setText("1");
    prompts.answer(forms::vbOK);
    // The first OK only exchanges the two fields and keeps the window open. The range itself is
    // stored by the second press.
    w.cmdOK->click();
    EXPECT_EQ(prompts.last().text, "2.00 is groter dan 1.00. De waarden worden omgedraaid. Probeer opnieuw.");
    EXPECT_EQ(forms::iconOf(prompts.last().buttons), forms::vbExclamation);
    // The exchange also rewrites the fields with two decimals, so the typed "1" and "2" come back
    // as "1.00" and "2.00".
    EXPECT_EQ(w.txtMin->text(), "1.00");
    EXPECT_EQ(w.txtMax->text(), "2.00");
    EXPECT_TRUE(w.IsLoaded());
    // The global is still untouched after the first press.
    EXPECT_FLOAT_EQ(gsngLeftAxisMin, 0.0f);

    // No answer is queued for this press: 1.00 below 2.00 is in order and must be stored without a
    // box.
    w.cmdOK->click();
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_FLOAT_EQ(gsngLeftAxisMin, 1.0f);
    EXPECT_FLOAT_EQ(gsngLeftAxisMax, 2.0f);
    EXPECT_TRUE(gblnFixedLeftAxis);
}

TEST_F(WindowsTest, ScaleWindowRefusesEqualAndNonNumbers)
{
    frmSetScale w;
    w.Show();
    w.txtMin->setText("1");
    w.txtMax->setText("1");
    // Equal bounds leave the axis no length, so they are refused like a text that is no number,
    // and the window stays open.
    prompts.answer(forms::vbOK);
    w.cmdOK->click();
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_EQ(prompts.count(), 1u);

    w.txtMin->setText("abc");
    w.txtMax->setText("3");
    prompts.answer(forms::vbOK);
    w.cmdOK->click();
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_EQ(prompts.last().text, "'abc' is geen geldig getal.");
    // The maximum "3" was valid, yet it is not stored, because the minimum next to it was refused.
    EXPECT_FLOAT_EQ(gsngLeftAxisMax, 0.0f);

    // Unticked with a valid range: the range is stored, the fixed axis off.
    gblnFixedLeftAxis = true;
    w.chkFixedAxis->setChecked(false);
    w.txtMin->setText("-1");
    w.txtMax->setText("4");
    w.cmdOK->click();
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_FALSE(gblnFixedLeftAxis);
    EXPECT_FLOAT_EQ(gsngLeftAxisMin, -1.0f);
    EXPECT_FLOAT_EQ(gsngLeftAxisMax, 4.0f);

    // Cancel stores nothing.
    frmSetScale again;
    again.Show();
    again.txtMin->setText("7");
    again.txtMax->setText("9");
    // 7 and 9 form a valid range, so it is Cancel alone that keeps them out of the globals.
    again.cmdCancel->click();
    EXPECT_FALSE(again.IsLoaded());
    EXPECT_FLOAT_EQ(gsngLeftAxisMin, -1.0f);
    // Each queued answer was used, so the expected boxes really appeared.
    EXPECT_EQ(prompts.pending(), 0u);
}

// ---- visualisation ---------------------------------------------------------------------

TEST_F(WindowsTest, VisualisationMissingPictureNamesBothFiles)
{
    frmVisualisation w;
    const QString before = picture("voor.png", Qt::red);
    // This path is only composed and no file is made there, so the second of the two pictures is
    // the missing one.
    const QString after = dir.path() + "/na.jpg";
    prompts.answer(forms::vbOK);
    EXPECT_FALSE(w.LoadPictures(before, after));
    EXPECT_EQ(prompts.last().text, "Eén van de bestanden '" + before + "' of '" + after + "' bestaat niet!");
    EXPECT_EQ(forms::iconOf(prompts.last().buttons), forms::vbCritical);
}

TEST_F(WindowsTest, VisualisationSwitchAndClose)
{
    frmVisualisation w;
    w.Load();
    w.setProjectName("Lent");
    // The two colours tell the pictures apart in the pixel checks below.
    ASSERT_TRUE(w.LoadPictures(picture("voor.png", Qt::red), picture("na.bmp", Qt::blue)));
    EXPECT_EQ(w.picBefore->pixmap().toImage().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(w.picAfter->pixmap().toImage().pixelColor(0, 0), QColor(Qt::blue));
    w.Show();
    EXPECT_FALSE(w.picBefore->isHidden());
    EXPECT_TRUE(w.picAfter->isHidden());

    w.cmdSwitch->click();
    EXPECT_TRUE(w.picBefore->isHidden());
    EXPECT_FALSE(w.picAfter->isHidden());
    EXPECT_EQ(w.lblDescription->text(), "Projectgebied 'Lent' na ingreep");
    // The button names the picture that the next press will show, the opposite of what the
    // description says.
    EXPECT_EQ(w.cmdSwitch->text(), "&Zie vóór ingreep");

    // Closing while the after picture shows leaves the before picture for next time.
    w.cmdClose->click();
    // Closing only hides the window. It stays loaded with its pictures, so it can be shown again
    // without reading them anew.
    EXPECT_TRUE(w.isHidden());
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_FALSE(w.picBefore->isHidden());
    EXPECT_EQ(w.lblDescription->text(), "Projectgebied 'Lent' vóór ingreep");
    EXPECT_EQ(w.cmdSwitch->text(), "&Zie na ingreep");
}

TEST_F(WindowsTest, VisualisationDamagedPictureAnswers)
{
    const QString good = picture("voor.png", Qt::red);
    const QString bad = dir.path() + "/na.jpg";
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    frmVisualisation w;
    w.Load();
    prompts.answer(forms::vbIgnore);
    // Ignore lets LoadPictures succeed with the good picture alone.
    EXPECT_TRUE(w.LoadPictures(good, bad));
    EXPECT_EQ(prompts.last().title, "Visualisation");
    EXPECT_EQ(forms::buttonSet(prompts.last().buttons), forms::vbAbortRetryIgnore);
    EXPECT_TRUE(prompts.last().text.startsWith("Fout 481 ( ")) << prompts.last().text.toStdString();

    // Retry reads the same damaged file again and so brings up a second box. Abort on that one
    // makes LoadPictures fail and unloads the window.
    prompts.answer(forms::vbRetry).answer(forms::vbAbort);
    EXPECT_FALSE(w.LoadPictures(good, bad));
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_EQ(prompts.pending(), 0u);
}

TEST_F(WindowsTest, VisualisationKeepsItsMinimumSize)
{
    forms::Screen().setTwipsPerPixel(15, 15);
    frmVisualisation w;
    w.Show();
    w.resize(100, 100);
    // The resize and the window's correction of it may go through the event queue, so the events
    // must run before the size is read.
    QCoreApplication::processEvents();
    // The designed minimum, or what a smaller screen holds.
    const QSize room = forms::roomOnScreen(&w);
    // The room holds the inside of a window, so the frame, Height less ScaleHeight, is added
    // before comparing. With 800 pixels of room that is at least 12000 twips, the designed 9200 is
    // the smaller, and a height from 9185 passes.
    EXPECT_GE(forms::Height(&w), std::min(9200, forms::pixelsToTwipsY(room.height()) + forms::Height(&w) - forms::ScaleHeight(&w)) - 15);
    EXPECT_GE(forms::Width(&w), std::min(10000, forms::pixelsToTwipsX(room.width()) + forms::Width(&w) - forms::ScaleWidth(&w)) - 15);
    EXPECT_NEAR(forms::Left(w.lblDescription), 100, 15);
    EXPECT_NEAR(forms::Left(w.picAfter), 100, 15);
    w.Unload();
    forms::Screen().setTwipsPerPixel(0, 0);
}

TEST_F(WindowsTest, VisualisationPlacementFollowsTheOption)
{
    // Stands in for the main window and answers the one question asked here: whether windows keep
    // their positions.
    class KeepPositions : public shell::MainWindowLink {
    public:
        bool keepWindowPositions() const override { return true; }
    };
    {
        frmVisualisation w;
        w.Show();
        w.Unload();
    }
    // The first window ran before this test installed a link, and its Unload must have stored no
    // position.
    EXPECT_FALSE(reg::queryValue(reg::Root::CurrentUser, sub("Windows"), "frmVisualisation"));
    // The link has to be in place before the second window is shown and unloaded, since it decides
    // whether the position is written.
    shell::setMainWindowLink(std::make_shared<KeepPositions>());
    frmVisualisation w;
    w.Show();
    w.Unload();
    EXPECT_TRUE(reg::queryValue(reg::Root::CurrentUser, sub("Windows"), "frmVisualisation"));
}

} // namespace
