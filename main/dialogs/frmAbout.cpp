/*
 * Shows a fixed-size modal window with the application's title, version and description, and
 * starts a system-information program on request. The constructor builds and places the controls
 * with placeholder texts; Form_Load then fills in the caption, title, version and description from
 * forms::App() and the translations. StartSysInfo tries two registry entries through GetKeyValue,
 * then a list of desktop programs, and stops at the first one that starts. The list and the
 * function that starts a program are process-wide statics, so replacing either one affects later
 * calls from any instance.
 */
#include "main/dialogs/frmAbout.h"

#include "main/shell/Text.h"

#include "forms/Application.h"
#include "forms/Prompts.h"
#include "forms/Screen.h"
#include "registry/Registry.h"
#include "vb/Conversion.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>

using shell::LangFormat;
using shell::TranslateStr;

namespace {

QStringList& sysInfoPrograms()
{
    static QStringList programs = {QStringLiteral("gnome-system-monitor"), QStringLiteral("kinfocenter"),
                                   QStringLiteral("hardinfo"), QStringLiteral("mate-system-monitor"),
                                   QStringLiteral("xfce4-taskmanager")};
    return programs;
}

// Returned by reference, so setProgramStarter can assign to it. The default starts the program
// detached, so it does not depend on this application staying open.
about::ProgramStarter& starter()
{
    static about::ProgramStarter s = [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };
    return s;
}

// Registry paths of the old platform use "\"; the store takes them as they are.
bool startFile(const QString& path)
{
    // The checks run left to right: a blank path or one that is not an existing file, such as a
    // folder, gives false without calling the starter, and the caller moves on to its next
    // candidate.
    return !path.trimmed().isEmpty() && QFileInfo(path).isFile() && starter()(path, {});
}

} // namespace

namespace about {
void setSysInfoPrograms(const QStringList& programs) { sysInfoPrograms() = programs; }
ProgramStarter setProgramStarter(ProgramStarter s)
{
    // An empty function leaves the current starter in place and just returns it, so starter() can
    // be called without a check. Passing the returned value back restores the earlier state.
    ProgramStarter previous = starter();
    if (s) starter() = std::move(s);
    return previous;
}
} // namespace about

frmAbout::frmAbout(QWidget* parent) : forms::Form(QStringLiteral("frmAbout"), parent)
{
    setBorderStyle(forms::vbFixedDialog);
    setRememberPlacement(true);
    setCaption(QStringLiteral("Over Vlietkompas"));
    picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    lblTitle = new QLabel(QStringLiteral("Titel"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont big = lblTitle->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    lblTitle->setFont(big);
    lblVersion = new QLabel(QStringLiteral("Versie"), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblDescription = new QLabel(this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setWordWrap(true);
    lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* line1 = new QFrame(this);
    line1->setFrameShape(QFrame::HLine);
    line1->setFrameShadow(QFrame::Sunken);
    lblBorlaf = new QLabel(QStringLiteral("Borlaf"), this);
    lblBorlaf->setObjectName(QStringLiteral("lblBorlaf"));
    auto* line2 = new QFrame(this);
    line2->setFrameShape(QFrame::HLine);
    line2->setFrameShadow(QFrame::Sunken);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdSysInfo = new QPushButton(QStringLiteral("&Systeem Info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    forms::Move(picIcon, 240, 240, 540, 540);
    forms::Move(lblTitle, 1050, 240, 4900, 480);
    forms::Move(lblVersion, 1050, 780, 4900, 300);
    forms::Move(lblDescription, 1050, 1200, 4900, 1500);
    forms::Move(line1, 240, 2820, 5700, 30);
    forms::Move(lblBorlaf, 1050, 2940, 4900, 300);
    forms::Move(line2, 240, 3360, 5700, 30);
    forms::Move(cmdOK, 4500, 3540, 1455, 375);
    forms::Move(cmdSysInfo, 4500, 4020, 1455, 375);
    setFixedSize(forms::twipsToPixelsX(6180), forms::twipsToPixelsY(4620));
    // Enter and Escape both end at cmdOK, so either key closes the window.
    setDefaultButton(cmdOK);
    setCancelButton(cmdOK);
    forms::on(cmdOK, &QPushButton::clicked, QStringLiteral("cmdOK_Click"), [this] { Unload(); });
    forms::on(cmdSysInfo, &QPushButton::clicked, QStringLiteral("cmdSysInfo_Click"), [this] { StartSysInfo(); });
}

void frmAbout::Form_Load()
{
    const forms::Application& app = forms::App();
    setCaption(LangFormat(TranslateStr(QStringLiteral("Over %1")), {app.Title()}));
    // Minor is padded to two digits and revision to four: major 3, minor 5, revision 12 gives
    // "3.05.0012" after the translated word.
    lblVersion->setText(TranslateStr(QStringLiteral("Versie")) + QLatin1Char(' ') + QString::number(app.Major())
                        + QLatin1Char('.') + vb::Format(vb::Variant(app.Minor()), QStringLiteral("00")) + QLatin1Char('.')
                        + vb::Format(vb::Variant(app.Revision()), QStringLiteral("0000")));
    lblTitle->setText(app.Title() + QLatin1Char(' ') + TranslateStr(QStringLiteral("tarnel versie")));
    lblDescription->setText(TranslateStr(QStringLiteral(
        "Planningsinstrument voor maatregelen langs de Nederlandse rivieren, educatieve versie. Alleen voor "
        "onderwijs en studie; de uitkomsten zijn indicatief. Verspreiding buiten de eigen instelling is niet "
        "toegestaan.")));
}

bool frmAbout::GetKeyValue(int32_t root, const QString& keyPath, const QString& valueName, QString& result)
{
    // A root other than HKEY_LOCAL_MACHINE_ROOT is read as the current user's; an unknown number
    // is not rejected.
    const reg::Root r = root == HKEY_LOCAL_MACHINE_ROOT ? reg::Root::LocalMachine : reg::Root::CurrentUser;
    // Only read: nothing here asks for more than the value.
    const std::optional<reg::Value> v = reg::queryValue(r, keyPath, valueName);
    if (!v) {
        result.clear();
        return false;
    }
    if (v->type == reg::Type::String) {
        QString text = v->text;
        // One trailing NUL is dropped, because it would otherwise become part of the path that
        // StartSysInfo builds and checks.
        if (text.endsWith(QChar(0))) text.chop(1);
        result = text;
    } else if (v->type == reg::Type::DWord) {
        // A number becomes "&h" and eight hex digits, highest byte first, each byte padded to two
        // digits: 258 gives "&h00000102".
        result = QStringLiteral("&h");
        for (int shift = 24; shift >= 0; shift -= 8)
            result += QStringLiteral("%1").arg((v->number >> shift) & 0xFF, 2, 16, QLatin1Char('0'));
    }
    return true;
}

void frmAbout::StartSysInfo()
{
    QString path;
    // This value is taken as the program's full path, while the next entry gives a folder to which
    // the file name is added. The && order matters: path is used only after a successful read.
    if (GetKeyValue(HKEY_LOCAL_MACHINE_ROOT, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                    QStringLiteral("PATH"), path)
        && startFile(path))
        return;
    if (GetKeyValue(HKEY_LOCAL_MACHINE_ROOT, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                    QStringLiteral("MSINFO"), path)
        && startFile(path + QStringLiteral("/MSINFO32.EXE")))
        return;
    // What the desktop offers.
    for (const QString& program : sysInfoPrograms()) {
        const QString found = QStandardPaths::findExecutable(program);
        // A program that is found but fails to start does not end the search; the loop goes on,
        // and the message below appears only when the whole list is exhausted.
        if (!found.isEmpty() && starter()(found, {})) return;
    }
    forms::MsgBox(TranslateStr(QStringLiteral("Systeem Informatie is op dit moment niet beschikbaar.")), forms::vbOKOnly,
                  shell::programTitle());
}

void ShowAbout() { forms::defaultInstance<frmAbout>().Show(forms::vbModal); }
