/*
 * Builds small Qt windows in code, wraps each in a TranslatableWindow and checks which controls it
 * finds, in what order, and which properties every kind of control answers or refuses. Most tests
 * follow one path: build the widgets, construct the wrapper, fetch controls by index or through
 * controlFor, then compare what the wrapper says with what the Qt objects hold. Refusals arrive as
 * vb::Error exceptions, which errorOf turns into numbers that can be compared. The later tests put
 * whole forms through loading and showing, check label buddies, and look for controls whose text
 * does not fit.
 */
#include "forms/Application.h"
#include "forms/Timer.h"
#include "forms/TranslatableWindow.h"
#include "vb/Error.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <gtest/gtest.h>
#include <memory>

using forms::TranslatableControl;
using forms::TranslatableWindow;

namespace {

// The error number a call raises, or 0.
int errorOf(const std::function<void()>& f)
{
    // Only vb::Error is turned into a number. Another exception passes through and fails the test
    // that made the call, so a 0 means that f returned normally.
    try {
        f();
    } catch (const vb::Error& e) {
        return e.number();
    }
    return 0;
}

// A small main window with a menu, the usual controls, a tab widget, a grid
// and a timer, created in a known order.
struct SampleWindow {
    // Owns the whole sample: the other members are plain pointers to objects that hang below this
    // window in Qt's parent tree and die with it. A test must therefore keep the SampleWindow
    // alive as long as it uses them.
    std::unique_ptr<QMainWindow> window = std::make_unique<QMainWindow>();
    QAction* open = nullptr;
    QAction* separator = nullptr;
    QLabel* label = nullptr;
    QLineEdit* edit = nullptr;
    QGroupBox* group = nullptr;
    QComboBox* dropDown = nullptr;
    QComboBox* editable = nullptr;
    QListWidget* list = nullptr;
    QTabWidget* tabs = nullptr;
    QTextEdit* memo = nullptr;
    QTableWidget* grid = nullptr;
    QProgressBar* progress = nullptr;
    QTimer* timer = nullptr;

    SampleWindow()
    {
        window->setWindowTitle("Hoofdvenster");
        // The menu entries, in order, are a menu, an item, a separator, a submenu with one item of
        // its own, and a last item. The item after the submenu shows whether a walk goes down into
        // "&Recent" before it continues with "&Afsluiten".
        QMenu* file = window->menuBar()->addMenu("&Bestand");
        open = file->addAction("&Openen");
        separator = file->addSeparator();
        QMenu* recent = file->addMenu("&Recent");
        recent->addAction("Eerste");
        file->addAction("&Afsluiten");

        auto* central = new QWidget(window.get());
        label = new QLabel("Naam", central);
        label->setToolTip("Naam van het alternatief");
        edit = new QLineEdit("tekst", central);
        group = new QGroupBox("Opties", central);
        // Parented to the group box and not to central, so the two buttons are nested controls,
        // and the loop that fills the layout does not pick them up.
        new QCheckBox("Aan", group);
        new QRadioButton("Uit", group);
        dropDown = new QComboBox(central);
        dropDown->addItems({"Eén", "Twee"});
        editable = new QComboBox(central);
        editable->setEditable(true);
        editable->addItems({"Rijn", "Maas"});
        list = new QListWidget(central);
        list->addItems({"Waal", "Lek", "IJssel"});
        tabs = new QTabWidget(central);
        // The pages start without a parent; addTab hands them to the tab widget, which then owns
        // them.
        auto* page1 = new QWidget;
        new QPushButton("Knop 1", page1);
        auto* page2 = new QWidget;
        new QPushButton("Knop 2", page2);
        tabs->addTab(page1, "Blad 1");
        tabs->addTab(page2, "Blad 2");
        // Tab indexes count from 0, so this tool tip belongs to "Blad 2".
        tabs->setTabToolTip(1, "Tweede blad");
        memo = new QTextEdit(central);
        memo->setPlainText("Opmerking");
        grid = new QTableWidget(2, 3, central);
        progress = new QProgressBar(central);
        auto* layout = new QVBoxLayout(central);
        // findChildren returns a finished list, so adding to the layout cannot disturb the loop.
        // Only direct children are taken: a nested widget such as "Knop 1" would otherwise be
        // pulled out of its page into this layout.
        for (QWidget* w : central->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            layout->addWidget(w);
        window->setCentralWidget(central);
        timer = new QTimer(window.get());
    }
};

// What a control shows as its caption, "-" for a separator, "#438" when it
// has none.
QString captionOf(const TranslatableControl& c)
{
    try {
        return c.Caption();
    } catch (const vb::Error& e) {
        // Turning the error into text lets a walk over all controls go on past those without a
        // caption, and keeps their places visible in the list that is compared.
        return QStringLiteral("#%1").arg(e.number());
    }
}

TEST(TranslatableWindowTest, ControlsComeInFixedOrderMenusFirst)
{
    SampleWindow s;
    TranslatableWindow w(s.window.get());
    QStringList captions;
    // The walk goes depth first: the group box is followed by its two buttons before the drop-down
    // comes. The tab widget differs: both tabs come first (14 and 15), then the contents of the
    // pages (16 and 17). The timer closes the list at index 21, so Count() is 22.
    for (int i = 0; i < w.Count(); ++i) captions << captionOf(w.Control(i));
    const QStringList expected{"&Bestand", "&Openen", "-",      "&Recent", "Eerste", "&Afsluiten", "Naam",
                               "#438",     "Opties",  "Aan",    "Uit",     "#438",   "#438",       "#438",
                               "Blad 1",   "Blad 2",  "Knop 1", "Knop 2",  "#438",   "#438",       "#438",
                               "#438"};
    EXPECT_EQ(captions, expected);
    EXPECT_EQ(w.Control(w.Count() - 1).object(), s.timer);
    EXPECT_EQ(w.Caption(), "Hoofdvenster");
    w.setCaption("Main window");
    EXPECT_EQ(s.window->windowTitle(), "Main window");
    // Valid indexes run from 0 to Count() - 1; the index just past the end and a negative one
    // raise the same error.
    EXPECT_EQ(errorOf([&] { w.Control(w.Count()); }), vb::err::SubscriptOutOfRange);
    EXPECT_EQ(errorOf([&] { w.Control(-1); }), vb::err::SubscriptOutOfRange);
}

// Finds the control for an object.
TranslatableControl& controlFor(const TranslatableWindow& w, const QObject* o, int nth = 0)
{
    // One object can stand behind several controls: each tab of a tab widget is a control whose
    // object is the tab widget. nth-- runs only when the object matches, because && stops early.
    // For s.tabs with nth 1, "Blad 1" matches and lowers nth to 0, then "Blad 2" matches and is
    // returned.
    for (int i = 0; i < w.Count(); ++i)
        if (w.Control(i).object() == o && nth-- == 0) return w.Control(i);
    throw std::runtime_error("no such control");
}

TEST(TranslatableWindowTest, EachKindAnswersItsPropertiesOnly)
{
    SampleWindow s;
    TranslatableWindow w(s.window.get());
    auto& label = controlFor(w, s.label);
    auto& edit = controlFor(w, s.edit);
    auto& dropDown = controlFor(w, s.dropDown);
    auto& editable = controlFor(w, s.editable);
    auto& list = controlFor(w, s.list);
    auto& open = controlFor(w, s.open);
    auto& timer = controlFor(w, s.timer);
    auto& progress = controlFor(w, s.progress);
    auto& memo = controlFor(w, s.memo);
    auto& grid = controlFor(w, s.grid);

    // One call and the error number it must raise, with 0 for a call that must succeed. The
    // lambdas hold references to the local controls, so the table must not outlive this test.
    struct Case {
        const char* what;
        std::function<void()> call;
        int error;
    };
    // A property that a kind of control lacks gives 438, while one it has but will not let be
    // written gives 383. The bounds are tight: the list has entries 0 to 2, so List(3) fails, and
    // the grid has two rows plus header row 0, so setRow(3) fails.
    const Case cases[] = {
        {"label text", [&] { label.Text(); }, 438},
        {"label list", [&] { label.ListCount(); }, 438},
        {"label grid", [&] { label.MaxRows(); }, 438},
        {"edit caption", [&] { edit.Caption(); }, 438},
        {"edit text", [&] { edit.setText("x"); }, 0},
        {"drop-down text read", [&] { dropDown.Text(); }, 0},
        {"drop-down text write", [&] { dropDown.setText("Eén"); }, 383},
        {"editable combo text write", [&] { editable.setText("Schelde"); }, 0},
        {"list text write", [&] { list.setText("Waal"); }, 383},
        {"list entry out of range", [&] { list.List(3); }, 381},
        {"menu item tool tip", [&] { open.ToolTipText(); }, 438},
        {"menu item font", [&] { open.setFontName("Arial"); }, 438},
        {"menu item text", [&] { open.Text(); }, 438},
        {"timer caption", [&] { timer.Caption(); }, 438},
        {"timer tool tip", [&] { timer.ToolTipText(); }, 438},
        {"timer font", [&] { timer.setFontCharSet(0); }, 438},
        {"other widget caption", [&] { progress.Caption(); }, 438},
        {"other widget tool tip", [&] { progress.setToolTipText("Voortgang"); }, 0},
        {"memo text", [&] { memo.setText("Opmerking"); }, 0},
        {"grid caption", [&] { grid.Caption(); }, 438},
        {"grid row beyond", [&] { grid.setRow(3); }, 380},
    };
    // The calls run in table order on the same window and their writes stay. The checks below rely
    // on that: "x" in the edit, "Schelde" in the editable combo and "Voortgang" as the progress
    // bar's tool tip were all written here.
    for (const auto& c : cases) EXPECT_EQ(errorOf(c.call), c.error) << c.what;

    EXPECT_EQ(label.ToolTipText(), "Naam van het alternatief");
    EXPECT_EQ(edit.Text(), "x");
    EXPECT_EQ(dropDown.Text(), "Eén");
    EXPECT_EQ(dropDown.ListCount(), 2);
    EXPECT_EQ(dropDown.List(1), "Twee");
    EXPECT_EQ(s.editable->currentText(), "Schelde");
    EXPECT_EQ(list.ListCount(), 3);
    EXPECT_EQ(list.List(2), "IJssel");
    EXPECT_EQ(memo.Text(), "Opmerking");
    EXPECT_EQ(s.progress->toolTip(), "Voortgang");
}

TEST(TranslatableWindowTest, WritesReachTheWidgets)
{
    SampleWindow s;
    TranslatableWindow w(s.window.get());
    controlFor(w, s.label).setCaption("Name");
    controlFor(w, s.open).setCaption("&Open");
    // Writing "-" to a separator must leave it a separator, so a translation that copies every
    // caption back does not turn it into an ordinary item.
    controlFor(w, s.separator).setCaption("-");
    controlFor(w, s.dropDown).setList(0, "One");
    controlFor(w, s.list).setList(1, "Lek river");
    // The 1 picks the second control that belongs to the tab widget, which is the tab "Blad 2" at
    // Qt's index 1.
    controlFor(w, s.tabs, 1).setCaption("Sheet 2");
    controlFor(w, s.group).setCaption("Options");
    auto& tab2 = controlFor(w, s.tabs, 1);
    EXPECT_EQ(tab2.ToolTipText(), "Tweede blad");
    tab2.setToolTipText("Second sheet");
    auto& label = controlFor(w, s.label);
    label.setFontName("Liberation Sans");
    label.setFontCharSet(161);

    // Read from the Qt objects themselves, so a wrapper that merely remembered what it was given
    // would fail here. The character set is the exception: it is compared only through the
    // control's own getter.
    EXPECT_EQ(s.label->text(), "Name");
    EXPECT_EQ(s.open->text(), "&Open");
    EXPECT_TRUE(s.separator->isSeparator());
    EXPECT_EQ(s.dropDown->itemText(0), "One");
    EXPECT_EQ(s.list->item(1)->text(), "Lek river");
    EXPECT_EQ(s.tabs->tabText(1), "Sheet 2");
    EXPECT_EQ(s.tabs->tabToolTip(1), "Second sheet");
    EXPECT_EQ(s.group->title(), "Options");
    EXPECT_EQ(s.label->font().family(), "Liberation Sans");
    EXPECT_EQ(label.FontName(), "Liberation Sans");
    EXPECT_EQ(label.FontCharSet(), 161);
}

TEST(TranslatableWindowTest, GridCellsAroundTheHeaders)
{
    SampleWindow s;
    s.grid->setHorizontalHeaderLabels({"Code", "Km", "Type"});
    TranslatableWindow w(s.window.get());
    auto& grid = controlFor(w, s.grid);
    EXPECT_EQ(grid.MaxRows(), 2);
    EXPECT_EQ(grid.MaxCols(), 3);

    // Row and Col choose the cell that Text reads and writes, and both stay set until changed. Row
    // 0 and column 0 are the headers, so data starts at 1 and Qt's index is one lower: row 0 with
    // column 2 is horizontal header item 1, "Km".
    grid.setRow(0);
    grid.setCol(2);
    EXPECT_EQ(grid.Text(), "Km");
    grid.setText("km");
    EXPECT_EQ(s.grid->horizontalHeaderItem(1)->text(), "km");

    // The row headers have no items yet: an empty text creates none, a text does.
    grid.setCol(0);
    grid.setRow(1);
    EXPECT_EQ(grid.Text(), "");
    grid.setText("");
    EXPECT_EQ(s.grid->verticalHeaderItem(0), nullptr);
    grid.setRow(2);
    grid.setText("Tweede");
    EXPECT_EQ(s.grid->verticalHeaderItem(1)->text(), "Tweede");

    // The corner holds no text; a data cell does.
    grid.setRow(0);
    grid.setText("Hoek");
    EXPECT_EQ(grid.Text(), "");
    grid.setRow(2);
    grid.setCol(3);
    grid.setText("Cel");
    // Row 2 and column 3 of the control are item (1, 2) in Qt's count from zero.
    EXPECT_EQ(s.grid->item(1, 2)->text(), "Cel");
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 3);
}

// A window that names its controls itself.
class OrderedWindow : public QWidget, public forms::ControlOrder {
public:
    OrderedWindow()
    {
        first = new QLabel("Eerste", this);
        second = new QPushButton("Tweede", this);
        timer = new forms::Timer(this);
    }
    // The order differs from the order of creation on purpose: a wrapper that walked the children
    // would give "Eerste" first. The timer in the middle shows that an object without a caption
    // keeps its place.
    QList<QObject*> translatableControls() const override { return {second, timer, first}; }
    QLabel* first;
    QPushButton* second;
    forms::Timer* timer;
};

TEST(TranslatableWindowTest, WindowMayGiveItsOwnOrder)
{
    OrderedWindow window;
    TranslatableWindow w(&window);
    ASSERT_EQ(w.Count(), 3);
    EXPECT_EQ(w.Control(0).Caption(), "Tweede");
    EXPECT_EQ(errorOf([&] { w.Control(1).Caption(); }), 438);
    EXPECT_EQ(w.Control(2).Caption(), "Eerste");

    // The same with an explicit list, and a forms timer found by the walk.
    TranslatableWindow given(&window, {window.first});
    // The explicit list wins over the window's own order, which would have given three controls.
    EXPECT_EQ(given.Count(), 1);
}

// A widget class of our own with a label inside: one control.
class Composite : public QWidget {
public:
    explicit Composite(QWidget* parent) : QWidget(parent) { inner = new QLabel("Binnen", this); }
    QLabel* inner;
};

TEST(TranslatableWindowTest, WidgetClassOfOurOwnIsOneControl)
{
    QWidget window;
    auto* frame = new QFrame(&window);
    auto* composite = new Composite(frame);
    auto* label = new QLabel("Buiten", frame);
    TranslatableWindow w(&window);
    // Two controls, although four widgets lie below the window: the plain frame is passed through
    // to its children without being counted, and the label inside the composite stays hidden
    // behind it.
    ASSERT_EQ(w.Count(), 2);
    EXPECT_EQ(w.Control(0).object(), composite);
    EXPECT_EQ(errorOf([&] { w.Control(0).Caption(); }), 438);
    EXPECT_EQ(w.Control(1).object(), label);
}

TEST(TranslatableWindowTest, PictureLabelHasNoCaption)
{
    QWidget window;
    auto* picture = new QLabel(&window);
    QPixmap pixmap(8, 8);
    pixmap.fill(Qt::red);
    picture->setPixmap(pixmap);
    picture->setToolTip("Luchtfoto");
    TranslatableWindow w(&window);
    ASSERT_EQ(w.Count(), 1);
    auto& c = w.Control(0);
    // Writing must be refused as well as reading: QLabel::setText, even with an empty text, drops
    // the pixmap. The check of the pixmap below confirms that the refused write left it alone.
    EXPECT_EQ(errorOf([&] { c.Caption(); }), 438);
    EXPECT_EQ(errorOf([&] { c.setCaption(QString()); }), 438);
    EXPECT_EQ(c.ToolTipText(), "Luchtfoto");
    EXPECT_FALSE(picture->pixmap().isNull());
    // Once it shows a text again it is a label.
    picture->setText("Geen foto");
    // The same control object answers now, so whether a label has a caption is decided at each
    // call and not when the window was wrapped.
    EXPECT_EQ(c.Caption(), "Geen foto");
}

TEST(TranslatableWindowTest, VanishedObjectsReport91)
{
    auto window = std::make_unique<QWidget>();
    auto* label = new QLabel("Weg", window.get());
    TranslatableWindow w(window.get());
    ASSERT_EQ(w.Count(), 1);
    // The wrapper outlives the label. Index 0 can still be fetched after the deletion, and it is
    // the use of the control that raises the error.
    delete label;
    EXPECT_EQ(errorOf([&] { w.Control(0).Caption(); }), vb::err::ObjectVariableNotSet);
    window.reset();
    EXPECT_EQ(errorOf([&] { w.Caption(); }), vb::err::ObjectVariableNotSet);
    EXPECT_EQ(errorOf([] { TranslatableWindow none(nullptr); }), vb::err::ObjectVariableNotSet);
}

TEST(TranslatableWindowTest, WindowListCountsAndIndexesFromZero)
{
    auto a = std::make_unique<QWidget>();
    auto b = std::make_unique<QWidget>();
    forms::WindowList windows{a.get(), b.get()};
    EXPECT_EQ(windows.Count(), 2);
    EXPECT_EQ(windows.Item(1), b.get());
    EXPECT_EQ(errorOf([&] { windows.Item(2); }), vb::err::SubscriptOutOfRange);
    b.reset();
    // A destroyed window keeps its place in the list and reads as null, so indexes do not shift.
    // Only remove() shortens the list: after a is removed, the entry of the dead b is the one
    // still counted.
    EXPECT_EQ(windows.Item(1), nullptr);
    windows.remove(a.get());
    EXPECT_EQ(windows.Count(), 1);

    forms::LoadedWindows loaded;
    // The list of loaded windows is shared by the program, so the test compares with the count it
    // finds and not with 0. A new window is added at the end, at index before.
    const int before = loaded.Count();
    forms::Forms().registerWindow(a.get());
    EXPECT_EQ(loaded.Count(), before + 1);
    EXPECT_EQ(loaded.Item(before), a.get());
    // Taken off the shared list before a is destroyed at the end of the test, so later tests find
    // the count as it was.
    forms::Forms().unregisterWindow(a.get());
    EXPECT_EQ(loaded.Count(), before);
}

} // namespace

// ---- forms: building order, handles and grips ------------------------------------

#include "forms/Form.h"
#include "forms/ClippedText.h"

#include <QSplitter>
#include <QStatusBar>
#include <QTest>

TEST(TranslatableWindowOfAForm, WalksTheBuildingOrderAndSkipsHandlesAndGrips)
{
    forms::Form frm(QStringLiteral("frmOrder"));
    auto* first = new QLabel(QStringLiteral("Eerste"), &frm);
    auto* second = new QLabel(QStringLiteral("Tweede"), &frm);
    auto* splitter = new QSplitter(&frm);
    auto* left = new QLabel(QStringLiteral("Links"), splitter);
    auto* right = new QLabel(QStringLiteral("Rechts"), splitter);
    splitter->addWidget(left);
    splitter->addWidget(right);
    auto* bar = new QStatusBar(&frm);
    bar->setSizeGripEnabled(true);
    auto* panel = new QLabel(QStringLiteral("Klaar"), bar);
    bar->addWidget(panel);
    frm.Load();
    // Showing a picture behind the others reorders the window's children.
    second->lower();
    first->raise();

    const TranslatableWindow w(&frm);
    QStringList captions;
    // Caption() is called without a guard here, so a control that has none would end the test with
    // an exception. The splitter and the status bar are absent from the result too; only the
    // labels inside them count.
    for (int i = 0; i < w.Count(); ++i) captions << w.Control(i).Caption();
    EXPECT_EQ(captions, (QStringList{"Eerste", "Tweede", "Links", "Rechts", "Klaar"}));
}

TEST(FormLabels, AnAccessKeyLabelGetsTheNextControlAsBuddy)
{
    forms::Form frm(QStringLiteral("frmBuddies"));
    auto* lblName = new QLabel(QStringLiteral("&Naam"), &frm);
    auto* lblNote = new QLabel(QStringLiteral("Kosten && baten"), &frm);
    auto* txtName = new QLineEdit(&frm);
    auto* lblLast = new QLabel(QStringLiteral("&Laatste"), &frm);
    frm.Show();
    // The search passes over lblNote, since a label is no target, and stops at the line edit. The
    // buddies are read after Show().
    EXPECT_EQ(lblName->buddy(), txtName);
    EXPECT_EQ(lblNote->buddy(), nullptr) << "a doubled & is no access key";
    EXPECT_EQ(lblLast->buddy(), txtName) << "after the last control the search starts again at the top";
}

TEST(ClippedText, ClippedTextsAreFound)
{
    QWidget w;
    auto* fits = new QLabel(QStringLiteral("Kort"), &w);
    fits->setObjectName(QStringLiteral("lblFits"));
    fits->setGeometry(0, 0, 200, 20);
    auto* cut = new QLabel(QStringLiteral("Een veel te lange tekst voor dit label"), &w);
    cut->setObjectName(QStringLiteral("lblCut"));
    cut->setGeometry(0, 20, 40, 20);
    auto* button = new QPushButton(QStringLiteral("Toon na de maatregel"), &w);
    button->setObjectName(QStringLiteral("cmdCut"));
    button->setGeometry(0, 40, 50, 25);
    auto* check = new QCheckBox(QStringLiteral("Aan"), &w);
    check->setObjectName(QStringLiteral("chkFits"));
    check->setGeometry(0, 70, 120, 20);
    auto* wrapped = new QLabel(QStringLiteral("Een lange tekst die over meerdere regels loopt en niet past"), &w);
    wrapped->setObjectName(QStringLiteral("lblWrapped"));
    wrapped->setWordWrap(true);
    // At 80 pixels wide the text needs several lines, but the height of 20 has room for about one,
    // so a wrapped label is cut off at the bottom and not at the side.
    wrapped->setGeometry(0, 90, 80, 20);
    // A toolbar's picture button keeps its text for the tool tip only.
    auto* iconOnly = new QToolButton(&w);
    iconOnly->setObjectName(QStringLiteral("tbrPicture"));
    iconOnly->setText(QStringLiteral("Start een nieuw alternatief"));
    iconOnly->setToolButtonStyle(Qt::ToolButtonIconOnly);
    iconOnly->setGeometry(0, 120, 32, 32);
    auto* worded = new QToolButton(&w);
    worded->setObjectName(QStringLiteral("tbrWorded"));
    worded->setText(QStringLiteral("Start een nieuw alternatief"));
    // Same text and same size as the picture button; only the style differs, so the style alone
    // decides that this one is reported.
    worded->setToolButtonStyle(Qt::ToolButtonTextOnly);
    worded->setGeometry(40, 120, 32, 32);
    w.resize(300, 200);
    w.show();
    const QStringList clipped = forms::clippedControls(&w);
    QStringList names;
    // Each entry starts with the control's object name, followed by a colon; only the name is
    // compared, so the rest of the wording is free to change.
    for (const QString& c : clipped) names << c.section(QLatin1Char(':'), 0, 0);
    EXPECT_EQ(names, (QStringList{"lblCut", "cmdCut", "lblWrapped", "tbrWorded"})) << clipped.join("\n").toStdString();

    const QImage picture = forms::grabWindow(&w);
    // The picture is measured in device pixels: with a ratio of 2, the window of 300 by 200 gives
    // 600 by 400.
    EXPECT_EQ(picture.size(), QSize(300, 200) * w.devicePixelRatioF());
}
