// Hosting user controls and property pages: the property bag, the ways a
// control starts, focus entering and leaving a control, the control events
// of constituent controls, and late binding by property name.
#include "ErrorOf.h"
#include "forms/ControlEvents.h"
#include "forms/PropertyPage.h"
#include "forms/UserControl.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace forms;
using forms::test::errorOf;

namespace {

// A control keeping "Enabled" and "Caption" in the bag, as the controls of
// the map library do.
class BagControl : public UserControl {
public:
    QStringList log;
    QString caption = QStringLiteral("Legend");
    QLineEdit* inner = nullptr;

    explicit BagControl(QWidget* parent = nullptr) : UserControl(parent)
    {
        inner = new QLineEdit(this);
        auto* l = new QVBoxLayout(this);
        l->addWidget(inner);
    }
    void setCaption(const QString& c)
    {
        caption = c;
        PropertyChanged(QStringLiteral("Caption"));
    }

protected:
    void UserControl_InitProperties() override { log << QStringLiteral("init %1").arg(Ambient().UserMode); }
    void UserControl_ReadProperties(const PropertyBag& bag) override
    {
        log << QStringLiteral("read %1").arg(Ambient().UserMode);
        setEnabled(bag.ReadProperty(QStringLiteral("Enabled"), true).toBool());
        caption = bag.ReadProperty(QStringLiteral("Caption"), QStringLiteral("Legend")).toString();
    }
    void UserControl_WriteProperties(PropertyBag& bag) override
    {
        bag.WriteProperty(QStringLiteral("Enabled"), Enabled(), true);
        bag.WriteProperty(QStringLiteral("Caption"), caption, QStringLiteral("Legend"));
    }
    void UserControl_EnterFocus() override { log << QStringLiteral("enter"); }
    void UserControl_ExitFocus() override { log << QStringLiteral("exit"); }
};

} // namespace

TEST(Hosting, PropertyBagKeepsOnlyWhatDiffersFromTheDefaultInWriteOrder)
{
    PropertyBag bag;
    bag.WriteProperty("Enabled", true, true);
    bag.WriteProperty("BackColor", 0xFF, 0x8000000F);
    bag.WriteProperty("Caption", "Kaart", "Legend");
    EXPECT_EQ(bag.names(), (QStringList{"BackColor", "Caption"}));
    // Names without regard to case; the default when absent.
    EXPECT_EQ(bag.ReadProperty("caption", "Legend").toString(), "Kaart");
    EXPECT_TRUE(bag.ReadProperty("Enabled", true).toBool());
    EXPECT_FALSE(bag.ReadProperty("Enabled").isValid());
    // A value back at its default leaves the bag; a new value keeps its place.
    bag.WriteProperty("BACKCOLOR", 0x8000000F, 0x8000000F);
    bag.WriteProperty("Caption", "Titel", "Legend");
    bag.WriteProperty("Enabled", false, true);
    EXPECT_EQ(bag.names(), (QStringList{"Caption", "Enabled"}));
    EXPECT_EQ(bag.count(), 2);
}

TEST(Hosting, ControlsStartNewOrFromTheHostsBagAndWriteWhatChanged)
{
    BagControl fresh;
    AmbientProperties designer;
    designer.UserMode = false;
    fresh.startNew(designer);
    EXPECT_EQ(fresh.log, QStringList{"init 0"});
    EXPECT_FALSE(fresh.Ambient().UserMode);

    fresh.setEnabled(false);
    fresh.setCaption("Kaart");
    fresh.setCaption("Kaart 2");
    EXPECT_EQ(fresh.changedProperties(), (QStringList{"Enabled", "Caption"}));
    PropertyBag bag;
    fresh.saveTo(bag);
    EXPECT_TRUE(fresh.changedProperties().isEmpty());
    EXPECT_EQ(bag.ReadProperty("Enabled").toBool(), false);

    BagControl read;
    read.startFrom(bag);
    EXPECT_EQ(read.log, QStringList{"read 1"});
    EXPECT_FALSE(read.Enabled());
    EXPECT_EQ(read.caption, "Kaart 2");
    EXPECT_TRUE(read.changedProperties().isEmpty()) << "reading is no change";
    // The ambient font is the application font unless the host gives one.
    EXPECT_EQ(read.Ambient().Font.family(), QApplication::font().family());
}

TEST(Hosting, FocusEntersAndLeavesAControlBetweenControlsOfItsWindow)
{
    QDialog window;
    auto* before = new QPushButton("before", &window);
    auto* control = new BagControl(&window);
    auto* after = new QLineEdit(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(before);
    layout->addWidget(control);
    layout->addWidget(after);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    before->setFocus();
    control->inner->setFocus();
    after->setFocus();
    control->inner->setFocus();
    EXPECT_EQ(control->log, (QStringList{"enter", "exit", "enter"}));

    // Another window taking the focus for a while is no exit.
    QDialog other;
    auto* elsewhere = new QLineEdit(&other);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    elsewhere->setFocus();
    other.hide();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    control->inner->setFocus();
    EXPECT_EQ(control->log, (QStringList{"enter", "exit", "enter"}));
}

TEST(Hosting, ControlEventsReachTheirHandlersAndCanDropAKey)
{
    QDialog window;
    auto* a = new QLineEdit(&window);
    auto* b = new QLineEdit(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(a);
    layout->addWidget(b);
    QStringList log;
    onGotFocus(a, "a_GotFocus", [&] { log << "got"; });
    onLostFocus(a, "a_LostFocus", [&] { log << "lost"; });
    onKeyPress(a, "a_KeyPress", [&](int& key) {
        log << QString::number(key);
        if (key == 13) key = 0;
    });
    std::vector<std::pair<int, int>> downs;
    onKeyDown(b, "b_KeyDown", [&](int& code, int shift) { downs.emplace_back(code, shift); });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    a->setFocus();
    QTest::keyClicks(a, "x");
    QTest::keyClick(a, Qt::Key_Return);
    b->setFocus();
    QTest::keyClick(b, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(log, (QStringList{"got", "120", "13", "lost"}));
    EXPECT_EQ(a->text(), "x");
    // Shift itself, then F1 with Shift held.
    EXPECT_EQ(downs, (std::vector<std::pair<int, int>>{{16, 1}, {112, 1}}));
    EXPECT_EQ(vbShiftOf(Qt::ShiftModifier | Qt::AltModifier), 5);
    EXPECT_EQ(vbButtonsOf(Qt::RightButton), 2);
}

// A choice from a box's own drop-down list, with the mouse or with the
// keys, is no leaving and no entering of the box: its list takes the focus
// for a while, and the box is left only when another control takes it. So a
// box that reads its text when it is left (against the text it had when it
// was entered) reads the choice. Before, the list taking the focus ran the
// box's LostFocus with the old text, and coming back from it ran nothing,
// so the choice was never read.
TEST(Hosting, AChoiceFromABoxsOwnListIsNoLeavingOrEnteringOfTheBox)
{
    struct Case {
        const char* name;
        bool editable;
        bool byMouse;
    };
    const Case cases[] = {
        {"editable box, mouse", true, true},
        {"editable box, keys", true, false},
        {"list box, mouse", false, true},
        {"list box, keys", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDialog window;
        auto* box = new QComboBox(&window);
        box->setEditable(c.editable);
        box->addItems({QStringLiteral("2px"), QStringLiteral("4px"), QStringLiteral("8px")});
        auto* other = new QLineEdit(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(box);
        layout->addWidget(other);
        QStringList log;
        onGotFocus(box, "box_GotFocus", [&] { log << "got " + box->currentText(); });
        onLostFocus(box, "box_LostFocus", [&] { log << "lost " + box->currentText(); });
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        box->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([box] { return box->hasFocus(); }));
        QAbstractItemView* list = box->view();
        if (c.byMouse)
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 5, box->height() / 2));
        else
            QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); })) << "the list opens";
        if (c.byMouse) {
            const QPoint third = list->visualRect(list->model()->index(2, 0)).center();
            // (A move to where the pointer already is is no move.)
            QTest::mouseMove(list->viewport(), third + QPoint(0, 1));
            QTest::mouseMove(list->viewport(), third);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third);
        } else {
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Return);
        }
        ASSERT_TRUE(QTest::qWaitFor([list] { return !list->isVisible(); })) << "the list closes";
        EXPECT_EQ(box->currentText(), "8px");
        EXPECT_EQ(log.join(" | "), "got 2px") << "the box is neither left nor entered";
        other->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([other] { return other->hasFocus(); }));
        EXPECT_EQ(log.join(" | "), "got 2px | lost 8px") << "leaving it reads the choice";
    }
}

namespace {

// A legend-like control whose properties are dynamic ones.
class Swatch : public QWidget {
public:
    explicit Swatch(int appearance) { setProperty("Appearance", appearance); }
    int appearance() const { return property("Appearance").toInt(); }
};

class GeneralPage : public PropertyPage {
public:
    QStringList log;

protected:
    void PropertyPage_SelectionChanged() override
    {
        log << "selection " + propertyByName(SelectedControls().first(), "Appearance").toString();
    }
    void PropertyPage_ApplyChanges() override
    {
        setPropertyByName(SelectedControls().first(), "Appearance", 0);
        log << "apply";
    }
};

} // namespace

TEST(Hosting, PropertyPagesWorkOnTheSelectionByPropertyName)
{
    Swatch first(1), second(0);
    GeneralPage page;
    std::vector<bool> raised;
    page.ChangedChanged.connect([&](bool c) { raised.push_back(c); });
    page.setSelectedControls({&first, &second});
    EXPECT_EQ(page.log, QStringList{"selection 1"});
    page.setChanged(true);
    page.setChanged(true);
    page.applyChanges();
    EXPECT_EQ(first.appearance(), 0);
    EXPECT_EQ(second.appearance(), 0);
    EXPECT_FALSE(page.Changed());
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));

    // Late binding: 438 for a property the object lacks, 91 for no object,
    // 13 for a value a declared property refuses (QWidget's width is read-only).
    EXPECT_EQ(errorOf([&] { propertyByName(&first, "Header"); }), 438);
    EXPECT_EQ(errorOf([&] { setPropertyByName(nullptr, "Header", 1); }), 91);
    EXPECT_EQ(errorOf([&] { setPropertyByName(&first, "width", 1); }), 13);
    EXPECT_EQ(propertyByName(&first, "enabled").toBool(), true);
    first.setProperty("Header", "Kaart");
    setPropertyByName(&first, "Header", "Titel");
    EXPECT_EQ(propertyByName(&first, "Header").toString(), "Titel");
}
