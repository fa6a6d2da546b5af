/*
 * Runs the dialog in which one row of the table References is picked. LoadData fills the list
 * together with studies_, a lookup from identifier to study. OK then copies the identifier of the
 * selected line to reference_, which Study() uses as its key. The window is hidden rather than
 * destroyed when the user is done, so the outcome stays readable. ReferenceWindow hands out one
 * shared window, which is freed when the application object goes down.
 */
#include "main/data/frmReference.h"

#include "main/shell/ErrorReporter.h"
#include "main/shell/Globals.h"
#include "main/shell/Text.h"
#include "main/shell/TraceLog.h"

#include "dao/Dao.h"
#include "forms/LastingSlot.h"
#include "forms/Screen.h"
#include "vb/Conversion.h"

#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QCoreApplication>
#include <QShortcut>

#include <memory>

frmReference::frmReference(QWidget* parent) : forms::Form(parent)
{
    setObjectName(QStringLiteral("frmReference"));
    setCaption(QStringLiteral("Referentie"));
    lblRefer = new QLabel(QStringLiteral("Selecteer een &referentie:"), this);
    lblRefer->setObjectName(QStringLiteral("lblRefer"));
    lstReference = new QListWidget(this);
    lstReference->setObjectName(QStringLiteral("lstReference"));
    lblRefer->setBuddy(lstReference);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Annuleren"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    forms::setHeight(lblRefer, 255);
    // Only OK gets its width and height here; arrange reads them back and gives Cancel the same
    // size.
    forms::setWidth(cmdOK, 1215);
    forms::setHeight(cmdOK, 375);
    forms::on(cmdOK, &QPushButton::clicked, QStringLiteral("cmdOK_Click"), [this] { cmdOK_Click(); });
    forms::on(cmdCancel, &QPushButton::clicked, QStringLiteral("cmdCancel_Click"), [this] { cmdCancel_Click(); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    forms::on(escape, &QShortcut::activated, QStringLiteral("cmdCancel_Click"), [this] { cmdCancel_Click(); });
    resize(forms::twipsToPixelsX(4500), forms::twipsToPixelsY(3300));
}

void frmReference::Form_Load()
{
    shell::TranslateForm(this);
    shell::CheckTranslation(QStringLiteral("frmReference"));
    setCaption(shell::TranslateStr(QStringLiteral("Referentie")));
    LoadData();
}

// Closing through the title bar counts as Cancel.
void frmReference::Form_QueryUnload(int16_t& Cancel, int32_t UnloadMode)
{
    if (UnloadMode == forms::vbFormControlMenu) {
        // Setting Cancel stops the unload, so the caller can still read the outcome from the
        // window.
        Cancel = 1;
        cmdCancel_Click();
    }
}

void frmReference::showEvent(QShowEvent* event)
{
    forms::Form::showEvent(event);
    if (IsLoaded()) LoadData();
}

void frmReference::LoadData()
{
    canceled_ = false;
    lstReference->clear();
    studies_ = vb::Collection<QString>();
    if (!database_) return;
    dao::RecordsetPtr rs;
    const QString routine = QStringLiteral("LoadData");
    if (!shell::runReported(routine, [&] {
            rs = database_->OpenRecordset(QStringLiteral("SELECT * FROM \"References\" ORDER BY \"Order\", rowid"), dao::dbOpenSnapshot);
        }))
        return;
    // Without rows there is nothing to choose, so the window takes itself off the screen again.
    if (rs->RecordCount() == 0) {
        Hide();
        return;
    }
    // Starting from the present width means the window can grow for a long line but is never made
    // narrower.
    int32_t wanted = forms::Width(this);
    const QFontMetrics metrics(font());
    while (!rs->IsEOF()) {
        QString id, line;
        // A row that fails is reported and ends the fill; the lines already added stay in the
        // list.
        const bool ok = shell::runReported(routine, [&] {
            id = vb::CStr(rs->Value(QStringLiteral("ID")));
            line = id + QStringLiteral(" (") + vb::CStr(rs->Value(QStringLiteral("Description"))) + QStringLiteral(")");
            auto* item = new QListWidgetItem(line, lstReference);
            // The identifier travels with its line, so an identifier holding
            // a bracket is returned whole.
            item->setData(Qt::UserRole, id);
            if (id == gstrRefID) lstReference->setCurrentItem(item);
            // The measured text gets ten per cent and 400 twips extra: a line of 4000 twips asks
            // for 4000 * 1.1 + 400 = 4800.
            const int32_t w = static_cast<int32_t>(forms::pixelsToTwipsX(metrics.horizontalAdvance(line)) * 1.1 + 400);
            if (w > wanted) wanted = w;
            const vb::Variant study = rs->Value(QStringLiteral("Study"));
            // When an identifier occurs twice, the study of the first row is kept. A null study is
            // stored as empty text.
            if (!studies_.Exists(id)) studies_.Add(study.isNull() ? QString() : vb::CStr(study), id);
        });
        if (!ok) break;
        rs->MoveNext();
    }
    rs->Close();
    forms::setWidth(this, wanted);
}

QString frmReference::Study() const
{
    // The study of no reference is the empty text.
    return reference_.isEmpty() ? QString() : studies_.Item(reference_);
}

void frmReference::cmdOK_Click()
{
    QListWidgetItem* item = lstReference->currentItem();
    // OK without a selected line gives an empty reference while canceled_ is false, so a caller
    // has to test for both.
    reference_ = item ? item->data(Qt::UserRole).toString().trimmed() : QString();
    canceled_ = false;
    Hide();
}

void frmReference::cmdCancel_Click()
{
    canceled_ = true;
    reference_.clear();
    Hide();
}

void frmReference::resizeEvent(QResizeEvent* event)
{
    forms::Form::resizeEvent(event);
    arrange();
}

// Stacks label, list and buttons with gaps of 200 twips, the list taking what is left. With h =
// 3300, lh = 255 and bh = 375 the list starts at 655 and is 1870 high, and the buttons start at
// 2725 and end at 3100, 200 above the lower edge.
void frmReference::arrange()
{
    if (isMinimized()) return;
    const int32_t w = forms::ScaleWidth(this), h = forms::ScaleHeight(this);
    const int32_t lh = forms::Height(lblRefer), bw = forms::Width(cmdOK), bh = forms::Height(cmdOK);
    forms::Move(lblRefer, 200, 200, w - 400, lh);
    const int32_t listTop = lh + 400, listHeight = std::max(0, h - 800 - lh - bh);
    forms::Move(lstReference, 200, listTop, w - 400, listHeight);
    const int32_t okLeft = w - bw - 200, top = listTop + listHeight + 200;
    forms::Move(cmdOK, okLeft, top, bw, bh);
    forms::Move(cmdCancel, okLeft - bw - 200, top, bw, bh);
}

namespace {
std::unique_ptr<frmReference>& holder()
{
    return forms::lastingSlot<std::unique_ptr<frmReference>>();
}
// Gone before the application object is.
void release() { holder().reset(); }
} // namespace

frmReference& ReferenceWindow()
{
    if (!holder()) {
        holder() = std::make_unique<frmReference>();
        // Registered only when a window is made, so the routine that frees it is not added again
        // by later calls.
        qAddPostRoutine(release);
    }
    return *holder();
}
