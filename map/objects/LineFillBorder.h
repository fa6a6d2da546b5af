#pragma once
// Line, fill and border styles. All three raise Changed from their setters
// on their own interface and through the contract alike. A border holds its
// fill and line by reference (a part may be shared with other holders) and
// raises its own Changed with "Line" whenever the line it holds changes;
// changes of its fill are not passed on.
#include "map/objects/ValueObject.h"
#include "map/contracts/Contracts.h"

class CLine : public ILine {
public:
    static constexpr com::Guid CLSID = com::guid("{747D7FAB-A11E-11D4-932D-00600895A623}");
    static constexpr com::Guid IID = com::guid("{9F3098B0-8571-4E1C-8492-83E75F8F2BE5}");
    static constexpr com::Guid EventIID = com::guid("{D60F6216-5663-4842-AD74-511313D4C14E}");
    std::vector<com::Guid> interfaceIds() const override;

    ovnMObj::ChangedEvent Changed;

    std::shared_ptr<CLine> Clone() const;
    void setStyle(mplLineStyle v);
    mplLineStyle Style() const { return Style_; }
    void setWidth(double v);
    double Width() const { return Width_; }
    void setColor(int32_t v);
    int32_t Color() const { return Color_; }

protected:
    std::shared_ptr<ILine> ILine_Clone() override { return Clone(); }
    // Copies colour, style and width of another CLine silently.
    void ILine_setClone(const std::shared_ptr<ILine>& source) override;
    void ILine_setStyle(mplLineStyle v) override { setStyle(v); }
    mplLineStyle ILine_Style() override { return Style_; }
    void ILine_setWidth(double v) override { setWidth(v); }
    double ILine_Width() override { return Width_; }
    void ILine_setColor(int32_t v) override { setColor(v); }
    int32_t ILine_Color() override { return Color_; }

private:
    double Width_ = 0;
    int32_t Color_ = 0;
    mplLineStyle Style_ = mplLSSolid;
};

class CFill : public IFill {
public:
    static constexpr com::Guid CLSID = com::guid("{747D7FA8-A11E-11D4-932D-00600895A623}");
    static constexpr com::Guid IID = com::guid("{29543EF6-C4A8-4987-A49B-0E8C991EC675}");
    static constexpr com::Guid EventIID = com::guid("{6EA8DAF2-0009-4659-AECA-C499C79B9BBE}");
    std::vector<com::Guid> interfaceIds() const override;

    ovnMObj::ChangedEvent Changed;

    std::shared_ptr<CFill> Clone() const;
    void setStyle(mplFillStyle v);
    mplFillStyle Style() const { return Style_; }
    void setColor(int32_t v);
    int32_t Color() const { return Color_; }

protected:
    std::shared_ptr<IFill> IFill_Clone() override { return Clone(); }
    // Copies colour and style of another CFill silently.
    void IFill_setClone(const std::shared_ptr<IFill>& source) override;
    void IFill_setStyle(mplFillStyle v) override { setStyle(v); }
    mplFillStyle IFill_Style() override { return Style_; }
    void IFill_setColor(int32_t v) override { setColor(v); }
    int32_t IFill_Color() override { return Color_; }

private:
    int32_t Color_ = 0xC0FFFF; // light yellow
    mplFillStyle Style_ = mplFSSolid;
};

class CBorder : public IBorder {
public:
    static constexpr com::Guid CLSID = com::guid("{747D7FAE-A11E-11D4-932D-00600895A623}");
    static constexpr com::Guid IID = com::guid("{6B5B042E-5962-45C6-ADD3-19B4C9D437DC}");
    static constexpr com::Guid EventIID = com::guid("{3F98A2A1-CB3B-4B15-BA64-A61FF7A88434}");
    std::vector<com::Guid> interfaceIds() const override;

    // A yellow solid fill (0xFFFF) and a black solid line of width 1.
    CBorder();
    ~CBorder() override;
    CBorder(const CBorder&) = delete;
    CBorder& operator=(const CBorder&) = delete;

    ovnMObj::ChangedEvent Changed;

    // A new border with clones of the fill and the line; 91 when either is
    // no object.
    std::shared_ptr<CBorder> Clone() const;
    mplBorderStyle Style() const { return Style_; }
    void setStyle(mplBorderStyle v);
    // Stores the given object itself (no object allowed); raises nothing.
    void setFill(const std::shared_ptr<CFill>& fill) { Fill_ = fill; }
    std::shared_ptr<CFill> Fill() const { return Fill_; }
    // Stores the given line and listens to it instead of the old one.
    void setLine(const std::shared_ptr<CLine>& line);
    std::shared_ptr<CLine> Line() const { return Line_; }

protected:
    std::shared_ptr<IBorder> IBorder_Clone() override { return Clone(); }
    // Takes clones of the given CBorder's fill and line and its style, silently.
    void IBorder_setClone(const std::shared_ptr<IBorder>& source) override;
    mplBorderStyle IBorder_Style() override { return Style_; }
    void IBorder_setStyle(mplBorderStyle v) override { setStyle(v); }
    void IBorder_setFill(const std::shared_ptr<IFill>& fill) override;
    std::shared_ptr<IFill> IBorder_Fill() override { return Fill_; }
    void IBorder_setLine(const std::shared_ptr<ILine>& line) override;
    std::shared_ptr<ILine> IBorder_Line() override { return Line_; }

private:
    void listenTo(const std::shared_ptr<CLine>& line);
    void stopListening();

    mplBorderStyle Style_ = mplBSNone;
    std::shared_ptr<CFill> Fill_;
    std::shared_ptr<CLine> Line_;
    ovnMObj::ChangedEvent::Connection lineConnection_ = 0;
    // Lets a forwarding handler know the border still exists.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
