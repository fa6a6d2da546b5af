/*
 * Lists the legend boxes of a client's collection with a tick for visibility, and edits caption,
 * font, colours and border of the selected one. FillFromClient builds the list and selects the
 * start entry; selecting or ticking an entry leads to lstItems_Click, which fetches that box into
 * legend_ and lets ShowLegend fill the fields. The field handlers then write into legend_ and set
 * dirty_. Two flags keep the program's own changes apart from the user's: listing_ while the list
 * is built, filling_ while the fields are. List rows count from 0, the collection's items from 1.
 */
#include "map/controls/Legends.h"

#include "map/controls/ColorDialog.h"
#include "map/controls/PictureBox.h"
#include "map/controls/Shared.h"
#include "map/controls/Widgets.h"

#include "forms/Beep.h"
#include "forms/ControlEvents.h"
#include "forms/Events.h"
#include "forms/FontLists.h"
#include "forms/Screen.h"
#include "language/KVTlng.h"
#include "map/contracts/Contracts.h"
#include "vb/Conversion.h"
#include "vb/Steps.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace ovnmctrl {

namespace {

// As the texts stand in the list, " 8" and " 9" have a leading blank, unlike the "8" that is set
// as the start text of the box.
const QStringList kLegendFontSizes = {QStringLiteral(" 8"), QStringLiteral(" 9"), QStringLiteral("10"),
                                      QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("14"),
                                      QStringLiteral("18"), QStringLiteral("24"), QStringLiteral("36"),
                                      QStringLiteral("48")};

// A check box takes 0 (unchecked), 1 (checked) or 2 (greyed); other values
// leave it as it is.
void setCheckValue(QCheckBox* box, int32_t value)
{
    if (value == 0) box->setCheckState(Qt::Unchecked);
    else if (value == 1) box->setCheckState(Qt::Checked);
    else if (value == 2) box->setCheckState(Qt::PartiallyChecked);
}

// The list of legend boxes asks for room for its widest entry (tick box
// and text), so that a wider desktop font takes that room from the fields
// beside it instead of cutting the entries off behind a scroll bar.
class LegendsEntryList : public QListWidget {
public:
    explicit LegendsEntryList(QWidget* parent) : QListWidget(parent) {}
    QSize minimumSizeHint() const override
    {
        QSize hint = QListWidget::minimumSizeHint();
        // Adds the frame on both sides and two pixels to the widest entry: with a column hint of
        // 120 and a frame of 1 the list asks for 124, unless the usual hint is wider. An empty
        // list keeps the usual hint.
        if (count() > 0) hint.setWidth(std::max(hint.width(), sizeHintForColumn(0) + 2 * frameWidth() + 2));
        return hint;
    }
};

} // namespace

Legends::Legends(QWidget* parent) : PropertyControl(parent)
{
    setObjectName(QStringLiteral("Legends"));
    setDesignSize(5790, 3570);

    lbl.add(5, ui::label(this, QStringLiteral("lbl(5)"), QStringLiteral("&Legends")));
    lstItems = new LegendsEntryList(this);
    lstItems->setObjectName(QStringLiteral("lstItems"));
    lbl.add(4, ui::label(this, QStringLiteral("lbl(4)"), QStringLiteral("&Caption")));
    txtCaption = ui::textBox(this, QStringLiteral("txtCaption"), QStringLiteral("Caption"));
    // With a buddy set, the letter marked by & in the label moves the focus to the control: Alt+L
    // to the list, Alt+C to the caption box.
    lbl(5)->setBuddy(lstItems);
    lbl(4)->setBuddy(txtCaption);

    Frame.add(2, ui::groupFrame(this, QStringLiteral("Frame(2)"), QStringLiteral(" Font ")));
    QGroupBox* fontFrame = Frame(2);
    lbl.add(0, ui::label(fontFrame, QStringLiteral("lbl(0)"), QStringLiteral("Name")));
    cboFontName = ui::comboBox(fontFrame, QStringLiteral("cboFontName"));
    // The longest of the desktop's font names would set the page's width.
    cboFontName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboFontName->setMinimumContentsLength(10);
    lbl.add(1, ui::label(fontFrame, QStringLiteral("lbl(1)"), QStringLiteral("Size")));
    cboFontSize = ui::comboBox(fontFrame, QStringLiteral("cboFontSize"), QStringLiteral("8"));
    cboFontSize->setMinimumContentsLength(3);
    const QString fontFlags[] = {QStringLiteral("Bold"), QStringLiteral("Italic"), QStringLiteral("Underline")};
    for (int i = 0; i < 3; ++i) chkFont.add(i, ui::checkBox(fontFrame, QStringLiteral("chkFont(%1)").arg(i), fontFlags[i]));

    Frame.add(1, ui::groupFrame(this, QStringLiteral("Frame(1)"), QStringLiteral(" Frame ")));
    QGroupBox* frameFrame = Frame(1);
    lbl.add(2, ui::label(frameFrame, QStringLiteral("lbl(2)"), QStringLiteral("Foreground ")));
    lbl.add(3, ui::label(frameFrame, QStringLiteral("lbl(3)"), QStringLiteral("Background ")));
    // The numbers are the keys pctColor_Choose works by: 1 is the foreground, 2 the background.
    for (int i : {1, 2}) {
        pctColor.add(i, new PictureBox(frameFrame));
        pctColor(i)->setObjectName(QStringLiteral("pctColor(%1)").arg(i));
        pctColor(i)->setBackColor(0x80000005); // the system window colour
        pctColor(i)->setFixedSize(24, 20);
    }
    chkBorder = ui::checkBox(frameFrame, QStringLiteral("chkBorder"), QStringLiteral("Border"));
    chkTransparent = ui::checkBox(frameFrame, QStringLiteral("chkTransparent"), QStringLiteral("Transparent"));
    // Hidden for itself, so showing its frame in FillFromClient does not bring it back. ShowLegend
    // still sets its state, and its handler stays connected.
    chkTransparent->hide();

    lblNone = ui::label(this, QStringLiteral("lblNone"), QStringLiteral("No properties available for this object"));
    lblNone->setAlignment(Qt::AlignCenter);
    lblNone->hide();

    // ---- layout: the list on the left; caption, font and frame on the right.
    auto* fontGrid = new QGridLayout(fontFrame);
    fontGrid->addWidget(lbl(0), 0, 0);
    fontGrid->addWidget(cboFontName, 0, 1, 1, 3);
    fontGrid->addWidget(lbl(1), 1, 0);
    fontGrid->addWidget(cboFontSize, 1, 1, Qt::AlignLeft);
    // The three styles in a row of their own: tied to the columns of the
    // names above they would take the width of the size box as well.
    auto* styles = new QHBoxLayout;
    styles->setSpacing(8);
    for (int i = 0; i < 3; ++i) styles->addWidget(chkFont(i));
    styles->addStretch(1);
    fontGrid->addLayout(styles, 2, 0, 1, 4);
    fontGrid->setColumnStretch(1, 1);
    auto* frameGrid = new QGridLayout(frameFrame);
    frameGrid->addWidget(lbl(2), 0, 0);
    frameGrid->addWidget(pctColor(1), 0, 1);
    frameGrid->addWidget(chkBorder, 0, 2);
    frameGrid->addWidget(lbl(3), 1, 0);
    frameGrid->addWidget(pctColor(2), 1, 1);
    frameGrid->addWidget(chkTransparent, 1, 2);
    frameGrid->setColumnStretch(3, 1);
    ui::compactGroup(fontGrid);
    ui::compactGroup(frameGrid);
    auto* left = new QVBoxLayout;
    left->addWidget(lbl(5));
    left->addWidget(lstItems, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(lbl(4));
    right->addWidget(txtCaption);
    right->addWidget(fontFrame);
    right->addWidget(frameFrame);
    right->addStretch(1);
    auto* page = new QHBoxLayout(this);
    ui::compactPage(page);
    page->addLayout(left, 2);
    page->addLayout(right, 3);

    // ---- handlers ----
    forms::on(lstItems, &QListWidget::currentRowChanged, this, QStringLiteral("lstItems_Click"), [this] {
        if (!listing_) lstItems_Click();
    });
    forms::on(lstItems, &QListWidget::itemChanged, this, QStringLiteral("lstItems_ItemCheck"), [this](QListWidgetItem* item) {
        // QListWidget reports itemChanged for flags and tick state alike, so building an entry
        // would land here without this test. For a tick on another entry, setCurrentItem changes
        // the row and the handler above calls lstItems_Click; on the current entry no row change
        // follows, hence the direct call.
        if (listing_) return;
        // A tick selects its entry, as a click on it does.
        if (lstItems->currentItem() != item) lstItems->setCurrentItem(item);
        else lstItems_Click();
    });
    forms::onGotFocus(txtCaption, QStringLiteral("txtCaption_GotFocus"), [this] {
        SelectAllText(txtCaption);
        entryText_ = txtCaption->text().trimmed();
    });
    forms::onKeyPress(txtCaption, QStringLiteral("txtCaption_KeyPress"), [](int& key) {
        if (key == 13) key = 0;
    });
    forms::onLostFocus(txtCaption, QStringLiteral("txtCaption_LostFocus"), [this] { txtCaption_LostFocus(); });
    forms::on(cboFontName, &QComboBox::activated, this, QStringLiteral("cboFontName_Click"), [this] { cboFontName_Click(); });
    forms::onLostFocus(cboFontName, QStringLiteral("cboFontName_LostFocus"), [this] { cboFontName_LostFocus(); });
    forms::on(cboFontSize, &QComboBox::editTextChanged, this, QStringLiteral("cboFontSize_Change"), [this] {
        // While the box has the focus the user may be in the middle of a number, so only the upper
        // bound applies: the "1" of "12" must not turn into 8. Without the focus both bounds apply
        // at once.
        keepFontSizeText(cboFontSize->hasFocus());
    });
    forms::on(cboFontSize, &QComboBox::activated, this, QStringLiteral("cboFontSize_Click"), [this] { cboFontSize_Click(); });
    forms::onLostFocus(cboFontSize, QStringLiteral("cboFontSize_LostFocus"), [this] { cboFontSize_LostFocus(); });
    for (int i = 0; i < 3; ++i)
        forms::on(chkFont(i), &QCheckBox::toggled, this, QStringLiteral("chkFont_Click"), [this, i](bool on) {
            // ShowLegend sets these boxes from the font, which would otherwise come back here as
            // changes by the user.
            if (filling_ || !legend_) return;
            const auto font = legend_->Font();
            if (i == 0) font->setBold(on);
            else if (i == 1) font->setItalic(on);
            else font->setUnderline(on);
            dirty_ = true;
        });
    forms::on(chkBorder, &QCheckBox::stateChanged, this, QStringLiteral("chkBorder_Click"), [this] {
        if (filling_ || !legend_) return;
        // The legend takes -1 for a border and 0 for none; anything but a full tick counts as
        // none. ShowLegend reads the value back through its absolute amount.
        legend_->setBorderStyle(chkBorder->checkState() == Qt::Checked ? -1 : 0);
        dirty_ = true;
    });
    forms::on(chkTransparent, &QCheckBox::stateChanged, this, QStringLiteral("chkTransparent_Click"), [this] {
        if (filling_ || !legend_) return;
        legend_->setBackStyle(chkTransparent->checkState() == Qt::Checked ? -1 : 0);
        dirty_ = true;
    });
    for (int i : {1, 2}) connectColorBox(pctColor(i), [this, i] { pctColor_Choose(i); });
}

Legends::~Legends() = default;

// The body runs once only, as a second pass would add the sizes to the list again.
void Legends::InitLists()
{
    if (listsReady_) return;
    listsReady_ = true;
    cboFontName->clear();
    cboFontName->addItems(forms::ScreenFonts());
    cboFontSize->addItems(kLegendFontSizes);
    cboFontSize->setEditText(QStringLiteral("8"));
}

// Rebuilds the list from the client in separate steps: empty it, check that the client is a
// collection, add the entries, bring the start index into range, and select that entry. Without a
// client nothing changes. collection_ has to be set before the selection, because lstItems_Click
// gets its legend from there.
void Legends::FillFromClient()
{
    const com::ObjectPtr client = Client();
    if (!client) return;
    try {
        fillStep([&] {
            // Clearing takes the current row away, which would otherwise be reported as a click.
            listing_ = true;
            lstItems->clear();
            listing_ = false;
        });
        const auto collection = com::queryInterface<ICollection>(client);
        if (!collection) {
            fillStep([&] {
                lblNone->show();
                placeNoneLabel(lblNone);
                lstItems->hide();
                Frame(1)->hide();
                Frame(2)->hide();
            });
            return;
        }
        fillStep([&] {
            lblNone->hide();
            lstItems->show();
            Frame(1)->show();
            Frame(2)->show();
            collection_ = collection;
        });
        // Starts at 0, so a count that cannot be read ends the fill just as an empty collection
        // does, before startIndex_ is touched.
        int32_t count = 0;
        fillStep([&] { count = collection->Count(); });
        if (count < 1) return;
        for (int32_t i = 1; i <= count; ++i)
            fillStep([&] {
                const auto box = com::queryInterface<ILegend>(collection->Item(QVariant(i)));
                if (!box) return;
                const QString section = box->Section();
                // The comparison ignores upper and lower case, so "[Legend]" and "[LEGEND]" both
                // match. Sections other than the three known ones show their own text, brackets
                // included and untranslated.
                const QString key = section.toLower();
                // Without a language object the names stay untranslated.
                auto name = [this](const QString& text) {
                    const auto language = Language();
                    return language ? language->TranslateStr(text) : text;
                };
                QString text = section;
                if (key == QLatin1String("[legend]")) text = name(QStringLiteral("Legend"));
                else if (key == QLatin1String("[title]")) text = name(QStringLiteral("Title"));
                else if (key == QLatin1String("[info]")) text = name(QStringLiteral("Subtitle"));
                // Giving the list as parent inserts the entry at once, so the flags and the tick
                // set afterwards already raise itemChanged. Unless listing_ were set, each entry
                // would be selected and its legend written to while the list is still growing.
                listing_ = true;
                auto* entry = new QListWidgetItem(text, lstItems);
                entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
                entry->setCheckState(box->Visible() ? Qt::Checked : Qt::Unchecked);
                listing_ = false;
            });
        // The entries decide the list's least width.
        fillStep([&] { lstItems->updateGeometry(); });
        fillStep([&] {
            // Brings the wanted start into the rows there are: with three entries, 7 becomes 2 and
            // -1 becomes 0.
            if (startIndex_ < 0) startIndex_ = 0;
            if (startIndex_ > lstItems->count() - 1) startIndex_ = lstItems->count() - 1;
        });
        fillStep([&] {
            // Selecting the entry runs the list's click handling.
            if (lstItems->currentRow() == startIndex_) lstItems_Click();
            else lstItems->setCurrentRow(startIndex_);
        });
        fillStep([&] {
            // Converts the row into the collection's number: start index 2 is the third entry and
            // is fetched as Item(3).
            currentItem_ = startIndex_ + 1;
            legend_ = com::queryInterface<ILegend>(collection->Item(QVariant(currentItem_)));
            ShowLegend();
        });
    } catch (const vb::AbortRoutine&) {
        // A step that set listing_ may have been broken off before clearing it. Left set, the flag
        // would make the list ignore selections and ticks from then on.
        listing_ = false;
    }
}

// Copies legend_ into the fields while filling_ holds the tick box handlers back. Each property is
// a step of its own, so one that cannot be read leaves the others to be shown; the font is a
// single step, and an error there skips the rest of the font fields. Without a legend the fields
// keep what they show.
void Legends::ShowLegend()
{
    if (!legend_) return;
    FillingScope filling(filling_, false);
    skipOnError([&] { txtCaption->setText(legend_->Caption()); });
    skipOnError([&] { pctColor(1)->setBackColor(legend_->ForeColor()); });
    skipOnError([&] { pctColor(2)->setBackColor(legend_->BackColor()); });
    // The absolute value turns the -1 written by chkBorder's handler into the 1 that setCheckValue
    // takes as ticked; 0 stays unticked.
    skipOnError([&] { setCheckValue(chkBorder, std::abs(legend_->BorderStyle())); });
    skipOnError([&] { setCheckValue(chkTransparent, std::abs(legend_->BackStyle())); });
    skipOnError([&] {
        const auto font = legend_->Font();
        cboFontName->setEditText(font->Name());
        // A size of 0 or less is shown as 8, and the font itself is not changed by that.
        cboFontSize->setEditText(font->Size() > 0 ? vb::CStr(font->Size()) : QStringLiteral("8"));
        keepFontSizeText(false); // also when the box has the focus
        chkFont(0)->setChecked(font->Bold());
        chkFont(1)->setChecked(font->Italic());
        chkFont(2)->setChecked(font->Underline());
    });
}

// Makes the current row's box the one being edited. The collection is held only weakly, so once it
// is gone, or with no row selected, nothing happens. Visible is set from the tick on every call;
// for a plain selection that writes the state the entry shows, and for a tick the new one.
void Legends::lstItems_Click()
{
    const auto collection = collection_.lock();
    const int row = lstItems->currentRow();
    if (!collection || row < 0) return;
    currentItem_ = row + 1;
    legend_ = com::queryInterface<ILegend>(collection->Item(QVariant(currentItem_)));
    if (legend_) legend_->setVisible(lstItems->item(row)->checkState() == Qt::Checked);
    ShowLegend();
}

// Compares trimmed text with the trimmed text from when the box got the focus, so blanks added
// around the caption do not count as a change. What is written is the trimmed text too.
void Legends::txtCaption_LostFocus()
{
    if (!legend_) return;
    const QString text = txtCaption->text().trimmed();
    if (text == entryText_) return;
    legend_->setCaption(text);
    dirty_ = true;
    entryText_.clear();
}

void Legends::cboFontName_Click()
{
    if (!legend_) return;
    legend_->Font()->setName(cboFontName->currentText());
    dirty_ = true;
}

// Only a name that takeFontName accepts, as its result tells, marks the page as changed.
void Legends::cboFontName_LostFocus()
{
    if (legend_ && takeFontName(cboFontName, *legend_->Font())) dirty_ = true;
}

void Legends::cboFontSize_Click()
{
    if (!legend_) return;
    // The entry's number in the user's number settings.
    legend_->Font()->setSize(vb::CDbl(vb::Variant(cboFontSize->currentText())));
    dirty_ = true;
}

void Legends::cboFontSize_LostFocus()
{
    // A size typed below 8 is taken as 8; one below 1 is refused with a beep.
    const QString text = cboFontSize->currentText();
    // "5" is raised to "8" here, whereas "0.5" and a number that reads two ways are left as typed,
    // so that takeFontSize gets the user's own text to judge. Raising them first would hide the
    // bad entry from it.
    if (readNumber(text) >= 1 && !readsTwoWays(text)) keepFontSizeText(false);
    if (legend_ && takeFontSize(cboFontSize, *legend_->Font())) dirty_ = true;
}

// Keeps the size text between 8 and 64; while typing is true only the 64 applies. Setting the text
// fires editTextChanged, which calls this method again, but 8 and 64 pass both tests, so it ends
// after that round: "100" becomes "64" and "3" becomes "8".
void Legends::keepFontSizeText(bool typing)
{
    if (readNumber(cboFontSize->currentText()) > 64) cboFontSize->setEditText(QStringLiteral("64"));
    if (!typing && readNumber(cboFontSize->currentText()) < 8) cboFontSize->setEditText(QStringLiteral("8"));
}

void Legends::pctColor_Choose(int index)
{
    if (!legend_) return;
    PictureBox* box = pctColor(index);
    CColorDialog& chooser = readyColorDialog(box);
    // Stays -1 if the present colour cannot be read, and -1 means that neither the box nor the
    // legend is changed.
    int32_t chosen = -1;
    skipOnError([&] {
        chooser.setColor(index == 1 ? legend_->ForeColor() : legend_->BackColor());
        chosen = chooser.Color();
    });
    if (chosen != -1) {
        skipOnError([&] { box->setBackColor(chosen); });
        skipOnError([&] {
            if (index == 1) legend_->setForeColor(chosen);
            else legend_->setBackColor(chosen);
        });
        dirty_ = true;
    }
    // Runs whether or not a colour was chosen, as does the redrawing of the box's focus mark after
    // it.
    skipOnError([&] { SaveCustomColors(chooser); });
    skipOnError([&] { DrawColorBoxFocus(box, 2); });
}

// Takes over a caption or size still being typed when the focus leaves the page. Both handlers
// test legend_ themselves, so this may run before any legend is selected.
void Legends::focusExit()
{
    txtCaption_LostFocus();
    cboFontSize_LostFocus();
}

// The label stands in no layout, so its place has to be worked out anew for each size of the page.
void Legends::UserControl_Resize() { placeNoneLabel(lblNone); }

} // namespace ovnmctrl
