// The grid layer's header loading and the saving of its defaults.
#include "map/grid/D2Grid.h"

#include "map/document/MapLib.h"
#include "map/grid/D2GridData.h"
#include "map/grid/GridTiles.h"
#include "map/grid/GridUtil.h"
#include "map/grid/ZData.h"
#include "map/rasterinfo/TopoInfo.h"

namespace ovngrid {

namespace {

// A header whose layout is "INC" (any case) has its origin at the bottom
// left: y0 is its lower edge.
bool isBottomLeftLayout(const QString& layout) { return layout.trimmed().toUpper() == QLatin1String("INC"); }

// The message of a header the raster library cannot read, by whether the
// file looks like text (a carriage return among its first 2,048 bytes), in
// the host's language.
void reportUnreadableHeader(const QString& fileName)
{
    using ovnMap::translatedText;
    const QString crlf = QStringLiteral("\r\n");
    const QString cancelled = translatedText(QStringLiteral("Operation cancelled."));
    QString text = translatedText(QStringLiteral("Unable to read fileheader"));
    if (IsAsciiFile(fileName, 2048))
        text += crlf + crlf + cancelled;
    else
        text += crlf + translatedText(QStringLiteral("File: ")) + fileName + crlf +
                translatedText(QStringLiteral("Might not be a valid ASCII PC file.")) + crlf + crlf + cancelled;
    // A host reading the document a second time has told its user already;
    // a document being read names the layer with the others it cannot show.
    ovnMap::tellLayerProblem({QStringLiteral("Unable to read fileheader"), fileName}, text,
                             translatedText(QStringLiteral("Error: loading ")) + fileName);
}

} // namespace

void CD2Grid::LoadHeader()
{
    const QString kind = ExtensionOf(Filename_);
    if ((kind == QLatin1String("LST") || kind == QLatin1String("GRT")) && loadTiles(kind)) return;
    loadPlainHeader();
}

bool CD2Grid::loadTiles(const QString& kind)
{
    std::vector<TGridTile> tiles;
    const int32_t count = kind == QLatin1String("LST") ? ExpandTileList(Filename_, tiles)
                                                        : LoadTileIndex(Filename_, tiles, *this);
    if (count == 1) {
        // One tile is a plain grid.
        Filename_ = tiles.front().FileName;
        Tiles_.clear();
        return false;
    }
    if (count < 1) {
        Tiles_.clear();
        Valid_ = false;
        return true;
    }
    Tiles_ = std::move(tiles);
    FullExtent_ = GetTilesExtent(Tiles_);
    // The layer is one cell over the union; each tile keeps its own cells.
    ovninfo::CTopoInfo reader;
    TTopoHeader first;
    if (reader.GetHeaderInfo(Tiles_.front().FileName, first, 0)) {
        if (isBottomLeftLayout(first.Layout)) {
            CornerPosition_ = dgCPLeftBottom;
            y0_ = FullExtent_->yMin();
        } else {
            CornerPosition_ = dgCPLeftTop;
            y0_ = FullExtent_->yMax();
        }
        X0_ = FullExtent_->xMin();
        Rows_ = 1;
        Cols_ = 1;
        ColWidth_ = FullExtent_->xMax() - FullExtent_->xMin();
        RowWidth_ = FullExtent_->yMax() - FullExtent_->yMin();
        HeaderNoData_ = first.NoData;
    }
    Valid_ = true;
    return true;
}

void CD2Grid::loadPlainHeader()
{
    ovninfo::CTopoInfo reader;
    TTopoHeader h;
    if (!reader.GetHeaderInfo(Filename_, h, 0)) {
        reportUnreadableHeader(Filename_);
        Valid_ = false;
        return;
    }
    if (h.Xdim == 0 || h.Ydim == 0 || h.nCols == 0 || h.nRows == 0) {
        Valid_ = false;
        return;
    }
    // Refused rather than shown with a hole that looks like data.
    if (reader.DataEndsEarly(Filename_)) {
        ovnMap::tellFileEndsEarly(Filename_, Filename_);
        Valid_ = false;
        return;
    }
    X0_ = h.Extent.xMin;
    if (isBottomLeftLayout(h.Layout)) {
        y0_ = h.Extent.yMin;
        CornerPosition_ = dgCPLeftBottom;
    } else {
        y0_ = h.Extent.yMax;
        CornerPosition_ = dgCPLeftTop;
    }
    Rows_ = h.nRows;
    Cols_ = h.nCols;
    ColWidth_ = h.Xdim;
    RowWidth_ = h.Ydim;
    FullExtent_->setxMin(h.Extent.xMin);
    FullExtent_->setxMax(h.Extent.xMax);
    FullExtent_->setyMin(h.Extent.yMin);
    FullExtent_->setyMax(h.Extent.yMax);
    HeaderNoData_ = h.NoData;
    Valid_ = true;
}

bool CD2Grid::SaveDefaults()
{
    if (TilesCount() > 0) {
        QString index;
        if (SaveTileIndex(Filename_, TilesCount(), Tiles_, *this, index) && !index.trimmed().isEmpty()) {
            // The index becomes the layer's file (and the value grid's, when
            // it read the old one or none). Names keep their letter case:
            // another case names another file here.
            index = index.trimmed();
            if (!SameFileName(index, Filename_)) {
                const QString valueFile = ZData_->Filename().trimmed();
                if (valueFile.isEmpty() || SameFileName(valueFile, Filename_)) ZData_->setFilename(index);
                Filename_ = index;
            }
        }
    }
    ZData_->SaveDefaults();
    Data_->SaveDefaults();
    return false;
}

} // namespace ovngrid
