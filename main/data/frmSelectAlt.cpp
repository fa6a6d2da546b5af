/*
 * Lets the user pick a stored alternative or type a name for one to be saved. Two combo boxes lie
 * on the same spot, an editable one and a fixed one, and setReadOnly decides which is visible.
 * fillLists gives both the same rows in the same order, and selected copies a change in one to the
 * other, because OK and AltID read the editable box in both modes. The flag filling_ keeps changes
 * made by the code from being taken for choices of the user. Call setReadOnly before setDatabase,
 * since an empty table is handled according to the mode, and setAltID after it.
 */
#include "main/data/frmSelectAlt.h"

#include "main/data/DataHooks.h"
#include "main/data/Records.h"
#include "main/shell/ErrorReporter.h"
#include "main/shell/MainWindowLink.h"
#include "main/shell/Settings.h"
#include "main/shell/Shutdown.h"
#include "main/shell/Text.h"
#include "main/shell/TraceLog.h"

#include "dao/Dao.h"
#include "forms/LastingSlot.h"
#include "forms/ClippedText.h"
#include "forms/Prompts.h"
#include "forms/Screen.h"
#include "vb/Conversion.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>

#include <memory>

using shell::TranslateStr;

frmSelectAlt::frmSelectAlt(QWidget* parent) : forms::Form(parent)
{
    setObjectName(QStringLiteral("frmSelectAlt"));
    setCaption(QStringLiteral("Selecteer alternatief"));
    auto named = [](QWidget* w, const char* name) { w->setObjectName(QString::fromLatin1(name)); };
    lblAlt = new QLabel(QStringLiteral("&Inrichtingsalternatief: "), this);
    named(lblAlt, "lblAlt");
    cboAlt = new QComboBox(this);
    named(cboAlt, "cboAlt");
    cboAlt->setEditable(true);
    // A typed name is not added to the list on Enter. The two boxes must keep the same rows, as
    // selected carries a bare index from one to the other.
    cboAlt->setInsertPolicy(QComboBox::NoInsert);
    cboAltRO = new QComboBox(this);
    named(cboAltRO, "cboAltRO");
    lblAlt->setBuddy(cboAlt);
    txtMemo = new QPlainTextEdit(this);
    named(txtMemo, "txtMemo");
    // Tab moves on to the next control, as in every other box of a dialog.
    txtMemo->setTabChangesFocus(true);
    lblRiver = new QLabel(QStringLiteral("&Rivier: "), this);
    named(lblRiver, "lblRiver");
    txtRiver = new QLineEdit(this);
    named(txtRiver, "txtRiver");
    txtRiver->setReadOnly(true);
    lblRiver->setBuddy(txtRiver);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    named(cmdOK, "cmdOK");
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Annuleren"), this);
    named(cmdCancel, "cmdCancel");

    forms::Move(lblAlt, 120, 120, 2000, 255);
    forms::Move(cboAlt, 120, 400, 5400, 315);
    forms::Move(cboAltRO, 120, 400, 5400, 315);
    forms::Move(lblRiver, 120, 840, 2000, 255);
    forms::Move(txtRiver, 120, 1100, 5400, 315);
    forms::Move(txtMemo, 120, 1540, 5400, 1500);
    forms::Move(cmdCancel, 2940, 3200, 1215, 375);
    forms::Move(cmdOK, 4305, 3200, 1215, 375);
    resize(forms::twipsToPixelsX(5640), forms::twipsToPixelsY(3700));

    forms::on(cmdOK, &QPushButton::clicked, QStringLiteral("cmdOK_Click"), [this] { cmdOK_Click(); });
    forms::on(cmdCancel, &QPushButton::clicked, QStringLiteral("cmdCancel_Click"), [this] { cmdCancel_Click(); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    forms::on(escape, &QShortcut::activated, QStringLiteral("cmdCancel_Click"), [this] { cmdCancel_Click(); });
    forms::on(cboAlt, &QComboBox::currentIndexChanged, QStringLiteral("cboAlt_Click"), [this](int i) { selected(cboAlt, i); });
    forms::on(cboAltRO, &QComboBox::currentIndexChanged, QStringLiteral("cboAltRO_Click"), [this](int i) { selected(cboAltRO, i); });
    // Hides one of the two overlapping boxes and replaces the caption set above, so a new window
    // starts in save-as mode.
    setReadOnly(false);
}

void frmSelectAlt::Form_Load()
{
    shell::TranslateForm(this);
    shell::CheckTranslation(QStringLiteral("frmSelectAlt"));
    // This overwrites a caption set earlier, so the form has to be loaded before setReadOnly or a
    // caller sets its own.
    setCaption(TranslateStr(QStringLiteral("Selecteer alternatief")));
    if (shell::mainWindowLink().keepWindowPositions()) {
        try {
            RestoreWindowPosition(this, RegSubKey(QStringLiteral("Windows")));
        } catch (const vb::Error&) {
            // A damaged placement leaves the designed one.
        }
    }
}

void frmSelectAlt::Form_Activate()
{
    const int needed = forms::titleBarWidth(this);
    if (width() < needed) resize(needed, height());
}

// Works from margins of 120 twips. At the designed size, W = 5640 and H = 3700, it gives the
// positions of the constructor: boxes 5400 wide, memo 1500 high, OK at 4305, Cancel at 2940 and
// both buttons at 3200. The lower limits prevent overlap in a small window: a memo of 600 ends at
// 2140, just above the buttons at 2200.
void frmSelectAlt::Form_Resize()
{
    const int32_t W = forms::ScaleWidth(this);
    const int32_t H = forms::ScaleHeight(this);
    const int32_t boxWidth = std::max<int32_t>(W - 240, 2000);
    for (QWidget* box : {static_cast<QWidget*>(cboAlt), static_cast<QWidget*>(cboAltRO), static_cast<QWidget*>(txtRiver)})
        forms::setWidth(box, boxWidth);
    forms::Move(txtMemo, 120, 1540, boxWidth, std::max<int32_t>(H - 2200, 600));
    const int32_t top = std::max<int32_t>(H - 500, 2200);
    forms::Move(cmdOK, 120 + boxWidth - forms::Width(cmdOK), top);
    forms::Move(cmdCancel, forms::Left(cmdOK) - 150 - forms::Width(cmdCancel), top);
}

void frmSelectAlt::Form_Unload(int16_t&)
{
    // Uses the same key as RestoreWindowPosition in Form_Load, so the next load finds what is
    // stored here.
    if (shell::mainWindowLink().keepWindowPositions()) SaveWindowPosition(this, RegSubKey(QStringLiteral("Windows")));
}

// Closing through the title bar counts as Cancel.
void frmSelectAlt::Form_QueryUnload(int16_t& Cancel, int32_t UnloadMode)
{
    if (UnloadMode == forms::vbFormControlMenu) {
        // The unload is called off, so the window and the values the caller wants to read remain.
        Cancel = 1;
        cmdCancel_Click();
    }
}

void frmSelectAlt::setReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    cboAlt->setVisible(!readOnly);
    cboAltRO->setVisible(readOnly);
    txtMemo->setReadOnly(readOnly);
    setCaption(TranslateStr(readOnly ? QStringLiteral("Open inrichtingsalternatief")
                                     : QStringLiteral("Sla inrichtingsalternatief op als...")));
    (readOnly ? cboAltRO : cboAlt)->setFocus();
}

void frmSelectAlt::setDatabase(std::shared_ptr<dao::Database> database)
{
    database_ = std::move(database);
    // Must come before fillLists, which sets canceled_ again when there is nothing to open.
    canceled_ = false;
    fillLists();
}

// Reads the table into both boxes and selects the first row. Each database step runs through the
// local function step, which asks the user what to do on an error: Retry runs the step again,
// Ignore goes on as if it had succeeded, and Abort closes the main window and ends the reading.
void frmSelectAlt::fillLists()
{
    auto onError = [](const vb::Error& e) {
        const QString text = e.number() == dao::err::TableLocked
                                 ? shell::LangFormat(TranslateStr(QStringLiteral("De tabel is in gebruik (%1). Maak uw keuze.")), {e.description()})
                                 : shell::LangFormat(TranslateStr(QStringLiteral("Fout nummer %1 (%2) is opgetreden bij het lezen van de inrichtingsalternatief gegevens uit de database. Maak uw keuze.")),
                                                     {e.number(), e.description()});
        return forms::MsgBox(text, forms::vbAbortRetryIgnore | forms::vbCritical | forms::vbDefaultButton2, shell::programTitle());
    };
    // One statement under the window's own handler: Abort closes the main
    // window (which ends the program unless the user stops that).
    auto step = [&](const std::function<void()>& f) {
        for (;;) {
            try {
                f();
                return true;
            } catch (const vb::Error& e) {
                const int32_t answer = onError(e);
                if (answer == forms::vbRetry) continue;
                if (answer == forms::vbIgnore) return true;
                data::hooks().unloadMainWindow();
                return false;
            }
        }
    };

    // Adding the first item to an empty combo box already changes its index; without the flag,
    // selected would query the details in the middle of the fill.
    filling_ = true;
    dao::RecordsetPtr rs;
    int rows = 0;
    const bool ok = step([&] {
        rs = database_->OpenRecordset(QStringLiteral("SELECT * FROM \"Alternatieven\" ORDER BY \"Alternatief\", rowid"), dao::dbOpenSnapshot);
    });
    cboAlt->clear();
    cboAltRO->clear();
    // Ignore also makes ok true, even though the recordset was never opened, hence the separate
    // test on rs.
    if (ok && rs) {
        while (!rs->IsEOF()) {
            // Ignoring an error in a row leaves that row out and moves on to the next; Abort ends
            // the loop.
            const bool row = step([&] {
                const QString name = vb::CStr(rs->Value(QStringLiteral("Alternatief")));
                const int32_t id = vb::CLng(rs->Value(QStringLiteral("AltID")));
                // The id travels as item data; setAltID searches on it and AltID returns it.
                cboAlt->addItem(name, id);
                cboAltRO->addItem(name, id);
                ++rows;
            });
            if (!row) break;
            rs->MoveNext();
        }
        rs->Close();
    }
    // The index is taken back to -1 while filling_ is still set. It would otherwise stand at 0
    // already, and selecting row 0 below would send no signal and show no details.
    cboAlt->setCurrentIndex(-1);
    cboAltRO->setCurrentIndex(-1);
    cboAlt->setEditText(QString());
    filling_ = false;
    if (rows > 0) {
        // This sends the signal that leads through selected to ShowDetails and also sets the other
        // box to 0, so the next line usually changes nothing.
        cboAlt->setCurrentIndex(0);
        // In read-only mode an empty list leaves nothing to open and counts as Cancel. In save-as
        // mode the window stays, since a new name can still be typed.
        cboAltRO->setCurrentIndex(0);
    } else if (readOnly_) {
        forms::MsgBox(TranslateStr(QStringLiteral("Geen alternatieven aanwezig in de database.")), forms::vbExclamation,
                      shell::programTitle());
        canceled_ = true;
        Hide();
    }
}

void frmSelectAlt::selected(QComboBox* from, int index)
{
    if (filling_ || index < 0) return;
    ShowDetails(from->itemData(index).toInt());
    // Setting the other box sends its own change signal, which would come back here and read the
    // details a second time.
    filling_ = true;
    (from == cboAlt ? cboAltRO : cboAlt)->setCurrentIndex(index);
    filling_ = false;
}

void frmSelectAlt::ShowDetails(int32_t id)
{
    if (!database_) return;
    // Ids are 32-bit throughout; a failing read is reported, never fatal.
    shell::runReported(QStringLiteral("ShowDetails"), [&] {
        auto rs = database_->OpenRecordset(QStringLiteral("SELECT * FROM \"Alternatieven\" WHERE \"AltID\" = ?"), dao::dbOpenSnapshot,
                                           {vb::Variant(id)});
        if (rs->IsEOF()) {
            txtRiver->clear();
            txtMemo->clear();
            return;
        }
        const vb::Variant river = rs->Value(QStringLiteral("RiverID"));
        QString branch;
        if (!river.isNull()) {
            const int32_t r = vb::CLng(river);
            const QString key = QStringLiteral("K%1").arg(r);
            // The bounds are asked only of an array that is dimensioned and not empty. A number
            // outside them is looked up as a combination under K and the number, so 12 becomes
            // K12.
            if (gudtRivers.isDimensioned() && gudtRivers.size() > 0 && r >= gudtRivers.LBound() && r <= gudtRivers.UBound()) {
                branch = gudtRivers(r).Name;
            } else if (r > kFirstCombinationID && gcolCombinations.Exists(key)) {
                // The name is the second field of a comma-separated text: "a,b,c" gives b, and a
                // text without a comma gives an empty name.
                branch = gcolCombinations.Item(key).split(QLatin1Char(',')).value(1);
            } else {
                const int32_t answer =
                    forms::MsgBox(TranslateStr(QStringLiteral("De alternatieven database bevat een alternatief dat niet voor deze versie van de Vlietkompas kan zijn! Verdergaan?")),
                                  forms::vbOKCancel | forms::vbCritical, shell::programTitle());
                // After OK the branch stays empty, but the description is still shown.
                if (answer == forms::vbCancel) EndApplication(false);
            }
        }
        txtRiver->setText(branch);
        const vb::Variant memo = rs->Value(QStringLiteral("Description"));
        txtMemo->setPlainText(memo.isNull() ? QString() : vb::CStr(memo));
        rs->Close();
    });
}

void frmSelectAlt::setAltID(int32_t id)
{
    const int index = cboAlt->findData(id);
    if (index < 0) return;
    // Choosing the index that is already current sends no signal, so the details are refreshed by
    // a direct call.
    if (cboAlt->currentIndex() == index)
        selected(cboAlt, index);
    else
        cboAlt->setCurrentIndex(index);
}

int32_t frmSelectAlt::AltID() const
{
    const int index = cboAlt->currentIndex();
    // A typed name that is not one of the entries selects none.
    if (index < 0 || cboAlt->currentText() != cboAlt->itemText(index)) return -1;
    return cboAlt->itemData(index).toInt();
}

void frmSelectAlt::cmdOK_Click()
{
    // The editable box is tested in read-only mode too, where it follows the visible one. A name
    // of only spaces counts as none, and the window then stays open.
    if (!cboAlt->currentText().trimmed().isEmpty()) {
        canceled_ = false;
        Hide();
    } else {
        forms::MsgBox(TranslateStr(QStringLiteral("U heeft geen naam opgegeven voor het inrichtingsalternatief. Dit is niet toegestaan.")),
                      forms::vbExclamation, shell::programTitle());
    }
}

void frmSelectAlt::cmdCancel_Click()
{
    canceled_ = true;
    Hide();
}

namespace {
std::unique_ptr<frmSelectAlt>& selectAltHolder()
{
    return forms::lastingSlot<std::unique_ptr<frmSelectAlt>>();
}
} // namespace

frmSelectAlt& SelectAltWindow()
{
    if (!selectAltHolder()) {
        selectAltHolder() = std::make_unique<frmSelectAlt>();
        qAddPostRoutine([] { selectAltHolder().reset(); });
    }
    // Loading is checked on each call, not just at creation, so a window that was unloaded in
    // between is loaded again.
    if (!selectAltHolder()->IsLoaded()) selectAltHolder()->Load();
    return *selectAltHolder();
}
