#pragma once
// MrSID images through the outside decoder (ImageDecoders.h): size and
// georeference for the image layer, from the image or from a ".sdw" world
// file beside it, and drawing: the visible part decoded at a power-of-two
// scale and stretched onto the device.
#include "map/contracts/Records.h"

#include <QString>

#include <cstdint>

class CImageLayer;

// Fills Info, Extent, Rows and Cols; "file not found: " + FileName in
// Message when the decoder cannot open it. False on any error (Message as
// passed); the "format not available" error of a missing decoder passes on.
bool ReadMrSIDInfo(const QString& FileName, TWorldInfo& Info, TRectDouble& Extent, int32_t& Rows, int32_t& Cols,
                   QString& Message);
// Six numbers (xPixel, RotationRow, RotationCol, yPixel, xCULPixel,
// yCULPixel); false with the error's text in Message.
bool ReadSdwFile(const QString& FileName, TWorldInfo& Info, QString& Message);
// The decoding scale for a device magnification m: the power of two at or
// below m when m > 1, else 1 / 2^k with k = round(log2(1 / m) + 0.5).
double MrSIDDecodeScale(double m);
bool DrawMrSIDLayer(CImageLayer& Layer, TDevice& Dev);
bool DrawMrSIDImage(const QString& FileName, const TRectDouble& Extent, TDevice& Dev);
