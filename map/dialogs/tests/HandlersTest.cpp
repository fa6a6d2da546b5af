// The shared handlers: no settings (a beep and False, no window), the
// symbol chooser's change detection, another data file that exists or not,
// the data style notice, the colour schemes and a layer's extent.
#include "HostingTestSupport.h"

#include "map/dialogs/FileDialogs.h"
#include "map/dialogs/Handlers.h"
#include "map/dialogs/frmDataOptions.h"
#include "map/dialogs/frmGeoreference.h"
#include "map/dialogs/frmManageColors.h"
#include "map/dialogs/frmTrueType.h"

#include "forms/Beep.h"
#include "forms/CommonDialogs.h"
#include "forms/FontLists.h"
#include "forms/Prompts.h"
#include "map/objects/DataProperties.h"
#include "map/objects/Geometry.h"

#include <QComboBox>
#include <QTemporaryDir>

using namespace ovnmdlg;
using namespace hosting_test;

// Each of the four handlers must turn down missing settings by itself. No user part is scripted,
// because no window is expected.
TEST(Handlers, WithoutSettingsABeepAndFalseAndNoWindow)
{
    forms::BeepRecorder beeps;
    // Starts as True, so that a handler which wrote its usual False would be noticed.
    bool dirty = true;
    EXPECT_FALSE(EditDataClassify(nullptr, 0, 1, 0, dirty, nullptr));
    EXPECT_FALSE(EditDataShade(nullptr, dirty, nullptr));
    EXPECT_FALSE(EditDataIsoline(nullptr, dirty, nullptr));
    EXPECT_FALSE(EditDataOptions(nullptr, dirty, nullptr));
    EXPECT_EQ(beeps.count(), 4);
    EXPECT_TRUE(dirty) << "nothing was read";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(Handlers, SettingsOfAnotherClassReachTheWindowAsNone)
{
    // Data options take the classification settings class only: the window
    // has nothing to edit and refuses to load, which the handler passes over.
    forms::BeepRecorder beeps;
    // True again, but here the handler does write it: the window is created, and its unchanged
    // state is passed back. That False and the missing beep set this case apart from having no
    // settings at all.
    bool dirty = true;
    EXPECT_FALSE(EditDataOptions(std::make_shared<IDataPropertiesNull>(), dirty, nullptr));
    EXPECT_FALSE(dirty) << "what the window that never loaded reports";
    EXPECT_EQ(beeps.count(), 0);
}

// Font, character and rotation are passed by reference. Each row gives the starting values, what
// the user does in the window, and the values and changed flag expected afterwards.
TEST(Handlers, TheSymbolChooserReportsOnlyWhatTheUserChanged)
{
    // Replaces the font lists, so the rows do not depend on the fonts installed on the machine.
    // "Beta" and "Zeta" must stay in them, since findText gives -1 for a missing name.
    forms::FontListOverride fonts{{"Zeta", "alpha", "Beta"}, {"Zeta", "alpha", "Beta"}};
    struct Case {
        const char* name;
        QString font;
        int32_t character;
        double rotation;
        std::function<void(frmTrueType&)> user;
        bool changed;
        QString fontAfter;
        int32_t characterAfter;
        double rotationAfter;
    };
    const auto ok = [](frmTrueType& w) { w.cmdOK_Click(); };
    // The window hands rotation back as a whole number. With 45.5 and no user change nothing is
    // written, so 45.5 stays and rounding does not count as a change; once the character changes,
    // all values are written back and the rotation becomes 46.
    const std::vector<Case> cases = {
        {"untouched", "Beta", 65, 45, ok, false, "Beta", 65, 45},
        {"untouched with a fraction", "Beta", 65, 45.5, ok, false, "Beta", 65, 45.5},
        {"another character", "Beta", 65, 45.5,
         [](frmTrueType& w) {
             // This key moves the choice one character on, from 65 to 66.
             w.picFont_KeyDown(39);
             w.cmdOK_Click();
         },
         true, "Beta", 66, 46},
        {"another font", "Beta", 65, 0,
         [](frmTrueType& w) {
             // Choosing another font keeps the character, so only the font differs afterwards.
             w.cboFont->setCurrentIndex(w.cboFont->findText(QStringLiteral("Zeta")));
             w.cmdOK_Click();
         },
         true, "Zeta", 65, 0},
        {"cancelled", "Beta", 65, 10,
         [](frmTrueType& w) {
             // The character is moved before Cancel, so a value written back by mistake would show
             // as 66.
             w.picFont_KeyDown(39);
             w.cmdCancel_Click();
         },
         false, "Beta", 65, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Working copies, because the handler may write to them while the row keeps the starting
        // values.
        QString font = c.font;
        int32_t character = c.character;
        double rotation = c.rotation;
        bool changed = false;
        bool result = false;
        whileModal<frmTrueType>(
            [&] { result = EditTrueTypeCharacter(font, character, rotation, changed, nullptr, QStringLiteral("x")); },
            c.user);
        // True even for the cancelled row: the result does not tell whether anything changed, only
        // the changed flag does.
        EXPECT_TRUE(result);
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(font, c.fontAfter);
        EXPECT_EQ(character, c.characterAfter);
        EXPECT_EQ(rotation, c.rotationAfter);
    }

    // Changed is never set back to False.
    QString font = QStringLiteral("Beta");
    int32_t character = 65;
    double rotation = 0;
    // Already True on entry and left so by an untouched OK. A caller can gather changes over
    // several calls, but has to set the flag to False itself beforehand.
    bool changed = true;
    whileModal<frmTrueType>([&] { EditTrueTypeCharacter(font, character, rotation, changed, nullptr); }, ok);
    EXPECT_TRUE(changed);
}

// Three calls for three outcomes: an existing file, a missing file and Cancel. The cancel flag is
// True for both of the last two, and only the name tells them apart.
TEST(Handlers, AnotherDataFileCountsOnlyWhenItExists)
{
    QTemporaryDir dir;
    const QString present = dir.filePath(QStringLiteral("peil.tdl"));
    QFile f(present);
    // Opening for writing creates the file. It stays empty, since only its existence counts here.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString gone = dir.filePath(QStringLiteral("weg.tdl"));
    // These tests have no fixture to do this, so a folder or filter left by an earlier dialog is
    // cleared by hand.
    resetFileDialogMemory();
    forms::DialogRecorder dialogs;
    dialogs.answerFile(present).answerFile(gone).cancel();

    QString name = QStringLiteral("oud.tdl");
    // Set to the opposite of the expected outcome, so the handler must write the flag itself.
    bool cancel = true;
    BrowseDataFile(nullptr, nullptr, name, cancel);
    EXPECT_EQ(name, present);
    EXPECT_FALSE(cancel);

    BrowseDataFile(nullptr, nullptr, name, cancel);
    EXPECT_EQ(name, gone) << "the name is taken all the same";
    EXPECT_TRUE(cancel);

    // Both are set afresh: the previous call left the missing file's name and True, which would
    // hide what Cancel does.
    name = QStringLiteral("oud.tdl");
    cancel = false;
    BrowseDataFile(nullptr, nullptr, name, cancel);
    EXPECT_EQ(name, QStringLiteral("oud.tdl"));
    EXPECT_TRUE(cancel);
    EXPECT_EQ(dialogs.records().front().kind, forms::DialogRecorder::Open) << "one data file";
}

TEST(Handlers, DataStyleIsANoticeAndColourSchemesAlwaysSucceed)
{
    forms::PromptRecorder prompts;
    prompts.answer(forms::vbOK);
    EditDataStyle(nullptr);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Sorry, Data Style not yet supported"));
    EXPECT_EQ(prompts.last().title, QStringLiteral("Data Style"));
    EXPECT_EQ(prompts.last().buttons, forms::vbInformation | forms::vbOKOnly);

    // Both ways of closing give True, so the result says nothing about whether the user accepted
    // the schemes.
    for (bool okPressed : {true, false}) {
        bool result = false;
        whileModal<frmManageColors>([&] { result = EditColorSchemes(nullptr); },
                                    [&](frmManageColors& w) {
                                        if (okPressed) w.cmdOK_Click();
                                        else w.cmdCancel_Click();
                                    });
        EXPECT_TRUE(result);
    }
}

// The extent is edited in the window's own fields and reaches the layer only through OK.
// EditLayerExtent returns True after Cancel as well; False is left for having no layer or no
// extent.
TEST(Handlers, ALayersExtentIsWrittenBackUnlessCancelled)
{
    const auto layer = std::make_shared<FakeLayer>();
    layer->extent = std::make_shared<CExtent>();
    layer->extent->setxMin(0);
    layer->extent->setxMax(100);
    layer->extent->setyMin(0);
    layer->extent->setyMax(50);

    whileModal<frmGeoreference>([&] { EXPECT_TRUE(EditLayerExtent(layer, 2, QStringLiteral("0.0000"), nullptr)); },
                                [](frmGeoreference& w) {
                                    // The window starts from the layer's extent: mRight is xMax
                                    // and mTop is yMax.
                                    EXPECT_EQ(w.mRight, 100);
                                    EXPECT_EQ(w.mTop, 50);
                                    // Changed before Cancel, so that a write-back would show as an
                                    // xMin of 10.
                                    w.mLeft = 10;
                                    w.cmdCancel_Click();
                                });
    EXPECT_EQ(layer->extent->xMin(), 0) << "Cancel writes nothing back";

    whileModal<frmGeoreference>([&] { EXPECT_TRUE(EditLayerExtent(layer, 2, QString(), nullptr)); },
                                [](frmGeoreference& w) {
                                    // Moves the extent 10 to the right, from 0..100 to 10..110.
                                    w.mLeft = 10;
                                    w.mRight = 110;
                                    w.cmdOK_Click();
                                });
    EXPECT_EQ(layer->extent->xMin(), 10);
    EXPECT_EQ(layer->extent->xMax(), 110);

    forms::PromptRecorder prompts;
    // Without an extent there is nothing to load into the window, so the call returns at once and
    // needs no user part.
    layer->extent.reset();
    EXPECT_FALSE(EditLayerExtent(layer, 2, QString(), nullptr)) << "a layer without an extent";
    EXPECT_FALSE(EditLayerExtent(nullptr, 2, QString(), nullptr));
}
