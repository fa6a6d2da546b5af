#include "map/grid/D2Grid.h"

#include "map/grid/ZData.h"

namespace ovngrid {

CD2Grid::CD2Grid()
    : FullExtent_(std::make_shared<CExtent>()), Fill_(std::make_shared<CFill>()), Line_(std::make_shared<CLine>()),
      Symbol_(std::make_shared<CSymbol>()), ZoomWindow_(std::make_shared<CExtent>()),
      ZData_(std::make_shared<CZData>())
{
    ZData_->setParent(this);
    Line_->setColor(0);
    Line_->setStyle(mplLSInvisible);
    Line_->setWidth(1.0);
    Fill_->setColor(0);
    Fill_->setStyle(mplFSTransparant);
}

CD2Grid::~CD2Grid()
{
    // A value grid that somebody else still holds must not reach a layer
    // that has gone.
    if (ZData_ && ZData_->Parent() == this) ZData_->setParent(nullptr);
}

QString CD2Grid::TileFileName(int32_t TileIndex) const
{
    if (TileIndex < 1 || TileIndex > TilesCount()) return {};
    return Tiles_[size_t(TileIndex) - 1].FileName;
}

} // namespace ovngrid
