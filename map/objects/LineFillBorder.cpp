/*
 * Implements storing, copying and notification for lines, fills and borders. Clones are filled
 * through the public setters of a fresh object, which has no listeners yet, while the setClone
 * overrides avoid those setters or use ones that raise nothing. A border keeps one connection to
 * the line it holds, and setLine swaps line and connection together; assigning Line_ directly
 * would leave the handler on the old line.
 */
#include "map/objects/LineFillBorder.h"

// ---- CLine --------------------------------------------------------------------

std::vector<com::Guid> CLine::interfaceIds() const { return com::joinIds({{IID}, ILine::ids()}); }

std::shared_ptr<CLine> CLine::Clone() const
{
    auto copy = std::make_shared<CLine>();
    copy->setColor(Color_);
    copy->setStyle(Style_);
    copy->setWidth(Width_);
    return copy;
}

void CLine::ILine_setClone(const std::shared_ptr<ILine>& source)
{
    // Raises 91 or 13 before any field is written, so a rejected source leaves this line
    // unchanged.
    const auto from = ovnMObj::requireOwn<CLine>(source);
    Color_ = from->Color();
    Style_ = from->Style();
    Width_ = from->Width();
}

void CLine::setStyle(mplLineStyle v)
{
    Style_ = v;
    Changed(QStringLiteral("Style"));
}
void CLine::setWidth(double v)
{
    Width_ = v;
    Changed(QStringLiteral("Width"));
}
void CLine::setColor(int32_t v)
{
    Color_ = v;
    Changed(QStringLiteral("Color"));
}

// ---- CFill --------------------------------------------------------------------

std::vector<com::Guid> CFill::interfaceIds() const { return com::joinIds({{IID}, IFill::ids()}); }

std::shared_ptr<CFill> CFill::Clone() const
{
    auto copy = std::make_shared<CFill>();
    copy->setColor(Color_);
    copy->setStyle(Style_);
    return copy;
}

void CFill::IFill_setClone(const std::shared_ptr<IFill>& source)
{
    const auto from = ovnMObj::requireOwn<CFill>(source);
    Color_ = from->Color();
    Style_ = from->Style();
}

void CFill::setStyle(mplFillStyle v)
{
    Style_ = v;
    Changed(QStringLiteral("Style"));
}
void CFill::setColor(int32_t v)
{
    Color_ = v;
    Changed(QStringLiteral("Color"));
}

// ---- CBorder ------------------------------------------------------------------

std::vector<com::Guid> CBorder::interfaceIds() const { return com::joinIds({{IID}, IBorder::ids()}); }

CBorder::CBorder()
{
    auto fill = std::make_shared<CFill>();
    auto line = std::make_shared<CLine>();
    fill->setColor(0xFFFF);
    fill->setStyle(mplFSSolid);
    line->setColor(0);
    line->setStyle(mplLSSolid);
    line->setWidth(1);
    Fill_ = std::move(fill);
    // Comes last, once the line is configured, so the setters above are not forwarded as changes
    // of the border.
    setLine(line);
}

CBorder::~CBorder()
{
    // Must precede the reset: disconnecting needs the line, which may outlive this border when
    // shared.
    stopListening();
    Line_.reset();
    Fill_.reset();
}

void CBorder::stopListening()
{
    // The connection belongs to the line in Line_, so this has to run before Line_ is replaced.
    // Zero means not connected.
    if (Line_ && lineConnection_) Line_->Changed.disconnect(lineConnection_);
    lineConnection_ = 0;
}

void CBorder::listenTo(const std::shared_ptr<CLine>& line)
{
    if (!line) return;
    // The handler holds a bare this, so it checks this token first; the token expires with the
    // border.
    std::weak_ptr<int> alive = alive_;
    lineConnection_ = line->Changed.connect([this, alive](const QString&) {
        // Whichever property changed, the border reports "Line": a new colour raises "Color" on
        // the line and "Line" here.
        if (alive.lock()) Changed(QStringLiteral("Line"));
    });
}

void CBorder::setLine(const std::shared_ptr<CLine>& line)
{
    stopListening();
    Line_ = line;
    listenTo(Line_);
}

std::shared_ptr<CBorder> CBorder::Clone() const
{
    // A missing part raises 91 before the new border is created.
    auto fill = ovnMObj::requirePart(Fill_)->Clone();
    auto line = ovnMObj::requirePart(Line_)->Clone();
    auto copy = std::make_shared<CBorder>();
    copy->setFill(fill);
    copy->setLine(line);
    copy->setStyle(Style_);
    return copy;
}

void CBorder::IBorder_setClone(const std::shared_ptr<IBorder>& source)
{
    const auto from = ovnMObj::requireOwn<CBorder>(source);
    // Both clones are made before anything changes, so a source without a
    // fill or line leaves this border as it was.
    auto fill = ovnMObj::requirePart(from->Fill())->Clone();
    auto line = ovnMObj::requirePart(from->Line())->Clone();
    setFill(fill);
    setLine(line);
    Style_ = from->Style();
}

void CBorder::setStyle(mplBorderStyle v)
{
    Style_ = v;
    Changed(QStringLiteral("Style"));
}

void CBorder::IBorder_setFill(const std::shared_ptr<IFill>& fill)
{
    // A null fill clears the part; a foreign class raises 13 and the old fill stays.
    setFill(ovnMObj::ownOrNothing<CFill>(fill));
}

void CBorder::IBorder_setLine(const std::shared_ptr<ILine>& line)
{
    setLine(ovnMObj::ownOrNothing<CLine>(line));
}
