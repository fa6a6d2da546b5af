/*
 * Mutable value holders usable through their own class or through a contract, both working on the
 * same private fields, so a write made one way is seen at once when read the other way. The fields
 * all start at zero. Each contract Clone calls the public one and returns its result as a contract
 * pointer. Listeners connect to the public Changed event, which passes a property name and no
 * value, so they fetch the new value with a getter. CExtent and CFrame compute their sizes from
 * the edges on request, while CWindow stores its size.
 */
#pragma once
// The geometric value objects: CExtent (a rectangle in map units), CFrame (a
// rectangle in device units), CPoint, CZoomRange and CWindow (a window
// placement). Each implements its contract beside its own interface and
// raises Changed after its own setters store a value, without comparing it
// with the old one. Through IZoomRange and IWindow the setters store
// silently; through IExtent, IFrame and IPoint they raise as well.
#include "map/objects/ValueObject.h"
#include "map/contracts/Contracts.h"

// The four edges are the only state, and sizes follow from them. With xMin 10 and xMax 30 the
// width is 20; setting xMin to 15 makes it 15 and leaves xMax alone. Moving the rectangle
// therefore takes two setters per axis, and a Changed handler that runs between them sees a size
// that is neither the old nor the final one.
class CExtent : public IExtent {
public:
    // Class registration in Library.cpp reads this member by name as T::CLSID, so a class added
    // there must declare it. Creation by class id depends on the value staying the same.
    static constexpr com::Guid CLSID = com::guid("{747D7F9F-A11E-11D4-932D-00600895A623}");
    static constexpr com::Guid IID = com::guid("{806226B6-10DD-4C52-ABB8-2DF0EC206153}");
    static constexpr com::Guid EventIID = com::guid("{FB36C83C-A729-4D60-8351-65A25944C9F0}");
    std::vector<com::Guid> interfaceIds() const override;

    ovnMObj::ChangedEvent Changed;

    std::shared_ptr<CExtent> Clone() const;
    // yMax - yMin and xMax - xMin; error 6 when the difference overflows.
    double Height() const;
    double Width() const;
    void setyMax(double v);
    double yMax() const { return yMax_; }
    void setyMin(double v);
    double yMin() const { return yMin_; }
    void setxMax(double v);
    double xMax() const { return xMax_; }
    void setxMin(double v);
    double xMin() const { return xMin_; }

protected:
    std::shared_ptr<IExtent> IExtent_Clone() override { return Clone(); }
    // Accepts the assignment and does nothing: the edges keep their values, no event is raised and
    // a null source is no error. To copy an extent through the contract, set the four edges one by
    // one or take IExtent_Clone from the source.
    void IExtent_setClone(const std::shared_ptr<IExtent>&) override {}
    void IExtent_setyMax(double v) override { setyMax(v); }
    double IExtent_yMax() override { return yMax_; }
    void IExtent_setyMin(double v) override { setyMin(v); }
    double IExtent_yMin() override { return yMin_; }
    void IExtent_setxMax(double v) override { setxMax(v); }
    double IExtent_xMax() override { return xMax_; }
    void IExtent_setxMin(double v) override { setxMin(v); }
    double IExtent_xMin() override { return xMin_; }
    // Calls the public method instead of subtracting here, so both interfaces share one overflow
    // check and give the same result.
    double IExtent_Width() override { return Width(); }
    double IExtent_Height() override { return Height(); }

private:
    double xMin_ = 0, xMax_ = 0, yMin_ = 0, yMax_ = 0;
};

// The integer counterpart of CExtent. Its size is available only through the contract, because the
// two size methods are protected overrides; code holding a CFrame has to convert it to IFrame or
// subtract the edges itself.
class CFrame : public IFrame {
public:
    static constexpr com::Guid CLSID = com::guid("{747D7FA5-A11E-11D4-932D-00600895A623}");
    static constexpr com::Guid IID = com::guid("{6F89F822-38A5-4247-ABD4-3AFA99E4D03A}");
    static constexpr com::Guid EventIID = com::guid("{E93C5AD2-A1EC-47A8-BA96-D9B08208E792}");
    std::vector<com::Guid> interfaceIds() const override;

    ovnMObj::ChangedEvent Changed;

    // The frame's own interface has no Width and Height; IFrame has them.
    std::shared_ptr<CFrame> Clone() const;
    void setyMax(int32_t v);
    int32_t yMax() const { return yMax_; }
    void setyMin(int32_t v);
    int32_t yMin() const { return yMin_; }
    void setxMax(int32_t v);
    int32_t xMax() const { return xMax_; }
    void setxMin(int32_t v);
    int32_t xMin() const { return xMin_; }

protected:
    std::shared_ptr<IFrame> IFrame_Clone() override { return Clone(); }
    // Empty as in CExtent: the frame keeps its edges and listeners hear nothing.
    void IFrame_setClone(const std::shared_ptr<IFrame>&) override {}
    void IFrame_setyMax(int32_t v) override { setyMax(v); }
    int32_t IFrame_yMax() override { return yMax_; }
    void IFrame_setyMin(int32_t v) override { setyMin(v); }
    int32_t IFrame_yMin() override { return yMin_; }
    void IFrame_setxMax(int32_t v) override { setxMax(v); }
    int32_t IFrame_xMax() override { return xMax_; }
    void IFrame_setxMin(int32_t v) override { setxMin(v); }
    int32_t IFrame_xMin() override { return xMin_; }
    // 32-bit differences; error 6 when they overflow.
    int32_t IFrame_Width() override;
    // Both edges can fit in 32 bits while their difference does not: yMin -2000000000 and yMax
    // 2000000000 give 4000000000, above the limit of 2147483647, so this raises error 6 instead of
    // wrapping round.
    int32_t IFrame_Height() override;

private:
    int32_t xMin_ = 0, xMax_ = 0, yMin_ = 0, yMax_ = 0;
};

// Two independent coordinates with nothing derived from them. Moving a point on both axes takes
// two setter calls, so a listener is told twice and sees the new X with the old Y in between.
class CPoint : public IPoint {
public:
    static constexpr com::Guid CLSID = com::guid("{747D7FC4-A11E-11D4-932D-00600895A623}");
    static constexpr com::Guid IID = com::guid("{9C58FA4C-B3A6-421C-BA74-6E932ED8B698}");
    static constexpr com::Guid EventIID = com::guid("{53F02A7A-127B-4809-AD86-ABF6B5281F79}");
    std::vector<com::Guid> interfaceIds() const override;

    ovnMObj::ChangedEvent Changed;

    std::shared_ptr<CPoint> Clone() const;
    double X() const { return X_; }
    void setX(double v);
    double Y() const { return Y_; }
    void setY(double v);

protected:
    std::shared_ptr<IPoint> IPoint_Clone() override { return Clone(); }
    void IPoint_setClone(const std::shared_ptr<IPoint>&) override {}
    double IPoint_X() override { return X_; }
    void IPoint_setX(double v) override { setX(v); }
    double IPoint_Y() override { return Y_; }
    void IPoint_setY(double v) override { setY(v); }

private:
    double X_ = 0, Y_ = 0;
};

// Unlike the extent, frame and point, this class behaves differently on its two interfaces: a
// listener hears of writes made through the class but not of those made through IZoomRange.
class CZoomRange : public IZoomRange {
public:
    static constexpr com::Guid CLSID = com::guid("{747D7FBA-A11E-11D4-932D-00600895A623}");
    static constexpr com::Guid IID = com::guid("{1B87E66E-1F5E-436F-88CD-35A8D8DC459C}");
    static constexpr com::Guid EventIID = com::guid("{B112C931-3B84-43C8-81EE-4A03EE3E3CCD}");
    std::vector<com::Guid> interfaceIds() const override;

    ovnMObj::ChangedEvent Changed;

    std::shared_ptr<CZoomRange> Clone() const;
    // Copies Max and Min of source without raising Changed; 91 for no object.
    void setClone(const std::shared_ptr<CZoomRange>& source);
    void setMax(double v);
    double Max() const { return Max_; }
    void setMin(double v);
    double Min() const { return Min_; }

protected:
    std::shared_ptr<IZoomRange> IZoomRange_Clone() override { return Clone(); }
    void IZoomRange_setClone(const std::shared_ptr<IZoomRange>& source) override;
    // Assigns the field instead of calling setMax, which would notify listeners. Nothing compares
    // the value with Min_, so the range can be inverted, for a moment or for good, while a caller
    // sets the two ends in turn.
    void IZoomRange_setMax(double v) override { Max_ = v; }
    double IZoomRange_Max() override { return Max_; }
    void IZoomRange_setMin(double v) override { Min_ = v; }
    double IZoomRange_Min() override { return Min_; }

private:
    double Min_ = 0, Max_ = 0;
};

// Position, size and state are five separate stored values. The contract setters below change just
// their own field, so a new WindowState leaves the stored rectangle as it was.
class CWindow : public IWindow {
public:
    static constexpr com::Guid CLSID = com::guid("{747D7FB7-A11E-11D4-932D-00600895A623}");
    static constexpr com::Guid IID = com::guid("{46CFD427-D04B-45B6-9F32-5FF798960C99}");
    static constexpr com::Guid EventIID = com::guid("{C0973AA7-9253-4CFE-A6E3-E62A0386A159}");
    std::vector<com::Guid> interfaceIds() const override;

    ovnMObj::ChangedEvent Changed;

    std::shared_ptr<CWindow> Clone() const;
    // Copies the five values of source without raising Changed; 91 for no object.
    void setClone(const std::shared_ptr<CWindow>& source);
    void setWindowState(int32_t v);
    int32_t WindowState() const { return WindowState_; }
    void setHeight(float v);
    float Height() const { return Height_; }
    void setWidth(float v);
    float Width() const { return Width_; }
    void setTop(float v);
    float Top() const { return Top_; }
    void setLeft(float v);
    float Left() const { return Left_; }

protected:
    std::shared_ptr<IWindow> IWindow_Clone() override { return Clone(); }
    void IWindow_setClone(const std::shared_ptr<IWindow>& source) override;
    // Stores the number as given, without a range check or an event. Code that must react to a new
    // state has to be told by the caller or use the public setter.
    void IWindow_setWindowState(int32_t v) override { WindowState_ = v; }
    int32_t IWindow_WindowState() override { return WindowState_; }
    void IWindow_setHeight(float v) override { Height_ = v; }
    float IWindow_Height() override { return Height_; }
    void IWindow_setWidth(float v) override { Width_ = v; }
    float IWindow_Width() override { return Width_; }
    void IWindow_setTop(float v) override { Top_ = v; }
    float IWindow_Top() override { return Top_; }
    void IWindow_setLeft(float v) override { Left_ = v; }
    float IWindow_Left() override { return Left_; }

private:
    // Single precision holds whole numbers exactly up to 16777216; larger ones may be rounded when
    // stored.
    float Left_ = 0, Top_ = 0, Width_ = 0, Height_ = 0;
    int32_t WindowState_ = 0;
};
