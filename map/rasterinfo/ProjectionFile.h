#pragma once
// The projection file: eight keyword lines naming the projection, datum,
// units and spheroid of a raster file (each keyword in a 14-character
// column, the value right after it).
#include "com/Object.h"
#include "map/contracts/Records.h"

#include <QString>

namespace ovninfo {

class CProjectionFile : public virtual com::Object {
public:
    static constexpr com::Guid CLSID = com::guid("{7D3B2A94-8BDD-43F2-8D41-5CFB321448F5}");
    static constexpr com::Guid IID = com::guid("{BAFC5A69-83CA-4730-8025-F2CAC27BC008}");
    std::vector<com::Guid> interfaceIds() const override { return {IID}; }

    // Each field is stored as soon as its line is read; false when the file
    // cannot be read or has fewer than eight lines. Tag is not touched.
    bool GetProjectionFile(const QString& pFile, TTopoProjection& pInfo) const;
    // Replaces the file with the eight lines; false when it cannot be written.
    bool WriteProjectionFile(const QString& pFile, const TTopoProjection& pInfo) const;
};

} // namespace ovninfo
