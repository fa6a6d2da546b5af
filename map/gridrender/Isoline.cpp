// CIsoline: construction of the settings with their pen and font.
#include "map/gridrender/Isoline.h"

#include "map/objects/FontLabelSymbol.h"
#include "map/objects/LineFillBorder.h"

namespace ovngrid {

CIsoline::CIsoline() : Font_(std::make_shared<CFont>()), Line_(std::make_shared<CLine>())
{
    Line_->setColor(0);
    Line_->setWidth(1);
    Line_->setStyle(mplLSSolid);
}

// The font is let go before the line, as the objects were made.
CIsoline::~CIsoline()
{
    Font_.reset();
    Line_.reset();
}

} // namespace ovngrid
