#include "forms/Application.h"
#include "forms/Events.h"
#include "forms/Form.h"
#include "forms/Prompts.h"
#include "vb/Error.h"

#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "ErrorOf.h"

#include <memory>

using namespace forms;
using forms::test::errorOf;

namespace {

class TestForm : public Form {
public:
    int loads = 0;
    int16_t cancelQuery = 0;
    int16_t cancelUnload = 0;
    bool throwOnQuery = false;
    std::vector<int32_t> queryModes;
    int unloads = 0;
    QLineEdit* txtName = new QLineEdit(this);

protected:
    void Form_Load() override { ++loads; }
    void Form_QueryUnload(int16_t& Cancel, int32_t UnloadMode) override
    {
        queryModes.push_back(UnloadMode);
        if (throwOnQuery)
            vb::raise(vb::err::InvalidProcedureCall, QStringLiteral("frmTest"));
        Cancel = cancelQuery;
    }
    void Form_Unload(int16_t& Cancel) override
    {
        ++unloads;
        Cancel = cancelUnload;
    }
};

} // namespace

TEST(Form, LoadsOnceAndJoinsTheLoadedWindows)
{
    TestForm frm;
    EXPECT_FALSE(frm.IsLoaded());
    EXPECT_FALSE(Forms().contains(&frm));
    frm.Show();
    frm.Show();
    EXPECT_EQ(frm.loads, 1);
    EXPECT_TRUE(frm.IsLoaded());
    EXPECT_TRUE(frm.isVisible());
    EXPECT_TRUE(Forms().contains(&frm));

    EXPECT_TRUE(frm.windowFlags() & Qt::WindowMaximizeButtonHint) << "a sizeable window by default";
    frm.setCaption(QStringLiteral("Visualisatie"));
    EXPECT_EQ(frm.Caption(), QStringLiteral("Visualisatie"));
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("Visualisatie"));
}

TEST(Form, HideKeepsStateAndUnloadCanBeCancelled)
{
    TestForm frm;
    frm.Show();
    frm.txtName->setText(QStringLiteral("Project A"));
    frm.Hide();
    EXPECT_FALSE(frm.isVisible());
    EXPECT_TRUE(frm.IsLoaded());
    EXPECT_TRUE(Forms().contains(&frm));
    frm.Show();
    EXPECT_EQ(frm.txtName->text(), QStringLiteral("Project A"));
    EXPECT_EQ(frm.loads, 1);

    frm.cancelQuery = 1;
    EXPECT_FALSE(frm.Unload());
    EXPECT_TRUE(frm.isVisible());
    EXPECT_EQ(frm.unloads, 0) << "a cancelled QueryUnload skips Unload";
    frm.cancelQuery = 0;
    frm.cancelUnload = 1;
    EXPECT_FALSE(frm.Unload());
    EXPECT_TRUE(frm.IsLoaded());
    frm.cancelUnload = 0;
    EXPECT_TRUE(frm.Unload());
    EXPECT_FALSE(frm.IsLoaded());
    EXPECT_FALSE(frm.isVisible());
    EXPECT_FALSE(Forms().contains(&frm));
    EXPECT_EQ(frm.queryModes, (std::vector<int32_t>{vbFormCode, vbFormCode, vbFormCode}));
    EXPECT_TRUE(frm.Unload()) << "unloading an unloaded form does nothing";
    EXPECT_EQ(frm.unloads, 2);

    frm.Show(); // loads again
    EXPECT_EQ(frm.loads, 2);
}

TEST(Form, ClosingTheWindowRunsTheUnloadSteps)
{
    TestForm frm;
    frm.Show();
    frm.cancelQuery = 1;
    EXPECT_FALSE(frm.close());
    EXPECT_TRUE(frm.isVisible());
    frm.cancelQuery = 0;
    EXPECT_TRUE(frm.close());
    EXPECT_FALSE(frm.IsLoaded());
    EXPECT_EQ(frm.queryModes, (std::vector<int32_t>{vbFormControlMenu, vbFormControlMenu}));
}

TEST(Form, AnErrorWhileClosingIsReportedAndTheWindowStays)
{
    std::vector<int> reported;
    auto previous = setEventErrorHandler([&](const std::exception& e, const QString&) {
        reported.push_back(dynamic_cast<const vb::Error&>(e).number());
    });
    TestForm frm;
    frm.Show();
    frm.throwOnQuery = true;
    EXPECT_FALSE(frm.close());
    EXPECT_EQ(reported, std::vector<int>{5});
    EXPECT_TRUE(frm.IsLoaded());
    setEventErrorHandler(previous);
}

TEST(Form, ModalShowReturnsWhenTheFormIsHidden)
{
    TestForm frm;
    bool wasModal = false;
    QTimer::singleShot(0, &frm, [&] {
        wasModal = frm.isModal() && frm.isVisible();
        frm.Hide();
    });
    frm.Show(vbModal);
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(frm.isVisible());
    EXPECT_TRUE(frm.IsLoaded()) << "hidden, still loaded";

    // A modal show of a form already on screen is refused.
    frm.Show();
    EXPECT_EQ(errorOf([&] { frm.Show(vbModal); }), 400);
    EXPECT_EQ(errorOf([&] { frm.Show(2); }), 5);
}

TEST(Form, EscapeDoesNotCloseByItself)
{
    TestForm frm;
    frm.Show();
    QTest::keyClick(&frm, Qt::Key_Escape);
    EXPECT_TRUE(frm.isVisible());
    EXPECT_TRUE(frm.IsLoaded());
}

TEST(Form, AFailingLoadLeavesTheFormUnloaded)
{
    struct BadForm : Form {
        void Form_Load() override { vb::raise(53); }
    } frm;
    EXPECT_EQ(errorOf([&] { frm.Show(); }), 53);
    EXPECT_FALSE(frm.IsLoaded());
    EXPECT_FALSE(Forms().contains(&frm));
}
