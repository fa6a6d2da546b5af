#include "main/dialogs/frmAltInfo.h"

#include "main/dialogs/frmEffect.h"
#include "main/report/PrintRTF.h"
#include "main/shell/Globals.h"
#include "main/shell/MainWindowLink.h"
#include "main/shell/Settings.h"
#include "main/shell/Text.h"
#include "main/shell/TraceLog.h"

#include "forms/LastingSlot.h"
#include "forms/Application.h"
#include "forms/Events.h"
#include "forms/Prompts.h"
#include "forms/RichTextBox.h"
#include "forms/Screen.h"
#include "vb/Steps.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextDocument>

#include <memory>

using shell::LangFormat;
using shell::TranslateStr;

namespace {

// The program's save dialog; a name typed without an ending gets the
// chosen file type's.
std::optional<SaveChoice> programSaveDialog(const forms::FileDialogRequest& request)
{
    const auto chosen = forms::ShowSaveFile(request);
    if (!chosen) return std::nullopt;
    return SaveChoice{chosen->file, chosen->filterIndex};
}

SaveDialogHook& saveHook()
{
    static SaveDialogHook hook = programSaveDialog;
    return hook;
}

std::unique_ptr<frmAltInfo>& viewerInstance()
{
    return forms::lastingSlot<std::unique_ptr<frmAltInfo>>();
}

int px(int twips) { return forms::twipsToPixelsX(twips); }

// A write step of a save command: Retry repeats it, Ignore goes on, Abort
// ends the command (false).
bool saveStep(const std::function<void()>& body)
{
    return vb::runStep(body, [](const vb::Error& e, int) {
               switch (forms::MsgBox(LangFormat(TranslateStr(QStringLiteral("Fout %1 (%2) tijdens bewaren.")),
                                                {e.number(), e.description()}),
                                     forms::vbAbortRetryIgnore | forms::vbCritical, shell::programTitle())) {
               case forms::vbRetry: return vb::StepAnswer::Retry;
               case forms::vbIgnore: return vb::StepAnswer::Ignore;
               default: return vb::StepAnswer::Abort;
               }
           }) != vb::StepResult::Aborted;
}

} // namespace

SaveDialogHook setSaveDialogHook(SaveDialogHook hook)
{
    SaveDialogHook previous = saveHook();
    saveHook() = hook ? std::move(hook) : SaveDialogHook(programSaveDialog);
    return previous;
}

frmAltInfo::frmAltInfo(QWidget* parent) : forms::Form(parent)
{
    setObjectName(QStringLiteral("frmAltInfo"));
    setSizeGripEnabled(true);
    rtxHeader = new forms::RichTextBox(this);
    rtxHeader->setObjectName(QStringLiteral("rtxHeader"));
    rtxInfo = new forms::RichTextBox(this);
    rtxInfo->setObjectName(QStringLiteral("rtxInfo"));
    rtxFooter = new forms::RichTextBox(this);
    rtxFooter->setObjectName(QStringLiteral("rtxFooter"));
    rtxFooter->setVisible(false);
    auto button = [this](const char* name, const char* text, int widthTwips) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromLatin1(name));
        b->resize(px(widthTwips), px(435));
        return b;
    };
    cmdASCII = button("cmdASCII", "&CSV bestand", 1575);
    cmdSaveToFile = button("cmdSaveToFile", "&Bewaren", 1215);
    cmdPrint = button("cmdPrint", "&Afdrukken", 1215);
    cmdClose = button("cmdClose", "&Sluiten", 1215);
    setDefaultButton(cmdClose);
    setCancelButton(cmdClose);
    forms::on(cmdASCII, &QPushButton::clicked, QStringLiteral("cmdASCII_Click"), [this] { cmdASCII_Click(); });
    forms::on(cmdSaveToFile, &QPushButton::clicked, QStringLiteral("cmdSaveToFile_Click"), [this] { cmdSaveToFile_Click(); });
    forms::on(cmdPrint, &QPushButton::clicked, QStringLiteral("PrintAltInfo"), [this] { PrintAltInfo(); });
    forms::on(cmdClose, &QPushButton::clicked, QStringLiteral("cmdClose_Click"), [this] { cmdClose_Click(); });
    resize(px(9495), px(9435));
}

void frmAltInfo::Form_Load()
{
    shell::TranslateForm(this);
    shell::CheckTranslation(QStringLiteral("frmAltInfo"));
    setCaption(TranslateStr(QStringLiteral("Vlietkompas - Alternatief informatie")));
    if (shell::mainWindowLink().keepWindowPositions())
        RestoreWindowPosition(this, gstrRegKey + QStringLiteral("\\Windows"));
}

void frmAltInfo::Form_Unload(int16_t& Cancel)
{
    (void)Cancel;
    if (shell::mainWindowLink().keepWindowPositions()) SaveWindowPosition(this, gstrRegKey + QStringLiteral("\\Windows"));
    // Closing discards the report.
    for (auto* box : {rtxHeader, rtxInfo, rtxFooter}) box->setTextRTF(QString());
    asciiFile_.clear();
}

void frmAltInfo::cmdClose_Click() { Unload(); }

void frmAltInfo::resizeEvent(QResizeEvent* event)
{
    forms::Form::resizeEvent(event);
    layoutControls();
}

void frmAltInfo::layoutControls()
{
    if (isMinimized()) return;
    // A window below its least size is enlarged first. The controls are laid
    // out at once for the new size: a window that is not on screen yet gets
    // no second resize event for it, and would open with its controls
    // where they were built.
    if (!isMaximized()) {
        if (forms::Height(this) < 8000) forms::setHeight(this, 8000);
        if (forms::Width(this) < 9600) forms::setWidth(this, 9600);
    }
    const int SW = forms::ScaleWidth(this);
    const int SH = forms::ScaleHeight(this);
    const int bh = 435;
    const int bw = 1575;
    const int W = SW - 400;
    const int H = SH - 600 - bh;
    forms::Move(rtxHeader, 200, 200, W, H / 10);
    forms::Move(rtxInfo, 200, H / 10 + 200, W, H * 9 / 10);
    forms::Move(rtxFooter, 200, H + 200, W, H / 10);
    const int top = H + 400;
    forms::Move(cmdClose, SW - bw - 200, top, bw, bh);
    forms::Move(cmdPrint, SW - 2 * (bw + 200), top, bw, bh);
    forms::Move(cmdSaveToFile, SW - 3 * (bw + 200), top, bw, bh);
    forms::Move(cmdASCII, 200, top, bw, bh);
}

std::optional<SaveChoice> frmAltInfo::askSave(const QString& defaultExt, const char* title, const char* filter)
{
    try {
        forms::FileDialogRequest request;
        request.defaultExt = defaultExt;
        request.title = TranslateStr(QString::fromUtf8(title));
        request.filter = TranslateStr(QString::fromUtf8(filter));
        request.fileName = gstrAltName;
        request.filterIndex = 1;
        request.mustExist = false;
        request.overwritePrompt = true;
        // Both saves share the folder last chosen in either.
        request.initDir = forms::proposedFolderFor(QStringLiteral("report"));
        std::optional<SaveChoice> choice = saveHook()(request);
        if (!choice || choice->path.trimmed().isEmpty()) return std::nullopt;
        choice->path = choice->path.trimmed();
        // A name kept with an ending of one of the types is written in that type.
        choice->filterIndex = forms::savedFileType(choice->path, request.filter, choice->filterIndex);
        forms::rememberChosenFile(QStringLiteral("report"), choice->path);
        return choice;
    } catch (const forms::UnexpectedPrompt&) {
        throw;
    } catch (const std::exception&) {
        // Cancelling or a failure of the dialog ends the command silently.
        return std::nullopt;
    }
}

void frmAltInfo::cmdSaveToFile_Click()
{
    const auto choice = askSave(QStringLiteral("rtf"), "Bewaar document",
                                "Rich Text File (*.rtf)|*.rtf|Text File (*.txt)|*.txt");
    if (!choice) return;
    // The type of the name's ending decides, else the type chosen.
    const int32_t type = choice->filterIndex == 2 ? forms::rtfText : forms::rtfRTF;
    saveStep([&] { rtxInfo->SaveFile(choice->path, type); });
}

void frmAltInfo::cmdASCII_Click()
{
    const auto choice = askSave(QStringLiteral("csv"), "Bewaar document als CSV",
                                "CSV bestanden (*.csv)|*.csv|Text bestanden (.txt)|*.txt|Alle bestanden (*.*)|*.*");
    if (!choice) return;
    QFile in(asciiFile_);
    QFile out(choice->path);
    if (!saveStep([&] {
            if (!in.open(QIODevice::ReadOnly)) vb::raise(vb::err::FileNotFound);
        }))
        return;
    if (!saveStep([&] {
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) vb::raise(vb::err::PathFileAccessError);
        }))
        return;
    // Line by line, each ended by CR LF; the bytes of a line are copied as they are.
    while (!in.atEnd()) {
        QByteArray line = in.readLine();
        if (line.endsWith('\n')) line.chop(1);
        if (line.endsWith('\r')) line.chop(1);
        if (!saveStep([&] {
                if (out.write(line + "\r\n") < 0) vb::raise(vb::err::PathFileAccessError);
            }))
            return;
    }
}

void frmAltInfo::PrintAltInfo()
{
    forms::BusyPointer busy;
    report::PrintRTF(*rtxHeader, *rtxInfo, *rtxFooter, 15, 15, 15, 15);
}

void frmAltInfo::setBodyFontSize(int points) { Load(), rtxInfo->setDefaultFontSize(points); }
void frmAltInfo::loadHeaderFile(const QString& path) { Load(), rtxHeader->LoadFile(path); }
void frmAltInfo::setHeaderRtf(const QString& rtf) { Load(), rtxHeader->setTextRTF(rtf); }
void frmAltInfo::setBodyRtf(const QString& rtf)
{
    Load();
    // The text is read in while its page has no size: a text box that was
    // on screen before lays its document out again at every insertion,
    // which made a report of the whole region wait seven times as long as
    // in a viewer never shown. Given its width back, the box lays the whole
    // text out once, as far as it is seen first.
    QTextDocument* document = rtxInfo->document();
    const QSizeF page = document->pageSize();
    document->setPageSize(QSizeF(0, 0));
    rtxInfo->setTextRTF(rtf);
    document->setPageSize(page);
}
void frmAltInfo::setPrinterTarget() { report::SetRTFTargetDevice(*rtxInfo, 15, 15); }
void frmAltInfo::releasePrinterTarget() { report::ReleasePrinterTarget(*rtxInfo); }

void frmAltInfo::setLocked(bool locked)
{
    rtxInfo->setLocked(locked);
    rtxHeader->setLocked(locked);
}

void frmAltInfo::showModal()
{
    if (QWidget* owner = shell::mainWindowLink().window(); owner && parentWidget() != owner)
        setParent(owner, windowFlags());
    Show(forms::vbModal);
}

frmAltInfo& AltInfoWindow()
{
    auto& w = viewerInstance();
    if (!w) {
        w = std::make_unique<frmAltInfo>();
        if (qApp) forms::on(qApp, &QCoreApplication::aboutToQuit, QStringLiteral("unloadReportWindows"), [] { unloadReportWindows(); });
    }
    return *w;
}

void unloadReportWindows()
{
    viewerInstance().reset();
    unloadEffectWindow();
}
