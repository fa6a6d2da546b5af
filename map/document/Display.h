#pragma once
// CDisplay: ties a map's world coordinates to the pixels of a device. It
// holds the device rectangle (Frame, both edges inclusive), the world
// rectangle shown (ZoomExtent), the device contexts and the pixel-shape
// ratio; SetDisplay sets frame and extent together and widens the extent to
// the frame's shape. The conversions read the held objects on every call.
#include "com/Object.h"
#include "map/objects/Geometry.h"

#include <memory>

class CDisplay : public virtual com::Object {
public:
    static constexpr com::Guid CLSID = com::guid("{1EDB6504-A04B-11D4-932B-00600895A623}");
    static constexpr com::Guid IID = com::guid("{1900F2D3-3212-4970-89A9-7B6B3147E3D9}");
    static constexpr com::Guid IID_v0 = com::guid("{59E8114D-3B16-488D-A977-3FE2ABF8445D}");
    static constexpr com::Guid IID_v1 = com::guid("{87ABE944-B39D-4D2A-B567-6D28825AF222}");
    std::vector<com::Guid> interfaceIds() const override { return {IID, IID_v0, IID_v1}; }

    // Aspect from the screen's twips per pixel (1 on square pixels).
    CDisplay();

    double Aspect() const { return Aspect_; }
    void setAspect(double v) { Aspect_ = v; }
    bool Valid() const { return Valid_; }
    // World units per pixel row / column; 1 for a frame of no height / width.
    double YperPixel() const;
    double XperPixel() const;
    bool IgnoreAspect() const { return IgnoreAspect_; }
    void setIgnoreAspect(bool v) { IgnoreAspect_ = v; }
    void setWindow(const std::shared_ptr<CFrame>& v) { Window_ = v; }
    std::shared_ptr<CFrame> Window() const { return Window_; }
    void setZoomExtent(const std::shared_ptr<CExtent>& v) { ZoomExtent_ = v; }
    std::shared_ptr<CExtent> ZoomExtent() const { return ZoomExtent_; }
    void setFrame(const std::shared_ptr<CFrame>& v) { Frame_ = v; }
    std::shared_ptr<CFrame> Frame() const { return Frame_; }
    void sethDC(int32_t v) { hDC_ = v; }
    int32_t hDC() const { return hDC_; }
    void sethDcNonPersistent(int32_t v) { hDcNonPersistent_ = v; }
    int32_t hDcNonPersistent() const { return hDcNonPersistent_; }
    // Empties the placed-label table, writes frame, viewport and extent and
    // fits the extent; false (Valid false) for a degenerate frame or extent.
    // Another failure of the fit raises mplErrInvalidZoomWindow.
    bool SetDisplay(double xMin, double yMin, double xMax, double yMax, double vpLeft, double vpTop, double vpWidth,
                    double vpHeight);
    // 11 for an extent of no width, 6 for a pixel outside 32 bits.
    int32_t XToPixel(double x) const;
    int32_t YToPixel(double y) const;
    double PixeltoX(int32_t pix) const;
    double PixeltoY(int32_t pix) const;

private:
    bool FitZoomExtent();

    int32_t hDC_ = 0;
    int32_t hDcNonPersistent_ = 0;
    double Aspect_ = 1;
    bool Valid_ = false;
    bool IgnoreAspect_ = false;
    std::shared_ptr<CFrame> Frame_ = std::make_shared<CFrame>();
    std::shared_ptr<CFrame> Viewport_ = std::make_shared<CFrame>();
    std::shared_ptr<CFrame> Window_ = std::make_shared<CFrame>();
    std::shared_ptr<CExtent> ZoomExtent_ = std::make_shared<CExtent>();
};
