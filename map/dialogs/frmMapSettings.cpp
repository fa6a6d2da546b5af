/*
 * Edits a whole map or a bare layer collection through a tree of layers and four property pages.
 * RegisterClient fills root_, the collection behind the tree; FillTree turns it into rows that
 * carry their kind and position, and a click on a row goes through sftLayers_ItemClick, which
 * works out edited_ and layerIndex_ from those and hands the object to the pages. Adding, removing
 * and moving change the collection first, then rebuild the tree and select a row again, because a
 * rebuild discards the old rows. A client must be registered before the window can show anything,
 * and release drops every reference to it.
 */
#include "map/dialogs/frmMapSettings.h"

#include "map/dialogs/FileDialogs.h"
#include "map/dialogs/LayerTree.h"

#include "map/controls/Coordinates.h"
#include "map/controls/DataProperties.h"
#include "map/controls/LabelProperties.h"
#include "map/controls/Properties.h"
#include "map/controls/Shared.h"
#include "map/controls/Widgets.h"

#include "forms/Application.h"
#include "forms/Beep.h"
#include "forms/Events.h"
#include "forms/Help.h"
#include "forms/Prompts.h"
#include "forms/Screen.h"
#include "map/contracts/Contracts.h"
#include "map/document/MapLib.h"
#include "map/document/UnavailableLayer.h"
#include "vb/Conversion.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>

#include <algorithm>

namespace ovnmdlg {

namespace {

const QString kMapSettingsSection = QStringLiteral("MapSettings");
// The layer tree's designed width (twips).
constexpr int32_t kTreeWidth = 1875;

// What the pages are given while a collection has no layer: an object that
// answers no contract, so that each page shows it has nothing to show.
class NothingToEdit : public com::Object {};

// A layer whose file could not be read when its document was read: listed,
// marked, moved and removed as any layer; the pages have nothing of it to
// edit (its settings are kept as the document holds them).
bool isUnavailable(const com::ObjectPtr& item) { return ovnMap::isUnavailable(com::queryInterface<ILayer>(item).get()); }

// What the pages are given for a layer of the collection.
com::ObjectPtr toEdit(const com::ObjectPtr& layer)
{
    return isUnavailable(layer) ? std::make_shared<NothingToEdit>() : layer;
}

// The pictures of the four layer buttons: add, remove, up and down.
enum class LayerButton { Add, Remove, Up, Down };

QPixmap layerButtonPicture(LayerButton kind)
{
    QPixmap picture(16, 16);
    // A new pixmap has undefined contents, so it is cleared before drawing.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    // Without a pen the rectangles cover exactly the given size; an outline would make each of
    // them a pixel larger. The plus is a 3 by 13 bar and a 13 by 3 bar crossing at pixel (8, 8).
    p.setPen(Qt::NoPen);
    switch (kind) {
    case LayerButton::Add:
        p.setBrush(QColor(0, 128, 0));
        p.drawRect(7, 2, 3, 13);
        p.drawRect(2, 7, 13, 3);
        break;
    case LayerButton::Remove:
        p.setBrush(QColor(192, 0, 0));
        p.drawRect(2, 7, 13, 3);
        break;
    case LayerButton::Up:
        p.setBrush(QColor(0, 0, 128));
        p.drawPolygon(QPolygon({QPoint(8, 2), QPoint(15, 10), QPoint(1, 10)}));
        p.drawRect(6, 10, 5, 4);
        break;
    case LayerButton::Down:
        p.setBrush(QColor(0, 0, 128));
        p.drawPolygon(QPolygon({QPoint(8, 14), QPoint(15, 6), QPoint(1, 6)}));
        p.drawRect(6, 2, 5, 4);
        break;
    }
    return picture;
}

QPushButton* layerButton(QWidget* parent, const char* name, LayerButton kind, int32_t left)
{
    auto* b = ovnmctrl::ui::button(parent, QString::fromLatin1(name), QString());
    b->setIcon(QIcon(layerButtonPicture(kind)));
    forms::Move(b, left, 120, 375, 375);
    return b;
}

} // namespace

frmMapSettings::frmMapSettings(QWidget* parent) : PropertyDialog(QStringLiteral("frmMapSettings"), parent)
{
    setCaption(QStringLiteral("Map Layer Properties"));
    setClientSizeTwips(8460, 5685);
    cmdAdd = layerButton(this, "cmdAdd", LayerButton::Add, 120);
    cmdRemove = layerButton(this, "cmdRemove", LayerButton::Remove, 495);
    cmdUp = layerButton(this, "cmdUp", LayerButton::Up, 870);
    cmdDown = layerButton(this, "cmdDown", LayerButton::Down, 1245);
    sftLayers = new LayerTree(this);
    sftLayers->setObjectName(QStringLiteral("sftLayers"));
    forms::Move(sftLayers, 120, 540, kTreeWidth, 4575);
    makeTabControl(2100, 120, 6255, 4995);
    // Every tab caption ends in a blank, as designed.
    Properties1 = addPage<ovnmctrl::Properties>(QStringLiteral("Properties1"), QStringLiteral("Properties "));
    LabelProperties1 = addPage<ovnmctrl::LabelProperties>(QStringLiteral("LabelProperties1"), QStringLiteral("Label "));
    DataProperties1 = addPage<ovnmctrl::DataProperties>(QStringLiteral("DataProperties1"), QStringLiteral("Data "));
    Coordinates1 = addPage<ovnmctrl::Coordinates>(QStringLiteral("Coordinates1"), QStringLiteral("Coordinates "));
    makeButtons(120, 4320, 5700, 7080, 5220);
    // Apply stays off until Form_Load has filled the tree.
    cmdApply->setEnabled(false);

    forms::on(cmdAdd, &QPushButton::clicked, QStringLiteral("cmdAdd_Click"), [this] { cmdAdd_Click(); });
    forms::on(cmdRemove, &QPushButton::clicked, QStringLiteral("cmdRemove_Click"), [this] { cmdRemove_Click(); });
    forms::on(cmdUp, &QPushButton::clicked, QStringLiteral("cmdUp_Click"), [this] { cmdUp_Click(); });
    forms::on(cmdDown, &QPushButton::clicked, QStringLiteral("cmdDown_Click"), [this] { cmdDown_Click(); });
    forms::on(ssTab, &QTabWidget::currentChanged, QStringLiteral("ssTab_Click"), [this] { ssTab_Click(); });
    sftLayers->ItemClick.connect([this](int row, int, int, int, int) {
        // A negative row is dropped here, because sftLayers_ItemClick would clamp it to 0 and
        // select the first row.
        if (row >= 0) sftLayers_ItemClick(row);
    });
    sftLayers->KeyUp.connect([this](int keyCode, int shift) { sftLayers_KeyUp(keyCode, shift); });
    Properties1->ObjectNameChanged.connect([this](const QString& name) { Properties1_ObjectNameChanged(name); });
    relayExtentRequest(*Coordinates1);
    relaySymbolRequest(*Properties1);
    relayDataEvents(*DataProperties1);
}

frmMapSettings::~frmMapSettings() { release(); }

void frmMapSettings::RegisterClient(const com::ObjectPtr& client, const QString& registryKey)
{
    // The collection is asked for first, so an object that answers both contracts is treated as a
    // bare collection.
    if (const auto layers = com::queryInterface<ILayers>(client)) {
        root_ = layers;
        client_ = client;
        // FillTree draws a map row whenever map_ is set, so a map from an earlier registration
        // must go.
        map_.reset();
        // A collection without layers has nothing to edit yet.
        edited_ = layers->Count() > 0 ? toEdit(layers->Item(1)) : std::make_shared<NothingToEdit>();
        current_ = root_;
    } else if (const auto map = com::queryInterface<IMap>(client)) {
        map_ = map;
        client_ = client;
        root_ = map->Layers();
        // The map itself is edited first, while the buttons act on its layers through current_.
        edited_ = client;
        current_ = root_;
    } else {
        forms::MsgBox(QStringLiteral("Object does not support IMap or ILayers interface!"),
                      forms::vbCritical | forms::vbOKOnly, QStringLiteral("Register"));
    }
    registryKey_ = registryKey;
}

// Two sources are joined: the base class's state, and ownDirty_ for layers added, removed or
// moved, which no page reports.
bool frmMapSettings::IsDirty() const { return PropertyDialog::IsDirty() || ownDirty_; }

void frmMapSettings::setIsDirty(bool dirty)
{
    PropertyDialog::setIsDirty(dirty);
    ownDirty_ = dirty;
}

void frmMapSettings::RefreshContents() { ShowEditedObject(); }

void frmMapSettings::ShowEditedObject()
{
    // Without a collection, before registration or after release, there is nothing to show and the
    // window is not loaded.
    if (!root_) return;
    // A first load runs Form_Load, which selects row 0 and may so replace edited_; the pages below
    // must therefore be given it after this call.
    ensureLoaded();
    // Every page gets the new object before the first one refreshes, so no page redraws while
    // another still holds the previous object.
    for (ovnmctrl::PropertyControl* page : Pages()) page->setClient(edited_);
    for (ovnmctrl::PropertyControl* page : Pages()) page->RefreshContents();
}

void frmMapSettings::Form_Load()
{
    const forms::BusyPointer busy;
    startLoad(QStringLiteral("_HelpMapSettings"));
    restorePosition(*this, registryKey_, kMapSettingsSection, centredLeft(*this), centredTop(*this));
    giveLanguageToPages();
    cmdAdd->setToolTip(QStringLiteral("Add layer"));
    cmdRemove->setToolTip(QStringLiteral("Remove selected layer"));
    cmdUp->setToolTip(QStringLiteral("Move selected layer up"));
    cmdDown->setToolTip(QStringLiteral("Move selected layer down"));
    ssTab->setCurrentIndex(0);
    // Called directly because setting the index the tab control already has sends no
    // currentChanged, and the pages would then keep their enabled state from before.
    ssTab_Click();
    // The snapshot again: the window may load long after the call-back was
    // registered.
    if (const auto callBack = CallBack()) callBack->Store();
    if (FillTree()) cmdApply->setEnabled(true);
    // Selecting the first row also fills the pages and sets the layer buttons. For a map this is
    // the map row, for a bare collection its first layer.
    SelectRow(0);
    sftLayers->Redraw();
    setCaption(QStringLiteral("Map Settings"));
    translateWindow();
    translateTabs();
    ownDirty_ = false;
}

void frmMapSettings::Form_Unload(int16_t& Cancel)
{
    // A failure to save the position is passed over, so that the base class's unload and the
    // release below still run.
    ovnmctrl::skipOnError([&] { savePosition(*this, registryKey_, kMapSettingsSection); });
    PropertyDialog::Form_Unload(Cancel);
    release();
}

// Runs at unload and again from the destructor; resetting an empty pointer does nothing, so the
// second run is harmless. With root_ and current_ empty, ShowEditedObject, Add, Remove and the
// moves find nothing to work on.
void frmMapSettings::release()
{
    client_.reset();
    map_.reset();
    root_.reset();
    current_.reset();
    edited_.reset();
}

void frmMapSettings::buttonStep(const std::function<void()>& step) { ovnmctrl::skipOnError(step); }

// Rebuilds all rows from root_ and leaves row_ and layerIndex_ as they were, so callers select a
// row afterwards. A map whose first layer has two tiles and which has a second layer gives rows 0
// to 4: map, layer 1, tile 1, tile 2, layer 2. Row numbers and layer positions therefore differ,
// and each row carries its own position as item data.
bool frmMapSettings::FillTree()
{
    sftLayers->RemoveAll();
    sftLayers->setDrawingSuspended(true);
    int level = 0;
    if (map_) {
        const QString name = map_->Name().trimmed();
        sftLayers->AddItem(name.isEmpty() ? QStringLiteral("Map") : name, 0, 0, QStringLiteral("Map"));
        level = 1;
    }
    for (int32_t n = 1; root_ && n <= root_->Count(); ++n) {
        // The kind is kept apart from the text shown, so a layer named "tile" is still recognised
        // as a layer. A blank name shows the kind instead, such as "Layer 2".
        const QString kind = QStringLiteral("Layer ") + vb::CStr(n);
        const QString name = root_->ItemName(n);
        const QString shown = name.trimmed().isEmpty() ? kind : name;
        if (isUnavailable(root_->Item(n))) {
            const int item = sftLayers->AddItem(shown + QStringLiteral(" (") + translated(QStringLiteral("unavailable")) +
                                                    QChar(')'),
                                                level, n, kind);
            sftLayers->setItemUnavailable(item);
            // An unavailable layer is not asked for members; its row keeps its position and kind,
            // so the buttons work on it.
            continue;
        }
        sftLayers->AddItem(shown, level, n, kind);
        // The members of a tiled layer, below it.
        const auto members = com::queryInterface<ILayers>(root_->Item(n));
        // A collection of one member gets no rows of its own; the layer row stands for it.
        if (!members || members->Count() <= 1) continue;
        for (int32_t m = 1; m <= members->Count(); ++m) {
            const QString member = members->ItemName(m);
            const QString tile = QStringLiteral("Tile ") + vb::CStr(m);
            // The last argument is the position of the owning layer, which sftLayers_ItemClick
            // needs to find the member again.
            sftLayers->AddItem(member.trimmed().isEmpty() ? tile : member, level + 1, m, tile, n);
        }
    }
    sftLayers->Redraw();
    sftLayers->setDrawingSuspended(false);
    // Comes last, since the width is measured over the finished rows.
    fitTreeToNames();
    return true;
}

void frmMapSettings::fitTreeToNames()
{
    // Map and layer names are the document's, of any length.
    const int designed = forms::twipsToPixelsX(kTreeWidth);
    const QScrollBar* bar = sftLayers->verticalScrollBar();
    const int needed = sftLayers->widestItemWidth() + 2 * sftLayers->frameWidth() + (bar->isVisible() ? bar->width() : 0) + 4;
    // With a designed width of 125 pixels, a need of 180 gives 180, a need of 300 stops at 250,
    // and a need of 90 goes back to 125. The difference from the present width may be negative, so
    // the window also shrinks when long names go.
    const int delta = std::clamp(needed, designed, 2 * designed) - sftLayers->width();
    if (delta == 0) return;
    sftLayers->resize(sftLayers->width() + delta, sftLayers->height());
    // What stands to the right of the tree moves by the same amount, which keeps the gaps as they
    // were; the four layer buttons above the tree stay in place.
    for (QWidget* w : {static_cast<QWidget*>(ssTab), static_cast<QWidget*>(cmdOK), static_cast<QWidget*>(cmdCancel),
                       static_cast<QWidget*>(cmdApply)})
        w->move(w->x() + delta, w->y());
    setFixedSize(width() + delta, height());
}

void frmMapSettings::SelectRow(int32_t row)
{
    if (sftLayers->ItemCount() == 0) {
        // Nothing to select (a collection whose last layer went): the pages
        // show that they have nothing, and the layer buttons have nothing to
        // act on.
        layerIndex_ = 0;
        setLayerButtons(false);
        if (com::queryInterface<ILayer>(edited_)) {
            edited_ = std::make_shared<NothingToEdit>();
            ShowEditedObject();
        }
        return;
    }
    // Callers may pass a row just outside the tree, such as -1 after removing the first row; it
    // becomes the nearest existing one.
    row = std::clamp(row, 0, sftLayers->ItemCount() - 1);
    sftLayers->SelectItem(row);
    sftLayers_ItemClick(row);
}

void frmMapSettings::setLayerButtons(bool on)
{
    cmdUp->setEnabled(on);
    cmdDown->setEnabled(on);
    cmdRemove->setEnabled(on);
}

void frmMapSettings::sftLayers_ItemClick(int index)
{
    // Pending events are handled before the rows are counted, because they may change the tree;
    // index is clamped to what is left.
    forms::DoEvents();
    const int count = sftLayers->ItemCount();
    if (count == 0) return;
    index = std::clamp(index, 0, count - 1);
    const QString kind = sftLayers->ItemKind(index).toLower();
    row_ = index;
    current_ = root_;
    // Tile rows are tested before the rest, by kind and not by text. For "Tile 2" below layer 3,
    // the parent data is 3 and the item data is 2, so member 2 of root_'s item 3 is edited.
    if (kind.contains(QLatin1String("tile"))) {
        // A member of a tiled layer: that member is edited; the buttons act
        // on whole layers only.
        const auto members = com::queryInterface<ILayers>(root_->Item(sftLayers->ItemParentData(index)));
        edited_ = members ? members->Item(sftLayers->ItemData(index)) : nullptr;
        layerIndex_ = 0;
        setLayerButtons(false);
    } else if (!kind.contains(QLatin1String("layer"))) {
        // The map row: the registered object itself is edited, and position 0 makes Remove do
        // nothing.
        edited_ = client_;
        layerIndex_ = 0;
        setLayerButtons(false);
    } else {
        layerIndex_ = sftLayers->ItemData(index);
        edited_ = toEdit(root_->Item(layerIndex_));
        setLayerButtons(true);
    }
    // Properties1_ObjectNameChanged reads this row back, so it must be set before the pages
    // refresh.
    sftLayers->setTag(QString::number(index));
    ShowEditedObject();
}

void frmMapSettings::sftLayers_KeyUp(int keyCode, int shift)
{
    (void)shift;
    if (keyCode == 112) {
        ShowHelp(this, LibraryHelpFile(), forms::HelpContextID(sftLayers));
        return;
    }
    // Keys 37 to 40 act as a click on the row that is now current, so the pages follow the
    // keyboard; other keys change nothing.
    if (keyCode < 37 || keyCode > 40) return;
    if (sftLayers->DrawingSuspended()) sftLayers->setDrawingSuspended(false);
    sftLayers_ItemClick(sftLayers->CurrentItem());
    sftLayers->setFocus();
}

// Enables just the page in front. The numbers are the order of the addPage calls in the
// constructor and must change with it.
void frmMapSettings::ssTab_Click()
{
    const int tab = ssTab->currentIndex();
    Properties1->setEnabled(tab == 0);
    LabelProperties1->setEnabled(tab == 1);
    DataProperties1->setEnabled(tab == 2);
    Coordinates1->setEnabled(tab == 3);
}

// Writes the new name in the row last clicked, whose number is in the tag; without a tag, a single
// selected row is taken. The tree is then fitted again, since the name may be longer or shorter.
void frmMapSettings::Properties1_ObjectNameChanged(const QString& name)
{
    ovnmctrl::skipOnError([&] {
        if (!sftLayers->Tag().isEmpty())
            sftLayers->setItemText(sftLayers->Tag().toInt(), name);
        else if (sftLayers->SelectedCount() == 1)
            sftLayers->setItemText(sftLayers->SelectedIndex(), name);
    });
    sftLayers->Redraw();
    fitTreeToNames();
}

void frmMapSettings::cmdAdd_Click()
{
    if (!current_) return;
    // The window takes no input while files are chosen and added, so no other button can change
    // the collection halfway.
    setEnabled(false);
    QStringList files, refused;
    if (SelectFiles(this, LayerFiles, true, Language(), files)) {
        for (const QString& file : files) {
            const forms::BusyPointer busy;
            bool added = false;
            // Each file has its own guard, so one that fails does not keep the next from being
            // added. The flag is set right after Add: an error while the tree is rebuilt does not
            // count the file as refused.
            ovnmctrl::skipOnError([&] {
                if (!current_->Add(file, QString())) return;
                added = true;
                FillTree();
                ShowEditedObject();
                ownDirty_ = true;
            });
            if (!added) refused << file;
        }
        ovnmctrl::skipOnError([&] { SelectRow(sftLayers->ItemCount() - 1); });
    }
    // Enabled again before the message about refused files appears.
    setEnabled(true);
    // A file that gave no layer is told, with why, as the map window's own
    // "Kaartlaag toevoegen" tells it.
    tellLayerFilesNotAdded(refused, [this](const QString& text) { return translated(text); });
}

void frmMapSettings::cmdRemove_Click()
{
    if (!current_ || layerIndex_ == 0) return;
    ovnmctrl::skipOnError([&] {
        if (current_->Remove(layerIndex_)) {
            FillTree();
            ownDirty_ = true;
        }
    });
    // row_ still holds the removed row, so the row above is selected: after row 3, row 2. This has
    // its own guard and runs even if the removal raised an error.
    ovnmctrl::skipOnError([&] { SelectRow(row_ - 1); });
}

void frmMapSettings::cmdUp_Click() { moveLayer(true); }
void frmMapSettings::cmdDown_Click() { moveLayer(false); }

void frmMapSettings::moveLayer(bool up)
{
    ovnmctrl::skipOnError([&] {
        // The collection answers whether it moved the layer; a refusal only beeps and leaves the
        // tree and the dirty state alone.
        if (!current_ || !(up ? current_->MoveUp(layerIndex_) : current_->MoveDown(layerIndex_))) {
            forms::Beep();
            return;
        }
        FillTree();
        SelectRow(up ? row_ - 1 : row_ + 1);
        ownDirty_ = true;
    });
}

void frmMapSettings::Form_KeyPress(int16_t& KeyAscii)
{
    // On carriage return, pending events are handled before the key goes further.
    if (KeyAscii == 13) forms::DoEvents();
}

} // namespace ovnmdlg
