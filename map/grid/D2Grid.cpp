#include "map/grid/D2Grid.h"

namespace ovngrid {

CD2Grid::CD2Grid()
    : FullExtent_(std::make_shared<CExtent>()), Fill_(std::make_shared<CFill>()), Line_(std::make_shared<CLine>()),
      Symbol_(std::make_shared<CSymbol>())
{
    Line_->setColor(0);
    Line_->setStyle(mplLSInvisible);
    Line_->setWidth(1.0);
    Fill_->setColor(0);
    Fill_->setStyle(mplFSTransparant);
}

} // namespace ovngrid
