/*
 * Shows a finished score grid under its title and passes it on to be printed or saved as CSV. The
 * constructor builds the menu and controls, and Form_Resize gives them their places from the size
 * of the client area. Printing has one method behind both the button and the menu entry, and
 * Form_Load switches the two on or off together. Printing and saving read the grid and the label
 * as they stand, so both must be filled before the window is shown. Closing unloads the window.
 */
#include "main/score/frmScoreTable.h"

#include "main/score/ScoreOutput.h"
#include "main/shell/ErrorReporter.h"
#include "main/shell/Globals.h"
#include "main/shell/Text.h"

#include "forms/CommonDialogs.h"
#include "forms/FlexGrid.h"
#include "forms/Prompts.h"
#include "forms/Screen.h"
#include "vb/DateTime.h"
#include "vb/Locale.h"

#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

using shell::LangFormat;
using shell::TranslateStr;

frmScoreTable::frmScoreTable(QWidget* parent) : forms::Form(QStringLiteral("frmScoreTable"), parent)
{
    setRememberPlacement(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    layout->setMenuBar(menuBar);
    mnuFile = menuBar->addMenu(QStringLiteral("&Bestand"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuSave = mnuFile->addAction(QStringLiteral("Ops&laan Als..."));
    mnuSave->setObjectName(QStringLiteral("mnuSave"));
    mnuPrint = mnuFile->addAction(QStringLiteral("&Afdrukken..."));
    mnuPrint->setObjectName(QStringLiteral("mnuPrint"));
    mnuLine = mnuFile->addSeparator();
    mnuLine->setObjectName(QStringLiteral("mnuLine"));
    mnuExit = mnuFile->addAction(QStringLiteral("&Sluiten"));
    mnuExit->setObjectName(QStringLiteral("mnuExit"));

    // The controls sit on this inner widget, not on the form itself, so the positions used in
    // Form_Resize are counted from below the menu bar.
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    layout->addWidget(client_);
    cmdPrint = new QPushButton(QStringLiteral("&Afdrukken"), client_);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    grdScoreTable = new forms::FlexGrid(client_);
    grdScoreTable->setObjectName(QStringLiteral("grdScoreTable"));
    // No row is fixed while the grid has just its one empty row; the filled table has its header
    // as the fixed row.
    grdScoreTable->setFixedRows(0);
    grdScoreTable->setRows(1);
    grdScoreTable->setCols(3);
    // Headers wrap between words and keep their line breaks.
    grdScoreTable->setWordWrap(true);
    cmdOK = new QPushButton(QStringLiteral("&OK"), client_);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    lblHeader = new QLabel(QStringLiteral("details about type and area"), client_);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    // Only the sizes count here. Form_Resize reads them back from the OK button and then sets the
    // places.
    forms::Move(cmdOK, 0, 0, 1215, 375);
    forms::Move(cmdPrint, 0, 0, 1215, 375);
    setDefaultButton(cmdOK);
    // OK is both default and cancel button, so Enter and Escape both close the window; there is
    // nothing to discard.
    setCancelButton(cmdOK);

    forms::on(cmdOK, &QPushButton::clicked, QStringLiteral("cmdOK_Click"), [this] { Unload(); });
    forms::on(mnuExit, &QAction::triggered, QStringLiteral("mnuExit_Click"), [this] { Unload(); });
    forms::on(cmdPrint, &QPushButton::clicked, QStringLiteral("cmdPrint_Click"), [this] { PrintScoreTable(); });
    forms::on(mnuPrint, &QAction::triggered, QStringLiteral("mnuPrint_Click"), [this] { PrintScoreTable(); });
    forms::on(mnuSave, &QAction::triggered, QStringLiteral("mnuSave_Click"), [this] { SaveScoreTable(); });
    resize(forms::twipsToPixelsX(9600), forms::twipsToPixelsY(6600));
    setMinimumSize(forms::twipsToPixelsX(4000), forms::twipsToPixelsY(3000));
}

void frmScoreTable::Form_Load()
{
    setCaption(TranslateStr(QStringLiteral("Vlietkompas - Score tabel")));
    // An empty device name means no printer, and then neither the button nor the menu entry can
    // start a print.
    const bool printer = !gstrPrinterDevice.isEmpty();
    cmdPrint->setEnabled(printer);
    mnuPrint->setEnabled(printer);
}

void frmScoreTable::Form_Resize()
{
    // Sizes below the minimum are kept from going negative.
    const int32_t W = forms::ScaleWidth(client_);
    const int32_t H = forms::ScaleHeight(client_);
    const int32_t bw = forms::Width(cmdOK), bh = forms::Height(cmdOK);
    forms::Move(lblHeader, 200, 200, std::max(0, W - 400), 200);
    // The 1000 is the 600 above the grid plus a gap of 200 above and 200 below the buttons. In a
    // client area of 9600 by 6600 with a button height of 375, the grid is 5225 high and ends at
    // 5825; the buttons start at 6025.
    forms::Move(grdScoreTable, 200, 600, std::max(0, W - 400), std::max(0, H - 1000 - bh));
    forms::Move(cmdOK, W - bw - 200, H - bh - 200);
    // Placed from the new left edge of OK, so OK has to be moved first. At a width of 9600 OK
    // starts at 8185 and this button at 6770.
    forms::Move(cmdPrint, forms::Left(cmdOK) - bw - 200, H - bh - 200, bw, bh);
}

void frmScoreTable::PrintScoreTable()
{
    // The button comes back however the printing ends.
    struct Enable {
        // The destructor also runs when an exception passes through. It can enable the button
        // outright, because the two controls that lead here are enabled only when there is a
        // printer.
        QPushButton* b;
        ~Enable() { b->setEnabled(true); }
    } enable{cmdPrint};
    cmdPrint->setEnabled(false);
    // The clock is read once, so that date and time belong to the same moment even around
    // midnight. The date follows the locale, the time has a fixed 24-hour form.
    const QDateTime now = vb::toDateTime(vb::Now());
    const QString printedAt = vb::locale().toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + vb::locale().toString(now.time(), QStringLiteral("HH:mm:ss"));
    // A false result means the user cancelled the file name; it is dropped here, as that needs no
    // message.
    shell::runReported(QStringLiteral("PrintScoreTable"),
                       [&] { score::PrintScoreTable(*grdScoreTable, lblHeader->text(), printedAt); });
}

void frmScoreTable::SaveScoreTable()
{
    const QString separator = score::CsvSeparator();
    // The folder of the table last saved, kept while the program runs
    // (the window itself is made anew for every table).
    forms::FileDialogRequest request;
    request.fileName = TranslateStr(QStringLiteral("scoretabel.csv"));
    request.initDir = forms::proposedFolderFor(QStringLiteral("scoretable"));
    request.filter = TranslateStr(QStringLiteral("CSV bestanden (*.csv)|*.csv"));
    request.mustExist = false;
    request.overwritePrompt = true;
    const std::optional<QString> chosen = forms::ShowSave(request);
    // No value, or an empty name, means that the user cancelled; nothing is remembered or written.
    if (!chosen || chosen->isEmpty()) return;
    // The choice is remembered before the writing starts, so the folder is proposed again even if
    // this save fails.
    forms::rememberChosenFile(QStringLiteral("scoretable"), *chosen);
    // Built once, before the loop, so every retry writes the same bytes.
    const QByteArray bytes = score::ScoreTableCsv(*grdScoreTable, separator);
    // Each pass starts with a new QSaveFile. The loop ends on success or on any answer but Retry.
    for (;;) {
        // Written beside the old file and renamed over it: a failed save
        // never leaves half a table.
        QSaveFile file(*chosen);
        QString failure;
        bool denied = false;
        // Three things can fail: the opening, a write shorter than the data, and the commit, which
        // does the renaming. The commit has to be checked like the write, since until it succeeds
        // the chosen file does not hold the new table.
        if (!file.open(QIODevice::WriteOnly)) {
            denied = file.error() == QFileDevice::OpenError || file.error() == QFileDevice::PermissionsError;
            failure = file.errorString();
        } else if (file.write(bytes) != bytes.size() || !file.commit()) {
            failure = file.errorString();
        }
        if (failure.isEmpty()) return;
        const QString text = denied
            ? LangFormat(TranslateStr(QStringLiteral("Het bestand '%1' is waarschijnlijk in gebruik. Maak uw keuze.")),
                         {*chosen})
            : LangFormat(TranslateStr(QStringLiteral(
                             "Fout nummer %1 (%2) is opgetreden bij het wegschrijven. Maak uw keuze.")),
                         {denied ? 70 : 75, failure});
        // The second button, Retry, is the default. Abort and Ignore both end the save, and the
        // uncommitted file is dropped when its object goes out of scope.
        const int32_t answer = forms::MsgBox(text, forms::vbAbortRetryIgnore | forms::vbCritical | forms::vbDefaultButton2,
                                             shell::programTitle());
        if (answer != forms::vbRetry) return;
    }
}

frmScoreTable& ScoreTableWindow() { return forms::defaultInstance<frmScoreTable>(); }
