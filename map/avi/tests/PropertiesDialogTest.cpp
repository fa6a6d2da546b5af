// The properties dialog: what it shows, its checks and messages, when it
// hands settings back, and SetProperties around it.
#include "map/avi/Avi.h"
#include "map/avi/Chooser.h"
#include "map/avi/frmProp.h"

#include "cmake/testmain/TestPictures.h"

#include "forms/ClippedText.h"
#include "forms/Prompts.h"
#include "vb/Locale.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>

using namespace ovnavi;

namespace {

// The dialog checks the fixed width and height even when the fixed size is
// off, so the writers here carry a valid size.
struct Dialog {
    // Held by reference, so the writer must outlive the dialog; the tests declare it first.
    CAvi& avi;
    frmProp form;
    explicit Dialog(CAvi& a) : avi(a)
    {
        // A new writer has a width of 0, which the dialog would show as "0" and refuse on OK. The
        // false stores the size but leaves it switched off.
        if (avi.FixedWidth() == 0) avi.SetFixedSize(false, 320, 240);
        // Has to come before Load, which would otherwise unload the form at once.
        form.setActiveAvi(&avi);
        form.Load();
    }
    // The order is rate, height, width, as in the dialog's own checks, and not the width-first
    // order of SetFixedSize.
    void enter(const QString& rate, const QString& height, const QString& width)
    {
        form.txtFrameRate->setText(rate);
        form.txtFixedHeight->setText(height);
        form.txtFixedWidth->setText(width);
    }
};

} // namespace

TEST(PropertiesDialog, ShowsTheWritersSettings)
{
    CAvi avi;
    avi.setFrameRate(12);
    avi.SetFixedSize(true, 320, 240);
    // The arguments are code, flags, key frame interval, bytes per second, quality and whether to
    // show the options dialog.
    avi.SetCompressor(QStringLiteral("cvid"), 12, 30, 0, -1, false);
    Dialog d(avi);
    EXPECT_EQ(d.form.Caption(), QStringLiteral("Properties"));
    EXPECT_EQ(d.form.txtFrameRate->text(), QStringLiteral("12"));
    EXPECT_EQ(d.form.txtFixedWidth->text(), QStringLiteral("320"));
    EXPECT_EQ(d.form.txtFixedHeight->text(), QStringLiteral("240"));
    EXPECT_TRUE(d.form.chkFixSize->isChecked());
    EXPECT_FALSE(d.form.chkShowDialog->isChecked());
    EXPECT_EQ(d.form.cmdCompressor->text(), QStringLiteral("Cinepak"));

    CAvi other;
    // No installed compressor has this code, so the button must keep its prompt text.
    other.SetCompressor(QStringLiteral("abcd"));
    frmProp titled;
    titled.setActiveAvi(&other);
    titled.setUserCaption(QStringLiteral("Movie settings"));
    titled.Load();
    EXPECT_EQ(titled.Caption(), QStringLiteral("Movie settings"));
    EXPECT_EQ(titled.cmdCompressor->text(), QStringLiteral("Select compressor..."));

    frmProp orphan; // without a writer it unloads at once
    orphan.Load();
    EXPECT_FALSE(orphan.IsLoaded());

    d.form.show();
    EXPECT_TRUE(forms::saveWindowPicture(&d.form, testsupport::picturePath(QStringLiteral("frmProp"))));
}

TEST(PropertiesDialog, TheCompressorDialogOffersTheList)
{
    CompressorChoice start;
    // Given in upper case although the list holds lower-case codes; the choice read back below
    // carries the listed form, "cvid".
    start.fccHandler = StringToFOURCC(QStringLiteral("CVID"));
    start.flags = AVICOMPRESSF_VALID | AVICOMPRESSF_KEYFRAMES;
    start.keyFrameEvery = 15;
    CompressorDialog dialog(nullptr, start, QStringLiteral("Video Compression"));
    EXPECT_EQ(dialog.cboCompressor->itemText(0), QStringLiteral("Full Frames (Uncompressed)"));
    EXPECT_EQ(dialog.cboCompressor->currentText(), QStringLiteral("Cinepak")); // found by its lower-case code
    // The box counts in hundredths of the stored scale: 50 here comes back as a quality of 5000.
    dialog.txtQuality->setValue(50);
    const CompressorChoice c = dialog.choice();
    EXPECT_EQ(FourCCToText(c.fccHandler), QStringLiteral("cvid"));
    EXPECT_EQ(c.keyFrameEvery, 15);
    EXPECT_EQ(c.quality, 5000);
    EXPECT_EQ(c.flags, AVICOMPRESSF_VALID | AVICOMPRESSF_KEYFRAMES);
    dialog.show();
    EXPECT_TRUE(forms::saveWindowPicture(&dialog, testsupport::picturePath(QStringLiteral("compressor-dialog"))));
}

TEST(PropertiesDialog, ChecksNumbersInOrderWithTheirMessages)
{
    const vb::LocaleScope inC{QLocale::c()}; // the texts below are in the C format, under every desktop
    struct Case {
        const char* rate;
        const char* height;
        const char* width;
        const char* message;
    } cases[] = {
        {"abc", "10", "10", "Value must be numeric"},
        {"0.5", "10", "10", "Value must be larger than 0"},
        {"15", "0", "abc", "Value must be larger than 0"}, // the height is checked before the width
        {"15", "10", "x", "Value must be numeric"},
        {"", "10", "10", "Value must be numeric"},
    };
    for (const Case& c : cases) {
        CAvi avi;
        Dialog d(avi);
        forms::PromptRecorder prompts;
        // The answer is lined up before the click, because cmdOK_Click raises its message box
        // before it returns.
        prompts.answer(forms::vbOK);
        d.enter(QLatin1String(c.rate), QLatin1String(c.height), QLatin1String(c.width));
        d.form.cmdOK_Click();
        // Exactly one message, also for the row with two bad boxes, shows that checking stops at
        // the first failure.
        ASSERT_EQ(prompts.count(), 1u) << c.rate;
        EXPECT_EQ(prompts.last().text, QLatin1String(c.message)) << c.rate;
        EXPECT_EQ(prompts.last().title, QStringLiteral("Invalid value"));
        EXPECT_EQ(prompts.last().buttons, forms::vbInformation);
        EXPECT_TRUE(d.form.IsLoaded()); // stays open
        EXPECT_TRUE(d.form.Cancelled());
        // 15 is the rate a new writer starts with, so a refused entry has not reached it.
        EXPECT_EQ(avi.FrameRate(), 15);
    }
}

// A rate typed with the other language's decimal sign is no number: not 25
// frames a second for "2.5" on a Dutch desktop or "2,5" on an English one.
TEST(PropertiesDialog, ARateWithTheOtherDecimalSignIsNoNumber)
{
    // In Dutch the point groups thousands, so "1.500" is 1500, while "2.5" is neither a valid
    // group nor a fraction. English swaps the two signs. An accepted 2.5 is stored as 2, since
    // halves go to the even number.
    struct Case {
        const char* locale;
        const char* rate;
        int32_t expectedRate; // 0: refused as no number
    } cases[] = {
        {"nl_NL", "2.5", 0},   {"nl_NL", "12.5", 0},  {"nl_NL", "2,5", 2},       {"nl_NL", "1.500", 1500},
        {"C", "2,5", 0},       {"en_US", "12,5", 0},  {"en_US", "2.5", 2},       {"en_US", "1,500", 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.rate);
        // Must be in force before OK is pressed, since the typed text is read by the current
        // locale's rules.
        vb::LocaleScope scope{QString::fromLatin1(c.locale)};
        CAvi avi;
        Dialog d(avi);
        forms::PromptRecorder prompts;
        if (!c.expectedRate) prompts.answer(forms::vbOK);
        // Only the rate is typed; height and width keep the valid 320 by 240 that Dialog supplied.
        d.form.txtFrameRate->setText(QString::fromLatin1(c.rate));
        d.form.cmdOK_Click();
        if (c.expectedRate) {
            EXPECT_EQ(prompts.count(), 0u);
            EXPECT_FALSE(d.form.IsLoaded());
            EXPECT_EQ(avi.FrameRate(), c.expectedRate);
        } else {
            ASSERT_EQ(prompts.count(), 1u);
            EXPECT_EQ(prompts.last().text, QStringLiteral("Value must be numeric"));
            EXPECT_TRUE(d.form.IsLoaded());
            EXPECT_EQ(avi.FrameRate(), 15);
        }
    }
}

TEST(PropertiesDialog, HandsBackOnlyChangedSettings)
{
    const vb::LocaleScope inC{QLocale::c()}; // the texts below are in the C format, under every desktop
    struct Case {
        const char* rate;
        int32_t expectedRate;
        bool changed;
    } cases[] = {{"15", 15, false}, {"2.5", 2, true}, {"3.5", 4, true}, {"20", 20, true}};
    for (const Case& c : cases) {
        CAvi avi;
        // The quality is -1 on purpose: a 0 would count as a change by itself and break the first
        // row.
        avi.SetCompressor(QStringLiteral("MSVC"), 12, 1000, 0, -1, true);
        Dialog d(avi);
        d.form.txtFrameRate->setText(QLatin1String(c.rate));
        d.form.cmdOK_Click();
        EXPECT_FALSE(d.form.IsLoaded());
        EXPECT_EQ(d.form.Cancelled(), !c.changed) << c.rate;
        EXPECT_EQ(avi.FrameRate(), c.expectedRate) << c.rate;
    }

    // A stored quality of 0 is shown as -1, so OK hands everything back.
    CAvi zero;
    zero.SetCompressor(QStringLiteral("MSVC"), 12, 1000, 0, 0, true);
    Dialog q(zero);
    q.form.cmdOK_Click();
    EXPECT_FALSE(q.form.Cancelled());
    EXPECT_EQ(zero.CompressorQuality(), -1);

    // Fixed size and the check boxes.
    CAvi sized;
    Dialog s(sized);
    // Height comes before width here, so 48 and 64 must arrive as a width of 64 and a height of
    // 48.
    s.enter(QStringLiteral("15"), QStringLiteral("48"), QStringLiteral("64"));
    s.form.chkFixSize->setChecked(true);
    s.form.chkShowDialog->setChecked(false);
    s.form.cmdOK_Click();
    EXPECT_FALSE(s.form.Cancelled());
    EXPECT_TRUE(sized.FixSize());
    EXPECT_EQ(sized.FixedWidth(), 64);
    EXPECT_EQ(sized.FixedHeight(), 48);
    EXPECT_FALSE(sized.CompressorShowOptionDialog());
    EXPECT_EQ(sized.CompressorHandler(), QStringLiteral("MSVC"));
}

// With a movie open, Width() gives the movie's 40 while FixedWidth() still gives the stored 320.
// The dialog has to compare with the stored size, or a plain OK would report a change.
TEST(PropertiesDialog, AnOpenMovieOfAnotherSizeIsNoChange)
{
    QTemporaryDir dir;
    CAvi avi;
    avi.SetFixedSize(false, 320, 240);
    ChooserRecorder chooser;
    // A new writer asks for compressor options when it opens a movie, so the answer must be ready
    // before SetFilename.
    chooser.acceptHandler(kFullFrames);
    QImage first(40, 20, QImage::Format_RGB32);
    first.fill(Qt::blue);
    ASSERT_TRUE(avi.SetFilename(dir.filePath(QStringLiteral("m.avi")), nullptr, true, &first));
    ASSERT_EQ(avi.Width(), 40);
    Dialog d(avi);
    d.form.cmdOK_Click();
    EXPECT_TRUE(d.form.Cancelled());
}

TEST(PropertiesDialog, CompressorButtonUsesTheChooser)
{
    CAvi avi;
    Dialog d(avi);
    ChooserRecorder chooser;
    // The answers are used in order: the first click is cancelled and the second accepted. The
    // function changes the offered choice in place, so fields it does not set keep the writer's
    // values.
    chooser.cancel().accept([](CompressorChoice& c) {
        c.fccHandler = StringToFOURCC(QStringLiteral("mjpg"));
        c.keyFrameEvery = 25;
        c.quality = 7500;
    });
    d.form.cmdCompressor_Click();
    // After the cancelled choice the button still shows the writer's own compressor.
    EXPECT_EQ(d.form.cmdCompressor->text(), QStringLiteral("Microsoft Video 1"));
    d.form.cmdCompressor_Click();
    // The cancelled call is recorded too, and its offer carries the key frame interval of 1000
    // read from the writer.
    ASSERT_EQ(chooser.records().size(), 2u);
    EXPECT_EQ(chooser.records()[0].title, QStringLiteral("Select compressor"));
    EXPECT_EQ(chooser.records()[0].offered.keyFrameEvery, 1000);
    EXPECT_EQ(d.form.cmdCompressor->text(), QStringLiteral("Motion JPEG"));
    d.form.cmdOK_Click();
    EXPECT_FALSE(d.form.Cancelled());
    EXPECT_EQ(avi.CompressorHandler(), QStringLiteral("mjpg"));
    EXPECT_EQ(avi.CompressorKeyFrameEvery(), 25);
    EXPECT_EQ(avi.CompressorQuality(), 7500);
    EXPECT_EQ(avi.CompressorFlags(), 12); // carried through
}

TEST(PropertiesDialog, SetPropertiesShowsItModally)
{
    CAvi avi;
    avi.SetFixedSize(false, 320, 240);
    // SetProperties blocks until the dialog closes, so the press is queued first and runs inside
    // the dialog's event loop. The captured pointers must still be valid then, which string
    // literals are.
    auto press = [](const char* button, const char* rate) {
        QTimer::singleShot(0, [button, rate] {
            // The test never holds the form that SetProperties makes, so it looks for a visible
            // one among the top-level windows.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = dynamic_cast<frmProp*>(w); f && f->isVisible()) {
                    if (rate) f->txtFrameRate->setText(QLatin1String(rate));
                    f->findChild<QPushButton*>(QLatin1String(button))->click();
                }
        });
    };
    press("cmdCancel", "25");
    // 25 was typed before Cancel, yet the writer keeps 15, because the text is read only on OK.
    EXPECT_FALSE(avi.SetProperties(nullptr, QStringLiteral("Movie")));
    EXPECT_EQ(avi.FrameRate(), 15);
    press("cmdOK", "25");
    EXPECT_TRUE(avi.SetProperties(nullptr));
    EXPECT_EQ(avi.FrameRate(), 25);
    // No new rate is typed, so the box shows the 25 stored by the previous call and OK finds no
    // difference.
    press("cmdOK", nullptr);
    EXPECT_FALSE(avi.SetProperties(nullptr)); // nothing changed
}

// Esc gives up the dialog like its Cancel button, wherever the focus is.
TEST(PropertiesDialog, EscCancels)
{
    CAvi avi;
    avi.setFrameRate(12);
    Dialog d(avi);
    d.form.show();
    d.form.txtFrameRate->setText(QStringLiteral("25"));
    d.form.txtFrameRate->setFocus();
    // The key goes to the text box, not to the form, so the test also covers its way up to the
    // Cancel button.
    QTest::keyClick(d.form.txtFrameRate, Qt::Key_Escape);
    EXPECT_FALSE(d.form.IsLoaded());
    EXPECT_TRUE(d.form.Cancelled());
    EXPECT_EQ(avi.FrameRate(), 12);
}
