#pragma once
// The outside decoders of the tiled image formats ECW and MrSID. No free
// decoder for either exists on this system, so none is built in: a host
// that has one installs a factory here, and until then opening such a file
// fails with "Image format not available". Tests install fakes.
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace ovnImage {

// The members of the ECW decoder component the library uses. A failing call
// raises a vb::Error.
class EcwDecoder {
public:
    virtual ~EcwDecoder() = default;
    virtual void OpenFile(const QString& file, bool progressive) = 0;
    virtual void CloseFile(bool freeCache) = 0;
    virtual int32_t Width() = 0;
    virtual int32_t Height() = 0;
    virtual int32_t BandCount() = 0;
    virtual double CellSizeX() = 0;
    // Negative for a north-up image; 0 for an image without georeference.
    virtual double CellSizeY() = 0;
    virtual double OriginX() = 0; // map x of the left edge
    virtual double OriginY() = 0; // map y of the top edge
    virtual void SetView(int32_t bands, int32_t width, int32_t height, double tlx, double tly, double brx, double bry) = 0;
    virtual void ReadView(double tlx, double tly, double brx, double bry, int32_t width, int32_t height) = 0;
    virtual void DrawView(int32_t hDC, int32_t left, int32_t top, int32_t right, int32_t bottom, double tlx, double tly,
                          double brx, double bry) = 0;
};

// The functions of the MrSID decoder library. Handles are 32-bit; 0 means a
// file that could not be opened.
class MrSIDDecoder {
public:
    virtual ~MrSIDDecoder() = default;
    virtual int32_t openMrSIDImageFile(const QString& file) = 0;
    virtual void closeImage(int32_t handle) = 0;
    virtual int32_t getWidth(int32_t handle) = 0;
    virtual int32_t getHeight(int32_t handle) = 0;
    virtual int32_t getNumBands(int32_t handle) = 0;
    virtual int32_t getColorSpace(int32_t handle) = 0; // 1 colour (3 bands), 4 grey
    virtual int32_t getDataType(int32_t handle) = 0;   // 1 one unsigned byte per sample
    virtual double getGeoXOrigin(int32_t handle) = 0;  // centre of the upper-left pixel
    virtual double getGeoYOrigin(int32_t handle) = 0;
    virtual double getGeoXResolution(int32_t handle) = 0;
    virtual double getGeoYResolution(int32_t handle) = 0;
    virtual double getGeoXRotation(int32_t handle) = 0;
    virtual double getGeoYRotation(int32_t handle) = 0;
    // Fills width x height bytes per band (rows from the top) of the window
    // at (x, y) in the image scaled by scale; bands[1], bands[2] are null for
    // one band. False when decoding failed.
    virtual bool decode(int32_t handle, double x, double y, int32_t width, int32_t height, double scale,
                        uint8_t* bands[3]) = 0;
};

using EcwFactory = std::function<std::unique_ptr<EcwDecoder>()>;
using MrSIDFactory = std::function<std::shared_ptr<MrSIDDecoder>()>;
// Installs (or with an empty function removes) a decoder; returns the old one.
EcwFactory setEcwDecoderFactory(EcwFactory factory);
MrSIDFactory setMrSIDDecoderFactory(MrSIDFactory factory);
// A decoder, or the error "Image format not available" (mplErrInvalidLayerType)
// naming the format when none is installed.
std::unique_ptr<EcwDecoder> createEcwDecoder();
std::shared_ptr<MrSIDDecoder> mrSIDDecoder();
bool ecwAvailable();
bool mrSIDAvailable();

} // namespace ovnImage
