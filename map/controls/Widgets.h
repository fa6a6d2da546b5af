#pragma once
// Building blocks of the pages: constituent controls made with their old
// names and design texts, and showing a control or group.
#include <QString>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace ovnmctrl::ui {

QLabel* label(QWidget* parent, const QString& name, const QString& text);
QLineEdit* textBox(QWidget* parent, const QString& name, const QString& text = {});
// A read-only text box on the button-face colour.
QLineEdit* readOnlyBox(QWidget* parent, const QString& name, const QString& text = {});
// An etched horizontal separator line.
QFrame* separator(QWidget* parent, const QString& name);
// A frame without border or caption (a group of controls).
QFrame* plainFrame(QWidget* parent, const QString& name);
// A frame with a border and a caption.
QGroupBox* groupFrame(QWidget* parent, const QString& name, const QString& caption);
QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& text);
QRadioButton* optionButton(QWidget* parent, const QString& name, const QString& text);
QPushButton* button(QWidget* parent, const QString& name, const QString& text);
// A drop-down list (not editable) or an editable combo box.
QComboBox* dropDownList(QWidget* parent, const QString& name);
QComboBox* comboBox(QWidget* parent, const QString& name, const QString& text = {});

// The spacing of a page's own layout and of the layout inside a frame: the
// old pages set their controls closely.
void compactPage(QLayout* layout);
void compactGroup(QLayout* layout);

// Shows and enables a control or hides and disables it. A visible or
// enabled state is written only when it differs, except that the
// visibility is always written while the page itself is hidden.
void showControl(QWidget* control, bool on, const QWidget* page);

} // namespace ovnmctrl::ui
