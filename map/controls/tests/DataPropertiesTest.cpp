// The data page: which fields the data set's flags offer, the data sets of
// a collection, the events the host answers, and the classification: the
// classes tree with its edits, the class count and ramp boxes, the range
// buttons and saving the legend file.
#include "ControlsTestSupport.h"

#include "map/controls/DataProperties.h"
#include "map/controls/Resources.h"

#include "forms/Application.h"
#include "forms/Beep.h"
#include "forms/CommonDialogs.h"
#include "forms/Prompts.h"
#include "map/classify/VariantArrays.h"
#include "vb/Locale.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace ovnmctrl;
using namespace controls_test;

namespace {

constexpr int32_t kAll = 0x7FFF;

// Classification settings of the map library, saving counted.
class CountedSettings : public CDataProperties {
public:
    int saves = 0;

protected:
    bool IDataProperties_Save() override
    {
        ++saves;
        return CDataProperties::IDataProperties_Save();
    }
};

// Five equal classes of 0..10.
std::shared_ptr<CountedSettings> fiveClasses()
{
    auto p = std::make_shared<CountedSettings>();
    p->setMinValue(0);
    p->setMaxValue(10);
    p->setNrOfClasses(5);
    p->setColorScheme(mplCRBlueMono);
    p->Reclassify();
    return p;
}

std::shared_ptr<FakeGridDataSet> gridSet(int32_t flags = kAll, const QString& name = QStringLiteral("Waterdiepte"))
{
    auto set = std::make_shared<FakeGridDataSet>();
    set->flags = flags;
    set->name = name;
    set->fileName = QStringLiteral("/data/diepte.bil");
    set->properties = fiveClasses();
    return set;
}

CountedSettings& settingsOf(const FakeDataSet& set) { return static_cast<CountedSettings&>(*set.properties); }

} // namespace

TEST(DataPage, TheFlagsDecideWhatIsOffered)
{
    struct Case {
        const char* what;
        int32_t flags;
        int32_t dataType;
        bool grid, valid;
        // visible: data, smooth, shade, isolines, classify-per-parameter,
        // options, classify, shading, isolines buttons, save, tree
        std::array<bool, 11> shown;
        bool countEnabled, rampEnabled;
    };
    const Case cases[] = {
        {"everything", kAll, 1, true, true, {true, true, true, true, false, true, true, true, true, true, true}, true, true},
        {"nothing allowed", 0, 1, true, true, {false, false, false, false, false, false, false, false, false, false, true}, false, false},
        {"visible and smooth", mplDAllowVisible | mplDAllowSmooth, 1, false, true,
         {true, true, false, false, false, false, false, false, false, false, true}, false, false},
        {"no data: the data boxes hide whatever the flags", kAll, 0, true, true,
         {false, false, true, true, false, true, true, true, true, true, true}, true, true},
        {"no shade or isoline settings", kAll, 1, false, true,
         {true, true, false, false, false, true, true, false, false, true, true}, true, true},
        {"not valid: no classification", kAll, 1, true, false,
         {true, true, false, false, false, false, false, false, false, false, false}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<FakeDataSet> set = c.grid ? gridSet(c.flags) : std::make_shared<FakeDataSet>();
        set->flags = c.flags;
        set->dataType = c.dataType;
        set->valid = c.valid;
        set->properties = fiveClasses();
        auto page = pageOn<DataProperties>(set);
        const std::array<QWidget*, 11> fields = {page->chkData(0),  page->chkData(1),  page->chkData(2),
                                                 page->chkData(3),  page->chkData(4),  page->cmdRange(4),
                                                 page->cmdRange(5), page->cmdRange(6), page->cmdRange(7),
                                                 page->cmdSave,     page->treeClasses};
        for (std::size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(shown(fields[i]), c.shown[i]) << fields[i]->objectName().toStdString();
        EXPECT_EQ(shown(page->lblNone), false);
        if (c.valid) {
            EXPECT_EQ(page->cboClasses->isEnabled(), c.countEnabled);
            EXPECT_EQ(page->cboRamps->isEnabled(), c.rampEnabled);
            EXPECT_EQ(shown(page->lblData(2)), true) << "the caption follows its box";
        }
        EXPECT_EQ(shown(page->Line1), c.dataType != 0);
        EXPECT_FALSE(shown(page->cboDataType)) << "a single data set has no source list";
        EXPECT_FALSE(page->IsDirty());
    }
    // A client that is no data set: only the text that says so.
    const auto unrelated = std::make_shared<Unrelated>();
    auto page = pageOn<DataProperties>(unrelated);
    EXPECT_TRUE(shown(page->lblNone));
    EXPECT_FALSE(shown(page->treeClasses));
    EXPECT_FALSE(shown(page->chkData(0)));
    EXPECT_FALSE(shown(page->Line1));
}

TEST(DataPage, TheBrowseButtonOfASingleDataSet)
{
    auto set = gridSet(mplDAllowChangeDataType);
    auto page = pageOn<DataProperties>(set);
    EXPECT_TRUE(shown(page->cmdOpen));
    EXPECT_TRUE(page->cmdOpen->isEnabled());
    int asked = 0;
    bool cancel = true;
    page->OpenDataFile.connect([&](QString& name, bool& c) {
        ++asked;
        EXPECT_TRUE(name.isEmpty());
        c = cancel;
    });
    page->cmdOpen->click();
    EXPECT_EQ(set->fileName, "/data/diepte.bil");
    cancel = false;
    page->cmdOpen->click();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(set->fileName, "") << "an empty name is taken too";
    EXPECT_FALSE(page->IsDirty());
}

TEST(DataPage, TheDataSetsOfACollection)
{
    auto sets = std::make_shared<FakeDataSets>();
    auto a = gridSet(kAll, "Diepte"), b = gridSet(kAll, "Snelheid"), c = gridSet(kAll, "Waterstand");
    b->valid = false;
    sets->items = {a, b, c};
    // A selected data set that is not valid gives way to the first.
    sets->selected = 2;
    auto page = pageOn<DataProperties>(sets);
    EXPECT_EQ(sets->selected, 1);
    EXPECT_EQ(page->currentDataSet(), a);
    // The list leaves it out; a name chosen selects that very data set.
    ASSERT_EQ(page->cboDataType->count(), 2);
    EXPECT_EQ(page->cboDataType->itemText(1), "Waterstand");
    EXPECT_TRUE(page->cboDataType->isEnabled());
    EXPECT_TRUE(shown(page->cboDataType));
    EXPECT_TRUE(shown(page->lblData(0)));
    EXPECT_FALSE(shown(page->cmdOpen));
    page->cboDataType->setCurrentIndex(1);
    EXPECT_EQ(sets->selected, 3);
    EXPECT_EQ(page->currentDataSet(), c);
    EXPECT_TRUE(page->IsDirty());
    page->RefreshContents();
    EXPECT_EQ(page->cboDataType->currentIndex(), 1) << "the list shows the selected set";

    // One valid data set: the list is there but cannot be changed.
    auto single = std::make_shared<FakeDataSets>();
    single->items = {a, b};
    auto other = pageOn<DataProperties>(single);
    EXPECT_FALSE(other->cboDataType->isEnabled());
    // The same page on a single data set hides the list again.
    other->setClient(c);
    other->RefreshContents();
    EXPECT_FALSE(shown(other->cboDataType));
    EXPECT_FALSE(shown(other->lblData(0)));
}

TEST(DataPage, ParametersAndTheirClassification)
{
    auto set = gridSet();
    set->parameters = QStringList{"Diepte", "Snelheid"};
    set->parameterSelected = 2;
    auto page = pageOn<DataProperties>(set);
    EXPECT_EQ(page->cboParameter->currentText(), "Snelheid");
    EXPECT_TRUE(page->cboParameter->isEnabled());
    EXPECT_TRUE(shown(page->chkData(4)));
    page->cboParameter->setCurrentIndex(0);
    EXPECT_EQ(set->parameterSelected, 1);
    EXPECT_TRUE(page->IsDirty());

    // Classifying each parameter apart: unchecked, automatic equal
    // intervals become equal intervals.
    auto& settings = settingsOf(*set);
    settings.setClassificationType(mplCfEqualIntervalAutomatic);
    page->chkData(4)->setChecked(true);
    EXPECT_EQ(settings.Options() & mplDPClassifyByParameter, 1);
    EXPECT_EQ(settings.ClassificationType(), mplCfEqualIntervalAutomatic);
    page->chkData(4)->setChecked(false);
    EXPECT_EQ(settings.Options(), 0);
    EXPECT_EQ(settings.ClassificationType(), mplCfEqualInterval);
}

TEST(DataPage, TheHostsAnswersToItsDialogs)
{
    auto set = gridSet();
    auto page = pageOn<DataProperties>(set);
    auto& settings = settingsOf(*set);
    // Classification answered "not changed" still turns automatic equal
    // intervals into equal intervals.
    settings.setClassificationType(mplCfEqualIntervalAutomatic);
    bool changed = false;
    page->ShowDataClassify.connect([&](const std::shared_ptr<IDataSet>& s, bool& dirty) {
        EXPECT_EQ(s, set);
        dirty = changed;
        if (changed) settings.setNrOfClasses(7);
    });
    page->cmdRange(5)->click();
    EXPECT_EQ(settings.ClassificationType(), mplCfEqualInterval);
    EXPECT_FALSE(page->IsDirty());
    changed = true;
    page->cmdRange(5)->click();
    EXPECT_EQ(page->cboClasses->currentText(), "7");
    EXPECT_EQ(page->treeClasses->RowCount(), 7);
    EXPECT_TRUE(page->IsDirty());

    // Data options answered dirty classify anew (the labels shown become
    // the default ones) and mark the page.
    page->setIsDirty(false);
    settings.setLabel(1, QStringLiteral("eigen"));
    page->ShowDataOptions.connect([](const std::shared_ptr<IDataSet>&, bool& dirty) { dirty = true; });
    page->cmdRange(4)->click();
    EXPECT_TRUE(page->IsDirty());
    EXPECT_EQ(page->treeClasses->CellText(0, 3), settings.GetDefaultLabel(1));

    // Shading and isolines answered dirty only mark the page.
    page->setIsDirty(false);
    page->ShowDataShade.connect([](const std::shared_ptr<IDataShade>& s, bool& dirty) {
        EXPECT_NE(s, nullptr);
        dirty = true;
    });
    page->ShowDataIsoline.connect([](const std::shared_ptr<IDataIsoline>&, bool&) {});
    page->cmdRange(7)->click();
    EXPECT_FALSE(page->IsDirty());
    page->cmdRange(6)->click();
    EXPECT_TRUE(page->IsDirty());

    // OK, Apply and Cancel on the data set's snapshot.
    page->DoOK();
    page->DoApply();
    page->DoCancel();
    EXPECT_EQ(set->calls, "XXSRX");
}

TEST(DataPage, TheClassesTreeShowsTheSettings)
{
    vb::LocaleScope dutch{QStringLiteral("nl_NL")};
    auto set = gridSet();
    auto& settings = settingsOf(*set);
    settings.setValueFormat(QStringLiteral("0.00"));
    settings.setColor(2, 0);
    settings.setColorFixed(3, true);
    settings.setLabel(1, QStringLiteral("ondiep"));
    auto page = pageOn<DataProperties>(set);
    forms::TreeView& tree = *page->treeClasses;
    ASSERT_EQ(tree.RowCount(), 5);
    EXPECT_EQ(tree.CellText(0, 2), "2,00");
    EXPECT_EQ(tree.CellText(4, 2), "10,00");
    EXPECT_EQ(tree.CellText(0, 3), "ondiep");
    EXPECT_EQ(tree.CellColor(1, 0), 1) << "black as the substitute black";
    EXPECT_EQ(tree.CellColor(0, 0), settings.Color(1));
    EXPECT_EQ(tree.ColumnTitle(2), "Limit");
    EXPECT_EQ(page->cboClasses->currentText(), "5");
    EXPECT_EQ(page->cboRamps->currentData().toInt(), mplCRBlueMono);
    EXPECT_FALSE(page->IsDirty()) << "showing the classes changes nothing";

    // The fixed-colour mark toggles the setting without making the page dirty.
    page->treeClasses_ItemClick(2, 1, forms::TreeView::tvHitCell, 1, 0);
    EXPECT_FALSE(settings.ColorFixed(3));
    EXPECT_FALSE(page->IsDirty());
}

TEST(DataPage, EditingALimitResetsTheLabelsAndMakesTheClassesUserDefined)
{
    auto set = gridSet();
    auto& settings = settingsOf(*set);
    for (int i = 1; i <= 5; ++i) settings.setLabel(i, QStringLiteral("klasse %1").arg(i));
    auto page = pageOn<DataProperties>(set);
    forms::TreeView& tree = *page->treeClasses;
    page->show();
    // A real in-place edit: the limit of class 2 becomes 5.
    page->treeClasses_ItemClick(1, 2, forms::TreeView::tvHitCell, 1, 0);
    auto* editor = tree.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("5"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(settings.Limit(2), 5);
    EXPECT_EQ(settings.Label(1), "klasse 1");
    EXPECT_EQ(settings.Label(2), settings.GetDefaultLabel(2));
    EXPECT_EQ(settings.Label(3), settings.GetDefaultLabel(3));
    EXPECT_EQ(settings.Label(4), "klasse 4");
    EXPECT_EQ(tree.CellText(1, 3), settings.GetDefaultLabel(2));
    EXPECT_EQ(tree.CellText(1, 2), "5") << "the typed text stays until the next fill";
    EXPECT_EQ(settings.ClassificationType(), mplCfUserDefined);
    EXPECT_TRUE(page->IsDirty());

    // The same limit again changes nothing but the dirty flag; a text that
    // is no number is refused with a beep; the last class resets only itself.
    settings.setClassificationType(mplCfEqualInterval);
    page->setIsDirty(false);
    bool cancel = false;
    QString text = QStringLiteral("5");
    page->treeClasses_EditEnd(cancel, text, 1, 2);
    EXPECT_EQ(settings.ClassificationType(), mplCfEqualInterval);
    EXPECT_TRUE(page->IsDirty());
    forms::BeepRecorder beeps;
    text = QStringLiteral("diep");
    page->treeClasses_EditEnd(cancel, text, 1, 2);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(beeps.count(), 1);
    // Labels take any text.
    cancel = false;
    text = QStringLiteral("heel diep");
    page->treeClasses_EditEnd(cancel, text, 4, 3);
    EXPECT_EQ(settings.Label(5), "heel diep");

    // Without the edit flags a click only beeps.
    set->flags = 0;
    page->treeClasses_ItemClick(0, 2, forms::TreeView::tvHitCell, 1, 0);
    page->treeClasses_ItemClick(0, 3, forms::TreeView::tvHitCell, 1, 0);
    EXPECT_EQ(beeps.count(), 3);
}

TEST(DataPage, AClassColourChosenMakesTheSchemeUserDefined)
{
    resetSharedCustomColors();
    auto set = gridSet();
    auto& settings = settingsOf(*set);
    auto page = pageOn<DataProperties>(set);
    forms::DialogRecorder dialogs;
    dialogs.cancel().answerColor(0).answerColor(0x00FF00);
    page->treeClasses_ItemDblClick(0, 0, forms::TreeView::tvHitCell, 1, 0);
    EXPECT_FALSE(page->IsDirty()) << "cancelled";
    // Black: stored as 0, shown as the substitute black.
    page->treeClasses_ItemDblClick(0, 0, forms::TreeView::tvHitCell, 1, 0);
    EXPECT_EQ(settings.Color(1), 0);
    EXPECT_EQ(page->treeClasses->CellColor(0, 0), 1);
    EXPECT_EQ(settings.ColorScheme(), mplCRUserDefined);
    EXPECT_EQ(page->cboRamps->currentData().toInt(), mplCRUserDefined);
    EXPECT_TRUE(page->IsDirty());
    // The chooser starts from black again (the cell's 1 read as 0).
    page->treeClasses_ItemDblClick(0, 0, forms::TreeView::tvHitCell, 1, 0);
    EXPECT_EQ(dialogs.records()[2].color, 0u);
    EXPECT_EQ(settings.Color(1), 0x00FF00);
    // Without the colour flag nothing happens.
    set->flags = 0;
    page->treeClasses_ItemDblClick(0, 0, forms::TreeView::tvHitCell, 1, 0);
    EXPECT_EQ(dialogs.records().size(), 3u);
}

TEST(DataPage, TheClassCountAndRampBoxes)
{
    auto set = gridSet();
    auto& settings = settingsOf(*set);
    auto page = pageOn<DataProperties>(set);
    page->cboClasses->setEditText(QStringLiteral("300"));
    EXPECT_EQ(page->cboClasses->currentText(), "255");
    page->cboClasses->setEditText(QString());
    EXPECT_EQ(page->cboClasses->currentText(), "1");

    // Choosing 7 from the list reclassifies; choosing the count it has
    // changes nothing.
    page->cboClasses->setCurrentIndex(6);
    page->cboClasses_Click();
    EXPECT_EQ(settings.NrOfClasses(), 7);
    EXPECT_EQ(page->treeClasses->RowCount(), 7);
    EXPECT_EQ(page->treeClasses->CellText(0, 3), settings.GetDefaultLabel(1)) << "default labels after a reclassification";
    EXPECT_TRUE(page->IsDirty());
    settings.setLabel(1, QStringLiteral("eigen"));
    page->cboClasses_Click();
    EXPECT_EQ(settings.Label(1), "eigen");

    // A count above the list shows as text.
    settings.setNrOfClasses(80);
    page->RefreshContents();
    EXPECT_EQ(page->cboClasses->currentText(), "80");

    // Another ramp reclassifies the colours.
    settings.setNrOfClasses(5);
    page->RefreshContents();
    const auto before = ovnclsfy::toLongArray(settings.Colors());
    SelectComboItemData(page->cboRamps, mplCRRainBow);
    EXPECT_EQ(settings.ColorScheme(), mplCRRainBow);
    EXPECT_NE(ovnclsfy::toLongArray(settings.Colors())->values(), before->values());
    // The rainbow stands before the fixed palettes; entries found by value.
    EXPECT_EQ(page->cboRamps->itemData(23).toInt(), mplCRRainBow);
    EXPECT_EQ(page->cboRamps->itemData(27).toInt(), mplCRUserDefined);
    EXPECT_EQ(page->cboRamps->count(), 28);
}

// "1.250" on a Dutch desktop: 1,25 with the point, 1250 as the desktop
// groups. The count box refuses it as it refuses 0, with a beep.
TEST(DataPage, AClassCountThatReadsTwoWaysIsRefused)
{
    const vb::LocaleScope dutch{QStringLiteral("nl_NL")};
    auto set = gridSet();
    auto page = pageOn<DataProperties>(set);
    page->cboClasses_GotFocus();
    page->cboClasses->setEditText(QStringLiteral("1.250"));
    forms::BeepRecorder beeps;
    page->cboClasses_LostFocus();
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_EQ(page->cboClasses->currentText(), "5");
    EXPECT_EQ(settingsOf(*set).NrOfClasses(), 5);
}

TEST(DataPage, RangeButtons)
{
    auto set = gridSet();
    auto& settings = settingsOf(*set);
    auto page = pageOn<DataProperties>(set);
    page->cmdRange(1)->click();
    EXPECT_TRUE(settings.ClassificationFlipped());
    EXPECT_EQ(page->cmdRange(1)->icon().pixmap(16, 16).toImage(), controlPicture("RANGEUP").toImage());
    EXPECT_TRUE(page->IsDirty());
    page->cmdRange(2)->click();
    EXPECT_TRUE(settings.ColorSchemeFlipped());
    EXPECT_EQ(forms::MousePointer(), forms::vbDefault);

    // An interpolation the settings refuse leaves the page as it is; one
    // they make repaints the colour column, black as 0.
    class Interpolating : public CountedSettings {
    public:
        bool answer = false;

    protected:
        bool IDataProperties_InterpolateColors() override
        {
            if (answer) setColor(1, 0);
            return answer;
        }
    };
    auto interpolating = std::make_shared<Interpolating>();
    interpolating->setMinValue(0);
    interpolating->setMaxValue(10);
    interpolating->setNrOfClasses(3);
    interpolating->Reclassify();
    auto three = gridSet();
    three->properties = interpolating;
    auto other = pageOn<DataProperties>(three);
    other->cmdRange(3)->click();
    EXPECT_FALSE(other->IsDirty());
    interpolating->answer = true;
    other->cmdRange(3)->click();
    EXPECT_TRUE(other->IsDirty());
    EXPECT_EQ(other->treeClasses->CellColor(0, 0), 0);
}

TEST(DataPage, SavingTheLegendFile)
{
    QTemporaryDir dir;
    auto set = gridSet();
    auto& settings = settingsOf(*set);
    settings.setFileName(dir.filePath(QStringLiteral("diepte.lgd")));
    settings.setParameter(QStringLiteral(" Diepte "));
    settings.setClassificationType(mplCfEqualIntervalAutomatic);
    auto page = pageOn<DataProperties>(set);
    forms::PromptRecorder prompts;
    prompts.answer(forms::vbNo);
    page->cmdSave_Click();
    const QString question = QStringLiteral("Are you sure you want to save the legend properties for parameter: \"Diepte\"\r\n"
                                            "to legend file: \"")
                             + settings.FileName() + QStringLiteral("\"?");
    EXPECT_EQ(prompts.last().text, question);
    EXPECT_EQ(prompts.last().title, "Save");
    EXPECT_EQ(prompts.last().buttons, forms::vbQuestion | forms::vbYesNo);
    EXPECT_EQ(settings.saves, 0);
    EXPECT_FALSE(QFileInfo::exists(settings.FileName()));

    prompts.answer(forms::vbYes);
    page->cmdSave_Click();
    EXPECT_EQ(settings.saves, 1);
    EXPECT_EQ(settings.ClassificationType(), mplCfEqualInterval);
    EXPECT_EQ(prompts.count(), 2u) << "a save that worked is not reported";
    QFile written(settings.FileName());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("ClassificationType=0"));

    // A save that fails is told.
    settings.setFileName(dir.filePath(QStringLiteral("geen/map/diepte.lgd")));
    prompts.answer(forms::vbYes).answer(forms::vbOK);
    page->cmdSave_Click();
    EXPECT_EQ(settings.saves, 2);
    EXPECT_EQ(prompts.last().title, "Save");
    EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("could not be saved")));
}

TEST(DataPage, LayoutKeepsTheButtonsAtTheBottom)
{
    auto page = pageOn<DataProperties>(gridSet());
    page->show();
    page->resize(page->width(), 400);
    EXPECT_EQ(page->cmdSave->y(), 400 - page->cmdSave->height() - 4);
    EXPECT_EQ(page->cmdRange(4)->y(), page->cmdSave->y());
    EXPECT_EQ(page->treeClasses->height(), page->cmdSave->y() - page->treeClasses->y() - 4);
    // Too small: the tree keeps its height.
    const int height = page->treeClasses->height();
    page->setMinimumSize(0, 0);
    page->resize(page->width(), page->treeClasses->y() + 8);
    EXPECT_EQ(page->treeClasses->height(), height);
}

TEST(DataPage, AFillEndedByAbortLeavesThePageWorking)
{
    // A data set whose parameters cannot be read.
    class Broken : public FakeGridDataSet {
    protected:
        int32_t IDataSet_ParameterCount() override
        {
            vb::raise(vb::err::ObjectVariableNotSet, QStringLiteral("DataSet"));
        }
    };
    auto set = std::make_shared<Broken>();
    set->flags = kAll;
    set->properties = fiveClasses();
    auto page = startedPage<DataProperties>();
    page->setClient(set);
    forms::PromptRecorder prompts;
    // Retry runs the step again; Abort ends the fill.
    prompts.answer(forms::vbRetry).answer(forms::vbAbort);
    page->RefreshContents();
    ASSERT_EQ(prompts.count(), 2u);
    EXPECT_EQ(prompts.last().title, "Refresh contents");
    EXPECT_EQ(prompts.last().text, "Object variable or With block variable not set");
    // The busy pointer is gone and the fields answer again.
    EXPECT_EQ(forms::MousePointer(), forms::vbDefault);
    page->chkData(1)->setChecked(!page->chkData(1)->isChecked());
    EXPECT_TRUE(page->IsDirty());
    // Ignore goes on with the next step (both that read the parameters):
    // the classes are still shown.
    prompts.answer(forms::vbIgnore).answer(forms::vbIgnore);
    page->RefreshContents();
    EXPECT_EQ(page->treeClasses->RowCount(), 5);
}
