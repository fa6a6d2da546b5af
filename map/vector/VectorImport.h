#pragma once
// The vector importer as the vector layer uses it: a foreign vector file
// (BNA, DXF, MIF, MOSS) converted into a temporary own vector file when its
// layer loads. The import library installs a maker; without one such
// layers load as not valid.
#include <QString>

#include <functional>
#include <memory>

class VectorImporter {
public:
    virtual ~VectorImporter() = default;
    virtual bool FileOpen(const QString& FileName) = 0;
    virtual bool FileConvert(const QString& OutputFile) = 0;
    virtual bool FileClose() = 0;
};

namespace ovnMap {
using VectorImporterMaker = std::function<std::unique_ptr<VectorImporter>()>;
void setVectorImporter(VectorImporterMaker maker);
const VectorImporterMaker& vectorImporter();
} // namespace ovnMap
