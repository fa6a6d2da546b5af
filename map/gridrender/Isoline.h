#pragma once
// CIsoline: the isoline settings of one grid data set: the pen of the lines
// and the font of their labels, how often lines and labels appear, whether
// pens and labels take their class's colour and width. The data sets
// forward their IDataIsoline contract to it member by member, so the isoline
// dialog, the map document file and the drawing see one object. (The
// drawing of the isolines comes with the grid drawing.)
//
// Line and Font store the object they are given and hand out the one they
// hold (no copies). Only StepRange checks its value. The documents give no
// identifiers for this class; the ones below are the library's own.
#include "com/Object.h"
#include "map/contracts/Contracts.h"

#include <cstdint>
#include <memory>
#include <vector>

class CFont;
class CLine;

namespace ovngrid {

class IsolineWorkArea;

class CIsoline : public virtual com::Object {
public:
    static constexpr com::Guid CLSID = com::guid("{4C1E9B52-7D0A-4F3B-9E21-6A5D8C0F3B17}");
    static constexpr com::Guid IID = com::guid("{9A2F6C14-3E85-4B7D-A0C6-2D81F5E49B63}");
    std::vector<com::Guid> interfaceIds() const override { return {IID}; }

    // A new font with its own defaults, then a new line: colour 0 (black),
    // width 1, style solid.
    CIsoline();
    ~CIsoline() override;
    CIsoline(const CIsoline&) = delete;
    CIsoline& operator=(const CIsoline&) = delete;

    std::shared_ptr<CLine> Line() const { return Line_; }
    void setLine(std::shared_ptr<CLine> v) { Line_ = std::move(v); }
    std::shared_ptr<CFont> Font() const { return Font_; }
    void setFont(std::shared_ptr<CFont> v) { Font_ = std::move(v); }

    // Label spacing along a line, as a fraction of the window's mean extent.
    double LabelDistance() const { return LabelDistance_; }
    void setLabelDistance(double v) { LabelDistance_ = v; }
    double LabelDistanceStart() const { return LabelDistanceStart_; }
    void setLabelDistanceStart(double v) { LabelDistanceStart_ = v; }
    bool LabelVisible() const { return LabelVisible_; }
    void setLabelVisible(bool v) { LabelVisible_ = v; }
    bool LabelUseRangeColor() const { return LabelUseRangeColor_; }
    void setLabelUseRangeColor(bool v) { LabelUseRangeColor_ = v; }
    bool LineUseRangeColor() const { return LineUseRangeColor_; }
    void setLineUseRangeColor(bool v) { LineUseRangeColor_ = v; }
    bool LineUseRangeWidth() const { return LineUseRangeWidth_; }
    void setLineUseRangeWidth(bool v) { LineUseRangeWidth_ = v; }
    // Pen width of the highest class when widths follow the classes.
    int32_t LineMaxRangeWidth() const { return LineMaxRangeWidth_; }
    void setLineMaxRangeWidth(int32_t v) { LineMaxRangeWidth_ = v; }
    bool Enabled() const { return Enabled_; }
    // Switched off, the isolines give back what their drawing kept.
    void setEnabled(bool v);
    // Every StepRange-th class limit becomes an isoline; a value below 1 is
    // stored as 1.
    int32_t StepRange() const { return StepRange_; }
    void setStepRange(int32_t v) { StepRange_ = v < 1 ? 1 : v; }
    bool LabelAllLines() const { return LabelAllLines_; }
    void setLabelAllLines(bool v) { LabelAllLines_ = v; }
    // Whether isolines are offered for the data set (its Flags follow it).
    bool AllowIsolines() const { return AllowIsolines_; }
    void setAllowIsolines(bool v) { AllowIsolines_ = v; }

    // What the drawing of these isolines keeps from one repaint to the next
    // (IsolineDraw.h): made at the first drawing, freed with the settings
    // or when the isolines are switched off.
    IsolineWorkArea& DrawingWorkArea();

private:
    std::shared_ptr<CFont> Font_;
    std::shared_ptr<CLine> Line_;
    double LabelDistance_ = 0.25;
    double LabelDistanceStart_ = 0;
    bool LabelVisible_ = true;
    bool LabelUseRangeColor_ = false;
    bool LineUseRangeColor_ = false;
    bool LineUseRangeWidth_ = false;
    int32_t LineMaxRangeWidth_ = 10;
    bool Enabled_ = false;
    int32_t StepRange_ = 1;
    bool LabelAllLines_ = false;
    bool AllowIsolines_ = true;
    std::unique_ptr<IsolineWorkArea> WorkArea_;
};

// The isoline contract of a data set that keeps a CIsoline: every member is
// the settings' own (Line and Font take objects of the value-object library;
// another class raises 13). 91 when the data set has no settings.
class IsolineSettingsContract : public IDataIsoline {
protected:
    // The data set's isoline settings (91 when it has none).
    virtual CIsoline& isolineSettings() const = 0;

    bool IDataIsoline_LineUseRangeColor() override { return isolineSettings().LineUseRangeColor(); }
    void IDataIsoline_setLineUseRangeColor(bool v) override { isolineSettings().setLineUseRangeColor(v); }
    bool IDataIsoline_LineUseRangeWidth() override { return isolineSettings().LineUseRangeWidth(); }
    void IDataIsoline_setLineUseRangeWidth(bool v) override { isolineSettings().setLineUseRangeWidth(v); }
    int32_t IDataIsoline_LineMaxRangeWidth() override { return isolineSettings().LineMaxRangeWidth(); }
    void IDataIsoline_setLineMaxRangeWidth(int32_t v) override { isolineSettings().setLineMaxRangeWidth(v); }
    double IDataIsoline_LabelDistance() override { return isolineSettings().LabelDistance(); }
    void IDataIsoline_setLabelDistance(double v) override { isolineSettings().setLabelDistance(v); }
    double IDataIsoline_LabelDistanceStart() override { return isolineSettings().LabelDistanceStart(); }
    void IDataIsoline_setLabelDistanceStart(double v) override { isolineSettings().setLabelDistanceStart(v); }
    bool IDataIsoline_LabelUseRangeColor() override { return isolineSettings().LabelUseRangeColor(); }
    void IDataIsoline_setLabelUseRangeColor(bool v) override { isolineSettings().setLabelUseRangeColor(v); }
    bool IDataIsoline_LabelVisible() override { return isolineSettings().LabelVisible(); }
    void IDataIsoline_setLabelVisible(bool v) override { isolineSettings().setLabelVisible(v); }
    bool IDataIsoline_Enabled() override { return isolineSettings().Enabled(); }
    void IDataIsoline_setEnabled(bool v) override { isolineSettings().setEnabled(v); }
    int32_t IDataIsoline_StepRange() override { return isolineSettings().StepRange(); }
    void IDataIsoline_setStepRange(int32_t v) override { isolineSettings().setStepRange(v); }
    bool IDataIsoline_LabelAllLines() override { return isolineSettings().LabelAllLines(); }
    void IDataIsoline_setLabelAllLines(bool v) override { isolineSettings().setLabelAllLines(v); }
    void IDataIsoline_setLine(const std::shared_ptr<ILine>& v) override;
    std::shared_ptr<ILine> IDataIsoline_Line() override;
    void IDataIsoline_setFont(const std::shared_ptr<IFont>& v) override;
    std::shared_ptr<IFont> IDataIsoline_Font() override;
};

} // namespace ovngrid
