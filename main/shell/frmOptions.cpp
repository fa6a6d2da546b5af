/*
 * Edits the map's display flags and layer visibility through three tabbed pages of check boxes.
 * The constructor makes the pages and one template box per page at index 0, and Form_Load adds the
 * other boxes and puts the number of the flag or layer in each one's "Tag". From then on
 * Synchronise copies the stored state into the boxes whenever the window is shown or activated,
 * and ApplyOptions copies it back. Ticks live only in the boxes until Apply or OK, so Cancel needs
 * no undo.
 */
#include "main/shell/frmOptions.h"

#include "main/data/Records.h"
#include "main/shell/Text.h"

#include "forms/Placement.h"
#include "forms/Prompts.h"
#include "forms/Screen.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>

#include <algorithm>

namespace {

// The position in this list is the state code, which also serves as box index, tag and index into
// gblnShowState, so the order must not change.
const char* const kStates[] = {"Onbekend", "Inactief", "Actief", "Niet-selecteerbaar", "Gemengd"};

// Room a button needs beside its caption: its frame and a margin each side.
constexpr int kButtonPadding = 16;

// The bounds are asked for only once the array is known to have them; the flag arrays have none
// until the map window creates them.
bool inBounds(const vb::Array<bool>& a, int i)
{
    return a.isDimensioned() && a.size() > 0 && i >= a.LBound() && i <= a.UBound();
}

} // namespace

frmOptions::frmOptions(std::shared_ptr<OptionLayers> layers, std::function<void()> setInvisible, QWidget* parent)
    : forms::Form(parent), layers_(std::move(layers)), setInvisible_(std::move(setInvisible))
{
    setObjectName(QStringLiteral("frmOptions"));
    setCaption(QStringLiteral("Zichtbaarheid projecten"));
    tbsOptions = new QTabBar(this);
    tbsOptions->setObjectName(QStringLiteral("tbsOptions"));
    const char* tabs[][3] = {{"Projecttype", "type", "Selecteer zichtbare projecttypen"},
                             {"Projectstatus", "status", "Selecteer zichtbare projectstatus"},
                             {"Kaartlagen", "layers", "Selecteer zichtbare kaartlagen"}};
    // Addresses of the members, so that the loop below can fill in fraSample1 to fraSample3
    // itself.
    QGroupBox** frames[] = {&fraSample1, &fraSample2, &fraSample3};
    forms::ControlArray<QCheckBox>* arrays[] = {&chkType, &chkStatus, &chkLayers};
    const char* templates[] = {"Type0", "Status0", "Layer0"};
    for (int i = 0; i < 3; ++i) {
        tbsOptions->addTab(QString::fromUtf8(tabs[i][0]));
        tbsOptions->setTabData(i, QString::fromUtf8(tabs[i][1]));
        tbsOptions->setTabToolTip(i, QString::fromUtf8(tabs[i][2]));
        auto* page = new QWidget(this);
        page->setObjectName(QStringLiteral("picOptions_%1").arg(i));
        picOptions.add(i, page);
        auto* frame = new QGroupBox(page);
        frame->setObjectName(QStringLiteral("fraSample%1").arg(i + 1));
        *frames[i] = frame;
        auto* box = new QCheckBox(QString::fromLatin1(templates[i]), frame);
        // Box 0 is the template: addBox takes its font, and Form_Load and Form_Resize take the row
        // height from it.
        box->setObjectName(QStringLiteral("%1_0").arg(arrays[i]->name()));
        forms::setHeight(box, 250);
        arrays[i]->add(0, box);
    }
    auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        forms::setHeight(b, 375);
        return b;
    };
    cmdAllOn = button("cmdAllOn", "Alles &Aan");
    cmdAllOff = button("cmdAllOff", "Alles &Uit");
    cmdApply = button("cmdApply", "&Toepassen");
    cmdCancel = button("cmdCancel", "&Annuleren");
    cmdOK = button("cmdOK", "&OK");
    cmdOK->setDefault(true);
    forms::on(cmdAllOn, &QPushButton::clicked, QStringLiteral("cmdAllOn_Click"), [this] { cmdAllOn_Click(); });
    forms::on(cmdAllOff, &QPushButton::clicked, QStringLiteral("cmdAllOff_Click"), [this] { cmdAllOff_Click(); });
    forms::on(cmdApply, &QPushButton::clicked, QStringLiteral("cmdApply_Click"), [this] { cmdApply_Click(); });
    forms::on(cmdCancel, &QPushButton::clicked, QStringLiteral("cmdCancel_Click"), [this] { cmdCancel_Click(); });
    forms::on(cmdOK, &QPushButton::clicked, QStringLiteral("cmdOK_Click"), [this] { cmdOK_Click(); });
    // Connected after the tabs are added: the first addTab already changes the current tab, before
    // all pages exist. Form_Load therefore calls tbsOptions_Click itself to show the first page.
    forms::on(tbsOptions, &QTabBar::currentChanged, QStringLiteral("tbsOptions_Click"), [this] { tbsOptions_Click(); });
    // Escape presses the window's cancel button, which is Apply.
    forms::on(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, QStringLiteral("cmdApply_Click"),
              [this] { cmdApply_Click(); });
    // Ctrl+Tab selects the next tab, after the last the first.
    forms::on(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this), &QShortcut::activated, QStringLiteral("Form_KeyDown"),
              [this] { tbsOptions->setCurrentIndex((tbsOptions->currentIndex() + 1) % tbsOptions->count()); });
    resize(forms::twipsToPixelsX(5865), forms::twipsToPixelsY(4000));
}

// Makes box `index`, or takes the existing one, as happens for state 0, whose box is the template.
// Positions and sizes are in twips. The array must already hold box 0.
QCheckBox* frmOptions::addBox(forms::ControlArray<QCheckBox>& array, QGroupBox* frame, int index, const QString& caption, int tag,
                              int32_t top, int32_t w, int32_t h)
{
    QCheckBox* box = nullptr;
    if (array.exists(index)) {
        box = array(index);
    } else {
        box = new QCheckBox(frame);
        box->setObjectName(QStringLiteral("%1_%2").arg(array.name()).arg(index));
        box->setFont(array(0)->font());
        array.Load(index, box);
    }
    box->setText(caption);
    // Only a starting value: Synchronise replaces it where a flag or layer belongs to the tag, and
    // a box without one stays ticked.
    box->setChecked(true);
    box->setProperty("Tag", QString::number(tag));
    // Clears the box's own hidden state, which Form_Resize tests when it counts the types, even
    // while the page or window is not on screen.
    box->setVisible(true);
    forms::Move(box, 200, top, w, h);
    return box;
}

void frmOptions::Form_Load()
{
    QString states[5];
    for (int s = 0; s < 5; ++s) states[s] = shell::TranslateStr(QString::fromUtf8(kStates[s]));
    // Centred with the designed size on the available area of the screen
    // (without panels and docks).
    const QRect area = forms::availableArea(this);
    forms::moveWindowFrameTo(this, QPoint(area.x() + (area.width() - forms::twipsToPixelsX(forms::Width(this))) / 2,
                                          area.y() + (area.height() - forms::twipsToPixelsY(forms::Height(this))) / 2));
    const int32_t w = forms::Width(chkType(0)), h = forms::Height(chkType(0));
    int32_t top = 300;
    if (gstrTypeDescriptions.isDimensioned() && gstrTypeDescriptions.size() > 0)
        for (int t = 1; t <= gstrTypeDescriptions.UBound(); ++t) {
            // A type without a description gets no box and no row, but the others keep their type
            // id as index and tag. With types 1 and 3 described and 2 empty, boxes 1 and 3 stand
            // in the first two rows and flag 2 is left alone.
            if (gstrTypeDescriptions(t).isEmpty()) continue;
            // In the user's language, as the spreadsheet shows the types.
            addBox(chkType, fraSample1, t, shell::TranslateStr(gstrTypeDescriptions(t)), t, top, w, h);
            top += h;
        }
    // The ids start at 1, so the template stands for no type. It has no "Tag" either, so
    // Synchronise and ApplyOptions pass over it.
    chkType(0)->hide();
    top = 300;
    for (int s = 0; s <= 4; ++s) {
        addBox(chkStatus, fraSample2, s, states[s], s, top, w, h);
        top += h;
    }
    top = 300;
    const int layerCount = layers_ ? layers_->Count() : 0;
    for (int i = 1; i <= layerCount; ++i) {
        addBox(chkLayers, fraSample3, i, layers_->Name(i), i, top, w, h)->setEnabled(layers_->Available(i));
        top += h;
    }
    chkLayers(0)->hide();
    tbsOptions_Click();
    Form_Resize();
}

// OK and Cancel only hide the window, so ticks abandoned by Cancel are still in the boxes; reading
// the flags again on each show discards them.
void frmOptions::showEvent(QShowEvent* event)
{
    forms::Form::showEvent(event);
    Synchronise();
    Form_Resize();
}

void frmOptions::changeEvent(QEvent* event)
{
    forms::Form::changeEvent(event);
    // The event comes on losing activation too; only gaining it reads the flags again. Ticks not
    // yet applied are then replaced by the stored state.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Synchronise();
}

void frmOptions::Synchronise()
{
    // False when "Tag" is missing or no number, as for the hidden templates of the types and
    // layers.
    auto tagOf = [](QCheckBox* box, int& tag) {
        bool ok = false;
        tag = box->property("Tag").toString().toInt(&ok);
        return ok;
    };
    int tag = 0;
    for (int i : chkLayers.indices())
        if (tagOf(chkLayers(i), tag) && layers_ && tag >= 1 && tag <= layers_->Count()) chkLayers(i)->setChecked(layers_->Visible(tag));
    for (int i : chkStatus.indices())
        if (tagOf(chkStatus(i), tag) && inBounds(gblnShowState, tag)) chkStatus(i)->setChecked(gblnShowState(tag));
    for (int i : chkType.indices())
        if (tagOf(chkType(i), tag) && inBounds(gblnShowType, tag)) chkType(i)->setChecked(gblnShowType(tag));
}

// Writes the flags and the layers first and calls setInvisible_ last, because the map redoes its
// polygons from the new flags.
void frmOptions::ApplyOptions()
{
    auto copy = [](forms::ControlArray<QCheckBox>& boxes, vb::Array<bool>& flags) {
        for (int i : boxes.indices()) {
            bool ok = false;
            const int tag = boxes(i)->property("Tag").toString().toInt(&ok);
            // A box in its third state counts as not checked.
            if (ok && inBounds(flags, tag)) flags(tag) = boxes(i)->checkState() == Qt::Checked;
        }
    };
    copy(chkStatus, gblnShowState);
    copy(chkType, gblnShowType);
    const int layerCount = layers_ ? layers_->Count() : 0;
    // Goes by layer rather than by box, and tests that the box exists before using it.
    for (int i = 1; i <= layerCount; ++i)
        if (layers_->Available(i)) layers_->setVisible(i, chkLayers.exists(i) && chkLayers(i)->checkState() == Qt::Checked);
    if (setInvisible_) setInvisible_();
}

void frmOptions::cmdOK_Click()
{
    ApplyOptions();
    Hide();
}

void frmOptions::setAll(bool on)
{
    // The page on show is found by its own visibility within the window, as tbsOptions_Click set
    // it, so this works even while the window itself is hidden. Only the boxes of that page
    // change, and nothing is stored yet.
    forms::ControlArray<QCheckBox>* page = picOptions(0)->isVisibleTo(this)   ? &chkType
                                           : picOptions(1)->isVisibleTo(this) ? &chkStatus
                                                                              : &chkLayers;
    // A greyed box (a layer that is not available) keeps what it shows.
    for (int i : page->indices())
        if (QCheckBox* box = (*page)(i); box->isEnabledTo(box->parentWidget())) box->setChecked(on);
}

void frmOptions::tbsOptions_Click()
{
    for (int p = 0; p < tbsOptions->count(); ++p) {
        const bool current = p == tbsOptions->currentIndex();
        picOptions(p)->setVisible(current);
        picOptions(p)->setEnabled(current);
    }
}

void frmOptions::Form_Resize()
{
    // The size changes below can lead back here; the flag keeps such a nested call from laying out
    // a half-finished window.
    if (resizing_) return;
    resizing_ = true;
    // The window is fixed in size for the user; here it may change.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const int32_t h = forms::Height(chkType(0));
    const int32_t BH = forms::Height(cmdOK);
    // Each of the five buttons gets a fifth of the width less the margins;
    // the window grows where that is too little for the widest caption (a
    // larger desktop font, a longer translation).
    int32_t widest = 0;
    // The "&" marks the access key and takes no room, so it is left out of the measured text. A
    // caption of 104 pixels with 16 of padding makes 120 pixels, or 1800 twips at 15 twips a
    // pixel.
    for (QPushButton* b : {cmdAllOn, cmdAllOff, cmdApply, cmdCancel, cmdOK})
        widest = std::max(widest, forms::pixelsToTwipsX(b->fontMetrics().horizontalAdvance(QString(b->text()).remove(QLatin1Char('&'))) + kButtonPadding));
    // The 1200 is six gaps of 200: one at each side and four between the buttons. A widest button
    // of 1800 needs 5 * 1800 + 1200 = 10200. The width only grows here.
    if (const int32_t least = 5 * widest + 1200; forms::Width(this) < least) forms::setWidth(this, least);
    int nType = 0;
    // isHidden looks at the box's own state, so types on a page that is not in front still count,
    // while the template does not.
    for (int i : chkType.indices())
        if (!chkType(i)->isHidden()) ++nType;
    const int nState = chkStatus.Count();
    // The upper bound plus one includes the hidden template, so three layers count as four rows.
    const int nLayer = chkLayers.UBound() + 1;
    // The longest page sets the height for all three, so the window keeps its size when the tab
    // changes. With 8 types, 5 states, 3 layers, rows of 255 and buttons of 375 the height is 255
    // * 8 + 2200 + 375 = 4615.
    const int n = std::max({nType, nState, nLayer});
    const int32_t required = h * n + 2200 + BH;
    if (forms::Height(this) != required) forms::setHeight(this, required);
    // Read only now, since the lines above may have changed both.
    const int32_t FW = forms::Width(this), FH = forms::Height(this);
    forms::Move(tbsOptions, 200, 200, FW - 400, tbsOptions->sizeHint().height() * forms::Screen().TwipsPerPixelY());
    for (int p : picOptions.indices()) forms::Move(picOptions(p), 300, 600, FW - 600, FH - 1600 - BH);
    // With the required height a frame is h * n + 400 high: the rows start at 300 and 100 is left
    // below the last.
    for (QGroupBox* frame : {fraSample1, fraSample2, fraSample3}) forms::Move(frame, 200, 100, FW - 1000, FH - 1800 - BH);
    for (auto* array : {&chkType, &chkStatus, &chkLayers})
        for (int i : array->indices()) forms::setWidth((*array)(i), FW - 1400);
    // A remainder of the division ends up between the second and third button, as the first two
    // are placed from the left and the other three from the right.
    const int32_t bw = (FW - 1200) / 5;
    // FH - 1000 - BH is the lower edge of the pages; the buttons stand 400 below it.
    const int32_t top = (FH - 1000 - BH) + 400;
    forms::Move(cmdAllOn, 200, top, bw, BH);
    forms::Move(cmdAllOff, 400 + bw, top, bw, BH);
    forms::Move(cmdApply, FW - 3 * (bw + 200), top, bw, BH);
    forms::Move(cmdCancel, FW - 2 * (bw + 200), top, bw, BH);
    forms::Move(cmdOK, FW - (bw + 200), top, bw, BH);
    // Fixes the size for the user again, while resizing_ still holds off a nested layout.
    setFixedSize(size());
    resizing_ = false;
}
