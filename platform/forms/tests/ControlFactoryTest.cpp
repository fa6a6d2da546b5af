// Controls added to a container by their registered class names and
// removed by name.
#include "ErrorOf.h"
#include "forms/ControlFactory.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace forms;
using forms::test::errorOf;

namespace {

// Registers two class names before each test and removes them afterwards, because the
// registrations are made through free functions and are not tied to the fixture object. GoogleTest
// builds a new fixture for each test, so every test starts with an empty box in which the name "A"
// is free.
class ControlsByClassName : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerControlClass(QStringLiteral("TestLib.Caption"), [](QWidget* container) {
            return new QLabel(QStringLiteral("made"), container);
        });
        // A factory that produces no widget; the tests expect the same error 429 for it as for a
        // name that was never registered.
        registerControlClass(QStringLiteral("TestLib.Nothing"), [](QWidget*) { return nullptr; });
    }
    void TearDown() override
    {
        unregisterControlClass(QStringLiteral("TestLib.Caption"));
        unregisterControlClass(QStringLiteral("TestLib.Nothing"));
    }
    QWidget box;
};

TEST_F(ControlsByClassName, AnAddedControlIsAHiddenNamedChildOfItsContainer)
{
    // The letter case differs from the registered "TestLib.Caption" on purpose: class names match
    // regardless of case.
    QWidget* control = addControl(QStringLiteral("testlib.CAPTION"), QStringLiteral("One"), &box);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->parentWidget(), &box);
    EXPECT_EQ(control->objectName(), QStringLiteral("One"));
    // isHidden reads the control's own state. Checking isVisible would prove nothing, as box
    // itself is never shown.
    EXPECT_TRUE(control->isHidden());
    EXPECT_EQ(qobject_cast<QLabel*>(control)->text(), QStringLiteral("made"));
    EXPECT_EQ(controlByName(&box, QStringLiteral("One")), control);
    EXPECT_EQ(controlByName(&box, QStringLiteral("Two")), nullptr);
}

TEST_F(ControlsByClassName, UnknownClassesTakenNamesAndMissingControlsRaise)
{
    EXPECT_EQ(errorOf([&] { addControl(QStringLiteral("TestLib.Unknown"), QStringLiteral("A"), &box); }), 429);
    EXPECT_EQ(errorOf([&] { addControl(QStringLiteral("TestLib.Nothing"), QStringLiteral("A"), &box); }), 429);
    EXPECT_EQ(errorOf([&] { addControl(QStringLiteral("TestLib.Caption"), QStringLiteral("A"), nullptr); }), 91);
    // The failed attempts above must not have claimed "A". This call takes it, so the same call on
    // the next line raises 727.
    addControl(QStringLiteral("TestLib.Caption"), QStringLiteral("A"), &box);
    EXPECT_EQ(errorOf([&] { addControl(QStringLiteral("TestLib.Caption"), QStringLiteral("A"), &box); }), 727);
    EXPECT_EQ(errorOf([&] { removeControl(&box, QStringLiteral("B")); }), 730);
    EXPECT_FALSE(isControlClassRegistered(QStringLiteral("TestLib.Unknown")));
    EXPECT_TRUE(isControlClassRegistered(QStringLiteral("TESTLIB.caption")));
}

TEST_F(ControlsByClassName, ARemovedControlIsGoneByNameAndTheNameCanBeUsedAgain)
{
    addControl(QStringLiteral("TestLib.Caption"), QStringLiteral("A"), &box);
    removeControl(&box, QStringLiteral("A"));
    // No events are processed after the removal, so the name must be released at once, even if the
    // widget were destroyed later.
    EXPECT_EQ(controlByName(&box, QStringLiteral("A")), nullptr);
    EXPECT_NE(addControl(QStringLiteral("TestLib.Caption"), QStringLiteral("A"), &box), nullptr);
}

} // namespace
