/*
 * Implements copying, event raising and part handling for font, label and symbol. A label or
 * symbol creates its own default parts when constructed, and its Clone copies the parts in depth,
 * so the copy starts out sharing no font, border, fill or line with its source. Part setters that
 * take an interface first narrow it to the concrete class the fields hold. In the font, an
 * accepted change ends in one store followed by one Changed call.
 */
#include "map/objects/FontLabelSymbol.h"

// ---- CFont --------------------------------------------------------------------

std::vector<com::Guid> CFont::interfaceIds() const { return com::joinIds({{IID}, IFont::ids()}); }

std::shared_ptr<CFont> CFont::Clone() const
{
    auto copy = std::make_shared<CFont>();
    // These setters raise Changed on the copy only, before the caller has it, so listeners of the
    // source hear nothing.
    copy->setAngleBaseLine(AngleBaseLine_);
    copy->setAngleCharacters(AngleCharacters_);
    copy->setBackColor(BackColor_);
    copy->setBold(Bold_);
    copy->setColor(Color_);
    copy->setItalic(Italic_);
    copy->setName(Name_);
    copy->setSize(Size_);
    copy->setStrikeThru(StrikeThru_);
    copy->setTransparent(Transparent_);
    copy->setUnderline(Underline_);
    return copy;
}

void CFont::setBackColor(int32_t v)
{
    BackColor_ = v;
    Changed(QStringLiteral("BackColor"));
}
void CFont::setTransparent(bool v)
{
    Transparent_ = v;
    Changed(QStringLiteral("Transparent"));
}
void CFont::setStrikeThru(bool v)
{
    StrikeThru_ = v;
    Changed(QStringLiteral("StrikeThru"));
}
void CFont::setUnderline(bool v)
{
    Underline_ = v;
    Changed(QStringLiteral("Underline"));
}
void CFont::setItalic(bool v)
{
    Italic_ = v;
    Changed(QStringLiteral("Italic"));
}
void CFont::setBold(bool v)
{
    Bold_ = v;
    Changed(QStringLiteral("Bold"));
}
void CFont::setSize(double v)
{
    // Zero passes, and so does NaN, for which the comparison is false; -1 returns here with the
    // old size kept.
    if (v < 0) return;
    IFont_setSize(v);
}
void CFont::IFont_setSize(double v)
{
    Size_ = v;
    Changed(QStringLiteral("Size"));
}
void CFont::setColor(int32_t v)
{
    Color_ = v;
    Changed(QStringLiteral("Color"));
}
void CFont::setName(const QString& v)
{
    if (v.isEmpty()) return;
    // Only the unguarded setter stores and notifies, so an accepted name raises one event, not
    // two.
    IFont_setName(v);
}
void CFont::IFont_setName(const QString& v)
{
    Name_ = v;
    Changed(QStringLiteral("Name"));
}
void CFont::setAngleBaseLine(double v)
{
    AngleBaseLine_ = v;
    Changed(QStringLiteral("AngleBaseLine"));
}
void CFont::setAngleCharacters(double v)
{
    AngleCharacters_ = v;
    Changed(QStringLiteral("AngleCharacters"));
}

// ---- CLabel -------------------------------------------------------------------

std::vector<com::Guid> CLabel::interfaceIds() const { return com::joinIds({{IID}, ILabel::ids()}); }

CLabel::CLabel() : Border_(std::make_shared<CBorder>()), Font_(std::make_shared<CFont>()) {}

std::shared_ptr<CLabel> CLabel::Clone() const
{
    // Both parts are cloned before the new label is made, so a missing border or font stops the
    // copy at once. The default parts that CLabel() creates are then replaced.
    auto border = ovnMObj::requirePart(Border_)->Clone();
    auto font = ovnMObj::requirePart(Font_)->Clone();
    auto copy = std::make_shared<CLabel>();
    copy->setBorder(border);
    copy->setFont(font);
    copy->setScaleLabel(ScaleLabel_);
    copy->setSize(Size_);
    copy->setStyle(Style_);
    copy->setTag(Tag_);
    return copy;
}

void CLabel::ILabel_setFont(const std::shared_ptr<IFont>& v) { setFont(ovnMObj::ownOrNothing<CFont>(v)); }
void CLabel::ILabel_setBorder(const std::shared_ptr<IBorder>& v) { setBorder(ovnMObj::ownOrNothing<CBorder>(v)); }

// ---- CSymbol ------------------------------------------------------------------

std::vector<com::Guid> CSymbol::interfaceIds() const { return com::joinIds({{IID}, ISymbol::ids()}); }

CSymbol::CSymbol()
    : Fill_(std::make_shared<CFill>()), Line_(std::make_shared<CLine>()), Font_(std::make_shared<CFont>())
{
    // Replaces the font's default name Arial; the other font values, such as size 10, stay at
    // their defaults.
    Font_->setName(QStringLiteral("Wingdings"));
}

std::shared_ptr<CSymbol> CSymbol::Clone() const
{
    auto fill = ovnMObj::requirePart(Fill_)->Clone();
    auto font = ovnMObj::requirePart(Font_)->Clone();
    auto line = ovnMObj::requirePart(Line_)->Clone();
    auto copy = std::make_shared<CSymbol>();
    copy->setCharacter(Character_);
    copy->setFill(fill);
    // The whole font object is swapped, so the name set by the constructor does not linger: a
    // source font named Arial gives a copy with Arial.
    copy->setFont(font);
    copy->setLine(line);
    copy->setPicture(Picture_);
    copy->setSize(Size_);
    copy->setStyle(Style_);
    copy->setTag(Tag_);
    return copy;
}

void CSymbol::ISymbol_setLine(const std::shared_ptr<ILine>& v) { setLine(ovnMObj::ownOrNothing<CLine>(v)); }
void CSymbol::ISymbol_setFill(const std::shared_ptr<IFill>& v) { setFill(ovnMObj::ownOrNothing<CFill>(v)); }
void CSymbol::ISymbol_setFont(const std::shared_ptr<IFont>& v) { setFont(ovnMObj::ownOrNothing<CFont>(v)); }
