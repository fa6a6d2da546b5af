/*
 * Fills in the header fields common to text grids and presents a file's contents as one block of
 * memory for cursors to read.
 */
#include "map/rasterinfo/TextGrid.h"

#include "map/contracts/Records.h"
#include "map/rasterinfo/DefinitionFile.h"
#include "map/rasterinfo/Helpers.h"

namespace ovninfo {

void setTextGridFields(const QString& fileName, TTopoHeaderExt& h, const QString& layout)
{
    h.Layout = layout;
    h.ByteOrder = QStringLiteral("I");
    h.nBands = 1;
    h.nBlocks = 1;
    h.nBits = 64;
    h.FileName = fileName;
    h.BandProperties.ReDim(1, 1);
    h.BlockProperties.ReDim(1, 1);
    QString drive, folder, base, ext;
    SplitPath(fileName, drive, folder, base, ext);
    ReadDefinitions(fileName, ext, h);
}

bool MappedText::open(const QString& name)
{
    file_.setFileName(localName(name));
    if (!file_.open(QIODevice::ReadOnly))
        return false;
    size_ = file_.size();
    // An empty file cannot be mapped; the empty literal gives cursors a valid pointer that is at
    // its end at once.
    if (size_ == 0) {
        data_ = "";
        return true;
    }
    if (uchar* p = file_.map(0, size_)) {
        data_ = reinterpret_cast<const char*>(p);
        return true;
    }
    // The bytes stay in a member because data_ points into them, so cursors must not outlive this
    // object.
    copy_ = file_.readAll();
    data_ = copy_.constData();
    size_ = copy_.size();
    return true;
}

} // namespace ovninfo
