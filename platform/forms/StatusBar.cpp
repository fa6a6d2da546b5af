/*
 * Shows a row of labels along an edge of the parent widget, each driven through a panel object
 * that holds its settings. Apart from the tool tip, a panel's setters store the value and call
 * apply, which pushes the whole state to the label and the bar's layout. Event filters handle size
 * changes: a resized parent docks the bar again, a resized label gets its text fitted again. One
 * timer serves the panels showing time or date and runs only while there are such panels.
 */
#include "forms/StatusBar.h"

#include "forms/Screen.h"
#include "vb/Error.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QTimer>

namespace forms {

namespace {

void requireRange(int32_t value, int32_t last)
{
    // Each constant group passed here starts at 0 without gaps, so its last member is the only
    // bound needed: sbrRight lets 0, 1 and 2 through.
    if (value < 0 || value > last) vb::raise(vb::err::InvalidPropertyValue, QStringLiteral("Panel"));
}

QString keyName(int32_t style)
{
    switch (style) {
    case sbrCaps: return QStringLiteral("CAPS");
    case sbrNum: return QStringLiteral("NUM");
    case sbrIns: return QStringLiteral("INS");
    case sbrScrl: return QStringLiteral("SCRL");
    default: return {};
    }
}

} // namespace

QString Panel::Text() const { return text_; }

void Panel::setText(const QString& text)
{
    text_ = text;
    apply();
}

int32_t Panel::Width() const
{
    // A fixed width is answered from the stored twips, not the label, because whole pixels lose
    // precision: at 15 twips per pixel, 1000 becomes 67 pixels, which would read back as 1005.
    return autoSize_ == sbrNoAutoSize ? width_ : pixelsToTwipsX(label_->width());
}

void Panel::setWidth(int32_t twips)
{
    if (twips < 0) vb::raise(vb::err::InvalidPropertyValue, QStringLiteral("Panel"));
    width_ = std::max(twips, minWidth_);
    apply();
}

void Panel::setMinWidth(int32_t twips)
{
    if (twips < 0) vb::raise(vb::err::InvalidPropertyValue, QStringLiteral("Panel"));
    minWidth_ = twips;
    // Raising the minimum pulls the stored width up, but lowering it later does not bring the old
    // width back: 1440 with a minimum of 2000 becomes 2000 and stays so.
    width_ = std::max(width_, minWidth_);
    apply();
}

void Panel::setAutoSize(int32_t value)
{
    requireRange(value, sbrContents);
    autoSize_ = value;
    apply();
}

void Panel::setStyle(int32_t value)
{
    requireRange(value, sbrDate);
    style_ = value;
    apply();
    // Starts the timer when this panel becomes a clock, and stops it when the last clock panel
    // takes another style.
    bar_->clockTick();
}

void Panel::setAlignment(int32_t value)
{
    requireRange(value, sbrRight);
    alignment_ = value;
    apply();
}

void Panel::setBevel(int32_t value)
{
    requireRange(value, sbrRaised);
    bevel_ = value;
    apply();
}

QString Panel::ToolTipText() const { return label_->toolTip(); }
void Panel::setToolTipText(const QString& text) { label_->setToolTip(text); }

// Rewrites everything on the label from the stored fields, so it can be called after any change.
// The text must be set before the sizing, since sbrContents measures the label's size hint.
void Panel::apply()
{
    switch (style_) {
    case sbrText: label_->setText(shownText()); break;
    case sbrTime: label_->setText(QLocale().toString(QTime::currentTime(), QLocale::ShortFormat)); break;
    case sbrDate: label_->setText(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat)); break;
    default: label_->setText(keyName(style_)); break;
    }
    label_->setAlignment(Qt::AlignVCenter
                         | (alignment_ == sbrCenter ? Qt::AlignHCenter : alignment_ == sbrRight ? Qt::AlignRight : Qt::AlignLeft));
    label_->setFrameShape(bevel_ == sbrNoBevel ? QFrame::NoFrame : QFrame::Panel);
    label_->setFrameShadow(bevel_ == sbrRaised ? QFrame::Raised : QFrame::Sunken);
    const int minPixels = twipsToPixelsX(minWidth_);
    switch (autoSize_) {
    case sbrSpring:
        label_->setMinimumWidth(minPixels);
        // The other two modes pin the minimum and maximum to one width, so the maximum has to be
        // lifted here or the panel could not stretch again.
        label_->setMaximumWidth(QWIDGETSIZE_MAX);
        bar_->layout_->setStretchFactor(label_, 1);
        break;
    case sbrContents:
        label_->setMinimumWidth(std::max(minPixels, label_->sizeHint().width()));
        label_->setMaximumWidth(std::max(minPixels, label_->sizeHint().width()));
        bar_->layout_->setStretchFactor(label_, 0);
        break;
    default:
        label_->setFixedWidth(twipsToPixelsX(width_));
        bar_->layout_->setStretchFactor(label_, 0);
        break;
    }
}

QString Panel::shownText() const
{
    // Before the bar is laid out the label has no width to go by.
    const int room = label_->contentsRect().width() - 2 * label_->margin();
    if (label_->width() <= 0 || room <= 0 || !label_->isVisible()) return text_;
    const QFontMetrics fm = label_->fontMetrics();
    if (fm.horizontalAdvance(text_) <= room) return text_;
    // The blanks around a text are its margin, the first thing to go.
    const QString trimmed = text_.trimmed();
    if (fm.horizontalAdvance(trimmed) <= room) return trimmed;
    return fm.elidedText(trimmed, Qt::ElideRight, room);
}

StatusBar::StatusBar(QWidget* parent, int panels) : QWidget(parent), layout_(new QHBoxLayout(this))
{
    layout_->setContentsMargins(2, 2, 2, 2);
    layout_->setSpacing(2);
    for (int i = 0; i < panels; ++i)
        addPanel();
    if (parent) parent->installEventFilter(this);
    // Docking comes after the panels are added because the bar's height is taken from its size
    // hint.
    dock();
}

StatusBar::~StatusBar() = default;

int StatusBar::PanelCount() const { return static_cast<int>(panels_.size()); }

Panel& StatusBar::Panels(int index)
{
    if (index < 1 || index > PanelCount())
        raiseIndexOutOfBounds(QStringLiteral("StatusBar"));
    // Panels count from 1 and the container from 0, so Panels(1) is element 0.
    return panels_[static_cast<std::size_t>(index - 1)];
}

const Panel& StatusBar::Panels(int index) const { return const_cast<StatusBar*>(this)->Panels(index); }

Panel& StatusBar::addPanel(const QString& text)
{
    auto* label = new QLabel(this);
    // Keeps text that looks like HTML from being rendered as markup.
    label->setTextFormat(Qt::PlainText);
    label->installEventFilter(this);
    layout_->addWidget(label, 1);
    // Appending to a deque leaves references to its elements valid, so a Panel& that a caller
    // already holds survives later additions.
    panels_.push_back(Panel(this, label, PanelCount() + 1));
    Panel& panel = panels_.back();
    panel.text_ = text;
    panel.apply();
    return panel;
}

void StatusBar::setAlign(int32_t value)
{
    if (value < vbAlignNone || value > vbAlignBottom) vb::raise(vb::err::InvalidPropertyValue, QStringLiteral("StatusBar"));
    align_ = value;
    dock();
}

// Places the bar by hand, outside any layout of the parent: in a parent 400 pixels high, a bar 22
// high at the bottom gets y = 378. With vbAlignNone the geometry stays as it was.
void StatusBar::dock()
{
    QWidget* p = parentWidget();
    if (!p || align_ == vbAlignNone) return;
    const int h = sizeHint().height();
    setGeometry(0, align_ == vbAlignBottom ? p->height() - h : 0, p->width(), h);
    // This is QWidget::raise, which lifts the bar above its siblings, not the error function
    // vb::raise.
    raise();
}

// Serves two kinds of watched object, the parent and the panel labels. The base class's result is
// returned, so the watched widget still handles its own event.
bool StatusBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) dock();
    // A text panel narrower than its text shows what fits and an ellipsis.
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
        for (Panel& p : panels_)
            if (p.label_ == watched && p.style_ == sbrText) p.label_->setText(p.shownText());
    return QWidget::eventFilter(watched, event);
}

void StatusBar::clockTick()
{
    bool clocks = false;
    for (Panel& p : panels_)
        if (p.style_ == sbrTime || p.style_ == sbrDate) {
            p.apply();
            clocks = true;
        }
    if (clocks) {
        if (!clock_) {
            clock_ = new QTimer(this);
            connect(clock_, &QTimer::timeout, this, [this] { clockTick(); });
        }
        // A timer already running is left alone; starting it again at each style change or tick
        // would restart its one-second interval.
        if (!clock_->isActive()) clock_->start(1000);
    } else if (clock_) {
        clock_->stop();
    }
}

void StatusBar::Refresh() { repaint(); }

} // namespace forms
