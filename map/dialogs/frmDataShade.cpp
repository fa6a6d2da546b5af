/*
 * Edits how a data set is shaded: the light's position, the colour intensities and number of
 * shades, and the scaling. The boxes themselves are the working copy: ReadSettings fills them from
 * the shade object, the handlers swap the two method frames and keep their common values in step,
 * and OK runs CheckInput, then WriteSettings, and hides the window when both succeed. An object
 * answering IDataShade2 gets the full set of values, one answering IDataShade alone a smaller set.
 * Register must come before loading; unloading drops the object.
 */
#include "map/dialogs/frmDataShade.h"

#include "map/dialogs/DialogValues.h"

#include "map/controls/Shared.h"
#include "map/controls/Widgets.h"

#include "forms/Application.h"
#include "forms/Prompts.h"
#include "forms/Screen.h"
#include "map/contracts/Contracts.h"
#include "vb/Error.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdlib>
#include <functional>
#include <vector>

namespace ovnmdlg {

namespace {

namespace ui = ovnmctrl::ui;

// A box of the window: a text box centred, as the old boxes were.
QLineEdit* shadeBox(QWidget* parent, const char* name, const char* text, int left, int top, int width = 1095)
{
    auto* box = ui::textBox(parent, QString::fromLatin1(name), QString::fromLatin1(text));
    box->setAlignment(Qt::AlignCenter);
    forms::Move(box, left, top, width, 300);
    return box;
}

// Keeps the screen-wide pointer on the hourglass while alive, then the
// default pointer.
class ShadeHourglass {
public:
    ShadeHourglass() { forms::setMousePointer(forms::vbHourglass); }
    ~ShadeHourglass() { forms::setMousePointer(forms::vbDefault); }
    // A copy would reset the pointer when it died, while the first object still needs the
    // hourglass.
    ShadeHourglass(const ShadeHourglass&) = delete;
    ShadeHourglass& operator=(const ShadeHourglass&) = delete;
};

// One test of the check step: the box that gets the focus when it fails and
// whether the failure is a range (else a number) failure.
struct ShadeCheck {
    QLineEdit* box;
    // Run only when its turn comes, so a range test can count on the number test of the same box
    // having passed before it.
    std::function<bool()> passes;
    bool range;
};

bool isNumberText(const QLineEdit* box) { return textIsNumber(box->text()); }
// Both ends belong to the range. The text is converted to a 32-bit number first, so the box must
// already have passed its number test.
bool longWithin(const QLineEdit* box, int32_t low, int32_t high)
{
    const int32_t v = textAsLong(box->text());
    return low <= v && v <= high;
}
// Turns the percentage shown into the fraction the shade object keeps, 50 into 0.5; ReadSettings
// multiplies by 100 the other way.
double percentOf(const QLineEdit* box) { return textAsDouble(box->text()) / 100; }

} // namespace

frmDataShade::frmDataShade(QWidget* parent) : SettingsWindow(QStringLiteral("frmDataShade"), parent)
{
    setCaption(QStringLiteral("Data shade"));
    setClientSizeTwips(4485, 6495);

    auto frame = [this](int index, const char* caption, int top, int height) {
        auto* f = ui::groupFrame(this, QStringLiteral("Frame1(%1)").arg(index), QString::fromLatin1(caption));
        forms::Move(f, 90, top, 4275, height);
        Frame1.add(index, f);
        return f;
    };
    // The index goes into the object name and is the key in Label1. It does not follow the order
    // of creation, so a new label needs an index not yet used.
    auto label = [this](int index, const char* caption, QWidget* parent, int left, int top, int width) {
        auto* l = ui::label(parent, QStringLiteral("Label1(%1)").arg(index), QString::fromLatin1(caption));
        forms::Move(l, left, top, width, 255);
        Label1.add(index, l);
        return l;
    };

    QGroupBox* light = frame(0, "Illumination", 60, 1065);
    label(0, "Altitude (0' - 90'):", light, 180, 345, 2700);
    txtAltitude = shadeBox(light, "txtAltitude", "30", 3000, 300);
    label(1, "Azimuth (0' - 360'):", light, 180, 705, 2700);
    txtAzimuth = shadeBox(light, "txtAzimuth", "0", 3000, 660);

    QGroupBox* colors = frame(2, "Colors", 1170, 2925);
    label(4, "Combine colors:", colors, 180, 345, 1800);
    cmbCombine = ui::dropDownList(colors, QStringLiteral("cmbCombine"));
    forms::Move(cmbCombine, 2040, 285, 2055, 315);

    fraIntensity1 = ui::groupFrame(colors, QStringLiteral("fraIntensity1"), QStringLiteral("Intensity"));
    forms::Move(fraIntensity1, 180, 630, 3975, 1785);
    lblMinIntensity = ui::label(fraIntensity1, QStringLiteral("lblMinIntensity"), QStringLiteral("Minimum Intensity (%) :"));
    forms::Move(lblMinIntensity, 120, 405, 2580, 255);
    txtMinIntensity = shadeBox(fraIntensity1, "txtMinIntensity", "50", 2760, 360, 1035);
    lblNrOfShades = ui::label(fraIntensity1, QStringLiteral("lblNrOfShades"), QStringLiteral("Number of shades:"));
    forms::Move(lblNrOfShades, 120, 825, 2580, 255);
    txtNrOfShades = shadeBox(fraIntensity1, "txtNrOfShades", "255", 2760, 780, 1035);
    lblFirstShadeIndex = ui::label(fraIntensity1, QStringLiteral("lblFirstShadeIndex"), QStringLiteral("First shade index:"));
    forms::Move(lblFirstShadeIndex, 120, 1245, 2580, 255);
    txtFirstShadeIndex = shadeBox(fraIntensity1, "txtFirstShadeIndex", "1", 2760, 1200, 1035);

    fraIntensity2 = ui::groupFrame(colors, QStringLiteral("fraIntensity2"), QStringLiteral("Color Intensity (%)"));
    // Lies exactly over fraIntensity1, with the same position and size. cmbShadeVersion_Click
    // shows one of the two and hides the other.
    forms::Move(fraIntensity2, 180, 630, 3975, 1785);
    auto heading = [this](const char* name, const char* caption, int left) {
        auto* l = ui::label(fraIntensity2, QString::fromLatin1(name), QString::fromLatin1(caption));
        l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        forms::Move(l, left, 300, 1245, 255);
        return l;
    };
    Label2 = heading("Label2", "Full shade:", 90);
    Label3 = heading("Label3", "Mid light:", 1365);
    Label4 = heading("Label4", "Full sun:", 2640);
    txtIntensityMin = shadeBox(fraIntensity2, "txtIntensityMin", "50", 255, 570, 915);
    txtIntensityMid = shadeBox(fraIntensity2, "txtIntensityMid", "100", 1530, 570, 915);
    txtIntensityMax = shadeBox(fraIntensity2, "txtIntensityMax", "150", 2805, 570, 915);
    label(6, "Number of shades:", fraIntensity2, 120, 1035, 2580);
    txtNrOfShades2 = shadeBox(fraIntensity2, "txtNrOfShades2", "128", 2760, 990, 1035);
    // Checked means that the reference altitude beside it is used, the opposite of the object's
    // MidShadeIndexAutomatic; reading and writing both negate it.
    chkMidIndexAutomatic = ui::checkBox(fraIntensity2, QStringLiteral("chkMidIndexAutomatic"),
                                        QStringLiteral("Use &reference altitude"));
    forms::Move(chkMidIndexAutomatic, 120, 1410, 2580, 255);
    txtAltitudeDefault = shadeBox(fraIntensity2, "txtAltitudeDefault", "30", 2760, 1380, 1035);

    label(5, "Shading method:", colors, 180, 2565, 1800);
    cmbShadeVersion = ui::dropDownList(colors, QStringLiteral("cmbShadeVersion"));
    forms::Move(cmbShadeVersion, 2040, 2505, 2055, 315);

    QGroupBox* scaling = frame(1, "Scaling", 4140, 1815);
    chkScaleAutomatic = ui::checkBox(scaling, QStringLiteral("chkScaleAutomatic"), QStringLiteral("Scale automatic:"));
    // The box stands to the right of its caption.
    chkScaleAutomatic->setLayoutDirection(Qt::RightToLeft);
    forms::Move(chkScaleAutomatic, 180, 330, 3075, 255);
    label(3, "Scale factor:", scaling, 180, 750, 2700);
    txtScaleFactor = shadeBox(scaling, "txtScaleFactor", "0.001", 3000, 705);
    label(2, "Scale multiplier:", scaling, 180, 1110, 2700);
    txtScaleMultiplier = shadeBox(scaling, "txtScaleMultiplier", "1", 3000, 1065);
    cmdScaleFactor = ui::button(scaling, QStringLiteral("cmdScaleFactor"), QStringLiteral("Suggest Scale factor"));
    forms::Move(cmdScaleFactor, 1590, 1425, 2505, 315);

    makeOkCancel(1740, 3060, 6030, 1215, 405);
    forms::on(cmdScaleFactor, &QPushButton::clicked, QStringLiteral("cmdScaleFactor_Click"), [this] { cmdScaleFactor_Click(); });
    forms::on(cmbShadeVersion, &QComboBox::currentIndexChanged, QStringLiteral("cmbShadeVersion_Click"),
              [this] { cmbShadeVersion_Click(); });
    forms::on(cmbCombine, &QComboBox::currentIndexChanged, QStringLiteral("cmbCombine_Click"), [this] { cmbCombine_Click(); });
    // The two frames each have a box for the lowest intensity and the number of shades. Each pair
    // is listed in both directions, so an edit in either frame reaches the other and the value
    // survives a change of method.
    const std::pair<QLineEdit*, QLineEdit*> pairs[] = {{txtMinIntensity, txtIntensityMin}, {txtIntensityMin, txtMinIntensity},
                                                       {txtNrOfShades, txtNrOfShades2}, {txtNrOfShades2, txtNrOfShades}};
    // The lambda copies the two pointers under the same names, because C++17 does not let a lambda
    // capture structured bindings directly.
    for (const auto& [from, to] : pairs)
        forms::on(from, &QLineEdit::textChanged, from->objectName() + QStringLiteral("_Change"),
                  [this, from = from, to = to] { mirror(from, to); });
}

frmDataShade::~frmDataShade() = default;

// Shares ownership of the object until the window unloads or refuses to load.
void frmDataShade::Register(const std::shared_ptr<IDataShade>& shade) { shade_ = shade; }

void frmDataShade::Form_Load()
{
    dirty_ = false;
    startLoad(QStringLiteral("_HelpLayerDataOptions"));
    // Loading needs the registered object. The language is forgotten here as Form_Unload would do
    // it.
    if (!shade_) {
        forgetLanguage();
        refuseLoad(Name());
    }
    cmbCombine->clear();
    // The position in this list is the value itself: ReadSettings selects by CombineOption and
    // WriteSettings casts the index back to shCombine, so the order must not change.
    for (const char* text : {"None", "Shade and Colors", "Shade and Device"}) cmbCombine->addItem(QString::fromLatin1(text));
    cmbShadeVersion->clear();
    // The item data is the number compared with VersionLoaded and written back by OK. CheckInput
    // and the older contract go by position instead and expect Darkening first.
    cmbShadeVersion->addItem(QStringLiteral("Darkening"), 10);
    cmbShadeVersion->addItem(QStringLiteral("Sun and shadow"), 20);
    if (!ReadSettings()) {
        forgetLanguage();
        shade_.reset();
        refuseLoad(Name());
    }
    // An option outside the list leaves the combo box without a selection; it falls back to None.
    if (cmbCombine->currentIndex() < 0) cmbCombine->setCurrentIndex(0);
    // A version that is neither 10 nor 20 selects nothing in ReadSettings and ends up on the last
    // entry, Sun and shadow. OK then writes 20 to the object.
    if (cmbShadeVersion->currentIndex() < 0) cmbShadeVersion->setCurrentIndex(cmbShadeVersion->count() - 1);
    // The older contract has no version to store, so the method is held at Darkening and the list
    // is locked.
    if (oldContract_) cmbShadeVersion->setCurrentIndex(0);
    cmbShadeVersion->setEnabled(!oldContract_);
    translateWindow();
}

void frmDataShade::Form_Unload(int16_t& Cancel)
{
    (void)Cancel;
    forgetLanguage();
    shade_.reset();
}

void frmDataShade::Form_Resize()
{
    // Takes over the first frame's place again after a resize, so that changing the method does
    // not make the settings jump.
    ovnmctrl::skipOnError([this] { fraIntensity2->setGeometry(fraIntensity1->geometry()); });
}

bool frmDataShade::ReadSettings()
{
    if (!shade_) return false;
    using ovnmctrl::skipOnError;
    // The cast decides which contract is used. oldContract_ also tells Form_Load whether the
    // method can be chosen.
    auto shade2 = std::dynamic_pointer_cast<IDataShade2>(shade_);
    oldContract_ = !shade2;
    if (oldContract_) {
        IDataShade& s = *shade_;
        cmbShadeVersion->setCurrentIndex(0);
        // Each value is read on its own, so a getter that fails leaves its box with the text it
        // had and the others are still filled.
        skipOnError([&] { txtAltitude->setText(wholeText(s.Altitude())); });
        skipOnError([&] { txtAzimuth->setText(wholeText(s.Azimuth())); });
        skipOnError([&] { cmbCombine->setCurrentIndex(s.CombineOption()); });
        // Fills the Darkening box only; mirror copies the text to its partner in the other frame.
        // The number of shades below goes the same way.
        skipOnError([&] { txtMinIntensity->setText(doubleText(s.MinIntensity() * 100)); });
        skipOnError([&] { txtNrOfShades->setText(wholeText(s.NrOfClasses())); });
        skipOnError([&] { txtFirstShadeIndex->setText(wholeText(s.FirstShadeIndex())); });
        skipOnError([&] { chkScaleAutomatic->setChecked(s.ScaleAutomatic()); });
        skipOnError([&] { txtScaleFactor->setText(doubleText(s.ScaleFactor())); });
        skipOnError([&] { txtScaleMultiplier->setText(doubleText(s.ScaleMultiplier())); });
        return true;
    }
    IDataShade2& s = *shade2;
    skipOnError([&] {
        const int32_t version = s.VersionLoaded();
        // The loop stops at the first item whose data matches. Without a match index stays -1,
        // which clears the selection, and Form_Load then picks the fallback.
        int index = -1;
        for (int i = 0; i < cmbShadeVersion->count() && index < 0; ++i)
            if (cmbShadeVersion->itemData(i).toInt() == version) index = i;
        cmbShadeVersion->setCurrentIndex(index);
    });
    skipOnError([&] { txtAltitude->setText(wholeText(s.Altitude())); });
    skipOnError([&] { txtAzimuth->setText(wholeText(s.Azimuth())); });
    skipOnError([&] { cmbCombine->setCurrentIndex(s.CombineOption()); });
    skipOnError([&] { txtIntensityMin->setText(doubleText(s.MinIntensity() * 100)); });
    skipOnError([&] { txtIntensityMid->setText(doubleText(s.MidIntensity() * 100)); });
    skipOnError([&] { txtIntensityMax->setText(doubleText(s.MaxIntensity() * 100)); });
    skipOnError([&] { txtMinIntensity->setText(doubleText(s.MinIntensity() * 100)); });
    skipOnError([&] { txtNrOfShades->setText(wholeText(s.NrOfClasses())); });
    skipOnError([&] { txtNrOfShades2->setText(wholeText(s.NrOfClasses())); });
    skipOnError([&] { txtFirstShadeIndex->setText(wholeText(s.FirstShadeIndex())); });
    // The object keeps the reference altitude as a negative index: -30 shows as 30.
    skipOnError([&] { txtAltitudeDefault->setText(wholeText(std::abs(s.MidShadeIndex()))); });
    skipOnError([&] { chkMidIndexAutomatic->setChecked(!s.MidShadeIndexAutomatic()); });
    skipOnError([&] { chkScaleAutomatic->setChecked(s.ScaleAutomatic()); });
    skipOnError([&] { txtScaleFactor->setText(doubleText(s.ScaleFactor())); });
    skipOnError([&] { txtScaleMultiplier->setText(doubleText(s.ScaleMultiplier())); });
    return true;
}

void frmDataShade::cmbShadeVersion_Click()
{
    // Without a selection the data reads as 0, so the Sun and shadow frame shows until an item is
    // chosen.
    const bool darkening = cmbShadeVersion->currentData().toInt() == 10;
    fraIntensity1->setVisible(darkening);
    fraIntensity2->setVisible(!darkening);
}

void frmDataShade::cmbCombine_Click()
{
    // With None the intensities have no use and both frames are disabled, whichever is visible.
    // Their boxes are still checked and written on OK.
    const bool shading = cmbCombine->currentIndex() != 0;
    fraIntensity1->setEnabled(shading);
    fraIntensity2->setEnabled(shading);
}

void frmDataShade::mirror(QLineEdit* from, QLineEdit* to)
{
    // Setting the other box fires its own change signal, which calls back with the two boxes
    // swapped. Typing 60 in txtMinIntensity sets txtIntensityMin, whose echo ends here; without
    // the guard it would set the box being typed in and could move its cursor.
    if (mirroring_) return;
    mirroring_ = true;
    ovnmctrl::skipOnError([&] { to->setText(from->text()); });
    // Reached after a failed copy too, since skipOnError holds the failure; otherwise mirroring
    // would stay off.
    mirroring_ = false;
}

// Builds the tests as a list and runs them in order up to the first that fails, so the user gets
// one message at a time with the focus on the box concerned. It changes no setting.
bool frmDataShade::CheckInput()
{
    // The box pointer is captured by value because the test runs later, after this helper has
    // returned.
    const auto number = [](QLineEdit* box) { return ShadeCheck{box, [box] { return isNumberText(box); }, false}; };
    const auto within = [](QLineEdit* box, int32_t low, int32_t high) {
        return ShadeCheck{box, [=] { return longWithin(box, low, high); }, true};
    };
    const auto notNegative = [](QLineEdit* box) {
        return ShadeCheck{box, [box] { return textAsDouble(box->text()) >= 0; }, true};
    };
    // The order matters: a box's number test stands before its range test, and the comparison of
    // mid light with full sun comes after both were found to be numbers. Equal values pass there,
    // so 100 and 100 are accepted while 150 and 100 are not.
    std::vector<ShadeCheck> checks = {
        number(txtAltitude),
        number(txtAzimuth),
        within(txtAltitude, 0, 90),
        within(txtAzimuth, 0, 360),
        number(txtScaleFactor),
        number(txtScaleMultiplier),
        notNegative(txtScaleFactor),
        notNegative(txtScaleMultiplier),
        number(txtFirstShadeIndex),
        within(txtFirstShadeIndex, 1, 255),
        number(txtIntensityMid),
        number(txtIntensityMax),
        {txtIntensityMax, [this] { return !(percentOf(txtIntensityMid) > percentOf(txtIntensityMax)); }, true},
    };
    // The tests of the method chosen; the boxes of the hidden frame are
    // tested above all the same.
    if (cmbShadeVersion->currentIndex() < 1) {
        checks.push_back(number(txtMinIntensity));
        checks.push_back(number(txtNrOfShades));
        // Compared as a double, so a fraction such as 12.5 is tested as typed and not as a whole
        // number.
        checks.push_back({txtMinIntensity, [this] {
                              const double v = textAsDouble(txtMinIntensity->text());
                              return 0 <= v && v <= 100;
                          }, true});
        checks.push_back(within(txtNrOfShades, 1, 255));
    } else {
        checks.push_back(number(txtIntensityMin));
        checks.push_back(number(txtNrOfShades2));
        // Full shade at most full light as well: the shade settings keep a
        // lowest intensity of 0 to 1 only and would drop a higher one
        // without a word.
        checks.push_back({txtIntensityMin, [this] {
                              // Equal to mid light is accepted: with a mid light of 80, 80 passes
                              // and 90 fails.
                              const double v = textAsDouble(txtIntensityMin->text());
                              return v >= 0 && v <= 100 && !(v > textAsDouble(txtIntensityMid->text()));
                          }, true});
        checks.push_back(within(txtNrOfShades2, 1, 255));
    }
    // Tested for both methods, since WriteSettings stores the reference altitude on the newer
    // contract whichever method is chosen.
    checks.push_back(number(txtAltitudeDefault));
    checks.push_back(within(txtAltitudeDefault, 0, 90));

    // A failure inside (a number beyond 32 bits) fails the check as well.
    bool passed = false;
    reportUnexpected([&] {
            for (const ShadeCheck& c : checks) {
                if (c.passes()) continue;
                c.box->setFocus();
                if (c.range) invalidRange();
                else invalidNumber();
                return;
            }
            passed = true;
    });
    return passed;
}

// Writes through the newer contract when the object answers it, else through the older one. It
// returns false only without an object; a value the object refuses does not change the result, so
// OK still hides the window.
bool frmDataShade::WriteSettings()
{
    if (!shade_) return false;
    // Each value on its own: one the object refuses keeps the object's.
    const auto write = [this](auto&& get, auto&& set, auto&& value) {
        // The value is passed as a function and worked out inside skipOnError, so a failing
        // conversion loses that one value only. dirty_ is handed along so that a write can be
        // recorded.
        ovnmctrl::skipOnError([&] { writeIfChanged(dirty_, get, set, value); });
    };
    // For values that follow from others: set without a comparison and without touching dirty_.
    const auto always = [](const std::function<void()>& statement) { ovnmctrl::skipOnError(statement); };
    const auto combine = [this] { return static_cast<shCombine>(cmbCombine->currentIndex()); };

    if (auto shade2 = std::dynamic_pointer_cast<IDataShade2>(shade_)) {
        IDataShade2& s = *shade2;
        // Goes first because the first shade index further down depends on the version the object
        // then holds.
        write([&] { return s.VersionLoaded(); }, [&](int32_t v) { s.setVersionLoaded(v); },
              [&] { return cmbShadeVersion->currentData().toInt(); });
        write([&] { return s.Altitude(); }, [&](int32_t v) { s.setAltitude(v); }, [&] { return textAsLong(txtAltitude->text()); });
        write([&] { return s.Azimuth(); }, [&](int32_t v) { s.setAzimuth(v); }, [&] { return textAsLong(txtAzimuth->text()); });
        write([&] { return s.CombineOption(); }, [&](shCombine v) { s.setCombineOption(v); }, combine);
        // Read from the Sun and shadow frame for both methods; mirror keeps it equal to
        // txtMinIntensity.
        write([&] { return s.MinIntensity(); }, [&](double v) { s.setMinIntensity(v); }, [&] { return percentOf(txtIntensityMin); });
        write([&] { return s.MidIntensity(); }, [&](double v) { s.setMidIntensity(v); }, [&] { return percentOf(txtIntensityMid); });
        write([&] { return s.MaxIntensity(); }, [&](double v) { s.setMaxIntensity(v); }, [&] { return percentOf(txtIntensityMax); });
        // The reference altitude is kept as a negative index; the two are
        // compared by their size.
        write([&] { return std::abs(s.MidShadeIndex()); }, [&](int32_t v) { s.setMidShadeIndex(-v); },
              [&] { return std::abs(textAsLong(txtAltitudeDefault->text())); });
        write([&] { return s.MidShadeIndexAutomatic(); }, [&](bool v) { s.setMidShadeIndexAutomatic(v); },
              [&] { return !chkMidIndexAutomatic->isChecked(); });
        write([&] { return s.NrOfClasses(); }, [&](int32_t v) { s.setNrOfClasses(v); }, [&] { return textAsLong(txtNrOfShades->text()); });
        // Uses the count the object now holds, not the text of the box, so the last index still
        // fits if the object refused the new count.
        always([&] { s.setLastShadeIndex(s.NrOfClasses()); });
        write([&] { return s.FirstShadeIndex(); }, [&](int32_t v) { s.setFirstShadeIndex(v); },
              [&] { return textAsLong(txtFirstShadeIndex->text()); });
        always([&] {
            // The first shade index has a box in the Darkening frame only. With version 20 a box
            // holding 5 is written first and then replaced by 1; with version 10 the 5 stays.
            if (s.VersionLoaded() > 10) s.setFirstShadeIndex(1);
        });
        write([&] { return s.ScaleAutomatic(); }, [&](bool v) { s.setScaleAutomatic(v); }, [&] { return chkScaleAutomatic->isChecked(); });
        // The factor and multiplier are stored even while scaling is automatic, so they are there
        // when it is switched off.
        write([&] { return s.ScaleFactor(); }, [&](double v) { s.setScaleFactor(v); }, [&] { return textAsDouble(txtScaleFactor->text()); });
        write([&] { return s.ScaleMultiplier(); }, [&](double v) { s.setScaleMultiplier(v); },
              [&] { return textAsDouble(txtScaleMultiplier->text()); });
        return true;
    }
    // The older contract has no method, mid light, full sun or reference altitude to write; the
    // remaining values follow the same rules as above.
    IDataShade& s = *shade_;
    write([&] { return s.Altitude(); }, [&](int32_t v) { s.setAltitude(v); }, [&] { return textAsLong(txtAltitude->text()); });
    write([&] { return s.Azimuth(); }, [&](int32_t v) { s.setAzimuth(v); }, [&] { return textAsLong(txtAzimuth->text()); });
    write([&] { return s.CombineOption(); }, [&](shCombine v) { s.setCombineOption(v); }, combine);
    write([&] { return s.MinIntensity(); }, [&](double v) { s.setMinIntensity(v); }, [&] { return percentOf(txtMinIntensity); });
    write([&] { return s.NrOfClasses(); }, [&](int32_t v) { s.setNrOfClasses(v); }, [&] { return textAsLong(txtNrOfShades->text()); });
    // Again taken from the object after the count was written.
    always([&] { s.setLastShadeIndex(s.NrOfClasses()); });
    write([&] { return s.FirstShadeIndex(); }, [&](int32_t v) { s.setFirstShadeIndex(v); },
          [&] { return textAsLong(txtFirstShadeIndex->text()); });
    write([&] { return s.ScaleAutomatic(); }, [&](bool v) { s.setScaleAutomatic(v); }, [&] { return chkScaleAutomatic->isChecked(); });
    write([&] { return s.ScaleFactor(); }, [&](double v) { s.setScaleFactor(v); }, [&] { return textAsDouble(txtScaleFactor->text()); });
    write([&] { return s.ScaleMultiplier(); }, [&](double v) { s.setScaleMultiplier(v); },
          [&] { return textAsDouble(txtScaleMultiplier->text()); });
    return true;
}

void frmDataShade::cmdOK_Click()
{
    reportUnexpected([&] {
        // Nothing is written unless every test passed, and the window stays open for a correction
        // when one fails.
        if (CheckInput() && WriteSettings()) Hide();
    });
}

// Asks the shade object for a scale factor and puts it into the box only; the object's own factor
// changes on OK.
void frmDataShade::cmdScaleFactor_Click()
{
    if (!shade_) return;
    double factor = 0;
    bool found = false;
    {
        // The inner block ends the hourglass before the message box opens, and also when the call
        // fails with an exception.
        ShadeHourglass hourglass;
        found = shade_->GetScaleFactor(factor);
    }
    if (found) {
        // factor is used only after a true result; otherwise the box keeps its text and the user
        // gets the message.
        txtScaleFactor->setText(doubleText(factor));
        return;
    }
    forms::MsgBox(QStringLiteral("Scale factor could not be determined.\r\nData might not be valid yet."),
                  forms::vbInformation | forms::vbOKOnly, QStringLiteral("Suggest Scale Factor not possible"));
}

} // namespace ovnmdlg
