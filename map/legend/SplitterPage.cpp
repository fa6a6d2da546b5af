/*
 * Builds a property page of number boxes for a splitter's sizes and carries values between the
 * boxes and the first selected control, by property name. A box is known by its index in txtValue,
 * and kSplitterFields ties that index to a property for both directions.
 * PropertyPage_SelectionChanged fills the boxes, typing marks the page changed, leaving a box
 * tidies its text, and PropertyPage_ApplyChanges writes the numbers back. No separate copy of the
 * values is kept here; the text in the boxes is the state.
 */
#include "map/legend/SplitterPage.h"

#include "map/legend/ActiveSplitter.h"
#include "map/legend/LegendPages.h"

#include "forms/ControlEvents.h"
#include "forms/Events.h"
#include "forms/Screen.h"
#include "map/controls/SelectAllText.h"
#include "vb/Conversion.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace ovnlgnd {

namespace {

// The boxes in the order the page reads and writes them, with the
// property each one edits.
struct SplitterField {
    int index;
    const char* property;
};
// The indices must match those given to addRow. 5 and 6 have no entry, so their boxes are neither
// filled nor applied. The properties are set in this order.
constexpr SplitterField kSplitterFields[] = {{8, "MinimumHeightBottomPane"}, {7, "MinimumHeightTopPane"},
                                             {4, "BarWidth"},                {3, "SpaceOnBottom"},
                                             {2, "SpaceOnRight"},            {1, "SpaceInCenter"},
                                             {0, "SpaceOnLeft"}};

} // namespace

Splitter::Splitter(QWidget* parent) : forms::PropertyPage(parent)
{
    setObjectName(QStringLiteral("Splitter"));
    setCaption(QStringLiteral("General"));
    setMinimumSize(forms::twipsToPixelsX(5925), forms::twipsToPixelsY(3495));

    fraBar = new QGroupBox(QStringLiteral("Bar"), this);
    fraBar->setObjectName(QStringLiteral("fraBar"));
    fraHeight = new QGroupBox(QStringLiteral("Minimum Height"), this);
    fraHeight->setObjectName(QStringLiteral("fraHeight"));
    fraSpace = new QGroupBox(QStringLiteral("Space"), this);
    fraSpace->setObjectName(QStringLiteral("fraSpace"));

    // Registers a label and its box under the same index. The box goes into column + 1, so a
    // second pair in the same row starts at column 2.
    auto addRow = [this](QGroupBox* frame, QGridLayout* grid, int index, const QString& caption, int row, int column) {
        auto* label = new QLabel(caption, frame);
        label->setObjectName(QStringLiteral("lblHlp"));
        auto* box = new QLineEdit(QStringLiteral("0"), frame);
        box->setObjectName(QStringLiteral("txtValue"));
        box->setAlignment(Qt::AlignRight);
        label->setBuddy(box);
        lblHlp.add(index, label);
        txtValue.add(index, box);
        grid->addWidget(label, row, column);
        grid->addWidget(box, row, column + 1);
        // textEdited fires for typing but not for setText, so filling the page or tidying a box
        // does not mark it changed.
        forms::on(box, &QLineEdit::textEdited, this, QStringLiteral("txtValue_Change"), [this] { setChanged(true); });
        forms::onGotFocus(box, QStringLiteral("txtValue_GotFocus"), [box] { ovnmctrl::SelectAllText(box); });
        forms::onLostFocus(box, QStringLiteral("txtValue_LostFocus"), [this, index] { txtValue_LostFocus(index); });
    };

    auto* barGrid = new QGridLayout(fraBar);
    addRow(fraBar, barGrid, 4, QStringLiteral("Width:"), 0, 0);
    lblColor = new QLabel(QStringLiteral("Color:"), fraBar);
    lblColor->setObjectName(QStringLiteral("lblColor"));
    picColor = new ColorSwatch(QStringLiteral("picColor"), fraBar);
    picColor->setBackColor(static_cast<int32_t>(0x8000000Fu));
    lblColor->setEnabled(false);
    picColor->setEnabled(false);
    barGrid->addWidget(lblColor, 1, 0);
    barGrid->addWidget(picColor, 1, 1);

    auto* heightGrid = new QGridLayout(fraHeight);
    addRow(fraHeight, heightGrid, 7, QStringLiteral("Top Pane:"), 0, 0);
    addRow(fraHeight, heightGrid, 8, QStringLiteral("Bottom Pane:"), 1, 0);

    auto* spaceGrid = new QGridLayout(fraSpace);
    addRow(fraSpace, spaceGrid, 0, QStringLiteral("Left:"), 0, 0);
    addRow(fraSpace, spaceGrid, 1, QStringLiteral("Center:"), 1, 0);
    addRow(fraSpace, spaceGrid, 2, QStringLiteral("Right:"), 2, 0);
    addRow(fraSpace, spaceGrid, 3, QStringLiteral("Bottom:"), 3, 0);
    addRow(fraSpace, spaceGrid, 5, QStringLiteral("Reserved Bottom:"), 0, 2);
    addRow(fraSpace, spaceGrid, 6, QStringLiteral("Reserved Top:"), 1, 2);
    // Has to run after the rows are made, since both arrays are looked up by index.
    for (int disabled : {5, 6}) {
        lblHlp(disabled)->setEnabled(false);
        txtValue(disabled)->setEnabled(false);
    }

    auto* layout = new QGridLayout(this);
    layout->addWidget(fraBar, 0, 0);
    layout->addWidget(fraHeight, 0, 1);
    layout->addWidget(fraSpace, 1, 0, 1, 2);
    layout->setRowStretch(2, 1);
}

QString Splitter::normalisedValue(const QString& text)
{
    // "12.5" gives 12, "-3" gives 0 and text without a leading number gives 0.
    const int16_t value = ActiveSplitter::toInt16(vb::Val(text));
    return QString::number(value < 0 ? 0 : value);
}

void Splitter::txtValue_LostFocus(int index)
{
    QLineEdit* box = txtValue(index);
    box->setText(normalisedValue(box->text()));
}

void Splitter::PropertyPage_SelectionChanged()
{
    QObject* ctl = SelectedControls().value(0);
    for (const SplitterField& f : kSplitterFields)
        txtValue(f.index)->setText(QString::number(forms::propertyByName(ctl, f.property).toDouble()));
}

void Splitter::PropertyPage_ApplyChanges()
{
    QObject* ctl = SelectedControls().value(0);
    // The text is parsed again here without normalisedValue, so a box that has not lost the focus
    // is written as typed: 12.5 is passed on as 12.5.
    for (const SplitterField& f : kSplitterFields)
        forms::setPropertyByName(ctl, f.property, vb::Val(txtValue(f.index)->text()));
}

} // namespace ovnlgnd
