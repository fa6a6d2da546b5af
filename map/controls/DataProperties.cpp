/*
 * Lets the user choose a data set and its parameter and change how its classes are drawn. A fill
 * takes the data set from the client, reads its flags and properties, and shows just the controls
 * that these allow. Handlers write straight into the data set, so OK, Apply and Cancel only manage
 * the stored copy to return to. The guard filling_ keeps the signals raised by a fill from being
 * taken for edits. Larger settings are left to the host, asked through events. Geometry is worked
 * out anew from the recorded design whenever texts or size change.
 */
#include "map/controls/DataProperties.h"

#include "map/controls/Resources.h"
#include "map/controls/Shared.h"
#include "map/controls/Widgets.h"

#include "forms/Application.h"
#include "forms/ControlEvents.h"
#include "forms/Events.h"
#include "forms/Screen.h"
#include "language/KVTlng.h"
#include "map/contracts/Contracts.h"
#include "map/contracts/Enums.h"
#include "vb/Error.h"
#include "vb/Steps.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <map>

namespace ovnmctrl {

// Creates the controls at their designed places, records those places, and only then connects the
// handlers, so the initial setChecked above all raises no edit. Controls that depend on the client
// start hidden and are shown by the fill.
DataProperties::DataProperties(QWidget* parent) : PropertyControl(parent)
{
    setObjectName(QStringLiteral("DataProperties"));
    setPersistsEnabled(true);
    setDesignSize(6045, 4680);
    // The lists are filled at the first refresh, in the language set by then.
    setListsAtStart(false);

    // Positions in twips as designed; the layout below moves the bottom row
    // and sizes the tree.
    auto place = [](QWidget* w, int l, int t, int width, int h) { forms::Move(w, l, t, width, h); };
    const QString dataTexts[] = {QStringLiteral("Data visible"), QStringLiteral("Smooth contours"), QStringLiteral("Shade"),
                                 QStringLiteral("Isolines"), QStringLiteral("Classify each parameter separately")};
    for (int i = 0; i < 5; ++i) chkData.add(i, ui::checkBox(this, QStringLiteral("chkData(%1)").arg(i), dataTexts[i]));
    place(chkData(0), 60, 60, 1815, 255);
    place(chkData(1), 60, 300, 1815, 255);
    place(chkData(2), 60, 540, 1815, 255);
    place(chkData(3), 60, 780, 1815, 255);
    place(chkData(4), 2880, 840, 2895, 255);
    chkData(0)->setChecked(true);
    for (int i : {2, 3, 4}) chkData(i)->hide();

    // Registers the caption under its index and returns it, so that it can be placed in the same
    // statement. Right alignment keeps the text next to its field, which is also why fitTexts
    // widens most captions to the left.
    auto rightLabel = [this](int index, const QString& text) {
        auto* l = ui::label(this, QStringLiteral("lblData(%1)").arg(index), text);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblData.add(index, l);
        return l;
    };
    place(rightLabel(0, QStringLiteral("Source:")), 1980, 180, 795, 195);
    lblData(0)->hide();
    cboDataType = ui::dropDownList(this, QStringLiteral("cboDataType"));
    place(cboDataType, 2880, 120, 2715, 315);
    cboDataType->hide();
    cmdOpen = ui::button(this, QStringLiteral("cmdOpen"), QStringLiteral("..."));
    cmdOpen->setFont(QFont(QStringLiteral("Arial"), font().pointSize()));
    place(cmdOpen, 5640, 120, 315, 315);
    cmdOpen->hide();
    place(rightLabel(3, QStringLiteral("Parameter:")), 1800, 510, 1005, 195);
    cboParameter = ui::dropDownList(this, QStringLiteral("cboParameter"));
    place(cboParameter, 2880, 480, 2715, 315);
    Line1 = ui::separator(this, QStringLiteral("Line1"));
    place(Line1, 60, 1125, 5880, 30);

    place(rightLabel(2, QStringLiteral("Classes:")), 135, 1320, 705, 195);
    cboClasses = ui::comboBox(this, QStringLiteral("cboClasses"));
    place(cboClasses, 900, 1260, 840, 315);
    place(rightLabel(1, QStringLiteral("Color ramp:")), 1740, 1320, 1035, 195);
    cboRamps = ui::dropDownList(this, QStringLiteral("cboRamps"));
    place(cboRamps, 2820, 1260, 2775, 315);
    cmdManageRamps = ui::button(this, QStringLiteral("cmdManageRamps"), QStringLiteral("..."));
    cmdManageRamps->setFont(QFont(QStringLiteral("Arial"), font().pointSize()));
    place(cmdManageRamps, 5640, 1260, 315, 315);
    cmdManageRamps->hide();

    // The file label lies in the tree's place, seen only while the tree is
    // hidden; it runs to the tree's right edge, as a file name needs.
    lblDataFile = ui::label(this, QStringLiteral("lblDataFile"), QStringLiteral("No data file opened."));
    place(lblDataFile, 300, 1860, 5655, 195);
    // Created after lblDataFile, so it lies above that label in the stacking order and covers it
    // while shown.
    treeClasses = new forms::TreeView(this);
    treeClasses->setObjectName(QStringLiteral("treeClasses"));
    place(treeClasses, 60, 1680, 5895, 2415);
    treeClasses->setColumns(4);
    treeClasses->setRootIsDecorated(false);
    treeClasses->setColumnTitle(0, QStringLiteral("Color"));
    treeClasses->setColumnTitle(1, QStringLiteral(" "));
    treeClasses->setColumnTitle(2, QStringLiteral("Limit"));
    treeClasses->setColumnTitle(3, QStringLiteral("Label"));
    treeClasses->setColumnWidth(0, 40);
    treeClasses->setColumnWidth(1, 22);
    treeClasses->setColumnWidth(2, 110);
    treeClasses->setSelectionMode(QAbstractItemView::SingleSelection);

    lblNone = ui::label(this, QStringLiteral("lblNone"), QStringLiteral("No data properties available for this object"));
    lblNone->setAlignment(Qt::AlignCenter);
    // A label normally paints no background, so the grey set below would not be seen without this.
    lblNone->setAutoFillBackground(true);
    QPalette grey = lblNone->palette();
    grey.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    lblNone->setPalette(grey);
    place(lblNone, 1440, 2340, 2970, 195);
    lblNone->hide();

    const std::pair<int, QString> textButtons[] = {{4, QStringLiteral("O&ptions...")}, {5, QStringLiteral("Cl&assify...")},
                                                   {6, QStringLiteral("&Shading...")}, {7, QStringLiteral("&Isolines...")}};
    // Each button is 1050 wide with a gap of 30, which puts them at 60, 1140, 2220 and 3300. The
    // last ends at 4350, just before cmdSave at 4425.
    int left = 60;
    for (const auto& [index, text] : textButtons) {
        cmdRange.add(index, ui::button(this, QStringLiteral("cmdRange(%1)").arg(index), text));
        place(cmdRange(index), left, 4200, 1050, 375);
        left += 1080;
    }
    cmdRange(4)->setToolTip(QStringLiteral("Data options"));
    cmdRange(5)->setToolTip(QStringLiteral("Data classify"));
    cmdRange(6)->hide();
    cmdRange(7)->hide();
    cmdSave = ui::button(this, QStringLiteral("cmdSave"), QString());
    cmdSave->setIcon(QIcon(controlPicture("SAVELEGEND")));
    cmdSave->setToolTip(QStringLiteral("Save legend settings"));
    place(cmdSave, 4425, 4200, 375, 375);
    const std::pair<const char*, QString> pictureButtons[] = {{"RANGEDOWN", QStringLiteral("Reverse limit order")},
                                                              {"REVERSECOLORS", QStringLiteral("Reverse color range")},
                                                              {"INTERPOLATE", QStringLiteral("Interpolate color range")}};
    for (int i = 1; i <= 3; ++i) {
        cmdRange.add(i, ui::button(this, QStringLiteral("cmdRange(%1)").arg(i), QString()));
        cmdRange(i)->setIcon(QIcon(controlPicture(pictureButtons[i - 1].first)));
        cmdRange(i)->setToolTip(pictureButtons[i - 1].second);
        place(cmdRange(i), 4800 + (i - 1) * 375, 4200, 375, 375);
    }

    // This has to follow the placing, because keepDesign reads the geometry the widget has at that
    // moment. Every widget that fitTexts looks up must be recorded here; otherwise it would work
    // with an empty rectangle.
    for (int i = 0; i < 5; ++i) keepDesign(chkData(i));
    for (int i = 0; i < 4; ++i) keepDesign(lblData(i));
    for (QWidget* w : {static_cast<QWidget*>(cboClasses), static_cast<QWidget*>(cboRamps)}) keepDesign(w);
    for (int i = 1; i <= 7; ++i) keepDesign(cmdRange(i));
    keepDesign(cmdSave);

    // The tab order as designed.
    QWidget* order[] = {chkData(0),  chkData(1),  chkData(2),  cboDataType, cmdOpen,     cboParameter, cboClasses,
                        cboRamps,    cmdManageRamps, cmdRange(4), cmdRange(5), cmdRange(6), cmdSave,     cmdRange(1),
                        cmdRange(2), cmdRange(3), treeClasses, cmdRange(7), chkData(3),  chkData(4)};
    // The pairs are linked from front to back, as Qt needs for a chain; linking a later pair first
    // would let an earlier one break it.
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    // ---- handlers ----
    forms::on(cboDataType, &QComboBox::currentIndexChanged, this, QStringLiteral("cboDataType_Click"),
              [this](int pos) { cboDataType_Click(pos); });
    forms::on(cboParameter, &QComboBox::currentIndexChanged, this, QStringLiteral("cboParameter_Click"),
              [this](int pos) { cboParameter_Click(pos); });
    // toggled, like currentIndexChanged, also fires when code changes the control. The handlers
    // for the boxes, the source and the parameter therefore return at once while filling_ is set.
    for (int i = 0; i < 5; ++i)
        forms::on(chkData(i), &QCheckBox::toggled, this, QStringLiteral("chkData_Click"), [this, i] { chkData_Click(i); });
    forms::on(cmdOpen, &QPushButton::clicked, this, QStringLiteral("cmdOpen_Click"), [this] { cmdOpen_Click(); });
    for (int i = 1; i <= 7; ++i)
        forms::on(cmdRange(i), &QPushButton::clicked, this, QStringLiteral("cmdRange_Click"), [this, i] { cmdRange_Click(i); });
    forms::on(cmdSave, &QPushButton::clicked, this, QStringLiteral("cmdSave_Click"), [this] { cmdSave_Click(); });
    forms::on(cmdManageRamps, &QPushButton::clicked, this, QStringLiteral("cmdManageRamps_Click"), [this] {
        bool cancel = false;
        ShowManageColors.raise(cancel);
    });
    forms::onGotFocus(cboClasses, QStringLiteral("cboClasses_GotFocus"), [this] { cboClasses_GotFocus(); });
    forms::onKeyPress(cboClasses, QStringLiteral("cboClasses_KeyPress"), [](int& key) {
        if (key == 13) key = 0;
    });
    forms::on(cboClasses, &QComboBox::editTextChanged, this, QStringLiteral("cboClasses_Change"), [this] {
        // Limits the number while it is typed: 300 becomes 255 and 0 becomes 1. setEditText raises
        // this signal again, but the nested call finds a number within the range and goes no
        // deeper.
        if (readNumber(cboClasses->currentText()) > 255) cboClasses->setEditText(QStringLiteral("255"));
        if (readNumber(cboClasses->currentText()) < 1) cboClasses->setEditText(QStringLiteral("1"));
    });
    // activated fires only when the user picks an entry, so setting the list from code does not
    // reach this handler.
    forms::on(cboClasses, &QComboBox::activated, this, QStringLiteral("cboClasses_Click"), [this] { cboClasses_Click(); });
    forms::onLostFocus(cboClasses, QStringLiteral("cboClasses_LostFocus"), [this] { cboClasses_LostFocus(); });
    forms::on(cboRamps, &QComboBox::currentIndexChanged, this, QStringLiteral("cboRamps_Click"), [this] { cboRamps_Click(); });
    treeClasses->ItemClick.connect([this](int r, int c, int a, int b, int s) { treeClasses_ItemClick(r, c, a, b, s); });
    treeClasses->ItemDblClick.connect([this](int r, int c, int a, int b, int s) { treeClasses_ItemDblClick(r, c, a, b, s); });
    treeClasses->EditEnd.connect([this](bool& cancel, QString& text, int r, int c) { treeClasses_EditEnd(cancel, text, r, c); });
}

DataProperties::~DataProperties() = default;

// Without a data set the result is 0, so every test for an allowed feature fails.
int32_t DataProperties::flags() const { return dataSet_ ? static_cast<int32_t>(dataSet_->Flags()) : 0; }

void DataProperties::DoOK()
{
    // The edits are already in the data set, so accepting them only means dropping the state kept
    // for Cancel.
    if (dataSet_) dataSet_->RemoveStore();
}

void DataProperties::DoApply()
{
    if (!dataSet_) return;
    // The old state is replaced by the present one, so a later Cancel goes back to this Apply and
    // not to the settings before it.
    dataSet_->RemoveStore();
    dataSet_->Store();
}

void DataProperties::DoCancel()
{
    if (!dataSet_) return;
    // Restoring comes first, since the stored state is gone once RemoveStore has run.
    dataSet_->Restore();
    dataSet_->RemoveStore();
}

void DataProperties::TranslateControls()
{
    translateCaptionsAndToolTips();
    // Texts of another length: their room again.
    fitTexts();
    if (!languageActive()) return;
    // The tree's column titles are translated one by one, each in its own step, so that trouble
    // with one title does not keep the others from being tried.
    for (int c = 0; c < 4; ++c)
        skipOnError([&] { treeClasses->setColumnTitle(c, translated(treeClasses->ColumnTitle(c))); });
}

void DataProperties::ShowControl(QWidget* control, bool on) { ui::showControl(control, on, this); }

// Sets the three pointers together, so that shade_ and isoline_ belong to the same data set as
// dataSet_. Passing null clears all of them. Code that changes dataSet_ should come through here.
void DataProperties::takeDataSet(const std::shared_ptr<IDataSet>& dataSet)
{
    dataSet_ = dataSet;
    shade_ = dataSet ? com::queryInterface<IDataShade>(dataSet) : nullptr;
    isoline_ = dataSet ? com::queryInterface<IDataIsoline>(dataSet) : nullptr;
}

// Runs in an order that later steps rely on: first the data set, then its lists and boxes, then
// props_ and the controls that need it, and last the captions, which follow the visibility of
// their fields. Without a client the page keeps its contents.
void DataProperties::FillFromClient()
{
    if (!listsReady_) InitLists();
    const com::ObjectPtr client = Client();
    if (!client) return;
    // Held for the rest of the fill, because the setChecked and setCurrentIndex calls below would
    // otherwise run the handlers and write half-filled controls back into the data set.
    FillingScope filling(filling_, true);
    try {
        bool showsDataSet = false, hasData = false;
        fillStep([&] {
            props_.reset();
            dataSets_ = com::queryInterface<IDataSets>(client);
            if (dataSets_) {
                // A selection past the first that is no longer valid falls back to the first set.
                // Index 1 is taken as it stands, valid or not, and the later steps deal with an
                // invalid one.
                if (dataSets_->SelectedIndex() > 1 && !dataSets_->Item(dataSets_->SelectedIndex())->Valid())
                    dataSets_->setSelectedIndex(1);
                takeDataSet(dataSets_->Item(dataSets_->SelectedIndex()));
                // With nothing to show from the collection, the collection is let go too, so the
                // rest of the fill runs as for a client without data.
                if (!dataSet_) {
                    dataSets_.reset();
                    takeDataSet(nullptr);
                }
            } else {
                takeDataSet(com::queryInterface<IDataSet>(client));
            }
        });
        // The source list: the valid data sets of a collection. A single
        // data set has no list (it stays hidden, also on a page that showed
        // a collection before).
        fillStep([&] {
            sourceIndex_.clear();
            cboDataType->clear();
            if (!dataSets_) {
                cboDataType->hide();
                return;
            }
            int selected = -1;
            // The collection counts from 1 and the list from 0, and invalid sets are left out, so
            // sourceIndex_ keeps the link. With sets 1 to 4 and set 2 invalid it holds 1, 3, 4,
            // and list position 1 means set 3.
            for (int32_t i = 1; i <= dataSets_->Count(); ++i) {
                const auto set = dataSets_->Item(i);
                if (!set || !set->Valid()) continue;
                if (i == dataSets_->SelectedIndex()) selected = cboDataType->count();
                cboDataType->addItem(set->Name());
                sourceIndex_.push_back(i);
            }
            // Stays -1 when the selected set was left out, which shows no entry. It has to be set
            // explicitly, because Qt selects the first item added to an empty list by itself.
            cboDataType->setCurrentIndex(selected);
            cboDataType->setEnabled(cboDataType->count() >= 2);
            cboDataType->show();
            cmdOpen->hide();
        });
        if (dataSet_) {
            const int32_t f = flags();
            fillStep([&] { hasData = dataSet_->DataType() != 0; });
            fillStep([&] {
                chkData(0)->setVisible((f & mplDAllowVisible) && hasData);
                chkData(0)->setChecked(dataSet_->Visible());
                chkData(0)->setEnabled(true);
            });
            fillStep([&] {
                chkData(1)->setVisible((f & mplDAllowSmooth) && hasData);
                chkData(1)->setChecked(dataSet_->Smooth());
                chkData(1)->setEnabled(true);
            });
            fillStep([&] {
                lblDataFile->setText(dataSet_->FileName());
                lblDataFile->setVisible(!lblDataFile->text().isEmpty() && hasData);
            });
            fillStep([&] {
                // The button is for a single data set; for a collection the source list stands in
                // its place and the step above has hidden it.
                if (dataSets_) return;
                cmdOpen->setVisible(f & mplDAllowChangeDataType);
                cmdOpen->setEnabled(dataSet_->DataType() == 1);
            });
            fillStep([&] {
                cboParameter->clear();
                const int32_t count = dataSet_->ParameterCount();
                for (int32_t i = 1; i <= count; ++i) cboParameter->addItem(dataSet_->ParameterName(i));
                // A single parameter is shown but offers no choice. With several, the data set
                // counts from 1 and the list from 0, so selected parameter 3 is position 2.
                if (count == 0) {
                    cboParameter->setEnabled(false);
                    cboParameter->hide();
                } else if (count == 1) {
                    cboParameter->setEnabled(false);
                    cboParameter->setCurrentIndex(0);
                } else {
                    cboParameter->setCurrentIndex(dataSet_->ParameterSelected() - 1);
                    cboParameter->setEnabled(true);
                }
            });
            // An invalid data set leaves props_ null, which sends the fill into the branch that
            // hides the classification controls. The data set itself still counts as shown, so
            // lblNone stays away.
            fillStep([&] { props_ = dataSet_->Valid() ? dataSet_->Properties() : nullptr; });
            showsDataSet = true;
        } else {
            fillStep([&] {
                for (int i = 0; i < 5; ++i) chkData(i)->hide();
                lblDataFile->hide();
                cboDataType->hide();
                cboParameter->hide();
                for (QWidget* w : {static_cast<QWidget*>(treeClasses), static_cast<QWidget*>(cboClasses),
                                   static_cast<QWidget*>(cboRamps), static_cast<QWidget*>(cmdManageRamps),
                                   static_cast<QWidget*>(cboDataType), static_cast<QWidget*>(cmdOpen),
                                   static_cast<QWidget*>(cmdSave)})
                    ShowControl(w, false);
                for (int i = 0; i < 5; ++i) ShowControl(chkData(i), false);
                for (int i = 1; i <= 7; ++i) ShowControl(cmdRange(i), false);
            });
        }
        if (props_) {
            const int32_t f = flags();
            fillStep([&] {
                cboClasses->show();
                cboClasses->setEnabled(f & mplDAllowChangeNrOfClasses);
                cboRamps->show();
                cboRamps->setEnabled(f & mplDAllowChangeColors);
                SelectComboItemData(cboRamps, props_->ColorScheme());
                ShowControl(treeClasses, true);
                for (int i = 1; i <= 3; ++i) ShowControl(cmdRange(i), true);
                ShowControl(cmdSave, f & mplDAllowSave);
            });
            fillStep([&] {
                cboParameter->setVisible(dataSet_->ParameterCount() > 0);
                // The box makes sense only beside a parameter list, so it follows that list.
                // isHidden gives the right answer even when the page is not yet on screen.
                chkData(4)->setVisible(!cboParameter->isHidden());
                chkData(4)->setChecked(props_->Options() & mplDPClassifyByParameter);
            });
            fillStep([&] {
                ShowControl(cmdRange(4), f & mplDAllowDataOptions);
                ShowControl(cmdRange(5), f & mplDAllowDataClassify);
            });
            // Shading and isolines: a box and a button each, when the data
            // set has those settings and its flags allow them.
            auto offer = [&](bool present, int32_t allowed, int button, int box, const std::function<bool()>& enabled) {
                fillStep([&] {
                    // A data set without these settings gets neither button nor box, whatever its
                    // flags say. This return also keeps enabled from being called.
                    if (!present) {
                        ShowControl(cmdRange(button), false);
                        chkData(box)->hide();
                        return;
                    }
                    ShowControl(cmdRange(button), f & allowed);
                    chkData(box)->setVisible(f & allowed);
                    chkData(box)->setChecked(enabled());
                    chkData(box)->setEnabled(true);
                });
            };
            // The current state is passed as a function and not as a value: shade_ or isoline_ may
            // be null, and the pointer is followed only after present has been checked.
            offer(shade_ != nullptr, mplDAllowDataShade, 6, 2, [&] { return shade_->Enabled(); });
            offer(isoline_ != nullptr, mplDAllowIsolines, 7, 3, [&] { return isoline_->Enabled(); });
        } else {
            fillStep([&] {
                cboParameter->hide();
                chkData(4)->hide();
                treeClasses->hide();
                cboClasses->hide();
                cboRamps->hide();
                for (int i = 1; i <= 7; ++i) cmdRange(i)->hide();
                cmdSave->hide();
                ShowControl(cboDataType, false);
                chkData(2)->hide();
                chkData(3)->hide();
            });
        }
        fillStep([&] {
            lblNone->setVisible(!showsDataSet);
            placeNoneLabel(lblNone);
        });
        if (showsDataSet) fillStep([&] { ShowClasses(); });
        fillStep([&] { Line1->setVisible(hasData); });
        fillStep([&] {
            // Each caption copies the state of its field. This comes last because both branches
            // above still change which fields are shown.
            lblData(0)->setVisible(!cboDataType->isHidden());
            lblData(1)->setVisible(!cboRamps->isHidden());
            lblData(2)->setVisible(!cboClasses->isHidden());
            lblData(3)->setVisible(!cboParameter->isHidden());
        });
    } catch (const vb::AbortRoutine&) {
    }
}

void DataProperties::cboDataType_Click(int position)
{
    // The filling_ test stops the signals raised while the list is cleared and refilled, when
    // sourceIndex_ and the list may briefly disagree. The range test covers -1, which an empty
    // list reports.
    if (filling_ || !dataSets_ || position < 0 || position >= static_cast<int>(sourceIndex_.size())) return;
    // The data set whose name was chosen, whatever sets the list left out.
    dataSets_->setSelectedIndex(sourceIndex_[static_cast<std::size_t>(position)]);
    takeDataSet(dataSets_->Item(dataSets_->SelectedIndex()));
    FillFromClient();
    dirty_ = true;
}

void DataProperties::cboParameter_Click(int position)
{
    if (filling_ || !dataSet_ || position < 0) return;
    // Choosing the parameter already selected changes nothing, so it neither refills the page nor
    // marks it as edited.
    if (position + 1 == dataSet_->ParameterSelected()) return;
    dataSet_->setParameterSelected(position + 1);
    // The fill fetches the properties again after the switch, so ApplyClassification runs with
    // props_ renewed.
    FillFromClient();
    ApplyClassification(false);
    dirty_ = true;
}

void DataProperties::chkData_Click(int index)
{
    if (filling_ || !dataSet_) return;
    const bool on = chkData(index)->isChecked();
    switch (index) {
    case 0: dataSet_->setVisible(on); break;
    case 1: dataSet_->setSmooth(on); break;
    case 2:
        if (shade_) shade_->setEnabled(on);
        break;
    case 3:
        if (isoline_) isoline_->setEnabled(on);
        break;
    // This is box 4, classifying each parameter separately. It changes one bit of the options and
    // leaves the others as they were.
    default:
        if (!props_) break;
        if (on) {
            props_->setOptions(props_->Options() | mplDPClassifyByParameter);
        } else {
            props_->setOptions(props_->Options() & ~mplDPClassifyByParameter);
            // The automatic equal interval is kept only together with classification by parameter,
            // so clearing the box turns it into the plain equal interval. cmdRange_Click keeps the
            // same rule after the classify dialog.
            if (props_->ClassificationType() == mplCfEqualIntervalAutomatic) props_->setClassificationType(mplCfEqualInterval);
        }
        break;
    }
    dirty_ = true;
}

void DataProperties::cmdOpen_Click()
{
    if (!dataSet_) return;
    QString fileName;
    bool cancel = false;
    OpenDataFile.raise(fileName, cancel);
    // A cancelled choice leaves the file name and the page untouched. Otherwise the page is filled
    // again, since a new file may bring other parameters and classes.
    if (cancel) return;
    dataSet_->setFileName(fileName);
    FillFromClient();
}

void DataProperties::cmdRange_Click(int index)
{
    // Buttons 1 to 3 act on the class list directly, 4 to 7 ask the host through an event. Every
    // case ends with break and not with return, so that the pointer check after the switch is
    // reached.
    switch (index) {
    case 1: ReverseLimitOrder(); break;
    case 2: ReverseColorRange(); break;
    case 3: InterpolateColorRange(); break;
    case 4: {
        if (!dataSet_) break;
        bool isDirty = false;
        ShowDataOptions.raise(dataSet_, isDirty);
        if (isDirty) ApplyClassification(true);
        break;
    }
    case 5: {
        if (!dataSet_) break;
        bool isDirty = false;
        ShowDataClassify.raise(dataSet_, isDirty);
        if (props_) {
            if (isDirty) {
                // The text is replaced only when its number differs from the new count. This comes
                // before ApplyClassification, so the box already agrees with the properties when
                // the classes are applied.
                if (readNumber(cboClasses->currentText()) != props_->NrOfClasses())
                    cboClasses->setEditText(QString::number(props_->NrOfClasses()));
                ApplyClassification(true);
            }
            // Checked even when the host reports no change, so the pairing of automatic interval
            // and classification by parameter holds whenever this dialog closes.
            if (!(props_->Options() & mplDPClassifyByParameter) && props_->ClassificationType() == mplCfEqualIntervalAutomatic)
                props_->setClassificationType(mplCfEqualInterval);
        }
        break;
    }
    case 6: {
        if (!shade_) break;
        bool isDirty = false;
        ShowDataShade.raise(shade_, isDirty);
        // Shading, like the isolines below, leaves the class limits alone, so marking the page as
        // edited is enough and no classification is applied.
        if (isDirty) dirty_ = true;
        break;
    }
    case 7: {
        if (!isoline_) break;
        bool isDirty = false;
        ShowDataIsoline.raise(isoline_, isDirty);
        if (isDirty) dirty_ = true;
        break;
    }
    default: break;
    }
    // Takes back an hourglass that is still set after the action or the host's dialog; any other
    // pointer is left as it is.
    if (forms::MousePointer() == forms::vbHourglass) forms::setMousePointer(forms::vbDefault);
}

void DataProperties::keepDesign(QWidget* w)
{
    // Kept in twips, the units of the design, and turned into pixels on each use in fitTexts.
    design_.emplace_back(w, QRect(forms::Left(w), forms::Top(w), forms::Width(w), forms::Height(w)));
}

// Calculates on copies in a map and moves the widgets only at the end. Every call starts from
// design_ and not from the present geometry, so repeated calls do not add up and a shorter
// language gets its designed room back.
void DataProperties::fitTexts()
{
    using forms::twipsToPixelsX;
    using forms::twipsToPixelsY;
    // Back to the design, then room where the texts need more.
    std::map<const QWidget*, QRect> at;
    for (const auto& [w, r] : design_) {
        const QRect px(twipsToPixelsX(r.left()), twipsToPixelsY(r.top()), twipsToPixelsX(r.width()), twipsToPixelsY(r.height()));
        at[w] = px;
    }
    const QFontMetrics fm(font());
    // The ampersand only marks the shortcut letter and is not drawn, so "O&ptions..." is measured
    // as "Options...".
    const auto text = [](const QString& t) { return QString(t).remove(QLatin1Char('&')); };
    const auto checkNeed = [&](const QCheckBox* b) {
        return style()->pixelMetric(QStyle::PM_IndicatorWidth) + style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing)
               + fm.horizontalAdvance(text(b->text())) + 2;
    };
    // Heights: a line of the font, centred where the design has the field.
    const auto tallEnough = [&](QWidget* w, int least) {
        QRect& r = at[w];
        if (r.height() >= least) return;
        // Half of the missing height goes above, rounded down, and the rest below: a field 14 high
        // that needs 17 moves up by 1 and ends 2 lower.
        r.translate(0, -(least - r.height()) / 2);
        r.setHeight(least);
    };
    for (int i = 0; i < 5; ++i) tallEnough(chkData(i), fm.height() + 2);
    for (int i = 0; i < 4; ++i) tallEnough(lblData(i), fm.height());
    // The check boxes of the left column, wide enough for their texts.
    for (int i = 0; i < 4; ++i) at[chkData(i)].setWidth(std::max(at[chkData(i)].width(), checkNeed(chkData(i))));
    // Right-aligned captions grow to the left.
    const auto growLeft = [&](QLabel* l, int leftmost) {
        QRect& r = at[l];
        const int need = fm.horizontalAdvance(l->text()) + 2;
        // QRect's right() is the last pixel inside, hence the + 1. A caption at 10 with width 50
        // that needs 70 would start at -10; with leftmost 2 it starts at 2, is 58 wide, and the
        // missing 12 are returned.
        if (need > r.width()) r.setLeft(std::max(leftmost, r.right() + 1 - need));
        return std::max(0, need - r.width());
    };
    growLeft(lblData(0), 2);
    growLeft(lblData(3), 2);
    // The classification row: what its captions still lack moves the fields
    // after them to the right; the ramp box keeps its right edge.
    int shift = growLeft(lblData(2), 2);
    at[cboClasses].translate(shift, 0);
    QRect& ramp = at[lblData(1)];
    ramp.translate(shift, 0);
    // This caption has the class box on its left, so it grows to the right instead, and what it
    // gains is added to the shift of the ramp box.
    const int extra = std::max(0, fm.horizontalAdvance(lblData(1)->text()) + 2 - ramp.width());
    ramp.setWidth(ramp.width() + extra);
    shift += extra;
    QRect& ramps = at[cboRamps];
    const int rampsRight = ramps.right();
    ramps.setLeft(ramps.left() + shift);
    // Keeps the designed right edge while it can. After a large shift the left edge may have
    // passed it, and then the box is given 21 pixels.
    ramps.setRight(std::max(rampsRight, ramps.left() + 20));
    // "Classify each parameter separately" runs to the page's edge, and
    // starts further left (below the parameter's caption) when it needs to.
    QRect& classify = at[chkData(4)];
    classify.setRight(std::max(classify.right(), width() - 5));
    if (const int need = checkNeed(chkData(4)); need > classify.width())
        classify.setLeft(std::max(twipsToPixelsX(1980), classify.right() + 1 - need));
    // The text buttons of the bottom row, each as wide as its text needs,
    // one after the other, in the room before the picture buttons.
    const int start = at[cmdRange(4)].left();
    // The gap is taken from the design instead of being fixed, so it follows the screen's scale;
    // the - 1 is there because right() still belongs to the button.
    const int gap = at[cmdRange(5)].left() - at[cmdRange(4)].right() - 1;
    int widths[4], total = 0;
    // Hidden buttons are counted as well, so the places in the row do not depend on which of them
    // the data set allows.
    for (int i = 4; i <= 7; ++i)
        total += widths[i - 4] = std::max(at[cmdRange(i)].width(), fm.horizontalAdvance(text(cmdRange(i)->text())) + 8);
    // The picture buttons give way to the right, up to the page's edge.
    const int designedRoom = at[cmdSave].left() - gap - start - 3 * gap;
    const int slack = std::max(0, width() - 4 - (at[cmdRange(3)].right() + 1));
    // Moves the picture buttons only as far as needed and as the page allows. If the texts need
    // 300 of 283 pixels on a page 403 wide, 17 are wanted, but only 4 are free, which makes the
    // room 287.
    const int moved = std::clamp(total - designedRoom, 0, slack);
    for (QWidget* w : {static_cast<QWidget*>(cmdSave), static_cast<QWidget*>(cmdRange(1)), static_cast<QWidget*>(cmdRange(2)),
                       static_cast<QWidget*>(cmdRange(3))})
        at[w].translate(moved, 0);
    const int room = designedRoom + moved;
    int left = start;
    for (int i = 4; i <= 7; ++i) {
        QRect& r = at[cmdRange(i)];
        r.moveLeft(left);
        // When the room is still too small, all four shrink in proportion: a width of 75 with 287
        // for 300 becomes 71. The division rounds down, so together they do not exceed the room.
        r.setWidth(total > room ? widths[i - 4] * room / total : widths[i - 4]);
        left = r.right() + 1 + gap;
    }
    for (const auto& [w, r] : design_) {
        // The lookup succeeds for every entry, as the map was filled from the same list at the
        // start.
        const QRect& want = at[w];
        // The bottom row's tops belong to the layout below.
        if (qobject_cast<QPushButton*>(w))
            w->setGeometry(want.left(), w->y(), want.width(), w->height());
        else
            w->setGeometry(want);
    }
}

void DataProperties::UserControl_Resize()
{
    // Comes first, because it sets left edges and widths and leaves the tops of the buttons to the
    // lines below.
    fitTexts();
    placeNoneLabel(lblNone);
    // Puts the row 4 pixels above the lower edge, and the tree gets the height between. On a page
    // 312 high with buttons of 25, top is 283, and a tree starting at 112 becomes 167 high.
    const int top = height() - cmdSave->height() - 4;
    cmdSave->move(cmdSave->x(), top);
    for (int i = 1; i <= 7; ++i) cmdRange(i)->move(cmdRange(i)->x(), top);
    const int treeHeight = top - treeClasses->y() - 4;
    // On a page too low for the tree it keeps its last height, so it is not given a negative one.
    if (treeHeight > 4) treeClasses->resize(treeClasses->width(), treeHeight);
}

} // namespace ovnmctrl
