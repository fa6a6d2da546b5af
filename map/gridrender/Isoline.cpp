// CIsoline: construction of the settings with their pen and font.
#include "map/gridrender/Isoline.h"

#include "map/gridrender/IsolineDraw.h"

#include "map/objects/FontLabelSymbol.h"
#include "map/objects/LineFillBorder.h"
#include "map/objects/ValueObject.h"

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

void CIsoline::setEnabled(bool v)
{
    Enabled_ = v;
    if (!v) WorkArea_.reset();
}

IsolineWorkArea& CIsoline::DrawingWorkArea()
{
    if (!WorkArea_) WorkArea_ = std::make_unique<IsolineWorkArea>();
    return *WorkArea_;
}

void IsolineSettingsContract::IDataIsoline_setLine(const std::shared_ptr<ILine>& v)
{
    isolineSettings().setLine(ovnMObj::ownOrNothing<CLine>(v));
}

std::shared_ptr<ILine> IsolineSettingsContract::IDataIsoline_Line() { return isolineSettings().Line(); }

void IsolineSettingsContract::IDataIsoline_setFont(const std::shared_ptr<IFont>& v)
{
    isolineSettings().setFont(ovnMObj::ownOrNothing<CFont>(v));
}

std::shared_ptr<IFont> IsolineSettingsContract::IDataIsoline_Font() { return isolineSettings().Font(); }

} // namespace ovngrid
