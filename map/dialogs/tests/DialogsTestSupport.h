#pragma once
// What the dialog tests share: stand-ins for the shade and isoline settings
// of a grid data set (the value grids are not needed to edit them), each
// write recorded in order; a language file of a few lines written in the
// test; and a window looked at as a user sees it.
#include "map/controls/tests/ControlsTestSupport.h"

#include "map/dialogs/Conventions.h"

#include "cmake/testmain/TestPictures.h"
#include "forms/ClippedText.h"
#include "forms/Prompts.h"
#include "map/contracts/NullContracts.h"
#include "map/objects/FontLabelSymbol.h"
#include "map/objects/LineFillBorder.h"
#include "vb/Codec.h"
#include "vb/Locale.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

namespace dialogs_test {

using controls_test::giveFocus;
using controls_test::programLanguage;

// Settings that record each let as "Name=value" in `writes`, in order.
class WriteLog {
public:
    QStringList writes;

protected:
    template <class T>
    void store(T& field, T value, const char* name)
    {
        field = value;
        writes << QString::fromLatin1(name) + QLatin1Char('=') + QVariant::fromValue(value).toString();
    }
};

// Shade settings answering only the older contract; every let is recorded
// as "Name=value" in `writes`.
class FakeShade : public IDataShadeNull, public WriteLog {
public:
    bool scaleAutomatic = false;
    int32_t combine = shShadeAndColors;
    int32_t altitude = 45, azimuth = 315;
    int32_t firstShadeIndex = 1, lastShadeIndex = 128, nrOfClasses = 128;
    double minIntensity = 0.5, scaleFactor = 0.001, scaleMultiplier = 1;
    // What GetScaleFactor suggests; none: it cannot.
    std::optional<double> suggestion;

protected:
    bool IDataShade_ScaleAutomatic() override { return scaleAutomatic; }
    void IDataShade_setScaleAutomatic(bool v) override { store(scaleAutomatic, v, "ScaleAutomatic"); }
    shCombine IDataShade_CombineOption() override { return static_cast<shCombine>(combine); }
    void IDataShade_setCombineOption(shCombine v) override { store(combine, static_cast<int32_t>(v), "CombineOption"); }
    int32_t IDataShade_Altitude() override { return altitude; }
    void IDataShade_setAltitude(int32_t v) override { store(altitude, v, "Altitude"); }
    int32_t IDataShade_FirstShadeIndex() override { return firstShadeIndex; }
    void IDataShade_setFirstShadeIndex(int32_t v) override { store(firstShadeIndex, v, "FirstShadeIndex"); }
    int32_t IDataShade_LastShadeIndex() override { return lastShadeIndex; }
    void IDataShade_setLastShadeIndex(int32_t v) override { store(lastShadeIndex, v, "LastShadeIndex"); }
    int32_t IDataShade_Azimuth() override { return azimuth; }
    void IDataShade_setAzimuth(int32_t v) override { store(azimuth, v, "Azimuth"); }
    int32_t IDataShade_NrOfClasses() override { return nrOfClasses; }
    void IDataShade_setNrOfClasses(int32_t v) override { store(nrOfClasses, v, "NrOfClasses"); }
    double IDataShade_MinIntensity() override { return minIntensity; }
    void IDataShade_setMinIntensity(double v) override { store(minIntensity, v, "MinIntensity"); }
    double IDataShade_ScaleFactor() override { return scaleFactor; }
    void IDataShade_setScaleFactor(double v) override { store(scaleFactor, v, "ScaleFactor"); }
    double IDataShade_ScaleMultiplier() override { return scaleMultiplier; }
    void IDataShade_setScaleMultiplier(double v) override { store(scaleMultiplier, v, "ScaleMultiplier"); }
    bool IDataShade_GetScaleFactor(double& factor) override
    {
        if (!suggestion) return false;
        factor = *suggestion;
        return true;
    }
};

// Shade settings answering both contracts, with the values a new settings
// object has ("Sun and shadow", intensities 0.5, 1.0 and 1.5, reference
// altitude 30).
class FakeShade2 : public FakeShade, public IDataShade2Null {
public:
    std::vector<com::Guid> interfaceIds() const override
    {
        return com::joinIds({IDataShade::ids(), IDataShade2::ids()});
    }
    int32_t versionLoaded = 20;
    int32_t midShadeIndex = -30;
    bool midAutomatic = true;
    double midIntensity = 1.0, maxIntensity = 1.5;

protected:
    bool IDataShade2_ScaleAutomatic() override { return IDataShade_ScaleAutomatic(); }
    void IDataShade2_setScaleAutomatic(bool v) override { IDataShade_setScaleAutomatic(v); }
    shCombine IDataShade2_CombineOption() override { return IDataShade_CombineOption(); }
    void IDataShade2_setCombineOption(shCombine v) override { IDataShade_setCombineOption(v); }
    int32_t IDataShade2_Altitude() override { return altitude; }
    void IDataShade2_setAltitude(int32_t v) override { IDataShade_setAltitude(v); }
    int32_t IDataShade2_FirstShadeIndex() override { return firstShadeIndex; }
    void IDataShade2_setFirstShadeIndex(int32_t v) override { IDataShade_setFirstShadeIndex(v); }
    int32_t IDataShade2_LastShadeIndex() override { return lastShadeIndex; }
    void IDataShade2_setLastShadeIndex(int32_t v) override { IDataShade_setLastShadeIndex(v); }
    int32_t IDataShade2_Azimuth() override { return azimuth; }
    void IDataShade2_setAzimuth(int32_t v) override { IDataShade_setAzimuth(v); }
    int32_t IDataShade2_NrOfClasses() override { return nrOfClasses; }
    void IDataShade2_setNrOfClasses(int32_t v) override { IDataShade_setNrOfClasses(v); }
    double IDataShade2_MinIntensity() override { return minIntensity; }
    void IDataShade2_setMinIntensity(double v) override { IDataShade_setMinIntensity(v); }
    double IDataShade2_ScaleFactor() override { return scaleFactor; }
    void IDataShade2_setScaleFactor(double v) override { IDataShade_setScaleFactor(v); }
    double IDataShade2_ScaleMultiplier() override { return scaleMultiplier; }
    void IDataShade2_setScaleMultiplier(double v) override { IDataShade_setScaleMultiplier(v); }
    bool IDataShade2_GetScaleFactor(double& factor) override { return IDataShade_GetScaleFactor(factor); }
    int32_t IDataShade2_MidShadeIndex() override { return midShadeIndex; }
    void IDataShade2_setMidShadeIndex(int32_t v) override { store(midShadeIndex, v, "MidShadeIndex"); }
    bool IDataShade2_MidShadeIndexAutomatic() override { return midAutomatic; }
    void IDataShade2_setMidShadeIndexAutomatic(bool v) override { store(midAutomatic, v, "MidShadeIndexAutomatic"); }
    double IDataShade2_MaxIntensity() override { return maxIntensity; }
    void IDataShade2_setMaxIntensity(double v) override { store(maxIntensity, v, "MaxIntensity"); }
    double IDataShade2_MidIntensity() override { return midIntensity; }
    void IDataShade2_setMidIntensity(double v) override { store(midIntensity, v, "MidIntensity"); }
    int32_t IDataShade2_VersionLoaded() override { return versionLoaded; }
    void IDataShade2_setVersionLoaded(int32_t v) override { store(versionLoaded, v, "VersionLoaded"); }
};

// Isoline settings with their own line and font (the map library's value
// objects); the lets of the settings, the line and the font are recorded in
// order as "Name=value", "Line.Name" and "Font.Name".
class FakeIsoline : public IDataIsolineNull, public WriteLog {
public:
    FakeIsoline()
    {
        line->setColor(0x0000FF);
        line->setWidth(1);
        line->setStyle(mplLSSolid);
        font->setName(QStringLiteral("Liberation Sans"));
        font->setSize(8);
        line->Changed.connect([this](const QString& p) { writes << QStringLiteral("Line.") + p; });
        font->Changed.connect([this](const QString& p) { writes << QStringLiteral("Font.") + p; });
    }
    int32_t stepRange = 1;
    bool lineRangeColor = false, lineRangeWidth = false, labelVisible = true, labelAll = false, labelRangeColor = false;
    int32_t maxWidth = 3;
    double distance = 0.25;
    std::shared_ptr<CLine> line = std::make_shared<CLine>();
    std::shared_ptr<CFont> font = std::make_shared<CFont>();

protected:
    bool IDataIsoline_LineUseRangeColor() override { return lineRangeColor; }
    void IDataIsoline_setLineUseRangeColor(bool v) override { store(lineRangeColor, v, "LineUseRangeColor"); }
    bool IDataIsoline_LineUseRangeWidth() override { return lineRangeWidth; }
    void IDataIsoline_setLineUseRangeWidth(bool v) override { store(lineRangeWidth, v, "LineUseRangeWidth"); }
    int32_t IDataIsoline_LineMaxRangeWidth() override { return maxWidth; }
    void IDataIsoline_setLineMaxRangeWidth(int32_t v) override { store(maxWidth, v, "LineMaxRangeWidth"); }
    double IDataIsoline_LabelDistance() override { return distance; }
    void IDataIsoline_setLabelDistance(double v) override { store(distance, v, "LabelDistance"); }
    bool IDataIsoline_LabelUseRangeColor() override { return labelRangeColor; }
    void IDataIsoline_setLabelUseRangeColor(bool v) override { store(labelRangeColor, v, "LabelUseRangeColor"); }
    bool IDataIsoline_LabelVisible() override { return labelVisible; }
    void IDataIsoline_setLabelVisible(bool v) override { store(labelVisible, v, "LabelVisible"); }
    int32_t IDataIsoline_StepRange() override { return stepRange; }
    void IDataIsoline_setStepRange(int32_t v) override { store(stepRange, std::max(v, 1), "StepRange"); }
    bool IDataIsoline_LabelAllLines() override { return labelAll; }
    void IDataIsoline_setLabelAllLines(bool v) override { store(labelAll, v, "LabelAllLines"); }
    std::shared_ptr<ILine> IDataIsoline_Line() override { return line; }
    std::shared_ptr<IFont> IDataIsoline_Font() override { return font; }
};

// A language file of the test's own: "Sleutel" keys, Dutch and English
// columns, with the given records ("key", "Dutch", "English") from number 1.
class TestLanguage {
public:
    struct Record {
        QString key, dutch, english;
    };
    // Index 1 Dutch, 2 English, 0 loaded but not active.
    std::shared_ptr<KVTlng> load(const std::vector<Record>& records, int32_t index)
    {
        const QString path = dir_.filePath(QStringLiteral("test.lng"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QStringList head = {R"(0,"version",2.0)", R"(-99999,3,"Sleutel","Nederlands","English")",
                                  R"(-99998,3,"FALSE","TRUE","TRUE")", R"(-99997,3,"FALSE","FALSE","FALSE")"};
        for (const QString& line : head) f.write(vb::toCp1252(line) + "\r\n");
        int n = 1;
        for (const Record& r : records)
            f.write(vb::toCp1252(QStringLiteral("%1,\"%2\",\"%3\",\"%4\"").arg(n++).arg(r.key, r.dutch, r.english)) + "\r\n");
        f.close();
        auto lng = std::make_shared<KVTlng>();
        lng->setFile(path);
        lng->setIndex(index == 0 ? 1 : index);
        lng->Load();
        if (index == 0) lng->setIndex(0);
        return lng;
    }

private:
    QTemporaryDir dir_;
};

// A window loaded on new settings of its kind, unloaded at the end.
template <class Window, class Settings>
struct Opened {
    Opened()
    {
        w.Register(settings);
        w.Load();
    }
    ~Opened() { w.Unload(); }
    std::shared_ptr<Settings> settings = std::make_shared<Settings>();
    Window w;
};

// A number typed under a locale, and the value the window writes for it;
// none: the window refuses it as no number.
struct TypedNumber {
    const char* locale;
    const char* text;
    std::optional<double> written;
};

// Runs each case under its locale through `typeAndOK`, which types the text
// into a new window, presses OK and answers the value written (none when
// nothing was). A refused text brings the one message "Valid number
// required." and writes nothing.
template <class TypeAndOK>
void expectTypedNumbers(std::initializer_list<TypedNumber> cases, TypeAndOK&& typeAndOK)
{
    forms::PromptRecorder prompts;
    for (const TypedNumber& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.text);
        const vb::LocaleScope scope{QString::fromLatin1(c.locale)};
        const std::size_t before = prompts.count();
        if (!c.written) prompts.answer(forms::vbOK);
        const std::optional<double> written = typeAndOK(QString::fromLatin1(c.text));
        EXPECT_EQ(written, c.written);
        if (c.written) {
            EXPECT_EQ(prompts.count(), before);
        } else {
            ASSERT_EQ(prompts.count(), before + 1);
            EXPECT_EQ(prompts.last().text, QStringLiteral("Valid number required."));
        }
    }
}

// Loads the window in the language, shows it, keeps its picture
// (cmake/testmain/TestPictures.h; a run with QT_SCALE_FACTOR keeps its
// pictures apart) and returns the controls whose text does not fit.
inline QStringList lookAtWindow(ovnmdlg::DialogWindow& window, const QString& name)
{
    window.show();
    window.repaint();
    forms::saveWindowPicture(&window, testsupport::picturePath(name));
    const QStringList clipped = forms::clippedControls(&window);
    window.hide();
    return clipped;
}

} // namespace dialogs_test
