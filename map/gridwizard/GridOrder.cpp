// The grid-order page: the list of grids, the map of their domains and the
// moves that keep list, map and the controller's working copy in step.
#include "map/gridwizard/GridPages.h"

#include "forms/Beep.h"
#include "forms/Events.h"
#include "forms/Prompts.h"
#include "forms/Screen.h"
#include "map/contracts/Contracts.h"
#include "map/document/Map.h"
#include "map/grid/D2Grid.h"
#include "map/grid/D2Grids.h"
#include "map/gridwizard/Mapper.h"
#include "map/gridwizard/Resources.h"
#include "map/gridwizard/WzdControllers.h"
#include "map/gridwizard/frmWizard.h"
#include "map/objects/LineFillBorder.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace ovngrwiz {

namespace {

// The list keeps a band at its head and one at its foot for the two hints
// that name the parent and the child end.
class GridOrderList : public QListWidget {
public:
    // The margins keep the rows clear of both bands, so the hint labels laid over the list cover
    // no entry.
    GridOrderList(QWidget* parent, int band) : QListWidget(parent) { setViewportMargins(0, band, 0, band); }
};

// Freezes the wizard frame for as long as the object lives. An ordinary error while unfreezing is
// passed over, since an exception leaving a destructor would end the program.
struct GridOrderFreeze {
    explicit GridOrderFreeze(frmWizard* frame) : frame_(frame)
    {
        if (frame_) frame_->setFrozen(true);
    }
    // Every way out of a refresh unfreezes the frame again.
    ~GridOrderFreeze()
    {
        if (frame_) passOver([&] { frame_->setFrozen(false); });
    }
    // A copy would unfreeze the frame a second time, and too early, when the first of the two went
    // out of scope.
    GridOrderFreeze(const GridOrderFreeze&) = delete;
    GridOrderFreeze& operator=(const GridOrderFreeze&) = delete;
    // Turns null by itself if the frame is destroyed meanwhile, so the destructor then does
    // nothing.
    QPointer<frmWizard> frame_;
};

constexpr int32_t kGridOrderPalette[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

} // namespace

// The double remainder keeps the index within 0 to 15 for negative positions too: 17 gives 1, and
// -1 gives -1 + 16 = 15. Layers count from 1, so the first gets entry 1, 0x800000, a dark blue;
// black comes only with the sixteenth.
int32_t GridOrder::LayerColour(int32_t position)
{
    // The sixteen colours of the old palette, red in the lowest byte.
    return kGridOrderPalette[((position % 16) + 16) % 16];
}

// Builds and wires the controls but loads no grids; that waits for RefreshPage, when the frame is
// known. The controls are children of the page, so Qt deletes them with it.
GridOrder::GridOrder(QWidget* parent) : WizardPageBase(parent)
{
    setObjectName(QStringLiteral("GridOrder"));
    resize(forms::twipsToPixelsX(7230), forms::twipsToPixelsY(4170));
    // One text line plus two pixels, used both for the list's margins and for the height of the
    // hint labels; the two must agree.
    const int band = fontMetrics().height() + 2;
    lstGrids = new GridOrderList(this, band);
    lstGrids->setObjectName(QStringLiteral("lstGrids"));
    forms::Move(lstGrids, 0, 0, 1755, 4155);
    cmdUp = new QPushButton(this);
    cmdUp->setObjectName(QStringLiteral("cmdUp"));
    cmdUp->setIcon(QIcon(buttonPicture(ButtonPicture::Up)));
    cmdUp->setIconSize(QSize(17, 17));
    forms::Move(cmdUp, 1860, 0, 375, 375);
    cmdDown = new QPushButton(this);
    cmdDown->setObjectName(QStringLiteral("cmdDown"));
    cmdDown->setIcon(QIcon(buttonPicture(ButtonPicture::Down)));
    cmdDown->setIconSize(QSize(17, 17));
    forms::Move(cmdDown, 1860, 375, 375, 375);

    const QString hints[2] = {QStringLiteral("Bottom (Parent)"), QStringLiteral("Top (Child)")};
    for (int i = 0; i < 2; ++i) {
        auto* label = new QLabel(hints[i], this);
        label->setObjectName(QStringLiteral("lblHlp_%1").arg(i));
        // The labels lie on top of the list, so clicks have to fall through to it.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setStyleSheet(QStringLiteral("color: #606060;"));
        lblHlp[static_cast<std::size_t>(i)] = label;
    }
    // Inside the list's area: the parent end at its head, the child end at
    // its foot.
    const QRect list = lstGrids->geometry();
    lblHlp[0]->setGeometry(list.left() + 4, list.top() + 1, list.width() - 8, band);
    lblHlp[1]->setGeometry(list.left() + 4, list.bottom() - band, list.width() - 8, band);

    const ButtonPicture tools[5] = {ButtonPicture::Select, ButtonPicture::ZoomAll, ButtonPicture::Pan,
                                    ButtonPicture::ZoomIn, ButtonPicture::ZoomOut};
    const char* tips[5] = {"Select", "Whole map", "Move map", "Zoom in", "Zoom out"};
    for (int i = 0; i < 5; ++i) {
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("cmdMap_%1").arg(i));
        button->setIcon(QIcon(buttonPicture(tools[i])));
        button->setIconSize(QSize(18, 18));
        button->setToolTip(QString::fromLatin1(tips[i]));
        // The tool buttons stack downwards from 2280 twips; the fifth starts at 2280 + 4 * 375 =
        // 3780 and ends at 4155, level with the foot of the list and the map.
        forms::Move(button, 1860, 2280 + 375 * i, 375, 375);
        cmdMap[static_cast<std::size_t>(i)] = button;
        forms::on(button, &QPushButton::clicked, QStringLiteral("cmdMap_Click"), [this, i] { cmdMap_Click(i); });
    }

    Mapper1 = new Mapper(this);
    Mapper1->setObjectName(QStringLiteral("Mapper1"));
    forms::Move(Mapper1, 2340, 0, 4875, 4155);
    Mapper1->startFrom(forms::PropertyBag());

    setTabOrder(lstGrids, cmdUp);
    setTabOrder(cmdUp, cmdDown);
    setTabOrder(cmdDown, cmdMap[0]);
    for (int i = 0; i < 4; ++i) setTabOrder(cmdMap[static_cast<std::size_t>(i)], cmdMap[static_cast<std::size_t>(i + 1)]);
    setFocusProxy(lstGrids);

    // Qt counts rows from 0, the page counts positions from 1. With no current row Qt reports -1,
    // which becomes 0, and moveSelected refuses that.
    forms::on(lstGrids, &QListWidget::currentRowChanged, QStringLiteral("lstGrids_Click"),
              [this](int row) { mvarSelectedPosition = static_cast<int16_t>(row + 1); });
    forms::on(cmdUp, &QPushButton::clicked, QStringLiteral("cmdUp_Click"), [this] { moveSelected(-1); });
    forms::on(cmdDown, &QPushButton::clicked, QStringLiteral("cmdDown_Click"), [this] { moveSelected(1); });
}

GridOrder::~GridOrder() = default;

// Notes the frame only; the widget's Qt parent stays as it is. The owner is dropped with the
// former frame, and RefreshPage fetches it through the new one when it has something to fill.
void GridOrder::setParent(frmWizard* frame)
{
    mvarParent = frame;
    mvarOwner = nullptr;
}

// Takes a row counted from 0. The key is empty for a row outside the list and for a grid that has
// no layer on the map.
QString GridOrder::LayerKeyOfRow(int row) const
{
    return row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[static_cast<std::size_t>(row)].layerKey : QString();
}

void GridOrder::BeforePageShow(int16_t FromStep)
{
    (void)FromStep;
    RefreshPage();
}

// RefreshPage draws nothing once list and map are filled, so the redraw for a returning page
// happens here.
void GridOrder::showEvent(QShowEvent* event)
{
    WizardPageBase::showEvent(event);
    forms::runGuarded(QStringLiteral("GridOrder_Show"), [&] { Mapper1->MapRedraw(); });
}

void GridOrder::RefreshPage()
{
    if (!mvarParent) return;
    const auto properties = settings();
    if (!properties) return;
    if (const auto language = properties->Language())
        for (QLabel* label : lblHlp) label->setText(language->TranslateStr(label->text()));
    // List and map are filled once; later visits keep them, with the order the user has made.
    if (mvarListFilled && mvarMapLoaded) return;
    // Declared ahead of the owner test, so that the early return below unfreezes the frame as
    // well.
    GridOrderFreeze freeze(mvarParent);
    com::Object* owner = mvarParent->ClientHandle() ? mvarParent->ClientHandle()->Parent() : nullptr;
    if (!owner) return;
    if (auto* gridOrder = dynamic_cast<CWzdGridOrder*>(owner)) mvarOwner = gridOrder;
    // The list comes first, because LoadGridLayers writes the layer keys into the rows made here.
    if (!mvarListFilled) FillGridList();
    if (!mvarMapLoaded) LoadGridLayers();
}

// Makes one entry in rows_ for each list item, in the order of the owner's grids; moveSelected
// refuses to work when the two counts differ. Without grids the list is left empty and disabled,
// and still counts as filled.
void GridOrder::FillGridList()
{
    lstGrids->clear();
    rows_.clear();
    const auto grids = mvarOwner ? mvarOwner->Grids() : nullptr;
    if (!grids) {
        lstGrids->setEnabled(false);
    } else {
        lstGrids->setEnabled(true);
        for (int32_t i = 1; i <= grids->Count(); ++i) {
            const auto grid = grids->Item(i);
            lstGrids->addItem(grid->Name().isEmpty() ? grid->ID() : grid->Name());
            rows_.push_back({});
        }
        // The change of row reaches the handler set in the constructor, which makes position 1 the
        // selected one.
        if (lstGrids->count() > 0) lstGrids->setCurrentRow(0);
    }
    mvarListFilled = true;
}

void GridOrder::LoadGridLayers()
{
    const auto grids = mvarOwner ? mvarOwner->Grids() : nullptr;
    const auto map = Mapper1->Map();
    if (grids && map) {
        for (int32_t i = 1; i <= grids->Count(); ++i) {
            const auto grid = grids->Item(i);
            QString key = grid->ID();
            const auto layer = map->Layers()->Add(grid->Filename(), key);
            // A grid that fails to load keeps its row with an empty layer key, so it can still be
            // ordered in the list, and the remaining grids are loaded all the same.
            if (!layer) {
                forms::MsgBox(QStringLiteral("error loading newgrid"), forms::vbOKOnly);
                continue;
            }
            layer->setName(grid->Name().isEmpty() ? grid->ID() : grid->Name());
            // The row knows its layer by the key the map gave it.
            if (static_cast<std::size_t>(i - 1) < rows_.size()) rows_[static_cast<std::size_t>(i - 1)].layerKey = key;
        }
    }
    if (map) {
        map->Rebox();
        if (map->Layers()->Count() >= 1) {
            Mapper1->MapZoomAll();
            for (int32_t i = 1; i <= map->Layers()->Count(); ++i) {
                const auto layer = map->Layers()->Item(i);
                if (layer->LayerType() != mplLTGrid) continue;
                const auto grid = std::dynamic_pointer_cast<ovngrid::CD2Grid>(layer);
                if (!grid) continue;
                // The colour follows the layer's position at loading time. Moves do not assign it
                // again, so a grid keeps its colour when the order changes.
                const int32_t colour = LayerColour(i);
                grid->Fill()->setColor(colour);
                grid->Fill()->setStyle(mplFSSolid);
                grid->Line()->setColor(colour);
            }
            // A reference to system colour 12 in the form TranslateColor reads, not an RGB value.
            Mapper1->setBackColor(static_cast<int32_t>(0x8000000C));
            Mapper1->MapRedraw();
        }
    }
    // Set even when grids failed to load, so the error messages do not come back on each visit.
    mvarMapLoaded = true;
}

// Moves the selected grid one place, -1 towards the head and 1 towards the foot. The layer goes
// first, then the list, then the owner's working copy; if the last refuses, the other two are put
// back. Positions count from 1: with p = 2 and direction 1 the target is 3, and rows_ entries 1
// and 2 change places.
void GridOrder::moveSelected(int direction)
{
    // Ignores a click that arrives while an earlier move is still under way.
    if (mvarMoving) return;
    const int p = mvarSelectedPosition;
    const int n = lstGrids->count();
    const int target = p + direction;
    // Nothing selected, or the grid is already at that end of the order.
    if (p < 1 || p > n || target < 1 || target > n || static_cast<int>(rows_.size()) != n) {
        forms::Beep();
        return;
    }
    const auto map = Mapper1->Map();
    // The layers keep the order of the rows that have one: two neighbouring
    // rows that both have a layer are neighbouring layers too.
    const QString key = rows_[static_cast<std::size_t>(p - 1)].layerKey;
    const QString otherKey = rows_[static_cast<std::size_t>(target - 1)].layerKey;
    bool layerMoved = false;
    // If either row lacks a layer, the layer order is already right: with A, B, C and no layer for
    // B, moving A past B leaves the layers as A, C.
    if (map && !key.isEmpty() && !otherKey.isEmpty()) {
        int32_t index = 0;
        for (int32_t i = 1; i <= map->Layers()->Count(); ++i)
            if (map->Layers()->Item(i)->Key().compare(key, Qt::CaseInsensitive) == 0) index = i;
        const bool ok = index > 0 && (direction > 0 ? map->Layers()->MoveDown(index) : map->Layers()->MoveUp(index));
        // Nothing but the map has been tried so far, so a refusal here needs no undoing.
        if (!ok) {
            forms::Beep();
            return;
        }
        layerMoved = true;
    }
    mvarMoving = true;
    // Exchanges texts and row records, leaving the list items in place. Running it twice restores
    // the start, which is why the undo below can use it again.
    const auto swapRows = [&] {
        QListWidgetItem* a = lstGrids->item(p - 1);
        QListWidgetItem* b = lstGrids->item(target - 1);
        const QString text = a->text();
        a->setText(b->text());
        b->setText(text);
        std::swap(rows_[static_cast<std::size_t>(p - 1)], rows_[static_cast<std::size_t>(target - 1)]);
    };
    // Each step runs on its own, so an ordinary error in one does not skip the later ones or leave
    // mvarMoving set.
    passOver(swapRows);
    // The selection follows the grid and updates mvarSelectedPosition, so repeated clicks carry
    // the same grid onwards.
    passOver([&] { lstGrids->setCurrentRow(target - 1); });
    passOver([&] { Mapper1->MapRedraw(); });
    // Stays false when there is no owner or MoveGrid raises an error; both count as a refusal.
    bool moved = false;
    passOver([&] { moved = mvarOwner && mvarOwner->MoveGrid(p, target); });
    if (!moved) {
        // The working copy refused: undo the move on the list and the map.
        passOver(swapRows);
        passOver([&] { lstGrids->setCurrentRow(p - 1); });
        if (layerMoved)
            passOver([&] {
                // The layer's index changed with the move, so it is looked up again by key before
                // the step in the opposite direction.
                int32_t index = 0;
                for (int32_t i = 1; i <= map->Layers()->Count(); ++i)
                    if (map->Layers()->Item(i)->Key().compare(key, Qt::CaseInsensitive) == 0) index = i;
                if (direction > 0)
                    map->Layers()->MoveUp(index);
                else
                    map->Layers()->MoveDown(index);
            });
        passOver([&] { Mapper1->MapRedraw(); });
        forms::Beep();
    }
    mvarMoving = false;
}

// The cases follow the order of the tools array in the constructor; reordering the buttons means
// changing both.
void GridOrder::cmdMap_Click(int index)
{
    switch (index) {
    case 0: Mapper1->MapSelector(); break;
    case 1: Mapper1->MapZoomAll(); break;
    case 2: Mapper1->MapMove(); break;
    case 3: Mapper1->MapZoomIn(); break;
    case 4: Mapper1->MapZoomOut(); break;
    default: break;
    }
}

} // namespace ovngrwiz
