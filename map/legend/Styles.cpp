/*
 * Holds the style, link, symbol and class objects of a legend and the collection of classes; their
 * property setters store a value and raise Changed with the property's name. A change inside a
 * nested object gains a prefix at each level: a line's Color becomes Line.Color in the symbol and
 * Symbol.Line.Color in the class, which also hands it to its collection. Setters do not compare
 * with the old value, so storing the same one again notifies too. CClass and CClasses work
 * together to keep a class's key and its place in the collection in step.
 */
#include "map/legend/Styles.h"

#include "map/legend/Identifiers.h"

#include "forms/UserControl.h"

namespace ovnlgnd {

// ---- CLineStyle, CFillStyle ---------------------------------------------------

std::vector<com::Guid> CLineStyle::interfaceIds() const { return {CLineStyleIds.iid}; }

// The value is stored before Changed is raised, so a listener that reads it back gets the new one.
// The other setters that raise Changed directly keep this order.
void CLineStyle::setWidth(int32_t width)
{
    width_ = width;
    Changed(QStringLiteral("Width"));
}

void CLineStyle::setStyle(int32_t style)
{
    style_ = style;
    Changed(QStringLiteral("Style"));
}

void CLineStyle::setColor(int32_t color)
{
    color_ = color;
    Changed(QStringLiteral("Color"));
}

std::vector<com::Guid> CFillStyle::interfaceIds() const { return {CFillStyleIds.iid}; }

void CFillStyle::setStyle(int32_t style)
{
    style_ = style;
    Changed(QStringLiteral("Style"));
}

void CFillStyle::setColor(int32_t color)
{
    color_ = color;
    Changed(QStringLiteral("Color"));
}

// ---- CHyperlink -----------------------------------------------------------------

CHyperlink::CHyperlink() { setFont(std::make_shared<forms::StdFont>()); }

std::vector<com::Guid> CHyperlink::interfaceIds() const { return {CHyperlinkIds.iid}; }

void CHyperlink::setText(const QString& text)
{
    text_ = text;
    Changed(QStringLiteral("Text"));
}

void CHyperlink::setFont(forms::StdFontPtr font)
{
    font_.set(std::move(font), [this](const QString& name) { Changed(QStringLiteral("Font.") + name); });
}

void CHyperlink::setColor(int32_t color)
{
    color_ = color;
    Changed(QStringLiteral("Color"));
}

void CHyperlink::setHoverColor(int32_t color)
{
    hoverColor_ = color;
    Changed(QStringLiteral("HoverColor"));
}

void CHyperlink::setVisitedColor(int32_t color)
{
    visitedColor_ = color;
    Changed(QStringLiteral("VisitedColor"));
}

void CHyperlink::setIsHyperLink(bool on)
{
    isHyperLink_ = on;
    Changed(QStringLiteral("IsHyperLink"));
}

void CHyperlink::setIsVisited(bool on)
{
    isVisited_ = on;
    Changed(QStringLiteral("IsVisited"));
}

namespace {

// ReadFromBag and WriteToBag share these defaults; if they differed, a value missing from the bag
// would be read back as something else.
constexpr int32_t kLinkColor = kButtonText;
constexpr int32_t kLinkHoverColor = 0xFF0000;
constexpr int32_t kLinkVisitedColor = 0x800080;

// A font as the bag keeps it: the font object's own settings only, so that
// a font equal to the default compares equal.
QFont bagFont(const QFont& font) { return forms::StdFont(font).toQFont(); }

} // namespace

// The plain fields are assigned directly, so loading them raises no Changed. The font goes through
// setFont, which passes along the callback that relays its changes. The prefix lets several links
// share one bag: Label and Color make LabelColor.
void CHyperlink::ReadFromBag(const forms::PropertyBag& bag, const QString& prefix, const QFont& defaultFont)
{
    color_ = bag.ReadProperty(prefix + QStringLiteral("Color"), kLinkColor).toInt();
    const QVariant font = bag.ReadProperty(prefix + QStringLiteral("Font"), bagFont(defaultFont));
    setFont(std::make_shared<forms::StdFont>(font.value<QFont>()));
    hoverColor_ = bag.ReadProperty(prefix + QStringLiteral("HoverColor"), kLinkHoverColor).toInt();
    isHyperLink_ = bag.ReadProperty(prefix + QStringLiteral("IsHyperLink"), false).toBool();
    isVisited_ = bag.ReadProperty(prefix + QStringLiteral("IsVisited"), false).toBool();
    text_ = bag.ReadProperty(prefix + QStringLiteral("Text"), QString()).toString();
    visitedColor_ = bag.ReadProperty(prefix + QStringLiteral("VisitedColor"), kLinkVisitedColor).toInt();
}

void CHyperlink::WriteToBag(forms::PropertyBag& bag, const QString& prefix, const QFont& defaultFont) const
{
    bag.WriteProperty(prefix + QStringLiteral("Color"), color_, kLinkColor);
    bag.WriteProperty(prefix + QStringLiteral("Font"), Font()->toQFont(), bagFont(defaultFont));
    bag.WriteProperty(prefix + QStringLiteral("HoverColor"), hoverColor_, kLinkHoverColor);
    bag.WriteProperty(prefix + QStringLiteral("IsHyperLink"), isHyperLink_, false);
    bag.WriteProperty(prefix + QStringLiteral("IsVisited"), isVisited_, false);
    bag.WriteProperty(prefix + QStringLiteral("Text"), text_, QString());
    bag.WriteProperty(prefix + QStringLiteral("VisitedColor"), visitedColor_, kLinkVisitedColor);
}

// ---- CSymbol --------------------------------------------------------------------

CSymbol::CSymbol()
{
    // Going through the setters supplies the relay callbacks for these first objects just as for
    // later replacements.
    setFont(std::make_shared<forms::StdFont>());
    setFill(std::make_shared<CFillStyle>());
    setLine(std::make_shared<CLineStyle>());
}

std::vector<com::Guid> CSymbol::interfaceIds() const { return {CSymbolIds.iid}; }

void CSymbol::setSize(int32_t size)
{
    size_ = size;
    Changed(QStringLiteral("Size"));
}

void CSymbol::setOrientation(double degrees)
{
    orientation_ = degrees;
    Changed(QStringLiteral("Orientation"));
}

void CSymbol::setCharacter(int32_t code)
{
    character_ = code;
    Changed(QStringLiteral("Character"));
}

void CSymbol::setStyle(int32_t style)
{
    style_ = style;
    Changed(QStringLiteral("Style"));
}

void CSymbol::setFont(forms::StdFontPtr font)
{
    font_.set(std::move(font), [this](const QString& name) { Changed(QStringLiteral("Font.") + name); });
}

void CSymbol::setLine(std::shared_ptr<CLineStyle> line)
{
    line_.set(std::move(line), [this](const QString& name) { Changed(QStringLiteral("Line.") + name); });
}

void CSymbol::setFill(std::shared_ptr<CFillStyle> fill)
{
    fill_.set(std::move(fill), [this](const QString& name) { Changed(QStringLiteral("Fill.") + name); });
}

// ---- CClass ---------------------------------------------------------------------

CClass::CClass()
{
    setSymbol(std::make_shared<CSymbol>());
    label_.set(std::make_shared<CHyperlink>(), [this](const QString& name) { relay(QStringLiteral("Label.") + name); });
}

std::vector<com::Guid> CClass::interfaceIds() const { return {CClassIds.iid, CClassOlderIid}; }

// The collection hears of a change before the class's own listeners. The parent is held weakly, so
// a class that has none, or outlives it, just raises its own Changed.
void CClass::relay(const QString& name)
{
    if (auto parent = parent_.lock()) parent->RelayChanged(name);
    Changed(name);
}

void CClass::setSymbol(std::shared_ptr<CSymbol> symbol)
{
    symbol_.set(std::move(symbol), [this](const QString& name) { relay(QStringLiteral("Symbol.") + name); });
}

// Takes over the text alone: the given object's font and colours are ignored, and the class keeps
// its own label with its relay. A null label raises an error.
void CClass::setLabel(const std::shared_ptr<CHyperlink>& label)
{
    if (!label) vb::raise(vb::err::ObjectVariableNotSet);
    label_->setText(label->Text());
}

void CClass::setKey(const QString& key)
{
    if (!key_.isEmpty()) raiseLegendError(alErrorKeySetOnce, QStringLiteral("Key can be set only once."));
    // An empty key may still be replaced. The collection is told before key_ changes, so if rekey
    // throws, the class keeps its old key.
    if (auto parent = parent_.lock()) parent->rekey(*this, key);
    key_ = key;
}

void CClass::SetArea(int32_t area, const Rect& rect)
{
    // Areas count from 1, so area 2 is areas_[1]. Other numbers are ignored here, and GetArea
    // answers them with Rect{}.
    if (area >= 1 && area <= 2) areas_[static_cast<std::size_t>(area - 1)] = rect;
}

Rect CClass::GetArea(int32_t area) const
{
    return area >= 1 && area <= 2 ? areas_[static_cast<std::size_t>(area - 1)] : Rect{};
}

int32_t CClass::HitTest(int32_t x, int32_t y) const
{
    // Area 2 is tested first and wins where the two overlap; 0 means neither was hit.
    if (PointInRect(x, y, areas_[1])) return 2;
    if (PointInRect(x, y, areas_[0])) return 1;
    return 0;
}

// ---- CClasses -------------------------------------------------------------------

std::vector<com::Guid> CClasses::interfaceIds() const { return {CClassesIds.iid}; }

void CClasses::setVMargin(int32_t margin)
{
    // Checked before the assignment, so a refused margin leaves the old one in place and raises no
    // Changed.
    if (margin < -1)
        raiseLegendError(alErrorVMargin, QStringLiteral("VMargin"),
                         QStringLiteral("Vertical margin should be greater than -1."));
    vMargin_ = margin;
    Changed(QStringLiteral("VMargin"));
}

std::shared_ptr<CClass> CClasses::Add(const QString& labelText, const QString& sKey)
{
    if (labelText.isEmpty())
        raiseLegendError(alErrorNoLabelText, QStringLiteral("Add Class"),
                         QStringLiteral("LabelText can't be an empty string."));
    auto added = std::make_shared<CClass>();
    collection_.Add(added, sKey);
    added->Label()->setText(labelText);
    added->setKey(sKey);
    // The parent is set last. Until then setting the label and key is not relayed to the
    // collection, and setKey does not call rekey for an entry already added under sKey.
    // weak_from_this needs the collection to be owned by a shared_ptr; otherwise the link stays
    // empty.
    added->SetParent(weak_from_this());
    return added;
}

std::shared_ptr<CClass> CClasses::Item(const vb::Variant& indexOrKey) const { return itemOf(collection_, indexOrKey); }

void CClasses::Remove(const vb::Variant& indexOrKey) { removeFrom(collection_, indexOrKey); }

// setKey calls this before it stores the new key, so the member still carries its old one here.
void CClasses::rekey(const CClass& member, const QString& key) { rekeyIn(collection_, &member, key); }

} // namespace ovnlgnd
