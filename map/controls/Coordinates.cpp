/*
 * Builds a property page and fills it from its client, which may be a map, a layer or another
 * object with rows and columns. The fill sets at most one of map_ and layer_, and the handlers
 * test these pointers to see whether they apply. A typed unit goes straight into the map, with
 * unitAtFocus_ kept as the value to fall back on. An extent is changed by the host through an
 * event, after which the page is filled again. Filling ends by clearing dirty_, so an edit has to
 * be marked after it.
 */
#include "map/controls/Coordinates.h"

#include "map/controls/Shared.h"
#include "map/controls/Widgets.h"

#include "forms/ControlEvents.h"
#include "forms/Events.h"
#include "forms/Screen.h"
#include "map/contracts/Contracts.h"
#include "map/document/Map.h"
#include "vb/Conversion.h"
#include "vb/Error.h"
#include "vb/Steps.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ovnmctrl {

Coordinates::Coordinates(QWidget* parent) : PropertyControl(parent)
{
    setObjectName(QStringLiteral("Coordinates"));
    setPersistsEnabled(true);
    setDesignSize(6060, 4560);

    lblHlp.add(11, ui::label(this, QStringLiteral("lblHlp(11)"), QStringLiteral("Name:")));
    lblFileName = ui::label(this, QStringLiteral("lblFileName"), QStringLiteral("No FileName ..."));
    sepLine.add(1, ui::separator(this, QStringLiteral("sepLine(1)")));

    Frame.add(0, ui::plainFrame(this, QStringLiteral("Frame(0)")));
    QFrame* extent = Frame(0);
    lblHlp.add(0, ui::label(extent, QStringLiteral("lblHlp(0)"), QStringLiteral("Extent:")));
    const QString sides[] = {QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Bottom"),
                             QStringLiteral("Top")};
    // Labels run one ahead of the boxes, since label 0 is the heading: "Top" is label 4 beside box
    // 3. FillFromClient writes the boxes in this same order, xMin, xMax, yMin, yMax.
    for (int i = 0; i < 4; ++i) {
        lblHlp.add(i + 1, ui::label(extent, QStringLiteral("lblHlp(%1)").arg(i + 1), sides[i]));
        txtCoord.add(i, ui::readOnlyBox(extent, QStringLiteral("txtCoord(%1)").arg(i)));
    }
    cmdEdit.add(0, ui::button(extent, QStringLiteral("cmdEdit(0)"), QStringLiteral("&Georeference")));
    lblScale.add(1, ui::label(extent, QStringLiteral("lblScale(1)"), QStringLiteral("Coordinate Units [m]")));
    txtScale = ui::textBox(extent, QStringLiteral("txtScale"), QStringLiteral("0"));
    lblScale.add(2, ui::label(extent, QStringLiteral("lblScale(2)"), QStringLiteral("(use 0 for lat lon)")));
    sepLine.add(4, ui::separator(this, QStringLiteral("sepLine(4)")));

    Frame.add(1, ui::plainFrame(this, QStringLiteral("Frame(1)")));
    QFrame* dims = Frame(1);
    lblHlp.add(5, ui::label(dims, QStringLiteral("lblHlp(5)"), QStringLiteral("Dimensions:")));
    const QString heads[] = {QStringLiteral("Columns"), QStringLiteral("Column width"), QStringLiteral("Rows"),
                             QStringLiteral("Row height")};
    for (int i = 0; i < 4; ++i) {
        lblHlp.add(i + 6, ui::label(dims, QStringLiteral("lblHlp(%1)").arg(i + 6), heads[i]));
        txtGrid.add(i, ui::readOnlyBox(dims, QStringLiteral("txtGrid(%1)").arg(i), QStringLiteral("0")));
    }
    cmdEdit.add(1, ui::button(dims, QStringLiteral("cmdEdit(1)"), QStringLiteral("&Edit")));
    cmdEdit(1)->hide();
    sepLine.add(5, ui::separator(this, QStringLiteral("sepLine(5)")));

    // This label is in none of the layouts below; placeNoneLabel positions it after a fill and on
    // each resize.
    lblNone = ui::label(this, QStringLiteral("lblNone"), QStringLiteral("No properties available for this object"));
    lblNone->hide();

    // Layout: the name row, the extent group, the dimensions group, each
    // under an etched line.
    auto* extentGrid = new QGridLayout(extent);
    extentGrid->setContentsMargins(0, 0, 0, 0);
    extentGrid->addWidget(lblHlp(0), 0, 0, 1, 2);
    for (int i = 0; i < 4; ++i) {
        extentGrid->addWidget(lblHlp(i + 1), i + 1, 0);
        extentGrid->addWidget(txtCoord(i), i + 1, 1);
    }
    extentGrid->addWidget(cmdEdit(0), 1, 2);
    extentGrid->addWidget(lblScale(1), 5, 0);
    extentGrid->addWidget(txtScale, 5, 1);
    extentGrid->addWidget(lblScale(2), 5, 2);
    extentGrid->setColumnStretch(1, 1);

    auto* dimsGrid = new QGridLayout(dims);
    dimsGrid->setContentsMargins(0, 0, 0, 0);
    dimsGrid->addWidget(lblHlp(5), 0, 0, 1, 4);
    for (int i = 0; i < 4; ++i) {
        dimsGrid->addWidget(lblHlp(i + 6), 1, i);
        dimsGrid->addWidget(txtGrid(i), 2, i);
    }
    dimsGrid->addWidget(cmdEdit(1), 2, 4);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(lblHlp(11));
    nameRow->addWidget(lblFileName, 1);

    auto* page = new QVBoxLayout(this);
    ui::compactPage(page);
    page->addLayout(nameRow);
    page->addWidget(sepLine(1));
    page->addWidget(extent);
    page->addWidget(sepLine(4));
    page->addWidget(dims);
    page->addWidget(sepLine(5));
    page->addStretch(1);

    // The lambdas copy the pointers c and g, so each box selects its own text after the loop has
    // moved on.
    for (int i = 0; i < 4; ++i) {
        QLineEdit* c = txtCoord(i);
        forms::onGotFocus(c, QStringLiteral("txtCoord_GotFocus"), [c] { SelectAllText(c); });
        QLineEdit* g = txtGrid(i);
        forms::onGotFocus(g, QStringLiteral("txtGrid_GotFocus"), [g] { SelectAllText(g); });
    }
    // Only the user's typing is an edit; the text the fill writes is not.
    forms::on(txtScale, &QLineEdit::textEdited, this, QStringLiteral("txtScale_Change"), [this] {
        // An ambiguous text is left out of the map while it is being typed; txtScale_LostFocus
        // settles it once the user leaves the box.
        if (!map_ || readsTwoWays(txtScale->text())) return;
        map_->setUnitMeter(readNumber(txtScale->text()));
        dirty_ = true;
    });
    forms::onGotFocus(txtScale, QStringLiteral("txtScale_GotFocus"), [this] {
        if (map_) unitAtFocus_ = map_->UnitMeter();
    });
    forms::onLostFocus(txtScale, QStringLiteral("txtScale_LostFocus"), [this] { txtScale_LostFocus(); });
    for (int i = 0; i < 2; ++i)
        forms::on(cmdEdit(i), &QPushButton::clicked, this, QStringLiteral("cmdEdit_Click"), [this, i] { cmdEdit_Click(i); });
}

Coordinates::~Coordinates() = default;

void Coordinates::txtScale_LostFocus()
{
    // The map is set back too, not just the text, because earlier keystrokes may already have been
    // stored. With a unit of 1 at focus, typing "12" stores 12; if the next character makes the
    // text ambiguous, leaving the box brings back 1.
    if (!map_ || !readsTwoWays(txtScale->text())) return;
    map_->setUnitMeter(unitAtFocus_);
    refuseTwoWayNumber(txtScale, vb::CStr(unitAtFocus_));
}

void Coordinates::RefreshContents() { FillFromClient(); }

// Works in steps that hand their results on through the locals declared at the top. Without a
// client the page stays as it is. An AbortRoutine that leaves a step ends the fill quietly, and
// the remaining steps, the reset of dirty_ among them, are not run.
void Coordinates::FillFromClient()
{
    const com::ObjectPtr client = Client();
    if (!client) return;
    try {
        std::shared_ptr<IExtent> extent;
        QString name;
        bool isMap = false, isLayer = false;
        fillStep([&] {
            // Both pointers are dropped first, so that a handler cannot write to the previous
            // client when the new one is of another kind.
            map_.reset();
            layer_.reset();
            // The map test comes first, so a client offering both interfaces is treated as a map.
            if (com::queryInterface<IMap>(client)) {
                // A map here is the map document itself.
                map_ = std::dynamic_pointer_cast<CMap>(client);
                // An object can offer IMap without being a CMap, and the unit is read and set
                // through CMap here. The error is raised before isMap is set, so the map step
                // below is not entered for such a client.
                if (!map_) vb::raise(vb::err::TypeMismatch, QStringLiteral("Coordinates"));
                isMap = true;
            } else if (auto layer = com::queryInterface<ILayer>(client)) {
                layer_ = layer;
                isLayer = true;
            }
        });
        if (isMap) {
            fillStep([&] {
                extent = map_->FullExtent();
                name = map_->Filename();
                cmdEdit(0)->hide();
                txtScale->setEnabled(true);
                txtScale->show();
                txtScale->setText(vb::CStr(map_->UnitMeter()));
                // Renewed here as well as at focus, so that a refill while the box has the focus
                // does not leave the former map's unit as the fallback.
                unitAtFocus_ = map_->UnitMeter();
                lblScale(1)->show();
                lblScale(2)->show();
            });
        } else if (isLayer) {
            fillStep([&] {
                extent = layer_->FullExtent();
                name = layer_->File();
                // Only image layers get the Georeference button; a map had it hidden in the branch
                // above.
                cmdEdit(0)->setVisible(layer_->LayerType() == mplLTImage);
                txtScale->hide();
                lblScale(1)->hide();
                lblScale(2)->hide();
            });
        }
        fillStep([&] {
            lblFileName->setText(name.trimmed());
            lblFileName->setVisible(!name.isEmpty());
            lblHlp(11)->setVisible(!name.isEmpty());
        });
        fillStep([&] {
            if (!extent) {
                ui::showControl(Frame(0), false, this);
                sepLine(1)->hide();
                return;
            }
            const QString mask = QStringLiteral("0.0000");
            txtCoord(0)->setText(vb::Format(vb::Variant(extent->xMin()), mask));
            txtCoord(1)->setText(vb::Format(vb::Variant(extent->xMax()), mask));
            txtCoord(2)->setText(vb::Format(vb::Variant(extent->yMin()), mask));
            txtCoord(3)->setText(vb::Format(vb::Variant(extent->yMax()), mask));
            ui::showControl(Frame(0), true, this);
            sepLine(1)->show();
        });
        bool hasDimensions = false;
        fillStep([&] {
            // The client itself is asked, not layer_, so an object that is neither map nor layer
            // can still show its dimensions. That is why the test for lblNone further down has a
            // third condition.
            dimensions_ = com::queryInterface<IRowColDim>(client);
            hasDimensions = dimensions_ != nullptr;
            if (dimensions_) {
                ui::showControl(Frame(1), true, this);
                sepLine(4)->show();
                txtGrid(0)->setText(vb::CStr(dimensions_->Cols()));
                txtGrid(1)->setText(vb::CStr(dimensions_->ColWidth()));
                txtGrid(2)->setText(vb::CStr(dimensions_->Rows()));
                txtGrid(3)->setText(vb::CStr(dimensions_->RowHeight()));
                cmdEdit(1)->hide();
            } else {
                ui::showControl(Frame(1), false, this);
                sepLine(4)->hide();
                // A map without an extent had this frame hidden by the extent step. It is shown
                // again because the unit box sits inside it and must stay within reach.
                if (isMap) {
                    txtScale->setEnabled(true);
                    ui::showControl(Frame(0), true, this);
                }
            }
        });
        // isHidden tells whether the line itself was hidden. isVisible would also be false while
        // the page as a whole is not on screen, and the closing line would then be lost.
        fillStep([&] { sepLine(5)->setVisible(!sepLine(4)->isHidden()); });
        fillStep([&] {
            lblNone->setVisible(!isMap && !isLayer && !hasDimensions);
            placeNoneLabel(lblNone);
        });
        fillStep([&] { dirty_ = false; });
    } catch (const vb::AbortRoutine&) {
    }
}

void Coordinates::cmdEdit_Click(int index)
{
    if (index != 0 || !layer_) return;
    // The event takes its arguments by reference, so the host gets a local copy of the pointer and
    // cannot replace layer_ through it.
    std::shared_ptr<ILayer> layer = layer_;
    bool changed = false;
    EditExtent.raise(layer, changed);
    if (changed) {
        // The order matters: the fill clears dirty_, so the change is marked after it. Marked
        // before, the new extent would no longer count as an edit.
        FillFromClient();
        dirty_ = true;
    }
}

void Coordinates::UserControl_Resize() { placeNoneLabel(lblNone); }

} // namespace ovnmctrl
