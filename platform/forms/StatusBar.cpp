#include "forms/StatusBar.h"

#include "vb/Error.h"

#include <QHBoxLayout>
#include <QLabel>

namespace forms {

QString Panel::Text() const { return label_->text(); }
void Panel::setText(const QString& text) { label_->setText(text); }

StatusBar::StatusBar(QWidget* parent, int panels) : QWidget(parent), layout_(new QHBoxLayout(this))
{
    layout_->setContentsMargins(2, 2, 2, 2);
    layout_->setSpacing(2);
    for (int i = 0; i < panels; ++i)
        addPanel();
}

StatusBar::~StatusBar() = default;

int StatusBar::PanelCount() const { return static_cast<int>(panels_.size()); }

Panel& StatusBar::Panels(int index)
{
    if (index < 1 || index > PanelCount())
        vb::raise(errIndexOutOfBounds, QStringLiteral("StatusBar"), QStringLiteral("Index out of bounds"));
    return panels_[static_cast<std::size_t>(index - 1)];
}

const Panel& StatusBar::Panels(int index) const { return const_cast<StatusBar*>(this)->Panels(index); }

Panel& StatusBar::addPanel(const QString& text)
{
    auto* label = new QLabel(text, this);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setTextFormat(Qt::PlainText);
    // The first panels share the width; the last one takes what is left.
    layout_->addWidget(label, 1);
    panels_.push_back(Panel(label, PanelCount() + 1));
    return panels_.back();
}

void StatusBar::Refresh() { repaint(); }

} // namespace forms
