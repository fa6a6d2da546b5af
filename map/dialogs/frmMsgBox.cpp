/*
 * Asks what to do about a missing file and keeps the answer in plain members. The opener fills in
 * the texts, the file name and the style, then shows the box; Form_Load supplies defaults for
 * empty texts. Each button stores its result before it unloads the box, because the opener reads
 * cancelAll_ and newFileName_ as soon as the modal show ends.
 */
#include "map/dialogs/frmMsgBox.h"

#include "map/dialogs/FileDialogs.h"
#include "map/dialogs/Library.h"

#include "map/controls/Widgets.h"

#include "forms/Screen.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace ovnmdlg {

frmMsgBox::frmMsgBox(QWidget* parent) : DialogWindow(QStringLiteral("frmMsgBox"), parent)
{
    namespace ui = ovnmctrl::ui;
    setCaption(QStringLiteral("MsgBox"));
    setClientSizeTwips(6030, 1515);
    imgIcon = new QLabel(this);
    imgIcon->setObjectName(QStringLiteral("imgIcon"));
    imgIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    forms::Move(imgIcon, 240, 180, 480, 480);
    lblMsg = ui::label(this, QStringLiteral("lblMsg"), QStringLiteral("Message..."));
    // Messages may hold long file names, so the text wraps within the label's fixed area.
    lblMsg->setWordWrap(true);
    lblMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    forms::Move(lblMsg, 1080, 120, 4695, 735);
    cmdBrowse = ui::button(this, QStringLiteral("cmdBrowse"), QStringLiteral("&Browse..."));
    forms::Move(cmdBrowse, 1980, 1020, 1215, 375);
    cmdCancel = ui::button(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    forms::Move(cmdCancel, 3300, 1020, 1215, 375);
    cmdCancelAll = ui::button(this, QStringLiteral("cmdCancelAll"), QStringLiteral("Cancel &All"));
    forms::Move(cmdCancelAll, 4620, 1020, 1215, 375);
    cmdHelp = ui::button(this, QStringLiteral("cmdHelp"), QStringLiteral("&Help"));
    forms::Move(cmdHelp, 180, 1020, 1215, 375);
    setDefaultButton(cmdBrowse);
    setCancelButton(cmdCancel);
    forms::on(cmdBrowse, &QPushButton::clicked, QStringLiteral("cmdBrowse_Click"), [this] { cmdBrowse_Click(); });
    forms::on(cmdCancel, &QPushButton::clicked, QStringLiteral("cmdCancel_Click"), [this] { cmdCancel_Click(); });
    forms::on(cmdCancelAll, &QPushButton::clicked, QStringLiteral("cmdCancelAll_Click"), [this] { cmdCancelAll_Click(); });
    forms::on(cmdHelp, &QPushButton::clicked, QStringLiteral("cmdHelp_Click"), [this] { cmdHelp_Click(); });
}

frmMsgBox::~frmMsgBox() = default;

void frmMsgBox::Form_Load()
{
    startLoad(QStringLiteral("_HelpMapMsgBox"));
    // The default is stored in the member as well, so CaptionB, like Message below, gives back the
    // text really shown.
    if (caption_.isEmpty()) caption_ = ovnMDlg::Title();
    setCaption(caption_);
    if (message_.isEmpty()) message_ = QStringLiteral("File not found...");
    lblMsg->setText(message_);
    // Clears the answer of an earlier showing, so closing the box without a button does not repeat
    // Cancel All.
    cancelAll_ = false;
    translateWindow();
}

// Leaves Cancel as it came, so this step does not hold back the closing.
void frmMsgBox::Form_QueryUnload(int16_t& Cancel, int32_t UnloadMode) { (void)Cancel, (void)UnloadMode; }

void frmMsgBox::Form_Unload(int16_t& Cancel)
{
    (void)Cancel;
    forgetLanguage();
}

void frmMsgBox::cmdBrowse_Click()
{
    // The dialog starts at the missing file's name as the map gives it: on a
    // file system that tells letter case apart, a name put in lower case
    // would name another place.
    QStringList files{fileName_};
    // Any style other than DataFiles opens the dialog for layer files. A true answer with an empty
    // list counts as no choice.
    if (SelectFiles(this, style_ == DataFiles ? DataFiles : LayerFiles, false, Language(), files) && !files.isEmpty()) {
        newFileName_ = files.first();
        Unload();
        return;
    }
    // No file was chosen: the result is emptied, dropping any earlier choice, and the box stays
    // open for another answer.
    newFileName_.clear();
}

void frmMsgBox::cmdCancel_Click()
{
    cancelAll_ = false;
    Unload();
}

void frmMsgBox::cmdCancelAll_Click()
{
    cancelAll_ = true;
    Unload();
}

void frmMsgBox::cmdHelp_Click() { ShowHelp(this, LibraryHelpFile(), HelpContext()); }

} // namespace ovnmdlg
