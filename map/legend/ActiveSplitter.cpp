/*
 * Sets up and stores the state of a splitter control: two-way conversion between host units and
 * pixels, the persisted spacing properties, and the bars laid along the edges of the host's panes.
 * Initialize takes the panes, derives the orientation bits from those present, then creates, wires
 * and places the bars; Remove deletes the bars and lets the panes go. Bars are children of the
 * given container, or else of the control's parent, never of the control itself. Positions pass
 * through Left, Top, Width, Height and their setters, which work in twips or pixels as inPixels()
 * says.
 */
#include "map/legend/ActiveSplitter.h"

#include "map/legend/LegendBox.h"
#include "map/legend/LegendLib.h"
#include "map/legend/LegendPages.h"
#include "map/legend/Resources.h"

#include "forms/Screen.h"
#include "vb/Conversion.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ovnlgnd {

// ---- the bars -------------------------------------------------------------------------

SplitterBar::SplitterBar(const QString& name, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    mouse = new MouseRelay(this);
}

void SplitterBar::setBackColor(int32_t color)
{
    color_ = color;
    update();
}

void SplitterBar::paintEvent(QPaintEvent*)
{
    // The stored colour goes through plainColor at each paint, so color_ keeps the value exactly
    // as the host gave it.
    QPainter(this).fillRect(rect(), gdi::toQColor(plainColor(color_)));
}


// ---- the control ------------------------------------------------------------------------

ActiveSplitter::ActiveSplitter(QWidget* parent) : forms::UserControl(parent)
{
    setObjectName(QStringLiteral("ActiveSplitter"));
    resize(26, 26);
}

ActiveSplitter::~ActiveSplitter() = default;

int16_t ActiveSplitter::toInt16(double value)
{
    // NaN and infinities become 0, since neither can be converted to an integer. Everything else
    // saturates instead of wrapping: 40000 gives 32767 and -40000 gives -32768. Clamping before
    // the conversion keeps the final cast in range.
    if (!std::isfinite(value)) return 0;
    const double clamped = std::clamp<double>(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max());
    return static_cast<int16_t>(vb::CLng(clamped));
}

void ActiveSplitter::store16(int16_t& field, int32_t value, const char* name)
{
    // Shared by the 16-bit setters, so an out-of-range value is stored clamped and no error is
    // raised. The change is announced even when the stored value stays the same.
    field = toInt16(value);
    PropertyChanged(QLatin1String(name));
}

void ActiveSplitter::setSpaceOnLeft(int32_t v) { store16(spaceOnLeft_, v, "SpaceOnLeft"); }

void ActiveSplitter::setSpaceInCenter(int32_t v) { store16(spaceInCenter_, v, "SpaceInCenter"); }

void ActiveSplitter::setSpaceOnRight(int32_t v) { store16(spaceOnRight_, v, "SpaceOnRight"); }

void ActiveSplitter::setSpaceOnBottom(int32_t v) { store16(spaceOnBottom_, v, "SpaceOnBottom"); }

void ActiveSplitter::setBarWidth(int32_t v) { store16(barWidth_, v, "BarWidth"); }

void ActiveSplitter::setStyle(int32_t v)
{
    style_ = v;
    PropertyChanged(QStringLiteral("Style"));
}

void ActiveSplitter::setBackColor(int32_t v)
{
    backColor_ = v;
    PropertyChanged(QStringLiteral("BackColor"));
    // At run time only the two img bars follow the property, and each only if it exists; the pic
    // bars keep the fixed colour Initialize gives them.
    if (Ambient().UserMode) {
        if (imgVSplitter_) imgVSplitter_->setBackColor(v);
        if (imgHSplitter_) imgHSplitter_->setBackColor(v);
    }
}

void ActiveSplitter::setMinimumHeightTopPane(int32_t v) { store16(minimumTop_, v, "MinimumHeightTopPane"); }

void ActiveSplitter::setMinimumHeightBottomPane(int32_t v) { store16(minimumBottom_, v, "MinimumHeightBottomPane"); }

void ActiveSplitter::UserControl_InitProperties()
{
    // At run time mouse input passes through the control to whatever lies beneath it. Qt applies
    // this attribute to child widgets too, so the bars can receive the mouse only because they are
    // parented outside the control.
    if (Ambient().UserMode) setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ActiveSplitter::UserControl_ReadProperties(const forms::PropertyBag& bag)
{
    auto read16 = [&](const char* name, int32_t def) {
        return toInt16(bag.ReadProperty(QLatin1String(name), def).toDouble());
    };
    spaceOnTop_ = read16("SpaceOnTop", 0);
    spaceOnLeft_ = read16("SpaceOnLeft", 0);
    spaceInCenter_ = read16("SpaceInCenter", 0);
    spaceOnRight_ = read16("SpaceOnRight", 0);
    spaceOnBottom_ = read16("SpaceOnBottom", 0);
    style_ = bag.ReadProperty(QStringLiteral("Style"), frstVertical).toInt();
    barWidth_ = read16("BarWidth", 60);
    minimumTop_ = read16("MinimumHeightTopPane", 300);
    minimumBottom_ = read16("MinimumHeightBottomPane", 300);
    reservedTop_ = read16("ReservedSpaceTop", 0);
    reservedBottom_ = read16("ReservedSpaceBottom", 0);
    backColor_ = bag.ReadProperty(QStringLiteral("BackColor"), static_cast<int32_t>(0x8000000Fu)).toInt();
    // Repeated from UserControl_InitProperties because a control restored from a saved bag comes
    // through here instead.
    if (Ambient().UserMode) setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ActiveSplitter::UserControl_WriteProperties(forms::PropertyBag& bag)
{
    // The defaults passed here must equal those in UserControl_ReadProperties: a value left out
    // because it matches its default is restored from the default given there.
    auto write16 = [&](const char* name, int16_t value, int32_t def) {
        bag.WriteProperty(QLatin1String(name), int32_t(value), def);
    };
    write16("SpaceOnTop", spaceOnTop_, 0);
    write16("SpaceOnLeft", spaceOnLeft_, 0);
    write16("SpaceOnRight", spaceOnRight_, 0);
    write16("SpaceOnBottom", spaceOnBottom_, 0);
    write16("SpaceInCenter", spaceInCenter_, 0);
    bag.WriteProperty(QStringLiteral("Style"), style_, int32_t(frstVertical));
    write16("BarWidth", barWidth_, 60);
    write16("MinimumHeightTopPane", minimumTop_, 300);
    write16("MinimumHeightBottomPane", minimumBottom_, 300);
    write16("ReservedSpaceTop", reservedTop_, 0);
    write16("ReservedSpaceBottom", reservedBottom_, 0);
    bag.WriteProperty(QStringLiteral("BackColor"), backColor_, static_cast<int32_t>(0x8000000Fu));
}

void ActiveSplitter::UserControl_Resize()
{
    // The control keeps a fixed small size: 26 x 26 pixels.
    passOver([&] {
        const int side = forms::twipsToPixelsX(26 * forms::Screen().TwipsPerPixelX());
        // resize leads back into this handler; the comparison ends that recursion, as the second
        // pass finds both sides already at the target.
        if (width() != side || height() != side) resize(side, side);
    });
}

void ActiveSplitter::About()
{
    frmAbout about(this);
    about.fillForSplitter();
    // The modal Show returns once the box is dismissed, so Unload runs afterwards on the local
    // object.
    about.Show(forms::vbModal, this);
    about.Unload();
}

// ---- units ----------------------------------------------------------------------------

int32_t ActiveSplitter::readScaleMode() const
{
    const QWidget* form = window();
    const QVariant mode = form ? form->property("ScaleMode") : QVariant();
    // Without a ScaleMode property on the top-level window the mode is 1, which is twips.
    return mode.isValid() ? mode.toInt() : 1;
}

QWidget* ActiveSplitter::container() const { return parentWidget(); }

// Falls back to the control's own parent when no container was given or it has since been
// destroyed. ContainerWidth and ContainerHeight measure container() instead, which is always the
// control's parent.
QWidget* ActiveSplitter::barParent() const { return container_ ? container_.data() : parentWidget(); }

int32_t ActiveSplitter::ContainerWidth() const
{
    const QWidget* c = container();
    // contentsRect leaves out the parent's margins. With 15 twips per pixel, 400 pixels are
    // reported as 6000, or as 400 when the host works in pixels.
    const int32_t pixels = c ? c->contentsRect().width() : 0;
    return inPixels() ? pixels : pixels * forms::Screen().TwipsPerPixelX();
}

int32_t ActiveSplitter::ContainerHeight() const
{
    const QWidget* c = container();
    const int32_t pixels = c ? c->contentsRect().height() : 0;
    return inPixels() ? pixels : pixels * forms::Screen().TwipsPerPixelY();
}

namespace {

int32_t tppX() { return forms::Screen().TwipsPerPixelX(); }
int32_t tppY() { return forms::Screen().TwipsPerPixelY(); }

// Pixels from a position or size in the host's units.
int32_t toPixels(double units, bool pixels, int32_t perPixel)
{
    // At 15 twips per pixel, 300 units become 20 pixels; a host in pixels gets 300. Fractions are
    // lost here, so a value set and read back can differ slightly.
    return vb::CLngFinite(pixels ? units : units / perPixel);
}

} // namespace

// These four read the widget's geometry in host units; positions are relative to the widget's own
// parent.
double ActiveSplitter::Left(const QWidget* w) const { return double(need(w).x()) * (inPixels() ? 1 : tppX()); }
double ActiveSplitter::Top(const QWidget* w) const { return double(need(w).y()) * (inPixels() ? 1 : tppY()); }
double ActiveSplitter::Width(const QWidget* w) const { return double(need(w).width()) * (inPixels() ? 1 : tppX()); }
double ActiveSplitter::Height(const QWidget* w) const { return double(need(w).height()) * (inPixels() ? 1 : tppY()); }

// Moves along one axis only; the other coordinate is passed back in pixels, untouched by any
// conversion.
void ActiveSplitter::setLeft(QWidget* w, double v) const
{
    need(w).move(toPixels(v, inPixels(), tppX()), w->y());
}

void ActiveSplitter::setTop(QWidget* w, double v) const
{
    need(w).move(w->x(), toPixels(v, inPixels(), tppY()));
}

void ActiveSplitter::setWidth(QWidget* w, double v) const
{
    need(w);
    // A negative size raises an error before the widget is touched; setHeight does the same.
    if (v < 0) vb::raise(vb::err::InvalidPropertyValue);
    w->resize(toPixels(v, inPixels(), tppX()), w->height());
}

void ActiveSplitter::setHeight(QWidget* w, double v) const
{
    need(w);
    if (v < 0) vb::raise(vb::err::InvalidPropertyValue);
    w->resize(w->width(), toPixels(v, inPixels(), tppY()));
}

void ActiveSplitter::computeSpaces()
{
    // The setters do not refresh these sums, which keep their values until this runs again.
    // Reserved 100 and 20 with spaces 50 and 30 give vertSpace_ 200 and topSpace_ 150.
    sideSpace_ = int32_t(spaceOnLeft_) + spaceOnRight_;
    vertSpace_ = int32_t(reservedTop_) + spaceOnTop_ + spaceOnBottom_ + reservedBottom_;
    topSpace_ = int32_t(reservedTop_) + spaceOnTop_;
    // Twice the window border, in twips whatever the host's units.
    collapsedSize_ = vb::CLng(2.0 * tppY() * 1);
}

SplitterBar* ActiveSplitter::bar(const QString& name) const
{
    // The result is null both for an unknown name and for a bar that has not been created or is
    // already deleted.
    if (name == QLatin1String("m_imgVSplitter")) return imgVSplitter_;
    if (name == QLatin1String("m_picVSplitter")) return picVSplitter_;
    if (name == QLatin1String("m_imgHSplitter")) return imgHSplitter_;
    if (name == QLatin1String("m_picHSplitter")) return picHSplitter_;
    return nullptr;
}

SplitterBar* ActiveSplitter::addBar(const QString& name)
{
    QWidget* parent = barParent();
    if (!parent) vb::raise(vb::err::ObjectVariableNotSet);
    // Reuses a bar of that name, so a repeated Initialize does not stack a second one on it. Only
    // direct children count; a bar deeper in a nested container belongs to something else.
    if (auto* existing = parent->findChild<SplitterBar*>(name, Qt::FindDirectChildrenOnly)) return existing;
    auto* made = new SplitterBar(name, parent);
    // A new bar stays hidden until the caller has decided whether it should be seen.
    made->hide();
    return made;
}

// ---- Initialize and Remove --------------------------------------------------------------

void ActiveSplitter::Initialize(QWidget* objLeft, QWidget* objRight, QWidget* objBottom, QWidget* objContainer)
{
    // The references are replaced before objLeft is checked, so a call that fails for want of a
    // left pane has already dropped the previous panes.
    left_ = objLeft;
    right_ = objRight;
    bottom_ = objBottom;
    container_ = objContainer;
    laidOut_ = false;
    passOver([&] { computeSpaces(); });
    if (!objLeft)
        vb::raise(alErrorUnknown, QStringLiteral("ActiverSplitter::Initialize"),
                  QStringLiteral("ActiverSplitter::Initialize\r\nObject not set (objLeft)."));
    // The panes override these two bits of the Style property; other bits survive. Left and bottom
    // alone give frstHorizontal without frstVertical, so only the horizontal bars are built.
    style_ = objBottom ? (style_ | frstHorizontal) : (style_ & ~frstHorizontal);
    style_ = objRight ? (style_ | frstVertical) : (style_ & ~frstVertical);

    if (style_ & frstVertical) {
        passOver([&] { imgVSplitter_ = addBar(QStringLiteral("m_imgVSplitter")); });
        passOver([&] { picVSplitter_ = addBar(QStringLiteral("m_picVSplitter")); });
        passOver([&] {
            imgVSplitter_->setCursor(legendCursor("CURVSPLIT"));
            imgVSplitter_->mouse->MouseDown.connect([this](int16_t, int16_t, float, float) { verticalBarDown(); });
            // The mouse position is scaled to twips whatever the host's units: at 15 twips per
            // pixel, x = 4 arrives as 60.
            imgVSplitter_->mouse->MouseMove.connect(
                [this](int16_t, int16_t, float x, float) { verticalBarMove(x * float(tppX())); });
            imgVSplitter_->mouse->MouseUp.connect([this](int16_t, int16_t, float, float) { verticalBarUp(); });
        });
        passOver([&] { setTop(imgVSplitter_, Top(left_)); });
        passOver([&] { setHeight(imgVSplitter_, Height(left_)); });
        passOver([&] { imgVSplitter_->show(); });
        // The bar starts where the left pane ends: width 3000 and left space 60 put it at 3060.
        passOver([&] { setLeft(imgVSplitter_, Width(left_) + spaceOnLeft_); });
        passOver([&] { setWidth(imgVSplitter_, barWidth_); });
        passOver([&] { imgVSplitter_->setBackColor(backColor_); });
        passOver([&] { picVSplitter_->hide(); });
        passOver([&] { picVSplitter_->setBackColor(0x808080); });
        passOver([&] { setWidth(picVSplitter_, barWidth_); });
    }
    if (style_ & frstHorizontal) {
        passOver([&] { imgHSplitter_ = addBar(QStringLiteral("m_imgHSplitter")); });
        passOver([&] { picHSplitter_ = addBar(QStringLiteral("m_picHSplitter")); });
        passOver([&] {
            imgHSplitter_->setCursor(legendCursor("CURHSPLIT"));
            imgHSplitter_->mouse->MouseDown.connect([this](int16_t, int16_t, float, float) { horizontalBarDown(); });
            imgHSplitter_->mouse->MouseMove.connect(
                [this](int16_t, int16_t, float, float y) { horizontalBarMove(y * float(tppY())); });
            imgHSplitter_->mouse->MouseUp.connect([this](int16_t, int16_t, float, float) { horizontalBarUp(); });
        });
        passOver([&] { setTop(imgHSplitter_, Height(left_) + topSpace_); });
        passOver([&] { setHeight(imgHSplitter_, barWidth_); });
        passOver([&] { imgHSplitter_->show(); });
        passOver([&] { setLeft(imgHSplitter_, Left(left_)); });
        passOver([&] {
            // Spans both upper panes and the gap between them: 3000 + 60 + 4000 gives 7060.
            // Without a right pane it is as wide as the left one.
            setWidth(imgHSplitter_, right_ ? Width(left_) + spaceInCenter_ + Width(right_) : Width(left_));
        });
        passOver([&] { imgHSplitter_->setBackColor(backColor_); });
        passOver([&] { picHSplitter_->hide(); });
        passOver([&] { picHSplitter_->setBackColor(0x808080); });
    }
}

void ActiveSplitter::Remove()
{
    left_ = nullptr;
    right_ = nullptr;
    bottom_ = nullptr;
    container_ = nullptr;
    // Only the bars are deleted, since they were made here; panes and container belong to the
    // host. Bars that were never made, or that went with their parent, read as null and are
    // skipped.
    for (QPointer<SplitterBar>* held : {&imgVSplitter_, &picVSplitter_, &imgHSplitter_, &picHSplitter_}) {
        if (*held) delete held->data();
        *held = nullptr;
    }
    laidOut_ = false;
    dragging_ = false;
}

} // namespace ovnlgnd
