/*
 * Makes the controls of the pages and sets their spacing and state. The makers pass each new
 * control through named, which sets its object name and hands back the same pointer with its own
 * type, so that further settings can follow. A parent given to a maker owns the control and
 * deletes it. showControl is for later, when a page switches its controls on and off.
 */
#include "map/controls/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace ovnmctrl::ui {

namespace {
template <class W>
W* named(W* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}
} // namespace

QLabel* label(QWidget* parent, const QString& name, const QString& text)
{
    return named(new QLabel(text, parent), name);
}

QLineEdit* textBox(QWidget* parent, const QString& name, const QString& text)
{
    return named(new QLineEdit(text, parent), name);
}

QLineEdit* readOnlyBox(QWidget* parent, const QString& name, const QString& text)
{
    auto* box = textBox(parent, name, text);
    box->setReadOnly(true);
    QPalette p = box->palette();
    // The button colour is read once, here; the changed copy takes effect only with setPalette.
    p.setColor(QPalette::Base, p.color(QPalette::Button));
    box->setPalette(p);
    return box;
}

QFrame* separator(QWidget* parent, const QString& name)
{
    auto* line = named(new QFrame(parent), name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QFrame* plainFrame(QWidget* parent, const QString& name)
{
    auto* frame = named(new QFrame(parent), name);
    frame->setFrameShape(QFrame::NoFrame);
    return frame;
}

QGroupBox* groupFrame(QWidget* parent, const QString& name, const QString& caption)
{
    return named(new QGroupBox(caption, parent), name);
}

QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& text)
{
    return named(new QCheckBox(text, parent), name);
}

QRadioButton* optionButton(QWidget* parent, const QString& name, const QString& text)
{
    return named(new QRadioButton(text, parent), name);
}

QPushButton* button(QWidget* parent, const QString& name, const QString& text)
{
    auto* b = named(new QPushButton(text, parent), name);
    // In a dialog Qt makes push buttons auto-default, and Enter in a field could then click this
    // one.
    b->setAutoDefault(false);
    return b;
}

QComboBox* dropDownList(QWidget* parent, const QString& name)
{
    auto* box = named(new QComboBox(parent), name);
    box->setEditable(false);
    return box;
}

QComboBox* comboBox(QWidget* parent, const QString& name, const QString& text)
{
    auto* box = named(new QComboBox(parent), name);
    box->setEditable(true);
    // Without this, Enter would add the typed text to the list.
    box->setInsertPolicy(QComboBox::NoInsert);
    // Needs the line edit that setEditable(true) creates, so it comes after it.
    box->setEditText(text);
    return box;
}

void compactPage(QLayout* layout)
{
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
}

void compactGroup(QLayout* layout)
{
    // A frame that has no layout gives null here; compactPage has no such test and needs a layout.
    if (!layout) return;
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(3);
}

void showControl(QWidget* control, bool on, const QWidget* page)
{
    if (!control) return;
    // isHidden equal to on means that the state differs: hidden but wanted, or shown but not
    // wanted. It tells the control's own state, whereas isVisible would also be false for a
    // control whose page is not on screen. Without a page only the difference counts.
    if (control->isHidden() == on || (page && page->isHidden())) control->setVisible(on);
    // The control's own enabled state, whatever its container's.
    if (control->testAttribute(Qt::WA_ForceDisabled) == on) control->setEnabled(on);
}

} // namespace ovnmctrl::ui
