/*
 * Builds the property page of a map object and carries edits back to it. The constructor makes the
 * widgets and connects the handlers, InitLists adds the list entries, and FillFromClient asks the
 * client for its map, layer, fill, line and symbol interfaces, keeps what it gets and shows the
 * groups that apply. List and tick box handlers write to those kept objects and set dirty_, but do
 * nothing while filling_ is set. The text fields share entryText_, taken on entry and compared on
 * leaving, so a visit without an edit writes nothing.
 */
#include "map/controls/Properties.h"

#include "map/controls/ColorDialog.h"
#include "map/controls/PictureBox.h"
#include "map/controls/Resources.h"
#include "map/controls/SamplePainter.h"
#include "map/controls/Shared.h"
#include "map/controls/Widgets.h"

#include "forms/Application.h"
#include "forms/ControlEvents.h"
#include "forms/Events.h"
#include "forms/Prompts.h"
#include "forms/Screen.h"
#include "language/KVTlng.h"
#include "map/contracts/Contracts.h"
#include "map/document/MapLib.h"
#include "vb/Conversion.h"
#include "vb/Error.h"
#include "vb/Steps.h"
#include "vb/Strings.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <array>
#include <cmath>

namespace ovnmctrl {

namespace {

// The width convention: 0 or more in map units, shown as a number; a
// negative value is that many pixels, shown with "px".
QString widthText(double w, bool single)
{
    // Narrowing to float first matters for a value that was held in single precision: 0.1 widened
    // to double is about 0.10000000149, and formatting it as a double would show the extra digits.
    if (w >= 0 && single) return vb::Format(vb::Variant(static_cast<float>(w)), QStringLiteral("General Number"));
    if (w >= 0) return generalNumber(w);
    // The sign is the unit marker and is not shown: -3 gives "3px", while 3 gives a plain "3" in
    // map units. cmbWidth_LostFocus does the reverse, so both must change together.
    return generalNumber(std::fabs(w)) + QStringLiteral("px");
}

// The list position of a point symbol style ("Invisible" for a style
// without an entry of its own).
int pointStylePosition(int32_t style)
{
    // The positions repeat the order of the pointStyles entries in InitLists. Moving or adding an
    // entry there needs the same change here, or the fill selects the wrong text.
    switch (style) {
    case mplSTCircle: return 0;
    case mplSTSquare: return 1;
    case mplSTStar: return 2;
    case mplSTTriangleUp: return 3;
    case mplSTTrueType: return 4;
    default: return 5;
    }
}

// Makes the layout go on reserving a hidden widget's space, so the neighbouring groups stay where
// they are when the fill hides one that does not apply.
void keepPlaceWhenHidden(QWidget* w)
{
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
}

} // namespace

// The widgets go into control arrays under fixed indexes, and the fill and the commit handlers
// find them by those numbers, so an index is part of a field's meaning and not just its creation
// order. The three drop-down lists stay empty here until InitLists runs. Handlers are connected
// last, when the widgets they touch exist.
Properties::Properties(QWidget* parent) : PropertyControl(parent)
{
    setObjectName(QStringLiteral("Properties"));
    setPersistsEnabled(true);
    setDesignSize(6180, 4560);

    // Name, file and kind.
    Frame.add(0, ui::plainFrame(this, QStringLiteral("Frame(0)")));
    QWidget* nameFrame = Frame(0);
    lblHlp.add(1, ui::label(nameFrame, QStringLiteral("lblHlp(1)"), QStringLiteral("Name:")));
    txtLayerName = ui::textBox(nameFrame, QStringLiteral("txtLayerName"));
    lblHlp.add(0, ui::label(nameFrame, QStringLiteral("lblHlp(0)"), QStringLiteral("File:")));
    lblInfo.add(0, ui::label(nameFrame, QStringLiteral("lblInfo(0)"), QStringLiteral("No FileName ...")));
    lblHlp.add(10, ui::label(nameFrame, QStringLiteral("lblHlp(10)"), QStringLiteral("Type:")));
    lblInfo.add(1, ui::label(nameFrame, QStringLiteral("lblInfo(1)"), QStringLiteral("Vector (MPL)")));
    cmdSave = ui::button(nameFrame, QStringLiteral("cmdSave"), QString());
    cmdSave->setIcon(QIcon(controlPicture("SAVE")));
    cmdSave->setIconSize(QSize(17, 17));
    cmdSave->setFixedSize(25, 25);
    cmdSave->setToolTip(QStringLiteral("Save defaults for layer"));
    Line0 = ui::separator(nameFrame, QStringLiteral("Line(0)"));

    // Attributes of a layer, and in the same place the map's colour.
    Frame.add(1, ui::plainFrame(this, QStringLiteral("Frame(1)")));
    QWidget* attributes = Frame(1);
    lblHlp.add(8, ui::label(attributes, QStringLiteral("lblHlp(8)"), QStringLiteral("Attributes:")));
    chkInput.add(0, ui::checkBox(attributes, QStringLiteral("chkInput(0)"), QStringLiteral("&Visible")));
    chkInput.add(1, ui::checkBox(attributes, QStringLiteral("chkInput(1)"), QStringLiteral("&Selectable")));
    chkInput.add(2, ui::checkBox(attributes, QStringLiteral("chkInput(2)"), QStringLiteral("Show in legend")));
    Frame.add(2, ui::plainFrame(this, QStringLiteral("Frame(2)")));
    QWidget* mapFrame = Frame(2);
    lblMap.add(0, ui::label(mapFrame, QStringLiteral("lblMap(0)"), QStringLiteral("Color:")));
    // The colour boxes are numbered 0 for the line, 1 for the fill and 2 for the map.
    // pctColor_Choose picks the object to write from this index alone.
    pctColor.add(2, new PictureBox(mapFrame));
    pctColor(2)->setObjectName(QStringLiteral("pctColor(2)"));

    // Scale range and transparency.
    auto* zoomFrame = ui::groupFrame(this, QStringLiteral("Frame(3)"), QStringLiteral("Scale range"));
    Frame.add(3, zoomFrame);
    // Field 2 holds the minimum and field 3 the maximum. txtValue_LostFocus finds the partner of
    // either as 5 minus its index, so these two numbers cannot be changed freely.
    for (int i : {2, 3}) txtValue.add(i, ui::textBox(zoomFrame, QStringLiteral("txtValue(%1)").arg(i), QStringLiteral("0")));
    lblHlp.add(11, ui::label(zoomFrame, QStringLiteral("lblHlp(11)"), QStringLiteral("1:")));
    lblHlp.add(12, ui::label(zoomFrame, QStringLiteral("lblHlp(12)"), QStringLiteral("1:")));
    lblHlp(11)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblHlp(12)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblHlp.add(2, ui::label(zoomFrame, QStringLiteral("lblHlp(2)"), QStringLiteral("Minimum")));
    lblHlp.add(3, ui::label(zoomFrame, QStringLiteral("lblHlp(3)"), QStringLiteral("Maximum")));
    auto* transparency = ui::groupFrame(this, QStringLiteral("Frame(7)"), QStringLiteral("Transparency"));
    Frame.add(7, transparency);
    txtValue.add(5, ui::textBox(transparency, QStringLiteral("txtValue(5)"), QStringLiteral("0")));
    lblHlp.add(9, ui::label(transparency, QStringLiteral("lblHlp(9)"), QStringLiteral("%")));

    // Lines, fill and points.
    auto* lines = ui::groupFrame(this, QStringLiteral("Frame(4)"), QStringLiteral("Lines"));
    Frame.add(4, lines);
    cboLineStyle = ui::dropDownList(lines, QStringLiteral("cboLineStyle"));
    pctColor.add(0, new PictureBox(lines));
    pctColor(0)->setObjectName(QStringLiteral("pctColor(0)"));
    cmbWidth.add(0, ui::comboBox(lines, QStringLiteral("cmbWidth(0)")));
    cmbWidth(0)->addItems({QStringLiteral("1px "), QStringLiteral("2px"), QStringLiteral("3px"), QStringLiteral("4px"),
                           QStringLiteral("5px"), QStringLiteral("6px"), QStringLiteral("7px"), QStringLiteral("8px")});
    lblHlp.add(4, ui::label(lines, QStringLiteral("lblHlp(4)"), QStringLiteral("Color")));
    lblHlp.add(5, ui::label(lines, QStringLiteral("lblHlp(5)"), QStringLiteral("Width")));
    auto* fillFrame = ui::groupFrame(this, QStringLiteral("Frame(5)"), QStringLiteral("Fill"));
    Frame.add(5, fillFrame);
    cboFillStyle = ui::dropDownList(fillFrame, QStringLiteral("cboFillStyle"));
    pctColor.add(1, new PictureBox(fillFrame));
    pctColor(1)->setObjectName(QStringLiteral("pctColor(1)"));
    lblHlp.add(6, ui::label(fillFrame, QStringLiteral("lblHlp(6)"), QStringLiteral("Color")));
    auto* points = ui::groupFrame(this, QStringLiteral("Frame(6)"), QStringLiteral("Points"));
    Frame.add(6, points);
    cboPointStyle = ui::dropDownList(points, QStringLiteral("cboPointStyle"));
    cmdTrueType = ui::button(points, QStringLiteral("cmdTrueType"), QStringLiteral("..."));
    cmdTrueType->setFont(QFont(QStringLiteral("Arial"), font().pointSize()));
    picSample = new PictureBox(points);
    picSample->setObjectName(QStringLiteral("picSample"));
    // A PictureBox takes the focus by default, as the colour boxes need. The sample only displays
    // something, so it is taken out of the tab order.
    picSample->setFocusPolicy(Qt::NoFocus);
    cmbWidth.add(1, ui::comboBox(points, QStringLiteral("cmbWidth(1)")));
    cmbWidth(1)->addItems({QStringLiteral("2px "), QStringLiteral("4px"), QStringLiteral("8px"), QStringLiteral("12px"),
                           QStringLiteral("16px"), QStringLiteral("20px"), QStringLiteral("24px")});
    lblHlp.add(7, ui::label(points, QStringLiteral("lblHlp(7)"), QStringLiteral("Width")));

    lblNone = ui::label(this, QStringLiteral("lblNone"), QStringLiteral("No properties available for this object"));
    lblNone->setAlignment(Qt::AlignCenter);
    // Starts hidden, because whether any group applies is known only at the end of a fill.
    lblNone->hide();

    // ---- layout -------------------------------------------------------------
    const int box = 24;
    for (int i : {0, 1, 2}) pctColor(i)->setFixedSize(box, 20);
    picSample->setFixedSize(36, 30);
    cmdTrueType->setFixedWidth(box);

    auto* nameGrid = new QGridLayout(nameFrame);
    nameGrid->setContentsMargins(0, 0, 0, 0);
    nameGrid->setVerticalSpacing(2);
    nameGrid->addWidget(lblHlp(1), 0, 0);
    nameGrid->addWidget(txtLayerName, 0, 1);
    nameGrid->addWidget(cmdSave, 0, 2);
    nameGrid->addWidget(lblHlp(0), 1, 0);
    nameGrid->addWidget(lblInfo(0), 1, 1, 1, 2);
    nameGrid->addWidget(lblHlp(10), 2, 0);
    nameGrid->addWidget(lblInfo(1), 2, 1, 1, 2);
    nameGrid->addWidget(Line0, 3, 0, 1, 3);
    nameGrid->setColumnStretch(1, 1);

    auto* attributeGrid = new QGridLayout(attributes);
    attributeGrid->setContentsMargins(0, 0, 0, 0);
    attributeGrid->setVerticalSpacing(2);
    attributeGrid->addWidget(lblHlp(8), 0, 0, 1, 2);
    attributeGrid->addWidget(chkInput(0), 1, 0);
    attributeGrid->addWidget(chkInput(1), 2, 0);
    attributeGrid->addWidget(chkInput(2), 1, 1);
    attributeGrid->setColumnStretch(2, 1);
    auto* mapRow = new QHBoxLayout(mapFrame);
    mapRow->setContentsMargins(0, 0, 0, 0);
    mapRow->addWidget(lblMap(0));
    mapRow->addWidget(pctColor(2));
    mapRow->addStretch(1);

    auto* zoomGrid = new QGridLayout(zoomFrame);
    zoomGrid->addWidget(lblHlp(11), 0, 0);
    zoomGrid->addWidget(txtValue(2), 0, 1);
    zoomGrid->addWidget(lblHlp(12), 0, 2);
    zoomGrid->addWidget(txtValue(3), 0, 3);
    zoomGrid->addWidget(lblHlp(2), 1, 1);
    zoomGrid->addWidget(lblHlp(3), 1, 3);
    auto* transparencyRow = new QHBoxLayout(transparency);
    transparencyRow->addWidget(txtValue(5));
    transparencyRow->addWidget(lblHlp(9));

    // Lines, fill and points: the list across the top, the colour box or
    // button and the width below, captioned underneath.
    auto* lineGrid = new QGridLayout(lines);
    lineGrid->addWidget(cboLineStyle, 0, 0, 1, 2);
    lineGrid->addWidget(pctColor(0), 1, 0);
    lineGrid->addWidget(cmbWidth(0), 1, 1);
    lineGrid->addWidget(lblHlp(4), 2, 0);
    lineGrid->addWidget(lblHlp(5), 2, 1);
    lineGrid->setColumnStretch(1, 1);
    auto* fillGrid = new QGridLayout(fillFrame);
    fillGrid->addWidget(cboFillStyle, 0, 0, 1, 2);
    fillGrid->addWidget(pctColor(1), 1, 0);
    fillGrid->addWidget(lblHlp(6), 2, 0);
    fillGrid->setColumnStretch(1, 1);
    auto* pointGrid = new QGridLayout(points);
    auto* symbolRow = new QHBoxLayout;
    symbolRow->setSpacing(2);
    symbolRow->addWidget(cmdTrueType);
    symbolRow->addWidget(picSample);
    pointGrid->addWidget(cboPointStyle, 0, 0, 1, 2);
    pointGrid->addLayout(symbolRow, 1, 0, 2, 1);
    pointGrid->addWidget(cmbWidth(1), 1, 1);
    pointGrid->addWidget(lblHlp(7), 2, 1);
    pointGrid->setColumnStretch(1, 1);
    for (QWidget* group : {static_cast<QWidget*>(zoomFrame), static_cast<QWidget*>(transparency),
                           static_cast<QWidget*>(lines), static_cast<QWidget*>(fillFrame), static_cast<QWidget*>(points)})
        ui::compactGroup(group->layout());

    auto* page = new QGridLayout(this);
    ui::compactPage(page);
    page->addWidget(nameFrame, 0, 0, 1, 3);
    // The attributes and the map colour share one grid cell. They do not collide for a plain map
    // or a plain layer, since the fill shows the first for a layer and the second for a map.
    page->addWidget(attributes, 1, 0, 1, 3);
    page->addWidget(mapFrame, 1, 0, 1, 3);
    page->addWidget(zoomFrame, 2, 0, 1, 2);
    page->addWidget(transparency, 2, 2);
    page->addWidget(lines, 3, 0);
    page->addWidget(fillFrame, 3, 1);
    page->addWidget(points, 3, 2);
    page->setRowStretch(4, 1);
    for (int c = 0; c < 3; ++c) page->setColumnStretch(c, 1);
    // This covers the shared cell too: its row keeps its height whichever of the two frames is
    // hidden.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7}) keepPlaceWhenHidden(Frame(i));
    // The symbol sample follows the box's size.
    picSample->Resize.connect([this] {
        // A resize can arrive before a client was filled in, when there is no symbol yet. For
        // other symbol styles the sample is hidden and needs no drawing.
        if (symbol_ && symbol_->Style() == mplSTTrueType) drawSymbolSample();
    });

    // ---- handlers -------------------------------------------------------------
    auto wireText = [this](QWidget* field, const QString& name, std::function<QString()> text, std::function<void()> commit) {
        // The text on entry is the reference that the commit on leaving compares with. It is
        // fetched through a callback because combo boxes and line edits give their text by
        // different methods.
        forms::onGotFocus(field, name + QStringLiteral("_GotFocus"), [this, field, text] { textGotFocus(field, text()); });
        // Enter is swallowed by setting its code to 0. It commits nothing, as the value is written
        // when the field loses the focus.
        forms::onKeyPress(field, name + QStringLiteral("_KeyPress"), [](int& key) {
            if (key == 13) key = 0;
        });
        forms::onLostFocus(field, name + QStringLiteral("_LostFocus"), std::move(commit));
    };
    wireText(txtLayerName, QStringLiteral("txtLayerName"), [this] { return txtLayerName->text(); },
             [this] { txtLayerName_LostFocus(); });
    for (int i : {0, 1}) {
        QComboBox* c = cmbWidth(i);
        // The lambdas capture the pointer and the index by value; both are loop locals that are
        // gone by the time the handlers run.
        wireText(c, QStringLiteral("cmbWidth"), [c] { return c->currentText(); }, [this, i] { cmbWidth_LostFocus(i); });
    }
    for (int i : {2, 3, 5}) {
        QLineEdit* t = txtValue(i);
        wireText(t, QStringLiteral("txtValue"), [t] { return t->text(); }, [this, i] { txtValue_LostFocus(i); });
    }

    forms::on(cboLineStyle, &QComboBox::currentIndexChanged, this, QStringLiteral("cboLineStyle_Click"), [this](int pos) {
        // Selecting an entry from code also raises this signal: during a fill, and when InitLists
        // adds the first entry and the position goes from -1 to 0. The first case is stopped by
        // filling_, the second by line_ still being null before a fill.
        if (filling_ || !line_) return;
        // The list position is used directly as the style value, so entry 2, "Dot", is stored as
        // style 2. Choosing the style already held leaves dirty_ alone.
        if (line_->Style() != pos) {
            line_->setStyle(static_cast<mplLineStyle>(pos));
            dirty_ = true;
        }
    });
    forms::on(cboFillStyle, &QComboBox::currentIndexChanged, this, QStringLiteral("cboFillStyle_Click"), [this](int pos) {
        if (filling_ || !fill_) return;
        // Here too the position is the style value: "Vertical", the fourth entry, is stored as 3.
        if (fill_->Style() != pos) {
            fill_->setStyle(static_cast<mplFillStyle>(pos));
            dirty_ = true;
        }
    });
    forms::on(cboPointStyle, &QComboBox::currentIndexChanged, this, QStringLiteral("cboPointStyle_Click"), [this](int pos) {
        // A position of -1 means no entry is selected, and such a position has no item data to
        // read a style from.
        if (filling_ || !symbol_ || pos < 0) return;
        // The style comes from the entry's data and not from its position, because this list shows
        // a selection of symbol styles in an order of its own.
        const int32_t style = cboPointStyle->itemData(pos).toInt();
        cmdTrueType->setVisible(style == mplSTTrueType);
        picSample->setVisible(style == mplSTTrueType);
        if (symbol_->Style() != style) {
            symbol_->setStyle(static_cast<mplSymbolStyle>(style));
            dirty_ = true;
        }
        // Comes after the style was stored and the sample made visible, so the drawing matches
        // what the symbol now holds.
        if (style == mplSTTrueType) drawSymbolSample();
    });
    for (int i : {0, 1, 2})
        forms::on(chkInput(i), &QCheckBox::toggled, this, QStringLiteral("chkInput_Click"), [this, i](bool checked) {
            // Setting a tick during the fill also raises toggled; without this test, showing a
            // layer would write to it and mark the page as changed.
            if (filling_ || !layer_) return;
            if (i == 0) layer_->setVisible(checked);
            else if (i == 1) layer_->setSelectable(checked);
            else layer_->setInLegend(checked);
            // The legend tick can be changed only while the layer is visible. Clearing "Visible"
            // disables the box but leaves its tick and the layer's InLegend value as they were.
            chkInput(2)->setEnabled(chkInput(0)->isChecked());
            dirty_ = true;
        });
    for (int i : {0, 1, 2}) connectColorBox(pctColor(i), [this, i] { pctColor_Choose(i); });
    forms::on(cmdTrueType, &QPushButton::clicked, this, QStringLiteral("cmdTrueType_Click"), [this] { cmdTrueType_Click(); });
    forms::on(cmdSave, &QPushButton::clicked, this, QStringLiteral("cmdSave_Click"), [this] { cmdSave_Click(); });
}

Properties::~Properties() = default;

void Properties::InitLists()
{
    // A second call returns here, as it would otherwise add the entries to the lists again.
    if (listsReady_) return;
    listsReady_ = true;
    cmdTrueType->setToolTip(QStringLiteral(" Select True Type symbol "));
    // The order is fixed: both the handler and the fill take the position as the style number. A
    // new entry can go only where its position equals its style value.
    cboLineStyle->addItems({QStringLiteral("Solid"), QStringLiteral("Dash"), QStringLiteral("Dot"), QStringLiteral("Dash-Dot"),
                            QStringLiteral("Dash-Dot-Dot"), QStringLiteral("Invisible"), QStringLiteral("Inside Solid")});
    // The same rule holds for the fill styles: position and style value are one number, from 0 for
    // "Solid" to 7 for "Diagonal Cross".
    cboFillStyle->addItems({QStringLiteral("Solid"), QStringLiteral("Transparant"), QStringLiteral("Horizontal"),
                            QStringLiteral("Vertical"), QStringLiteral("Diagonal Up"), QStringLiteral("Diagonal Down"),
                            QStringLiteral("Cross"), QStringLiteral("Diagonal Cross")});
    const std::pair<QString, int32_t> pointStyles[] = {
        {QStringLiteral("Circle"), mplSTCircle},      {QStringLiteral("Square"), mplSTSquare},
        {QStringLiteral("Star"), mplSTStar},          {QStringLiteral("Triangle"), mplSTTriangleUp},
        {QStringLiteral("True Type"), mplSTTrueType}, {QStringLiteral("Invisible"), mplSTInvisible}};
    // Each style travels with its entry as item data, which the click handler reads back. The fill
    // goes the other way through pointStylePosition.
    for (const auto& [text, style] : pointStyles) cboPointStyle->addItem(text, style);
    // Has to follow the additions, since it translates the entries that are in the lists at that
    // moment.
    TranslateControls();
}

void Properties::TranslateControls()
{
    translateCaptionsAndToolTips();
    if (!languageActive()) return;
    // Only the shown text is replaced; positions and item data stay, so the styles are still found
    // after a translation. Each entry is guarded by itself, so one that cannot be translated keeps
    // its text and the next is still tried. The width lists hold numbers with "px" and are left
    // out.
    for (QComboBox* list : {cboLineStyle, cboFillStyle, cboPointStyle})
        for (int i = 0; i < list->count(); ++i)
            skipOnError([&] { list->setItemText(i, translated(list->itemText(i))); });
}

// Works in a fixed order: map, layer, name group, zoom range, fill, line, symbol, and last the
// label for an object with none of them. Later parts use what earlier ones stored, such as the
// zoom range taken from the layer and the fill colour handed to the symbol. An AbortRoutine thrown
// out of a step ends the whole fill and leaves the remaining groups as they were.
void Properties::FillFromClient()
{
    const com::ObjectPtr client = Client();
    // Without a client the page keeps its fields and the objects it held; the reset below is not
    // reached.
    if (!client) return;
    FillingScope filling(filling_, false);
    try {
        bool found = false;
        QString file, name, kind;
        fillStep([&] {
            // The old objects are let go before anything new is asked for. If a later step fails,
            // the handlers then find null and return instead of writing to the previous client's
            // parts.
            layer_.reset();
            zoom_.reset();
            fill_.reset();
            line_.reset();
            symbol_.reset();
            map_.reset();
        });
        // The map.
        fillStep([&] {
            map_ = com::queryInterface<IMap>(client);
            if (!map_) {
                ui::showControl(Frame(2), false, this);
                return;
            }
            ui::showControl(Frame(2), true, this);
            pctColor(2)->setBackColor(map_->BackColor());
            file = map_->File();
            name = map_->Name();
            kind = QStringLiteral("Map");
            found = true;
        });
        // The layer.
        layer_ = com::queryInterface<ILayer>(client);
        // The layer's properties are read in separate steps, so a property that fails does not
        // take the others along.
        if (layer_) {
            fillStep([&] { ui::showControl(Frame(1), true, this); });
            fillStep([&] { zoom_ = layer_->ZoomRange(); });
            fillStep([&] { cmdSave->setVisible(true); });
            fillStep([&] {
                chkInput(0)->setVisible(true);
                chkInput(0)->setChecked(layer_->Visible());
            });
            fillStep([&] {
                const int32_t type = layer_->LayerType();
                // Only vector and grid layers offer selection. For an image or a tiles collection
                // the box is hidden, though its tick is still set from the layer.
                chkInput(1)->setVisible(type == mplLTVectorMPL || type == mplLTVectorSHP || type == mplLTGrid);
                chkInput(1)->setChecked(layer_->Selectable());
            });
            fillStep([&] {
                chkInput(2)->setVisible(true);
                chkInput(2)->setChecked(layer_->InLegend());
                // The tick box handler normally keeps this state, but it is silent during the
                // fill, so the rule is applied again here.
                chkInput(2)->setEnabled(chkInput(0)->isChecked());
            });
            fillStep([&] {
                const double t = layer_->Transparency();
                // A value outside 0 to 100 hides the group: 0 and 100 are shown, -1 is not. The
                // text field is filled in either case.
                ui::showControl(Frame(7), t >= 0 && t <= 100, this);
                txtValue(5)->setText(generalNumber(t));
            });
            fillStep([&] {
                file = layer_->File();
                name = layer_->Name();
            });
            fillStep([&] {
                static const char* const kinds[] = {"None", "Vector (mpl)", "Vector (Shape)", "Image", "Grid", "Tiles Collection"};
                const int32_t type = layer_->LayerType();
                // The layer type is the index into the six names. For a type outside 0 to 5 the
                // kind keeps its earlier value, which is empty for a client that is not a map.
                if (type >= 0 && type <= 5) kind = QString::fromLatin1(kinds[type]);
            });
            found = true;
        } else {
            fillStep([&] {
                // An object that is no layer loses the attributes, the transparency and the save
                // button, since all of these act on layer_.
                ui::showControl(Frame(1), false, this);
                ui::showControl(Frame(7), false, this);
                cmdSave->setVisible(false);
                for (int i : {0, 1, 2}) chkInput(i)->setVisible(false);
            });
        }
        // The name group.
        fillStep([&] {
            // At this point found tells of a map or a layer only, as the fill, line and symbol are
            // looked at later. A client that is just one of those therefore gets no name group,
            // and the focus proxy is cleared so that the focus is not sent to a hidden field.
            if (!found) {
                ui::showControl(Frame(0), false, this);
                setFocusProxy(nullptr);
                return;
            }
            ui::showControl(Frame(0), true, this);
            lblInfo(0)->setText(file.trimmed());
            lblInfo(1)->setText(kind.trimmed());
            txtLayerName->setText(name.trimmed());
            // A caption goes away together with its empty value, so a map without a file does not
            // show a lone "File:".
            lblHlp(0)->setVisible(!lblInfo(0)->text().isEmpty());
            lblHlp(10)->setVisible(!lblInfo(1)->text().isEmpty());
            // At run time the page passes the focus it gets to the name field.
            setFocusProxy(Ambient().UserMode ? txtLayerName : nullptr);
        });
        // The zoom range.
        fillStep([&] {
            // The range is fetched from the layer above, so it is null for a client that is not a
            // layer.
            if (!zoom_) {
                ui::showControl(Frame(3), false, this);
                return;
            }
            ui::showControl(Frame(3), true, this);
            txtValue(2)->setText(generalNumber(zoom_->Min()));
            txtValue(3)->setText(generalNumber(zoom_->Max()));
            found = true;
        });
        // The fill.
        fillStep([&] {
            fill_ = com::queryInterface<IFill>(client);
            if (!fill_) {
                ui::showControl(Frame(5), false, this);
                return;
            }
            ui::showControl(Frame(5), true, this);
            pctColor(1)->setBackColor(fill_->Color());
            const int32_t style = fill_->Style();
            // The style is about to become a list position, so a number without an entry raises an
            // error. The group and its colour are already shown then; the list keeps its former
            // selection.
            if (style < 0 || style >= cboFillStyle->count())
                vb::raise(vb::err::InvalidPropertyValue, QStringLiteral("cboFillStyle"));
            cboFillStyle->setCurrentIndex(style);
            found = true;
        });
        // The line.
        fillStep([&] {
            line_ = com::queryInterface<ILine>(client);
            if (!line_) {
                ui::showControl(Frame(4), false, this);
                return;
            }
            ui::showControl(Frame(4), true, this);
            pctColor(0)->setBackColor(line_->Color());
            // A width of -2 appears as "2px" and a width of 2 as "2". The box is editable, so a
            // width that is not among its entries can be shown as well.
            cmbWidth(0)->setEditText(widthText(line_->Width(), false));
            const int32_t style = line_->Style();
            if (style < 0 || style >= cboLineStyle->count())
                vb::raise(vb::err::InvalidPropertyValue, QStringLiteral("cboLineStyle"));
            cboLineStyle->setCurrentIndex(style);
            found = true;
        });
        // The point symbol.
        symbol_ = com::queryInterface<ISymbol>(client);
        if (symbol_) {
            // Read in one step and used by those after it, so it lives outside them. It stays 0 if
            // the symbol's style cannot be read.
            int32_t style = 0;
            fillStep([&] { ui::showControl(Frame(6), true, this); });
            fillStep([&] { cmbWidth(1)->setEditText(widthText(symbol_->Size(), true)); });
            fillStep([&] {
                style = symbol_->Style();
                // A style without an entry shows as "Invisible", but nothing is written: the
                // symbol keeps its style until the user picks another entry.
                cboPointStyle->setCurrentIndex(pointStylePosition(style));
            });
            fillStep([&] {
                cmdTrueType->setVisible(style == mplSTTrueType);
                picSample->setVisible(style == mplSTTrueType);
            });
            // The point symbol's fill follows the layer's fill colour; no edit.
            fillStep([&] {
                if (fill_) symbol_->Fill()->setColor(fill_->Color());
            });
            // Follows the colour step above, because the sample is painted in the colour of the
            // symbol's own fill.
            fillStep([&] {
                if (style == mplSTTrueType) drawSymbolSample();
            });
            found = true;
        } else {
            fillStep([&] { ui::showControl(Frame(6), false, this); });
        }
        fillStep([&] {
            // Any group found, even just a line or a fill, is enough to keep the label away.
            lblNone->setVisible(!found);
            placeNoneLabel(lblNone);
        });
    } catch (const vb::AbortRoutine&) {
    }
}

// Needs symbol_ to be set; each caller tests that first. A symbol without a font raises an error,
// which the caller's guard has to deal with.
void Properties::drawSymbolSample()
{
    const auto font = symbol_->Font();
    if (!font) vb::raise(vb::err::ObjectVariableNotSet, QStringLiteral("Symbol.Font"));
    DrawSample(*picSample, *font, true, symbol_->Fill()->Color(), symbol_->Character(), nullptr);
}

void Properties::textGotFocus(QWidget* field, const QString& text)
{
    // One variable serves all text fields, as only one has the focus at a time. It is trimmed like
    // the text it is compared with, so blanks added at the ends do not count as an edit.
    entryText_ = text.trimmed();
    SelectAllText(field);
}

void Properties::txtLayerName_LostFocus()
{
    const QString text = txtLayerName->text().trimmed();
    if (text == entryText_) return;
    QString stored;
    if (map_) {
        map_->setName(text);
        // The name is read back after writing, so the event reports what the object really holds,
        // even where that differs from the typed text.
        stored = map_->Name();
    } else if (layer_) {
        layer_->setName(text);
        stored = layer_->Name();
    } else {
        return;
    }
    ObjectNameChanged.raise(stored);
    dirty_ = true;
}

void Properties::cmbWidth_LostFocus(int index)
{
    QComboBox* box = cmbWidth(index);
    if (box->currentText().trimmed() == entryText_) return;
    // Upper case lets "px", "Px" and "PX" all pass the same test below.
    entryText_ = vb::UCase(box->currentText()).trimmed();
    // Pixels are held as negative widths. "3px" has become "3PX", loses the unit and gets a minus
    // sign, giving "-3", which widthText shows as "3px" again. Plain "3" passes unchanged as 3 map
    // units.
    if (entryText_.contains(QLatin1String("PX")))
        entryText_ = QStringLiteral("-") + QString(entryText_).remove(QStringLiteral("PX"));
    // A number that can be read two ways is not guessed at. The box goes back to the width still
    // held, or to 0 without an object, and nothing is written.
    if (readsTwoWays(entryText_)) {
        if (index == 0 && line_) refuseTwoWayNumber(box, widthText(line_->Width(), false));
        else if (index == 1 && symbol_) refuseTwoWayNumber(box, widthText(symbol_->Size(), true));
        else refuseTwoWayNumber(box, QStringLiteral("0"));
        // The restored text becomes the new reference, so leaving the box again without an edit
        // does not count as a change.
        entryText_ = box->currentText().trimmed();
        return;
    }
    double value = 0;
    // Text that is no number counts as 0: the box shows 0, and value, still 0, is written below
    // like any other width.
    if (!isPageNumber(entryText_)) box->setEditText(QStringLiteral("0"));
    else value = readNumber(entryText_);
    if (index == 0 && line_) {
        line_->setWidth(value);
        dirty_ = true;
    } else if (index == 1 && symbol_) {
        symbol_->setSize(value);
        dirty_ = true;
    }
}

void Properties::txtValue_LostFocus(int index)
{
    QLineEdit* box = txtValue(index);
    if (box->text().trimmed() == entryText_) return;
    // A bound that reads two ways is refused and shows what is held again;
    // both zoom bounds are written together, so either refuses the pair.
    const auto held = [this](int i) {
        if (i == 5) return layer_ ? generalNumber(layer_->Transparency()) : QStringLiteral("0");
        if (!zoom_) return QStringLiteral("0");
        return generalNumber(i == 2 ? zoom_->Min() : zoom_->Max());
    };
    // Lists the fields to check, the edited one first. Index 2 gives {2, 3} and index 3 gives {3,
    // 2}, each with its partner; the transparency has no partner, so {5, 5} merely looks at the
    // same box twice.
    const std::array<int, 2> fields = index == 5 ? std::array<int, 2>{5, 5} : std::array<int, 2>{index, 5 - index};
    for (int i : fields) {
        if (!readsTwoWays(txtValue(i)->text())) continue;
        refuseTwoWayNumber(txtValue(i), held(i));
        entryText_ = txtValue(i)->text().trimmed();
        // Returns before any write, so a refused bound leaves both the held minimum and the held
        // maximum as they were.
        return;
    }
    // Runs before the values are read, so readNumber gets a numeric text from the edited box.
    if (!isPageNumber(box->text())) box->setText(QStringLiteral("0"));
    if (index == 2 || index == 3) {
        if (zoom_) {
            zoom_->setMin(readNumber(txtValue(2)->text()));
            zoom_->setMax(readNumber(txtValue(3)->text()));
            dirty_ = true;
        }
    } else if (index == 5 && layer_) {
        const double value = readNumber(box->text());
        // The limits are inclusive in the group's display, 0 to 100 percent, and the layer is
        // written only if the check accepts the value. The text is read again afterwards because
        // the check is handed the box itself and not just the number.
        if (CheckNumberRange(box, value, 0, 100)) {
            layer_->setTransparency(readNumber(box->text()));
            dirty_ = true;
        }
    }
    // A number keeps the text as typed, which the next commit reads again.
}

// Runs the name commit and then those of the two zoom bounds. Transparency and widths are left to
// the lost-focus handlers of their own fields.
void Properties::focusExit()
{
    txtLayerName_LostFocus();
    txtValue_LostFocus(2);
    txtValue_LostFocus(3);
}

void Properties::pctColor_Choose(int index)
{
    PictureBox* box = pctColor(index);
    CColorDialog& chooser = readyColorDialog(box);
    // The index must match an object that is held, since the code below uses line_, fill_ or map_
    // without testing it again.
    const bool held = (index == 0 && line_) || (index == 1 && fill_) || (index == 2 && map_);
    if (!held) return;
    // -1 stands for no choice. It remains when the dialog step fails, and the page and the object
    // are then left untouched. Black, which is 0, stays a valid choice.
    int32_t chosen = -1;
    skipOnError([&] {
        chooser.setColor(index == 0 ? line_->Color() : index == 1 ? fill_->Color() : map_->BackColor());
        chosen = chooser.Color();
    });
    if (chosen != -1 && chosen != box->BackColor()) {
        // The display, the object, the sample and the focus mark are separate guarded steps, so a
        // failure in one does not stop those after it.
        skipOnError([&] { box->setBackColor(chosen); });
        skipOnError([&] {
            if (index == 0) line_->setColor(chosen);
            else if (index == 1) fill_->setColor(chosen);
            else map_->setBackColor(chosen);
        });
        skipOnError([&] {
            // The symbol's fill follows the layer's fill colour, as in FillFromClient. The colour
            // has to be copied before the drawing, which takes it from the symbol.
            if (index == 1 && symbol_ && symbol_->Style() == mplSTTrueType) {
                symbol_->Fill()->setColor(fill_->Color());
                drawSymbolSample();
            }
        });
        // Setting the background cleared the box's buffer and with it the focus rectangle, so that
        // is drawn anew.
        skipOnError([&] { DrawColorBoxFocus(box, 2); });
        dirty_ = true;
    }
    // Also reached when the colour stayed the same, because custom colours may have been defined
    // in the dialog without one being chosen.
    skipOnError([&] { SaveCustomColors(chooser); });
}

void Properties::cmdTrueType_Click()
{
    if (!symbol_) return;
    // A failure ends the choice without a message; what was written stays.
    passOverErrors([&] {
        const auto font = symbol_->Font();
        if (!font) vb::raise(vb::err::ObjectVariableNotSet, QStringLiteral("Symbol.Font"));
        QString fontName = font->Name();
        int32_t character = symbol_->Character();
        // The event works with a tenth of the font's angle: 450 in the font is handed out as 45,
        // and 45 is written back as 450.
        double rotation = font->AngleBaseLine() / 10;
        bool changed = false;
        // The event's listener changes these four variables in place. With no listener, changed
        // stays false and the symbol is left as it was.
        TrueTypeSelection.raise(fontName, character, rotation, changed);
        if (!changed) return;
        font->setName(fontName);
        symbol_->setCharacter(character);
        font->setAngleBaseLine(rotation * 10);
        // The characters get the same angle as the base line, read back from the font so that both
        // hold the same value and the symbol turns as a whole.
        font->setAngleCharacters(font->AngleBaseLine());
        // The sample drawn below takes its colour from the symbol's fill, so this comes first.
        if (fill_) symbol_->Fill()->setColor(fill_->Color());
        dirty_ = true;
        drawSymbolSample();
        forms::DoEvents();
        picSample->Refresh();
    }, {});
}

void Properties::cmdSave_Click()
{
    if (!layer_) return;
    passOverErrors([&] {
        const QString file = layer_->File().trimmed();
        // Without a language object the texts stay untranslated.
        const bool haveLanguage = Language() != nullptr;
        QString question = haveLanguage ? translateAlways(QStringLiteral("Save current settings as default settings ?"))
                                        : QStringLiteral("Save current settings as default settings ?");
        // The file name is added after the translation, so the lookup sees just the fixed
        // sentence. A layer without a file gets the question alone.
        question += QStringLiteral("\r\n");
        if (!file.isEmpty()) question += file.toLower();
        const QString title = haveLanguage ? translateAlways(QStringLiteral("Save defaults for layer"))
                                           : QStringLiteral("Save defaults for layer");
        // The defaults are saved only on a clear Yes; any other answer ends here, before the
        // pointer is changed.
        if (forms::MsgBox(question, forms::vbYesNo | forms::vbExclamation, title) != forms::vbYes) return;
        forms::setMousePointer(forms::vbHourglass);
        layer_->SaveDefaults();
        forms::setMousePointer(forms::vbDefault);
    }, [](const vb::Error& e) {
        // An error thrown by SaveDefaults skips the reset above, so the pointer is restored here,
        // before the message is shown.
        forms::setMousePointer(forms::vbDefault);
        forms::MsgBox(QStringLiteral("Error ") + QString::number(e.number()) + QStringLiteral(": ") + e.description(),
                      forms::vbOKOnly | forms::vbExclamation, QStringLiteral("Saving defaults"));
    });
}

// The label is not part of the page's grid, so the layout does not move it and it has to be placed
// again for each new size.
void Properties::UserControl_Resize() { placeNoneLabel(lblNone); }

} // namespace ovnmctrl
