// The shading and isoline windows and the data page on a real value grid
// (CZData with its own shade and isoline settings), not on stand-ins: what
// a window shows, writes and refuses must agree with what the settings
// object keeps, or a user's value would be dropped on the way.
#include "DialogsTestSupport.h"
#include "HostingTestSupport.h"

#include "map/controls/DataProperties.h"
#include "map/dialogs/frmDataDialog.h"
#include "map/dialogs/frmDataIsoline.h"
#include "map/dialogs/frmDataShade.h"
#include "map/grid/D2Grid.h"
#include "map/grid/GridLib.h"
#include "map/grid/ZData.h"
#include "map/gridrender/Shade.h"

#include "forms/Prompts.h"
#include "vb/Locale.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace ovnmdlg;
using namespace dialogs_test;

namespace {

// A window loaded on the shade (or isoline) contract of a new value grid.
template <class Window>
struct OnValueGrid {
    explicit OnValueGrid(std::shared_ptr<ovngrid::CZData> grid = std::make_shared<ovngrid::CZData>()) : z(std::move(grid))
    {
        w.Register(z);
        w.Load();
    }
    ~OnValueGrid()
    {
        if (w.IsLoaded()) w.Unload();
    }
    void reopen()
    {
        w.Unload();
        w.Register(z);
        w.Load();
    }
    std::shared_ptr<ovngrid::CZData> z;
    Window w;
};

using ShadeWindow = OnValueGrid<frmDataShade>;
using IsolineWindow = OnValueGrid<frmDataIsoline>;

// The shade values the window edits, to compare before and after.
std::vector<double> shadeValues(const ovngrid::CShade& s)
{
    return {double(s.Altitude()), double(s.Azimuth()), double(s.NrOfClasses()), s.MinIntensity(), s.MidIntensity(),
            s.MaxIntensity(),     s.ScaleFactor(),     double(s.AltitudeDefault())};
}

void ok(frmDataShade& w, forms::PromptRecorder& prompts)
{
    w.show();
    prompts.answer(forms::vbOK);
    w.cmdOK_Click();
}

} // namespace

TEST(ValueGridShading, ShowsTheSettingsOfANewValueGrid)
{
    ShadeWindow s;
    EXPECT_EQ(s.w.cmbShadeVersion->currentText(), QStringLiteral("Sun and shadow"));
    EXPECT_EQ(s.w.txtAltitude->text(), QStringLiteral("30"));
    EXPECT_EQ(s.w.txtAzimuth->text(), QStringLiteral("315"));
    EXPECT_EQ(s.w.cmbCombine->currentText(), QStringLiteral("None"));
    EXPECT_EQ(s.w.txtIntensityMin->text(), QStringLiteral("50"));
    EXPECT_EQ(s.w.txtIntensityMid->text(), QStringLiteral("100"));
    EXPECT_EQ(s.w.txtIntensityMax->text(), QStringLiteral("150"));
    EXPECT_EQ(s.w.txtNrOfShades2->text(), QStringLiteral("128"));
    EXPECT_EQ(s.w.txtAltitudeDefault->text(), QStringLiteral("30"));
    EXPECT_TRUE(s.w.chkMidIndexAutomatic->isChecked()) << "the flat shade follows the reference altitude";
    EXPECT_EQ(s.w.txtScaleFactor->text(), QStringLiteral("0.001"));

    // OK without a change changes nothing the drawing reads.
    s.w.cmdOK_Click();
    EXPECT_FALSE(s.w.IsDirty());
    const ovngrid::CShade& shade = *s.z->Shade();
    EXPECT_EQ(shade.Altitude(), 30);
    EXPECT_EQ(shade.AltitudeDefault(), 30);
    EXPECT_EQ(shade.MinIntensity(), 0.5);
    EXPECT_EQ(shade.LastShadeIndex(), 128);
}

// Every value the window lets through, the settings keep; every value the
// settings would drop, the window refuses with the box in error, and the
// settings stay as they were.
TEST(ValueGridShading, WhatTheWindowAcceptsTheSettingsKeep)
{
    forms::PromptRecorder prompts;
    struct Case {
        const char* what;
        bool darkening;
        std::vector<std::pair<const char*, const char*>> texts; // box, text
        QString refusedTitle;                                   // empty: accepted
        std::function<bool(const ovngrid::CShade&)> kept;
    };
    const QString range = QStringLiteral("Invalid range");
    const std::vector<Case> cases = {
        {"altitude 91", false, {{"txtAltitude", "91"}}, range, {}},
        {"altitude 90", false, {{"txtAltitude", "90"}}, {}, [](const auto& s) { return s.Altitude() == 90; }},
        {"altitude 0", false, {{"txtAltitude", "0"}}, {}, [](const auto& s) { return s.Altitude() == 0; }},
        {"azimuth 361", false, {{"txtAzimuth", "361"}}, range, {}},
        {"azimuth 360", false, {{"txtAzimuth", "360"}}, {}, [](const auto& s) { return s.Azimuth() == 360; }},
        {"256 shades", false, {{"txtNrOfShades2", "256"}}, range, {}},
        {"255 shades", false, {{"txtNrOfShades2", "255"}}, {},
         [](const auto& s) { return s.NrOfClasses() == 255 && s.LastShadeIndex() == 255; }},
        {"negative scale factor", false, {{"txtScaleFactor", "-0.5"}}, range, {}},
        {"reference altitude 91", false, {{"txtAltitudeDefault", "91"}}, range, {}},
        {"darkening at 101 %", true, {{"txtMinIntensity", "101"}}, range, {}},
        {"darkening at 100 %", true, {{"txtMinIntensity", "100"}}, {}, [](const auto& s) { return s.MinIntensity() == 1.0; }},
        // Full shade above full light: the settings keep intensities of 0 to
        // 1 only, so the window refuses it for either method.
        {"full shade 120 % under a mid light of 130 %", false,
         {{"txtIntensityMid", "130"}, {"txtIntensityMin", "120"}}, range, {}},
        {"full shade 100 % under a mid light of 130 %", false,
         {{"txtIntensityMid", "130"}, {"txtIntensityMin", "100"}}, {},
         [](const auto& s) { return s.MinIntensity() == 1.0 && s.MidIntensity() == 1.3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShadeWindow s;
        const std::vector<double> before = shadeValues(*s.z->Shade());
        if (c.darkening) s.w.cmbShadeVersion->setCurrentIndex(0);
        for (const auto& [box, text] : c.texts)
            s.w.findChild<QLineEdit*>(QString::fromLatin1(box))->setText(QString::fromLatin1(text));
        prompts.clear();
        ok(s.w, prompts);
        const ovngrid::CShade& after = *s.z->Shade();
        if (!c.refusedTitle.isEmpty()) {
            ASSERT_EQ(prompts.count(), 1) << "refused with a message";
            EXPECT_EQ(prompts.last().title, c.refusedTitle);
            EXPECT_TRUE(s.w.isVisible()) << "the window stays open";
            EXPECT_FALSE(s.w.IsDirty());
            EXPECT_EQ(shadeValues(after), before);
        } else {
            EXPECT_EQ(prompts.count(), 0) << prompts.last().text.toStdString();
            EXPECT_FALSE(s.w.isVisible());
            EXPECT_TRUE(s.w.IsDirty());
            EXPECT_TRUE(c.kept(after));
            // Opened again, the window shows what the user typed.
            s.reopen();
            for (const auto& [box, text] : c.texts) {
                EXPECT_EQ(s.w.findChild<QLineEdit*>(QString::fromLatin1(box))->text(), QString::fromLatin1(text)) << box;
            }
        }
    }
}

TEST(ValueGridShading, TheReferenceAltitudeIsShownAndKeptWithoutItsSign)
{
    forms::PromptRecorder prompts;
    ShadeWindow s;
    s.w.txtAltitudeDefault->setText(QStringLiteral("20"));
    s.w.chkMidIndexAutomatic->setChecked(false);
    ok(s.w, prompts);
    EXPECT_EQ(prompts.count(), 0);
    const ovngrid::CShade& shade = *s.z->Shade();
    // The window hands the altitude over negated: the settings keep it as
    // the reference altitude, not as an explicit shade index.
    EXPECT_EQ(shade.AltitudeDefault(), 20);
    EXPECT_EQ(shade.MidShadeIndex(), 20);
    EXPECT_TRUE(shade.MidShadeIndexAutomatic());
    s.reopen();
    EXPECT_EQ(s.w.txtAltitudeDefault->text(), QStringLiteral("20"));
    EXPECT_FALSE(s.w.chkMidIndexAutomatic->isChecked());

    // Unchanged, nothing is written; the same altitude through the other
    // contract is the same setting.
    s.w.cmdOK_Click();
    EXPECT_FALSE(s.w.IsDirty());
    EXPECT_EQ(s.z->Shade()->AltitudeDefault(), 20);
    EXPECT_EQ(std::static_pointer_cast<IDataShade2>(s.z)->MidShadeIndex(), 20);
}

TEST(ValueGridShading, AValueGridWithoutDataSuggestsNoScaleFactor)
{
    forms::PromptRecorder prompts;
    ShadeWindow s;
    prompts.answer(forms::vbOK);
    s.w.cmdScaleFactor_Click();
    EXPECT_EQ(prompts.last().title, QStringLiteral("Suggest Scale Factor not possible"));
    EXPECT_EQ(s.w.txtScaleFactor->text(), QStringLiteral("0.001"));
}

TEST(ValueGridIsolines, ShowsAndKeepsTheIsolineSettings)
{
    for (const char* locale : {"C", "nl_NL"}) {
        SCOPED_TRACE(locale);
        const vb::LocaleScope scope{QString::fromLatin1(locale)};
        const QString sep = vb::decimalSeparator();
        IsolineWindow i;
        const ovngrid::CIsoline& iso = *i.z->Isoline();
        EXPECT_EQ(i.w.cmbRangeStep->currentText(), QStringLiteral("1"));
        EXPECT_EQ(i.w.txtLineMaxWidth->text(), QString::number(iso.LineMaxRangeWidth()));
        EXPECT_EQ(i.w.cmbLabelDistance->currentText(), "0" + sep + "25");
        EXPECT_EQ(i.w.chkLabelVisible->isChecked(), iso.LabelVisible());

        i.w.cmbRangeStep->setEditText(QStringLiteral("3"));
        i.w.txtLineWidth->setText(QStringLiteral("2"));
        i.w.cmbLineStyle->setCurrentIndex(mplLSDot);
        i.w.cmbLabelDistance->setEditText("0" + sep + "33");
        i.w.chkLabelAllIsolines->setChecked(true);
        i.w.cmdOK_Click();
        EXPECT_TRUE(i.w.IsDirty());
        EXPECT_EQ(iso.StepRange(), 3);
        EXPECT_EQ(iso.Line()->Width(), 2);
        EXPECT_EQ(iso.Line()->Style(), mplLSDot);
        EXPECT_EQ(iso.LabelDistance(), 0.33);
        EXPECT_TRUE(iso.LabelAllLines());
        // The line is the settings' own, changed in place.
        EXPECT_EQ(i.z->Isoline()->Line().get(), std::static_pointer_cast<IDataIsoline>(i.z)->Line().get());
        i.reopen();
        EXPECT_EQ(i.w.cmbRangeStep->currentText(), QStringLiteral("3"));
        EXPECT_EQ(i.w.cmbLabelDistance->currentText(), "0" + sep + "33");
    }
}

// The settings keep a range step of 1 at the least: a smaller one is
// refused by the window instead of being changed behind the user's back.
TEST(ValueGridIsolines, ARangeStepOfZeroOrLessIsRefused)
{
    forms::PromptRecorder prompts;
    for (const char* step : {"0", "-2"}) {
        SCOPED_TRACE(step);
        IsolineWindow i;
        i.z->Isoline()->setStepRange(4);
        i.reopen();
        i.w.show();
        i.w.cmbRangeStep->setEditText(QString::fromLatin1(step));
        prompts.clear();
        prompts.answer(forms::vbOK);
        i.w.cmdOK_Click();
        ASSERT_EQ(prompts.count(), 1);
        EXPECT_EQ(prompts.last().title, QStringLiteral("Invalid range"));
        EXPECT_EQ(prompts.last().text, QStringLiteral("Number not within range."));
        EXPECT_TRUE(i.w.isVisible());
        EXPECT_FALSE(i.w.IsDirty());
        EXPECT_EQ(i.z->Isoline()->StepRange(), 4);
    }
}

// The data page of a grid layer hands its shading and isoline windows the
// layer's own value grid: what they write is what the drawing reads.
TEST(ValueGridDataPage, TheShadingAndIsolineButtonsEditTheLayersValueGrid)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("hoogte.asc"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ncols 3\r\nnrows 2\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 10\r\nNODATA_value -9999\r\n"
                "1 2 3\r\n4 5 6\r\n");
    }
    // The layer as a map document makes it.
    ovnGrid::registerGridLayerKind();
    CMap map;
    const auto layer = std::dynamic_pointer_cast<ovngrid::CD2Grid>(map.Layers()->Add(file));
    ASSERT_TRUE(layer);
    const std::shared_ptr<ovngrid::CZData> z = layer->ZData();
    ASSERT_TRUE(z && z->Valid());

    frmDataDialog d;
    d.RegisterClient(layer, QString());
    d.Load();
    d.show();
    ovnmctrl::DataProperties& page = *d.DataProperties1;
    page.RefreshContents();
    QCheckBox* shade = page.chkData(2);
    QCheckBox* isolines = page.chkData(3);
    ASSERT_TRUE(shade->isVisibleTo(&page));
    ASSERT_TRUE(isolines->isVisibleTo(&page));
    EXPECT_FALSE(shade->isChecked());
    shade->click();
    EXPECT_TRUE(z->Shade()->Enabled());
    isolines->click();
    EXPECT_TRUE(z->Isoline()->Enabled());
    ASSERT_TRUE(page.chkData(1)->isVisibleTo(&page));
    page.chkData(1)->click();
    EXPECT_TRUE(z->Smoothing()) << "smooth contours";

    modal_test::whileModal<frmDataShade>([&] { page.cmdRange(6)->click(); },
                                         [](frmDataShade& w) {
                                             w.txtAltitude->setText(QStringLiteral("60"));
                                             w.cmdOK_Click();
                                         });
    EXPECT_EQ(z->Shade()->Altitude(), 60);
    modal_test::whileModal<frmDataIsoline>([&] { page.cmdRange(7)->click(); },
                                           [](frmDataIsoline& w) {
                                               w.cmbRangeStep->setEditText(QStringLiteral("2"));
                                               w.cmdOK_Click();
                                           });
    EXPECT_EQ(z->Isoline()->StepRange(), 2);
    EXPECT_TRUE(page.IsDirty());
    d.Unload();
}
