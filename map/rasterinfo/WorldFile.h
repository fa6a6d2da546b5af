#pragma once
// World files: the six numbers that place an image or grid on the map, in
// a side file whose name derives from the image's ("photo.tif" -> "photo.tfw",
// "photo.tifw" or "photo.wld").
#include "com/Object.h"
#include "map/contracts/Records.h"

#include <QString>
#include <QStringList>

namespace ovninfo {

// The world-file names tried for an image, in order.
QStringList worldFileCandidates(const QString& imageFile);
// The world-file name written for an image (lower-case extension).
QString worldFileForWriting(const QString& imageFile);

// Reads the world file of an image into info (fields are stored as they
// are read, so a failed read may leave some changed). False when no
// candidate exists or fewer than six numbers are there.
bool ReadWorldInfo(const QString& imageFile, TWorldInfo& info);
// Writes the six numbers, one per line (general number text, CR LF).
bool WriteWorldInfo(const QString& imageFile, const TWorldInfo& info);

// The public class; it has no state, so one global object serves callers
// that use it as the application object (WorldFileObject()).
class CWorldFile : public virtual com::Object {
public:
    static constexpr com::Guid CLSID = com::guid("{C51EF365-49EF-4A5F-BAF6-991085514C5D}");
    static constexpr com::Guid IID = com::guid("{92B0A92B-1AA2-4F6C-8C96-1761F7EB4CD6}");
    std::vector<com::Guid> interfaceIds() const override { return {IID}; }

    // wInfo is changed only when the read succeeds.
    bool GetWorldFile(const QString& wFile, TWorldInfo& wInfo) const;
    bool WriteWorldFile(const QString& wFile, const TWorldInfo& wInfo) const;
};

CWorldFile& WorldFileObject();

} // namespace ovninfo
