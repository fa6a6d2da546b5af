// The shading and isoline key groups: settings written and read back, the
// reader's special rules.
#include "map/contracts/Contracts.h"
#include "map/mapfile/Shade.h"
#include "vb/Error.h"
#include "map/objects/FontLabelSymbol.h"
#include "map/objects/LineFillBorder.h"

#include <gtest/gtest.h>

using namespace mapfile;

namespace {

// Settings objects that only keep what they are given.
class FakeDataShade2 : public IDataShade2 {
public:
    // The fields start at false or zero, so a test can tell a value the reader handed over from
    // one it never touched.
    bool Enabled_{};
    bool InUse_{};
    bool ScaleAutomatic_{};
    shCombine CombineOption_{};
    int32_t Altitude_{};
    int32_t FirstShadeIndex_{};
    int32_t LastShadeIndex_{};
    int32_t Azimuth_{};
    int32_t NrOfClasses_{};
    double MinIntensity_{};
    double ScaleFactor_{};
    double ScaleMultiplier_{};
    int32_t MidShadeIndex_{};
    bool MidShadeIndexAutomatic_{};
    double MaxIntensity_{};
    double MidIntensity_{};
    int32_t OptionColorDarkening_{};
    int32_t OptionColorLightening_{};
    int32_t OptionShading_{};
    // Separate from Version, which this fake fixes at 20: this one takes what ReadShade hands
    // over, and a test presets it to see the reader replace it.
    int32_t VersionLoaded_{};
protected:
    // The hooks are protected, so the tests go through the accessors inherited from IDataShade2,
    // such as setEnabled and Enabled, and land here. Storage is plain, without range checks, so a
    // changed sign or a default seen in a test comes from the reader or writer and not from this
    // class.
    bool IDataShade2_Enabled() override { return Enabled_; }
    void IDataShade2_setEnabled(bool RHS) override { Enabled_ = RHS; }
    bool IDataShade2_InUse() override { return InUse_; }
    void IDataShade2_setInUse(bool RHS) override { InUse_ = RHS; }
    bool IDataShade2_ScaleAutomatic() override { return ScaleAutomatic_; }
    void IDataShade2_setScaleAutomatic(bool RHS) override { ScaleAutomatic_ = RHS; }
    shCombine IDataShade2_CombineOption() override { return CombineOption_; }
    void IDataShade2_setCombineOption(shCombine RHS) override { CombineOption_ = RHS; }
    int32_t IDataShade2_Altitude() override { return Altitude_; }
    void IDataShade2_setAltitude(int32_t RHS) override { Altitude_ = RHS; }
    int32_t IDataShade2_FirstShadeIndex() override { return FirstShadeIndex_; }
    void IDataShade2_setFirstShadeIndex(int32_t RHS) override { FirstShadeIndex_ = RHS; }
    int32_t IDataShade2_LastShadeIndex() override { return LastShadeIndex_; }
    void IDataShade2_setLastShadeIndex(int32_t RHS) override { LastShadeIndex_ = RHS; }
    int32_t IDataShade2_Azimuth() override { return Azimuth_; }
    void IDataShade2_setAzimuth(int32_t RHS) override { Azimuth_ = RHS; }
    int32_t IDataShade2_NrOfClasses() override { return NrOfClasses_; }
    void IDataShade2_setNrOfClasses(int32_t RHS) override { NrOfClasses_ = RHS; }
    double IDataShade2_MinIntensity() override { return MinIntensity_; }
    void IDataShade2_setMinIntensity(double RHS) override { MinIntensity_ = RHS; }
    double IDataShade2_ScaleFactor() override { return ScaleFactor_; }
    void IDataShade2_setScaleFactor(double RHS) override { ScaleFactor_ = RHS; }
    double IDataShade2_ScaleMultiplier() override { return ScaleMultiplier_; }
    void IDataShade2_setScaleMultiplier(double RHS) override { ScaleMultiplier_ = RHS; }
    // Answers false and leaves the reference argument alone; the stored factor is reached through
    // ScaleFactor.
    bool IDataShade2_GetScaleFactor(double&) override { return false; }
    int32_t IDataShade2_MidShadeIndex() override { return MidShadeIndex_; }
    void IDataShade2_setMidShadeIndex(int32_t RHS) override { MidShadeIndex_ = RHS; }
    bool IDataShade2_MidShadeIndexAutomatic() override { return MidShadeIndexAutomatic_; }
    void IDataShade2_setMidShadeIndexAutomatic(bool RHS) override { MidShadeIndexAutomatic_ = RHS; }
    double IDataShade2_MaxIntensity() override { return MaxIntensity_; }
    void IDataShade2_setMaxIntensity(double RHS) override { MaxIntensity_ = RHS; }
    double IDataShade2_MidIntensity() override { return MidIntensity_; }
    void IDataShade2_setMidIntensity(double RHS) override { MidIntensity_ = RHS; }
    int32_t IDataShade2_OptionColorDarkening() override { return OptionColorDarkening_; }
    void IDataShade2_setOptionColorDarkening(int32_t RHS) override { OptionColorDarkening_ = RHS; }
    int32_t IDataShade2_OptionColorLightening() override { return OptionColorLightening_; }
    void IDataShade2_setOptionColorLightening(int32_t RHS) override { OptionColorLightening_ = RHS; }
    int32_t IDataShade2_OptionShading() override { return OptionShading_; }
    void IDataShade2_setOptionShading(int32_t RHS) override { OptionShading_ = RHS; }
    int32_t IDataShade2_Version() override { return 20; }
    int32_t IDataShade2_VersionLoaded() override { return VersionLoaded_; }
    void IDataShade2_setVersionLoaded(int32_t RHS) override { VersionLoaded_ = RHS; }
};

// Stores the isoline settings in the same way. The line and font are shared objects, so a change
// made through Line() or Font() reaches the object held here and need not be set again.
class FakeDataIsoline : public IDataIsoline {
public:
    bool LineUseRangeColor_{};
    bool LineUseRangeWidth_{};
    int32_t LineMaxRangeWidth_{};
    double LabelDistance_{};
    double LabelDistanceStart_{};
    bool LabelUseRangeColor_{};
    bool LabelVisible_{};
    bool Enabled_{};
    int32_t StepRange_{};
    bool LabelAllLines_{};
    // Null until a test supplies an object. The reader sets properties on a line that is already
    // there and does not make one.
    std::shared_ptr<ILine> Line_{};
    std::shared_ptr<IFont> Font_{};
protected:
    bool IDataIsoline_LineUseRangeColor() override { return LineUseRangeColor_; }
    void IDataIsoline_setLineUseRangeColor(bool RHS) override { LineUseRangeColor_ = RHS; }
    bool IDataIsoline_LineUseRangeWidth() override { return LineUseRangeWidth_; }
    void IDataIsoline_setLineUseRangeWidth(bool RHS) override { LineUseRangeWidth_ = RHS; }
    int32_t IDataIsoline_LineMaxRangeWidth() override { return LineMaxRangeWidth_; }
    void IDataIsoline_setLineMaxRangeWidth(int32_t RHS) override { LineMaxRangeWidth_ = RHS; }
    double IDataIsoline_LabelDistance() override { return LabelDistance_; }
    void IDataIsoline_setLabelDistance(double RHS) override { LabelDistance_ = RHS; }
    double IDataIsoline_LabelDistanceStart() override { return LabelDistanceStart_; }
    void IDataIsoline_setLabelDistanceStart(double RHS) override { LabelDistanceStart_ = RHS; }
    bool IDataIsoline_LabelUseRangeColor() override { return LabelUseRangeColor_; }
    void IDataIsoline_setLabelUseRangeColor(bool RHS) override { LabelUseRangeColor_ = RHS; }
    bool IDataIsoline_LabelVisible() override { return LabelVisible_; }
    void IDataIsoline_setLabelVisible(bool RHS) override { LabelVisible_ = RHS; }
    bool IDataIsoline_Enabled() override { return Enabled_; }
    void IDataIsoline_setEnabled(bool RHS) override { Enabled_ = RHS; }
    int32_t IDataIsoline_StepRange() override { return StepRange_; }
    void IDataIsoline_setStepRange(int32_t RHS) override { StepRange_ = RHS; }
    bool IDataIsoline_LabelAllLines() override { return LabelAllLines_; }
    void IDataIsoline_setLabelAllLines(bool RHS) override { LabelAllLines_ = RHS; }
    void IDataIsoline_setLine(const std::shared_ptr<ILine>& RHS) override { Line_ = RHS; }
    std::shared_ptr<ILine> IDataIsoline_Line() override { return Line_; }
    void IDataIsoline_setFont(const std::shared_ptr<IFont>& RHS) override { Font_ = RHS; }
    std::shared_ptr<IFont> IDataIsoline_Font() override { return Font_; }
};

// Wraps the keys in a section of their own and moves the reader to its header, which is where
// ReadShade and ReadIsoline take over. The blank line at the end closes the section, also for an
// empty body.
MapFileReader zdata(const QByteArray& body)
{
    MapFileReader r("[Layer1:Thematic:ZData]\r\n" + body + "\r\n\r\n");
    r.FindLine("[Layer1:Thematic:ZData]");
    return r;
}

TEST(ShadeKeys, RoundTripAndRules)
{
    FakeDataShade2 s;
    s.setVersionLoaded(20);
    s.setEnabled(true);
    s.setAltitude(45);
    s.setAzimuth(315);
    s.setCombineOption(shShadeAndColors);
    s.setMidShadeIndex(7);
    // 0.25 and 1.5 are exact in binary, so plain equality still holds after the trip through
    // decimal text.
    s.setMinIntensity(0.25);
    s.setScaleFactor(1.5);
    s.setNrOfClasses(12);
    MapFileWriter w;
    WriteShade(w, s);
    const QByteArray text = w.bytes();
    // True is written as -1 and false as 0. The check also pins the order of the first four keys,
    // with the version in front.
    EXPECT_TRUE(text.startsWith("ShadeVersion=20\r\nShadeEnabled=-1\r\nShadeInUse=0\r\nShadeAltitude=45\r\n"));
    FakeDataShade2 b;
    // The text holds ShadeInUse=0 because the first object left it false. Presetting true here is
    // what shows that the key is skipped on reading.
    b.setInUse(true);
    ReadShade(zdata(text), b);
    EXPECT_EQ(b.VersionLoaded(), 20);
    EXPECT_TRUE(b.Enabled());
    EXPECT_TRUE(b.InUse()); // not read
    EXPECT_EQ(b.Azimuth(), 315);
    EXPECT_EQ(b.CombineOption(), shShadeAndColors);
    EXPECT_EQ(b.MidShadeIndex(), -7); // handed over negated
    EXPECT_EQ(b.MinIntensity(), 0.25);
    EXPECT_EQ(b.ScaleFactor(), 1.5);
    EXPECT_EQ(b.NrOfClasses(), 12);
    // No shading keys: everything stays, the version becomes 10.
    FakeDataShade2 c;
    // Altitude has no key in the text below and must survive, whereas the version is preset to 20
    // to show that a missing ShadeVersion does overwrite it.
    c.setAltitude(30);
    c.setVersionLoaded(20);
    // 1E+30 is a valid number but far beyond int32_t, which ends at 2147483647. The combine option
    // and mid index in the same text must still arrive.
    ReadShade(zdata("ShadeCombine=-1\r\nShadeMidIndex=-7\r\nShadeAzimuth=1E+30"), c);
    EXPECT_EQ(c.VersionLoaded(), 10);
    EXPECT_EQ(c.Altitude(), 30);
    EXPECT_EQ(c.CombineOption(), shShadeAndDevice);
    // A -7 in the text stays -7, and the 7 set on the first object also came back as -7, so
    // reading does not flip the sign each time.
    EXPECT_EQ(c.MidShadeIndex(), -7);
    EXPECT_EQ(c.Azimuth(), 0); // too large: costs that key only
}

TEST(IsolineKeys, DecimalColoursAndRoundedSize)
{
    FakeDataIsoline iso;
    iso.setLine(std::make_shared<CLine>());
    iso.setFont(std::make_shared<CFont>());
    iso.setEnabled(true);
    iso.setStepRange(3);
    // 16711680 is 255 * 65536. It would look quite different in hexadecimal, so the text check
    // below proves decimal output.
    iso.Line()->setColor(16711680);
    // The spaces are already gone in the written text, so trimming does not wait for the reader.
    iso.Font()->setName(" Arial ");
    // A half goes to the even neighbour: 8.5 is written as 8 here, and 9.5 becomes 10 further
    // down. Rounding halves upward would give 9 in the first case.
    iso.Font()->setSize(8.5);
    iso.setLabelDistance(250.5);
    MapFileWriter w;
    WriteIsoline(w, iso);
    const QByteArray text = w.bytes();
    EXPECT_TRUE(text.contains("IsoLineColor=16711680\r\n"));
    EXPECT_TRUE(text.contains("IsoLabelName=Arial\r\nIsoLabelSize=8\r\n"));
    FakeDataIsoline back;
    back.setLine(std::make_shared<CLine>());
    back.setFont(std::make_shared<CFont>());
    ReadIsoline(zdata(text), back);
    EXPECT_TRUE(back.Enabled());
    EXPECT_EQ(back.StepRange(), 3);
    EXPECT_EQ(back.Line()->Color(), 16711680);
    EXPECT_EQ(back.Font()->Name(), "Arial");
    EXPECT_EQ(back.Font()->Size(), 8);
    EXPECT_EQ(back.LabelDistance(), 250.5);
    // A missing size rounds the present one; without a line object the
    // group stops with an error.
    FakeDataIsoline d;
    d.setLine(std::make_shared<CLine>());
    d.setFont(std::make_shared<CFont>());
    d.Font()->setSize(9.5);
    ReadIsoline(zdata("IsoLabelName=\"Times\""), d);
    EXPECT_EQ(d.Font()->Size(), 10);
    // Quotes around a value are kept as part of it; the reader does not strip them.
    EXPECT_EQ(d.Font()->Name(), "\"Times\"");
    FakeDataIsoline none;
    // An empty section is enough to raise the error, so the line object is used even when no key
    // is present.
    EXPECT_THROW(ReadIsoline(zdata(""), none), vb::Error);
}

} // namespace
