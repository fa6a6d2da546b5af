/*
 * Builds toolbar buttons as thin wrappers over QActions: caption, tool tip, enabled, visible and
 * pressed state live in the action, while key, index, style and image number live in the wrapper.
 * addButton creates the action and connects its triggered signal to buttonClicked, which settles
 * the button group before it raises ButtonClick. Images are looked up by number in an ImageList
 * that the toolbar points to but does not own, so the list must be set before a button gets a
 * non-zero image and must outlive its use.
 */
#include "forms/Toolbar.h"

#include "forms/Events.h"
#include "vb/Error.h"

#include <QAction>

namespace forms {

// --- image list -------------------------------------------------------------------

int ImageList::Add(const QString& key, const QIcon& image)
{
    if (IndexOf(key) != 0) raiseKeyNotUnique(QStringLiteral("ImageList"));
    images_.emplace_back(key, image);
    return Count();
}

QIcon ImageList::Item(int index) const
{
    if (index < 1 || index > Count()) raiseIndexOutOfBounds(QStringLiteral("ImageList"));
    return images_[static_cast<std::size_t>(index - 1)].second;
}

QPixmap ImageList::ListImage(int index) const
{
    const QIcon icon = Item(index);
    // The first size the icon reports is used; an icon that reports none is asked for 16 by 16.
    const QList<QSize> sizes = icon.availableSizes();
    return icon.pixmap(sizes.isEmpty() ? QSize(16, 16) : sizes.first());
}

QIcon ImageList::Item(const QString& key) const
{
    const int i = IndexOf(key);
    if (i == 0) raiseElementNotFound(QStringLiteral("ImageList"));
    return Item(i);
}

int ImageList::IndexOf(const QString& key) const
{
    for (std::size_t i = 0; i < images_.size(); ++i)
        if (sameKey(images_[i].first, key)) return static_cast<int>(i) + 1;
    return 0;
}

// --- buttons --------------------------------------------------------------------

QString ToolbarButton::Caption() const { return action_->text(); }
void ToolbarButton::setCaption(const QString& text) { action_->setText(text); }
QString ToolbarButton::ToolTipText() const { return action_->toolTip(); }
void ToolbarButton::setToolTipText(const QString& text) { action_->setToolTip(text); }
bool ToolbarButton::Enabled() const { return action_->isEnabled(); }
void ToolbarButton::setEnabled(bool on) { action_->setEnabled(on); }
bool ToolbarButton::Visible() const { return action_->isVisible(); }
void ToolbarButton::setVisible(bool on) { action_->setVisible(on); }
int32_t ToolbarButton::Value() const { return action_->isChecked() ? tbrPressed : tbrUnpressed; }

void ToolbarButton::setValue(int32_t value)
{
    if (value != tbrPressed && value != tbrUnpressed) vb::raise(vb::err::InvalidPropertyValue, QStringLiteral("Button"));
    action_->setChecked(value == tbrPressed);
}

void ToolbarButton::setImage(int index)
{
    // applyImage reads the number from the button, so it has to be stored first.
    image_ = index;
    bar_->applyImage(*this);
}

// --- toolbar --------------------------------------------------------------------

Toolbar::Toolbar(QWidget* parent) : QToolBar(parent)
{
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void Toolbar::setImageList(const ImageList* images)
{
    images_ = images;
    // The same number may mean another picture in the new list, so each icon is fetched again.
    for (ToolbarButton& b : buttons_) applyImage(b);
}

void Toolbar::applyImage(ToolbarButton& button)
{
    // Image 0 needs no list, so buttons without a picture can be added before setImageList.
    if (button.image_ == 0) {
        button.action_->setIcon(QIcon());
        return;
    }
    if (!images_) raiseElementNotFound(QStringLiteral("Toolbar"));
    button.action_->setIcon(images_->Item(button.image_));
}

ToolbarButton& Toolbar::addButton(const QString& key, const QString& caption, int image, const QString& toolTip,
                                  int32_t style)
{
    if (style < tbrDefault || style > tbrSeparator) vb::raise(vb::err::InvalidPropertyValue, QStringLiteral("Toolbar"));
    for (const ToolbarButton& b : buttons_)
        if (sameKey(b.key_, key)) raiseKeyNotUnique(QStringLiteral("Toolbar"));
    QAction* action = style == tbrSeparator ? addSeparator() : addAction(caption);
    // The index counts from 1 and matches the position in buttons_; buttonClicked relies on that
    // to find the neighbours.
    buttons_.push_back(ToolbarButton(this, action, ButtonCount() + 1, key, style));
    ToolbarButton& button = buttons_.back();
    // A separator leaves before the connect, so it never raises ButtonClick.
    if (style == tbrSeparator) return button;
    action->setCheckable(style == tbrCheck || style == tbrButtonGroup);
    if (!toolTip.isEmpty()) action->setToolTip(toolTip);
    button.image_ = image;
    applyImage(button);
    // The pointer stays valid because a deque does not move its elements on push_back; a vector
    // would.
    ToolbarButton* b = &button;
    // triggered does not fire on setChecked, so setValue and the clearing of a group raise no
    // ButtonClick.
    connect(action, &QAction::triggered, this, [this, b] {
        runGuarded(objectName() + QStringLiteral("_ButtonClick"), [this, b] { buttonClicked(*b); });
    });
    return button;
}

void Toolbar::buttonClicked(ToolbarButton& b)
{
    if (b.style_ == tbrButtonGroup && b.action_->isChecked()) {
        // One pressed button in its group; the group ends at any other style.
        const auto at = static_cast<std::size_t>(b.index_ - 1);
        // For a click on button 3 of a group made of buttons 2 to 4, at is 2: this loop clears
        // position 1 and the next one position 3. The test before the decrement keeps the unsigned
        // i from wrapping at 0.
        for (std::size_t i = at; i-- > 0 && buttons_[i].style_ == tbrButtonGroup;) buttons_[i].action_->setChecked(false);
        for (std::size_t i = at + 1; i < buttons_.size() && buttons_[i].style_ == tbrButtonGroup; ++i)
            buttons_[i].action_->setChecked(false);
    }
    ButtonClick.raise(b);
}

ToolbarButton& Toolbar::Buttons(int index)
{
    if (index < 1 || index > ButtonCount()) raiseIndexOutOfBounds(QStringLiteral("Toolbar"));
    return buttons_[static_cast<std::size_t>(index - 1)];
}

ToolbarButton& Toolbar::Buttons(const QString& key)
{
    for (ToolbarButton& b : buttons_)
        if (sameKey(b.key_, key)) return b;
    raiseElementNotFound(QStringLiteral("Toolbar"));
}

} // namespace forms
