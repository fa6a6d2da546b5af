// The group editor (storing and restoring a group's members in the
// databases), the about window and the login window.
#include "main/report/tests/ReportFixture.h"

#include "main/dialogs/frmAbout.h"
#include "main/dialogs/frmEditGroup.h"
#include "main/dialogs/frmLogin.h"
#include "main/shell/SmallRoutines.h"
#include "main/testsupport/WindowChecks.h"

#include "language/KVTlng.h"
#include "forms/ClippedText.h"
#include "registry/Registry.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

// Tests three small dialogs by calling their handlers directly or clicking their buttons, then
// reading back what they leave behind. The group editor is checked against the OnOffGroups table
// and the groups in memory, the about window against registry values and a recorded program start,
// and the login window against its own result properties. Message boxes are read from the
// fixture's prompts, which are cleared before a step whose messages are counted.
class SmallDialogsTest : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        if (HasFatalFailure()) return;
        load("ZRV");
    }

    // Gives a marker text when the group has no row, so that a missing row can be told from a
    // stored blank.
    static QString storedList(int id)
    {
        auto rs = gdbAlternatives->OpenRecordset(QStringLiteral("SELECT \"ProjectList\" FROM \"OnOffGroups\" WHERE \"ID\" = ?"),
                                                 dao::dbOpenSnapshot, {vb::Variant(id)});
        return rs->IsEOF() ? QStringLiteral("<no row>") : rs->Value(QStringLiteral("ProjectList")).toString();
    }

    // Sets every item on or off, so the earlier selection is replaced and the order of the codes
    // passed in has no effect.
    static void select(frmEditGroup& w, const QStringList& codes)
    {
        for (int i = 0; i < w.lstProjects->count(); ++i) w.lstProjects->item(i)->setSelected(codes.contains(w.ItemCode(i)));
    }
};

TEST_F(SmallDialogsTest, GroupEditorStoresAndRestoresMembers)
{
    frmEditGroup w;
    w.Load();
    ASSERT_EQ(w.lstProjects->count(), gudtProjects.UBound() + 1);
    EXPECT_EQ(w.lstProjects->item(0)->text(), PadLeft(20, gudtProjects(0).Code) + QLatin1Char('\t') + gudtProjects(0).Name);
    w.setGroupID(1);
    EXPECT_EQ(w.Caption(), QStringLiteral("Bewerk groep 'Nevengeulen Waal'"));
    QStringList marked;
    for (int i = 0; i < w.lstProjects->count(); ++i)
        if (w.lstProjects->item(i)->isSelected()) marked << w.ItemCode(i);
    EXPECT_EQ(marked, (QStringList{"WL_NG_01", "WL_NG_02"}));

    // Stored in list order, without blanks; read in again.
    select(w, {"WL_UV_01", "BR_KV_01"});
    w.cmdOK_Click();
    EXPECT_EQ(storedList(1), QStringLiteral("BR_KV_01,WL_UV_01"));
    ASSERT_TRUE(gudtGroups[1].ProjectCodes);
    EXPECT_EQ(gudtGroups[1].ProjectCodes->Count(), 2);
    EXPECT_FALSE(w.IsLoaded());

    // Nothing marked: a single blank, an empty group.
    w.Load();
    w.setGroupID(1);
    select(w, {});
    w.cmdOK_Click();
    EXPECT_EQ(storedList(1), QStringLiteral(" "));
    // An empty group has no collection at all, so code using ProjectCodes must test it before use.
    EXPECT_FALSE(gudtGroups[1].ProjectCodes);

    // The default comes from the reference database; Cancel stores nothing.
    w.Load();
    w.setGroupID(1);
    // The default only changes the marks in the window. The blank stored before is still there
    // after Cancel, and the codes reach the table only through OK.
    w.cmdDefault_Click();
    QStringList restored;
    for (int i = 0; i < w.lstProjects->count(); ++i)
        if (w.lstProjects->item(i)->isSelected()) restored << w.ItemCode(i);
    EXPECT_EQ(restored, (QStringList{"WL_NG_01", "WL_NG_02"}));
    w.cmdCancel->click();
    EXPECT_EQ(storedList(1), QStringLiteral(" "));
    w.Load();
    w.setGroupID(1);
    w.cmdDefault_Click();
    w.cmdOK_Click();
    EXPECT_EQ(storedList(1), QStringLiteral("WL_NG_01,WL_NG_02"));
}

TEST_F(SmallDialogsTest, GroupEditorKeepsLongCodesAndAddsAMissingRow)
{
    // The code has 26 characters, more than the 20 of the list's code column. The list shows
    // "WL_NEVENGEUL_LANGE_N", yet the full code must be stored, so it cannot be taken from the
    // item text.
    const QString longCode = QStringLiteral("WL_NEVENGEUL_LANGE_NAAM_01");
    gudtProjects(0).Code = longCode;
    // With the row gone, OK cannot simply update the group but has to add a row for it.
    gdbAlternatives->Execute(QStringLiteral("DELETE FROM \"OnOffGroups\" WHERE \"ID\" = 10"));
    frmEditGroup w;
    w.Load();
    EXPECT_EQ(w.lstProjects->item(0)->text().left(21), longCode.left(20) + QLatin1Char('\t'));
    w.setGroupID(10);
    select(w, {longCode});
    w.cmdOK_Click();
    EXPECT_EQ(storedList(10), longCode) << "the whole code, and a row for the group";

    // A number outside 1..10 is refused; the program goes on.
    w.Load();
    prompts.clear();
    w.setGroupID(11);
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Ongeldig groepsnummer 11 !"));
    EXPECT_FALSE(ends.ended());
    // After the refusal the window holds group 0, so no group is being edited.
    EXPECT_EQ(w.GroupID(), 0);
    w.Show(forms::vbModeless);
    EXPECT_EQ(forms::clippedControls(&w), QStringList());
    testsupport::keepPicture(&w, QStringLiteral("frmEditGroup"));
    w.Unload();
}

TEST_F(SmallDialogsTest, AboutShowsTheVersionAndSystemInformation)
{
    frmAbout w;
    w.Load();
    EXPECT_EQ(w.Caption(), QStringLiteral("Over Vlietkompas"));
    EXPECT_EQ(w.lblVersion->text(), QStringLiteral("Versie 2.00.0010"));
    EXPECT_EQ(w.lblTitle->text(), QStringLiteral("Vlietkompas tarnel versie"));

    std::vector<QString> started;
    // Programs are recorded instead of started. The replacement refers to the local list, so the
    // previous starter is put back before the test ends.
    const auto previous = about::setProgramStarter([&](const QString& p, const QStringList&) {
        started.push_back(p);
        return true;
    });
    // Nothing available: no registry values, no desktop program.
    about::setSysInfoPrograms({});
    prompts.clear();
    w.cmdSysInfo->click();
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Systeem Informatie is op dit moment niet beschikbaar."));
    EXPECT_TRUE(started.empty());

    // A PATH naming a missing file: still nothing; an MSINFO folder holding
    // the program: that one starts.
    const QString machineKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
    reg::setString(reg::Root::LocalMachine, machineKey, QStringLiteral("PATH"), dir.filePath(QStringLiteral("weg.exe")));
    prompts.clear();
    w.StartSysInfo();
    EXPECT_EQ(prompts.count(), 1u);
    // An empty file is enough, as the recording starter never runs it.
    QFile program(dir.filePath(QStringLiteral("MSINFO32.EXE")));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.close();
    // The PATH value still names the missing file, so this also shows that the search goes on to
    // the folder value.
    reg::setString(reg::Root::LocalMachine, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                   QStringLiteral("MSINFO"), dir.path());
    prompts.clear();
    w.StartSysInfo();
    EXPECT_EQ(prompts.count(), 0u);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], dir.filePath(QStringLiteral("MSINFO32.EXE")));

    // Registry values: a closing zero is dropped; a number as "&h" digits.
    QString text;
    reg::setString(reg::Root::CurrentUser, QStringLiteral("Test"), QStringLiteral("Z"), QStringLiteral("abc") + QChar(0));
    EXPECT_TRUE(frmAbout::GetKeyValue(HKEY_CURRENT_USER_ROOT, QStringLiteral("Test"), QStringLiteral("Z"), text));
    EXPECT_EQ(text, QStringLiteral("abc"));
    // The number is written as eight lower-case digits, and the leading zero is kept: 0x0102A0FF
    // becomes "&h0102a0ff".
    reg::setDWord(reg::Root::CurrentUser, QStringLiteral("Test"), QStringLiteral("D"), 0x0102A0FF);
    EXPECT_TRUE(frmAbout::GetKeyValue(HKEY_CURRENT_USER_ROOT, QStringLiteral("Test"), QStringLiteral("D"), text));
    EXPECT_EQ(text, QStringLiteral("&h0102a0ff"));
    // The text still holds the previous result, so the check after this one shows that a failed
    // read empties it.
    EXPECT_FALSE(frmAbout::GetKeyValue(HKEY_CURRENT_USER_ROOT, QStringLiteral("Test"), QStringLiteral("X"), text));
    EXPECT_EQ(text, QString());
    about::setProgramStarter(previous);
    about::setSysInfoPrograms({QStringLiteral("gnome-system-monitor")});
    w.Show(forms::vbModeless);
    EXPECT_EQ(forms::clippedControls(&w), QStringList());
    testsupport::keepPicture(&w, QStringLiteral("frmAbout"));
    w.Unload();
}

TEST_F(SmallDialogsTest, LoginReportsCancelAndPassword)
{
    auto language = std::make_shared<KVTlng>();
    frmLogin w;
    w.setLanguageObject(language);
    EXPECT_EQ(w.Caption(), QStringLiteral("Vlietkompas login"));
    w.setPassword(QStringLiteral("geheim"));
    EXPECT_EQ(w.txtPassword->echoMode(), QLineEdit::Password);
    // Cancel after typing keeps the preset.
    w.txtPassword->setText(QStringLiteral("anders"));
    w.cmdCancel_Click();
    EXPECT_TRUE(w.Canceled());
    EXPECT_EQ(w.Password(), QStringLiteral("geheim"));
    // OK with an empty field.
    w.txtPassword->clear();
    w.cmdOK_Click();
    EXPECT_FALSE(w.Canceled());
    EXPECT_EQ(w.Password(), QString());
    // A password is set again so that the empty one found at the end can only come from unloading.
    w.setPassword(QStringLiteral("x"));
    w.Show(forms::vbModeless);
    EXPECT_EQ(forms::clippedControls(&w), QStringList());
    testsupport::keepPicture(&w, QStringLiteral("frmLogin"));
    // Unloading forgets the password and counts as cancelled.
    w.Unload();
    EXPECT_TRUE(w.Canceled());
    EXPECT_EQ(w.Password(), QString());
}
