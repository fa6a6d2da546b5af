#pragma once
// What every kind of layer shares through ILayer: the key its collection
// gives it once, its name and file, the three flags (each kind starts them
// as it must: image layers hidden, unlisted and not selectable), its full
// extent and zoom range (objects of the library's own classes, 13 for any
// other), no symbol, the transparency it was given (kept, not drawn with:
// ILayer.Transparency reads -999), and the uncounted link to the map that
// owns it. A kind overrides what it does differently: a vector layer's
// visibility removes its selections, an image layer watches its extent, a
// grid layer names itself after its identifier and draws with its
// transparency.
#include "map/contracts/Contracts.h"
#include "map/objects/Geometry.h"

#include <memory>

class CMap;

class LayerBase : public ILayer {
public:
    QString Key() const { return Key_; }
    QString Name() const { return Name_; }
    void setName(const QString& v) { Name_ = v; }
    bool Visible() const { return Visible_; }
    // Through the kind's own rule (ILayer.Visible).
    void setVisible(bool v) { ILayer_setVisible(v); }
    bool InLegend() const { return InLegend_; }
    void setInLegend(bool v) { InLegend_ = v; }
    bool Selectable() const { return Selectable_; }
    void setSelectable(bool v) { Selectable_ = v; }
    std::shared_ptr<CExtent> FullExtent() const { return FullExtent_; }
    std::shared_ptr<CZoomRange> ZoomRange() const { return ZoomRange_; }
    void setZoomRange(const std::shared_ptr<CZoomRange>& v) { ZoomRange_ = v; }
    // The transparency the layer was given (ILayer.Transparency reads -999
    // for every kind): only a grid layer draws with it, every kind keeps it
    // for its map document, which is written back as it was read.
    double GivenTransparency() const { return Transparency_; }

    // Library-internal: the map that owns the layer. Not counted; the owner
    // sets it when it adopts the layer and clears it before it goes.
    void setMap(CMap* map) { Map_ = map; }
    CMap* Map() const { return Map_; }

protected:
    struct Flags {
        bool Visible = true, InLegend = true, Selectable = true;
    };
    explicit LayerBase(Flags flags)
        : Visible_(flags.Visible), InLegend_(flags.InLegend), Selectable_(flags.Selectable)
    {
    }

    bool ILayer_Visible() override { return Visible_; }
    void ILayer_setVisible(bool v) override { Visible_ = v; }
    bool ILayer_InLegend() override { return InLegend_; }
    void ILayer_setInLegend(bool v) override { InLegend_ = v; }
    bool ILayer_Selectable() override { return Selectable_; }
    void ILayer_setSelectable(bool v) override { Selectable_ = v; }
    double ILayer_Transparency() override { return -999; }
    void ILayer_setTransparency(double v) override { Transparency_ = v; }
    QString ILayer_Key() override { return Key_; }
    // Set once: later keys are ignored.
    void ILayer_setKey(const QString& v) override
    {
        if (Key_.isEmpty()) Key_ = v;
    }
    QString ILayer_Name() override { return Name_; }
    void ILayer_setName(const QString& v) override { Name_ = v; }
    QString ILayer_File() override { return Filename_; }
    void ILayer_setFile(const QString& v) override { Filename_ = v; }
    std::shared_ptr<IExtent> ILayer_FullExtent() override { return FullExtent_; }
    void ILayer_setFullExtent(const std::shared_ptr<IExtent>& v) override;
    std::shared_ptr<IZoomRange> ILayer_ZoomRange() override { return ZoomRange_; }
    void ILayer_setZoomRange(const std::shared_ptr<IZoomRange>& v) override;
    std::shared_ptr<ISymbol> ILayer_Symbol() override { return nullptr; }
    void ILayer_setSymbol(const std::shared_ptr<ISymbol>&) override {}

    CMap* Map_ = nullptr; // the owning map; not counted
    QString Key_, Name_, Filename_;
    bool Visible_, InLegend_, Selectable_;
    double Transparency_ = 0;
    std::shared_ptr<CExtent> FullExtent_ = std::make_shared<CExtent>();
    std::shared_ptr<CZoomRange> ZoomRange_ = std::make_shared<CZoomRange>();
};
