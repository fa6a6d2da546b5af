// The classification section of the data page: the class count and colour
// ramp boxes, the classes tree with its in-place edits, the range buttons
// and saving the classification settings to their file (the legend file).
#include "map/controls/DataProperties.h"

#include "map/controls/ColorDialog.h"
#include "map/controls/Resources.h"
#include "map/controls/Shared.h"

#include "forms/Application.h"
#include "forms/Beep.h"
#include "forms/Prompts.h"
#include "map/classify/VariantArrays.h"
#include "map/contracts/Contracts.h"
#include "map/contracts/Enums.h"
#include "vb/Conversion.h"

namespace ovnmctrl {

namespace {

// Black is written into the tree as the colour 1: the tree took a cell
// colour of 0 for "no colour". A cell reading 1 stands for black.
constexpr int32_t kSubstituteBlack = 1;

// The type travels as the item data of its entry, because position and type part ways: "Classify
// by ID Values" stands at position 3 but carries 6, and "Classify by Name" at position 4 carries
// 3.
struct DataTypeEntry {
    const char* text;
    int32_t type;
};
const DataTypeEntry kDataTypes[] = {{"<None>", 0},          {"Data from file", 1},   {"Classify by ID", 2},
                                    {"Classify by ID Values", 6}, {"Classify by Name", 3}, {"Classify by Index", 4}};

// InitLists stores the scheme as item data, and ApplyClassification reads it back from there.
// "Simple 16 Colors", for example, stands at position 24 and carries 23.
struct RampEntry {
    const char* text;
    int32_t scheme;
};
// The rainbow stands before the three fixed palettes although its value is
// the highest: entries are found by their value, never by position.
const RampEntry kRamps[] = {
    {"Red monochromatic", 0},
    {"Orange monochromatic", 1},
    {"Yellow monochromatic", 2},
    {"Chartreuse monochromatic", 3},
    {"Green monochromatic", 4},
    {"Blue-Green monochromatic", 5},
    {"Cyan monochromatic", 6},
    {"Blue monochromatic", 7},
    {"Purple monochromatic", 8},
    {"Magenta monochromatic", 9},
    {"Gray monochromatic", 10},
    {"Blue to Red dichromatic", 11},
    {"Gray to Red dichromatic", 12},
    {"Blue to Orange dichromatic", 13},
    {"Purple to Orange dichromatic", 14},
    {"Green to Red dichromatic", 15},
    {"Green to Orange dichromatic", 16},
    {"Cyan to Red dichromatic", 17},
    {"Cyan to Orange dichromatic", 18},
    {"Yellow to Orange to Red dichromatic", 19},
    {"Red to Purple to Blue dichromatic", 20},
    {"Green to Cyan to Blue dichromatic", 21},
    {"Yellow to Green to Blue dichromatic", 22},
    {"Rainbow Colors", mplCRRainBow},
    {"Simple 16 Colors", 23},
    {"Quick Basic Colors", 24},
    {"Gamut Colors", 25},
    {"User Defined Scheme", mplCRUserDefined},
};

} // namespace

// Fills the three boxes with their signals blocked, since a combo box may select an entry by
// itself while it is being filled and would then run the click handlers before a data set is
// shown.
void DataProperties::InitLists()
{
    listsReady_ = true;
    cmdOpen->setToolTip(QStringLiteral("Browse..."));
    {
        const QSignalBlocker quiet(cboDataType);
        cboDataType->clear();
        for (const DataTypeEntry& e : kDataTypes)
            cboDataType->addItem(translated(QString::fromLatin1(e.text)), e.type);
        // Leaves no source selected until the client's own type is known.
        cboDataType->setCurrentIndex(-1);
    }
    {
        const QSignalBlocker quiet(cboClasses);
        cboClasses->setEnabled(false);
        cboClasses->clear();
        for (int i = 1; i <= 64; ++i) cboClasses->addItem(QString::number(i));
        cboClasses->setEnabled(true);
    }
    {
        const QSignalBlocker quiet(cboRamps);
        cboRamps->setEnabled(false);
        for (const RampEntry& e : kRamps) cboRamps->addItem(translated(QString::fromLatin1(e.text)), e.scheme);
        cboRamps->setCurrentIndex(-1);
        cboRamps->setEnabled(true);
    }
}

// Shows a count in the editable class box. 8 selects entry 7 and writes its text, replacing
// whatever was typed; a count outside the 64 listed ones, such as 100, has no entry and appears as
// text only. Both callers here hold filling_, so cboClasses_Click ignores the change.
void DataProperties::showClassCount(int32_t n)
{
    if (n >= 1 && n <= cboClasses->count()) {
        cboClasses->setCurrentIndex(n - 1);
        cboClasses->setEditText(cboClasses->itemText(n - 1));
    } else {
        cboClasses->setEditText(QString::number(n));
    }
}

// Carries the class count and ramp from the boxes into the settings, then refills the tree from
// what the settings hold afterwards. It reclassifies only when there are no colours yet, when the
// ramp or count differs, or when forced; going from 5 classes to 7 does, choosing 5 again only
// redraws. Reclassifying replaces the user's labels with default ones.
void DataProperties::ApplyClassification(bool force)
{
    if (!dataSet_ || !props_ || !isPageNumber(cboClasses->currentText())) return;
    FillingScope filling(filling_, true);
    const int32_t n = vb::CLngFinite(readNumber(cboClasses->currentText()));
    // With no ramp selected the first one is taken, so that the box shows the scheme actually
    // applied.
    if (cboRamps->currentIndex() < 0) cboRamps->setCurrentIndex(0);
    const int32_t ramp = cboRamps->currentData().toInt();
    const int32_t count = props_->NrOfClasses();
    const int32_t scheme = props_->ColorScheme();
    const auto colors = ovnclsfy::toLongArray(props_->Colors());
    std::optional<vb::Array<QString>> labels;
    if (!colors || ramp != scheme || n != count || force) {
        // Scheme and count must be set before Reclassify, which works from them; the default
        // labels are read after it because they describe the new classes.
        props_->setColorScheme(ramp);
        props_->setNrOfClasses(n);
        props_->Reclassify();
        // The classes are new: the list shows their default labels, and the
        // settings take the same ones, so that OK and Apply apply what the
        // list shows (classes of the user's own limits would otherwise keep
        // their old labels behind the new ones shown).
        vb::Array<QString> defaults(1, std::max(n, 1));
        // The array runs from 1 like the classes, and its upper bound is kept at 1 or more, so its
        // bounds stay valid even for a count of 0.
        for (int32_t i = 1; i <= n; ++i) defaults(i) = props_->GetDefaultLabel(i);
        props_->setLabels(ovnclsfy::toVariant(defaults));
        labels = defaults;
    }
    // The count is read back instead of reusing n, so the tree and the box follow the settings if
    // they hold another number than was asked for. Without a reclassification labels is empty, and
    // the label column stays as it is.
    const int32_t m = props_->NrOfClasses();
    FillClassesTree(m, ovnclsfy::toLongArray(props_->Colors()), ovnclsfy::toDoubleArray(props_->Limits()), labels,
                    props_->ValueFormat());
    showClassCount(m);
    dirty_ = true;
}

// Shows the settings as they stand, stored labels included, without reclassifying or marking the
// page dirty. Holding filling_ keeps the box changes from coming back through the click handlers
// as user input.
void DataProperties::ShowClasses()
{
    if (!dataSet_ || !props_) return;
    FillingScope filling(filling_, true);
    const int32_t n = props_->NrOfClasses();
    const int32_t scheme = props_->ColorScheme();
    FillClassesTree(n, ovnclsfy::toLongArray(props_->Colors()), ovnclsfy::toDoubleArray(props_->Limits()),
                    ovnclsfy::toStringArray(props_->Labels()), props_->ValueFormat());
    showClassCount(n);
    SelectComboItemData(cboRamps, scheme);
}

// Writes classes 1 to n into rows 0 to n - 1. Each cell is written under its own skipOnError, so
// one that fails keeps its old content and the others are still filled. Missing colours, limits or
// labels leave their column untouched.
void DataProperties::FillClassesTree(int32_t n, const std::optional<vb::Array<int32_t>>& colors,
                                     const std::optional<vb::Array<double>>& limits,
                                     const std::optional<vb::Array<QString>>& labels, const QString& format)
{
    treeClasses->setUpdatesSuspended(true);
    skipOnError([&] {
        // Rows are added or removed only when their number changes; fewer
        // rows means all of them anew.
        if (treeClasses->RowCount() > n) treeClasses->ClearRows();
        while (treeClasses->RowCount() < n) treeClasses->AddRow();
    });
    const QPixmap checked = controlPicture("CHECKED"), unchecked = controlPicture("UNCHECKED");
    for (int32_t i = 1; i <= n; ++i) {
        const int row = i - 1;
        skipOnError([&] { treeClasses->setCellPicture(row, 1, props_->ColorFixed(i) ? checked : unchecked); });
        skipOnError([&] {
            int32_t c = colors.value()(i);
            if (c == 0) c = kSubstituteBlack;
            treeClasses->setCellColor(row, 0, c);
            treeClasses->setCellSecondColor(row, 0, c);
        });
        bool beyond = false;
        // Ends the filling at the first class without a limit. With 5 classes and limits up to 4,
        // the fifth row still gets its mark and colour, but neither limit nor label.
        skipOnError([&] { beyond = limits && i > limits->UBound(); });
        if (beyond) break;
        skipOnError([&] {
            if (limits) treeClasses->setCellText(row, 2, formatClassValue((*limits)(i), format));
        });
        skipOnError([&] {
            if (labels) treeClasses->setCellText(row, 3, (*labels)(i));
        });
    }
    treeClasses->setUpdatesSuspended(false);
}

// Repaints the colours alone, leaving marks, limits and labels in place. Row 0 takes colour 1, and
// a row for which no colour can be read keeps the one it has.
void DataProperties::PaintColorColumn(const std::optional<vb::Array<int32_t>>& colors)
{
    treeClasses->setUpdatesSuspended(true);
    for (int row = 0; row < treeClasses->RowCount(); ++row)
        skipOnError([&] {
            // Black goes in as 0 here.
            const int32_t c = colors.value()(row + 1);
            treeClasses->setCellColor(row, 0, c);
            treeClasses->setCellSecondColor(row, 0, c);
        });
    treeClasses->setUpdatesSuspended(false);
}

// Gives one class, counted from 1, its default label in both the settings and the tree. An index
// outside the classes is ignored.
void DataProperties::ResetClassLabel(int32_t index)
{
    if (!props_ || index < 1 || index > props_->NrOfClasses()) return;
    skipOnError([&] {
        props_->setLabel(index, props_->GetDefaultLabel(index));
        treeClasses->setCellText(index - 1, 3, props_->Label(index));
    });
}

// Remembers the count on entry, for cboClasses_LostFocus to tell whether it was edited and to
// restore it if the new text is refused.
void DataProperties::cboClasses_GotFocus()
{
    if (filling_) return;
    classCountText_ = cboClasses->currentText().trimmed();
}

void DataProperties::cboClasses_Click()
{
    if (filling_ || !isPageNumber(cboClasses->currentText())) return;
    ApplyClassification(false);
    // The count just applied becomes the remembered one, so leaving the box afterwards does not
    // apply it a second time.
    classCountText_ = cboClasses->currentText().trimmed();
}

// Applies a typed count once the box is left. Text equal to the remembered count does nothing; "0"
// beeps, puts the old count back and returns the focus to the box.
void DataProperties::cboClasses_LostFocus()
{
    if (filling_) return;
    if (cboClasses->currentText().trimmed() == classCountText_) return;
    // A count that reads two ways ("1.250") is refused as one below 1 is.
    if (readNumber(cboClasses->currentText()) <= 0 || readsTwoWays(cboClasses->currentText())) {
        forms::Beep();
        cboClasses->setEditText(classCountText_);
        cboClasses->setFocus();
        return;
    }
    ApplyClassification(false);
}

void DataProperties::cboRamps_Click()
{
    if (filling_) return;
    ApplyClassification(false);
    update();
    treeClasses->viewport()->update();
}

// A click on column 1 toggles the fixed-colour mark, while columns 2 and 3 open the cell for
// editing if the flags allow it and beep otherwise. Colours are changed by double click instead.
void DataProperties::treeClasses_ItemClick(int row, int column, int area, int, int)
{
    if (row == -1 || area != forms::TreeView::tvHitCell || !dataSet_) return;
    if (column == 1) {
        if (!props_) return;
        const bool fixed = !props_->ColorFixed(row + 1);
        props_->setColorFixed(row + 1, fixed);
        // The picture follows the value read back, so it shows what the settings hold.
        treeClasses->setCellPicture(row, 1, controlPicture(props_->ColorFixed(row + 1) ? "CHECKED" : "UNCHECKED"));
    } else if (column == 2) {
        if (flags() & mplDAllowEditLimits) treeClasses->EditCell(row, 2);
        else forms::Beep();
    } else if (column == 3) {
        if (flags() & mplDAllowEditLabels) treeClasses->EditCell(row, 3);
        else forms::Beep();
    }
}

// Takes over an edited limit or label. A limit that is not a number is refused through cancel,
// before anything in the settings or the dirty mark changes.
void DataProperties::treeClasses_EditEnd(bool& cancel, QString& text, int row, int column)
{
    if (column == 2) {
        if (!vb::IsNumericTyped(text)) {
            forms::Beep();
            cancel = true;
            return;
        }
        // The limit as the cell shows it: in the user's number format.
        const double value = vb::CDblTyped(text);
        if (props_ && value != props_->Limit(row + 1).toDouble()) {
            props_->setLimit(row + 1, value);
            ResetClassLabel(row + 1);
            // A changed limit also affects the class after it, so both labels are renewed, once
            // the new limit is set: editing row 2 of 5 classes resets the labels of classes 3 and
            // 4, editing the last row only its own.
            if (row + 1 < props_->NrOfClasses()) ResetClassLabel(row + 2);
            props_->setClassificationType(mplCfUserDefined);
        }
    } else if (column == 3) {
        if (props_) props_->setLabel(row + 1, text);
    }
    dirty_ = true;
}

// Lets the user choose one class's colour. The result starts at -1, which means nothing chosen, so
// a failure in the dialog step also leaves the class as it was.
void DataProperties::treeClasses_ItemDblClick(int row, int column, int area, int, int)
{
    if (column != 0 || row == -1 || area != forms::TreeView::tvHitCell || !dataSet_ || !props_) return;
    if (!(flags() & mplDAllowEditColors)) return;
    CColorDialog& chooser = readyColorDialog(this);
    int32_t old = 0;
    int32_t chosen = -1;
    skipOnError([&] {
        old = treeClasses->CellColor(row, 0);
        if (old == kSubstituteBlack) old = 0;
        chooser.setColor(old);
        chosen = chooser.Color();
    });
    if (chosen == -1) return;
    if (chosen != old) {
        skipOnError([&] { props_->setColor(row + 1, chosen); });
        // The scheme is set before the ramp box moves. Should that selection run cboRamps_Click,
        // ApplyClassification finds ramp and scheme equal and does not reclassify over the chosen
        // colour.
        skipOnError([&] { props_->setColorScheme(mplCRUserDefined); });
        skipOnError([&] { SelectComboItemData(cboRamps, mplCRUserDefined); });
        skipOnError([&] {
            const int32_t c = chosen == 0 ? kSubstituteBlack : chosen;
            treeClasses->setCellColor(row, 0, c);
            treeClasses->setCellSecondColor(row, 0, c);
        });
        dirty_ = true;
    }
    // Custom colours are kept even when the class colour stays the same, but not when nothing was
    // chosen.
    skipOnError([&] { SaveCustomColors(chooser); });
}

// Flips the order of the limits and shows the new direction on its button. The reclassification
// must be forced, because neither count nor ramp has changed; it also resets the labels to their
// defaults.
void DataProperties::ReverseLimitOrder()
{
    forms::setMousePointer(forms::vbHourglass);
    if (!props_) return;
    props_->setClassificationFlipped(!props_->ClassificationFlipped());
    cmdRange(1)->setIcon(QIcon(controlPicture(props_->ClassificationFlipped() ? "RANGEUP" : "RANGEDOWN")));
    ApplyClassification(true);
    dirty_ = true;
}

// Flips the direction of the ramp. This is forced for the same reason as in ReverseLimitOrder, and
// likewise brings back the default labels.
void DataProperties::ReverseColorRange()
{
    forms::setMousePointer(forms::vbHourglass);
    if (!props_) return;
    props_->setColorSchemeFlipped(!props_->ColorSchemeFlipped());
    ApplyClassification(true);
    dirty_ = true;
}

// Unlike the two reversals this does not reclassify: only the colours are repainted, so limits and
// labels survive. When InterpolateColors reports false, nothing is shown or marked dirty.
void DataProperties::InterpolateColorRange()
{
    if (!props_ || !props_->InterpolateColors()) return;
    PaintColorColumn(ovnclsfy::toLongArray(props_->Colors()));
    SelectComboItemData(cboRamps, props_->ColorScheme());
    dirty_ = true;
}

// Saves the settings as they are now, edits in the tree included, since those go into the settings
// at once. Nothing changes unless the user answers yes.
void DataProperties::cmdSave_Click()
{
    if (!props_) return;
    QString question;
    skipOnError([&] {
        question = QStringLiteral("Are you sure you want to save the legend properties") + QStringLiteral(" for parameter: ")
                   + QLatin1Char('"') + props_->Parameter().trimmed() + QLatin1Char('"') + QStringLiteral("\r\n")
                   + QStringLiteral("to legend file: ") + QLatin1Char('"') + props_->FileName() + QLatin1Char('"')
                   + QLatin1Char('?');
    });
    if (forms::MsgBox(question, forms::vbQuestion | forms::vbYesNo, QStringLiteral("Save")) != forms::vbYes) return;
    skipOnError([&] {
        // The automatic equal-interval type becomes the plain one before saving. This alters the
        // settings in use as well as the file, and stays so if the save then fails.
        if (props_->ClassificationType() == mplCfEqualIntervalAutomatic) props_->setClassificationType(mplCfEqualInterval);
    });
    // Starts as false, so an error raised inside Save is reported just like a save that returns
    // false.
    bool saved = false;
    skipOnError([&] { saved = props_->Save(); });
    // A save that failed is told, not passed over as a success.
    if (!saved)
        forms::MsgBox(QStringLiteral("The legend settings could not be saved to the legend file \"") + props_->FileName()
                          + QStringLiteral("\"."),
                      forms::vbExclamation | forms::vbOKOnly, QStringLiteral("Save"));
}

} // namespace ovnmctrl
