#include "main/shell/frmVisualisation.h"

#include "main/shell/PictureBoxes.h"
#include "main/shell/Text.h"
#include "main/shell/Utilities.h"

#include "forms/Picture.h"
#include "forms/Placement.h"
#include "forms/Prompts.h"
#include "forms/Screen.h"
#include "vb/Steps.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

QLabel* pictureBox(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setFrameShape(QFrame::Box);
    // A placeholder until the pictures are loaded.
    QPixmap placeholder(64, 48);
    placeholder.fill(Qt::lightGray);
    l->setPixmap(placeholder);
    return l;
}

} // namespace

frmVisualisation::frmVisualisation(QWidget* parent) : forms::Form(QStringLiteral("frmVisualisation"), parent)
{
    // Translated by the load hook; the placement is kept while the main
    // window's option says so.
    setRememberPlacement(true);
    setCaption(QStringLiteral("Visualisatie"));
    picBefore = pictureBox(this, "picBefore");
    picAfter = pictureBox(this, "picAfter");
    picAfter->setVisible(false);
    lblDescription = new QLabel(QStringLiteral("Projectgebied &voor ingreep"), this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblExplanation = new QLabel(QStringLiteral("Kijkrichting: stroomafwaarts Oever: B"), this);
    lblExplanation->setObjectName(QStringLiteral("lblExplanation"));
    cmdSwitch = new QPushButton(QStringLiteral("&Zie na ingreep"), this);
    cmdSwitch->setObjectName(QStringLiteral("cmdSwitch"));
    cmdClose = new QPushButton(QStringLiteral("&Sluiten"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    forms::Move(lblDescription, 100, 100, 9600, 300);
    // Wide enough for the longest caption it gets ("Show &after the measure").
    forms::Move(cmdSwitch, 3800, 8000, 2400, 375);
    forms::Move(cmdClose, 8000, 8000, 1200, 375);
    resize(forms::twipsToPixelsX(10000), forms::twipsToPixelsY(9200));
    resize(size().boundedTo(forms::roomOnScreen(this)));

    // Escape closes; Enter presses nothing.
    setCancelButton(cmdClose);
    forms::on(cmdSwitch, &QPushButton::clicked, QStringLiteral("cmdSwitch_Click"), [this] { cmdSwitch_Click(); });
    forms::on(cmdClose, &QPushButton::clicked, QStringLiteral("cmdClose_Click"), [this] { cmdClose_Click(); });
}

bool frmVisualisation::LoadPictures(const QString& strBefore, const QString& strAfter)
{
    if (!FileExists(strBefore) || !FileExists(strAfter)) {
        forms::MsgBox(shell::LangFormat(shell::TranslateStr(QStringLiteral("Eén van de bestanden '%1' of '%2' bestaat niet!")),
                                        {strBefore, strAfter}),
                      forms::vbCritical, shell::programTitle());
        return false;
    }
    const auto onError = [](const vb::Error& e, int) {
        const int32_t answer = forms::MsgBox(
            shell::LangFormat(shell::TranslateStr(QStringLiteral("Fout %1 ( %2) tijdens laden visualisaties!")), {e.number(), e.description()}),
            forms::vbCritical | forms::vbAbortRetryIgnore, QStringLiteral("Visualisation"));
        if (answer == forms::vbRetry) return vb::StepAnswer::Retry;
        if (answer == forms::vbIgnore) return vb::StepAnswer::Ignore;
        return vb::StepAnswer::Abort;
    };
    // A picture that cannot be read leaves its box empty, saying so, and
    // not with the picture of the project shown before.
    const std::pair<QLabel*, QString> steps[] = {{picBefore, strBefore}, {picAfter, strAfter}};
    for (const auto& [box, file] : steps) {
        bool read = false;
        const auto result = vb::runStep(
            [&, box = box, file = file] {
                shell::showPicture(box, forms::LoadPicture(file));
                read = true;
            },
            onError);
        if (!read) shell::showUnreadablePicture(box, file);
        if (result == vb::StepResult::Aborted) {
            Unload();
            return false;
        }
    }
    return true;
}

void frmVisualisation::cmdSwitch_Click()
{
    if (!picAfter->isHidden()) {
        picAfter->setVisible(false);
        picBefore->setVisible(true);
        lblDescription->setText(shell::LangFormat(shell::TranslateStr(QStringLiteral("Projectgebied '%1' vóór ingreep")), {projectName_}));
        cmdSwitch->setText(shell::TranslateStr(QStringLiteral("&Zie na ingreep")));
    } else {
        picAfter->setVisible(true);
        picBefore->setVisible(false);
        lblDescription->setText(shell::LangFormat(shell::TranslateStr(QStringLiteral("Projectgebied '%1' na ingreep")), {projectName_}));
        cmdSwitch->setText(shell::TranslateStr(QStringLiteral("&Zie vóór ingreep")));
    }
    update();
}

void frmVisualisation::cmdClose_Click()
{
    // The window always goes away showing the before picture.
    if (!picAfter->isHidden()) cmdSwitch_Click();
    Hide();
}

void frmVisualisation::Form_Resize()
{
    const int32_t state = forms::WindowState(this);
    if (state == forms::vbMinimized) return;
    if (state != forms::vbMaximized) {
        // The minimum as the screen can show it: compared on whole pixels,
        // so a size the pixels cannot match exactly does not come back
        // forever; on a screen lower or narrower than the design (800 by 600
        // pixels) no more than the screen holds with the frame, so that the
        // buttons and the title bar stay on it.
        const QSize room = forms::roomOnScreen(this);
        const int32_t frameHeight = forms::Height(this) - forms::ScaleHeight(this);
        const int32_t frameWidth = forms::Width(this) - forms::ScaleWidth(this);
        const int32_t wantHeight = std::min(9200, forms::pixelsToTwipsY(room.height()) + frameHeight);
        const int32_t wantWidth = std::min(10000, forms::pixelsToTwipsX(room.width()) + frameWidth);
        const int32_t minHeight = forms::pixelsToTwipsY(forms::twipsToPixelsY(wantHeight));
        const int32_t minWidth = forms::pixelsToTwipsX(forms::twipsToPixelsX(wantWidth));
        if (forms::Height(this) < minHeight) {
            forms::setHeight(this, wantHeight);
            return;
        }
        if (forms::Width(this) < minWidth) {
            forms::setWidth(this, wantWidth);
            return;
        }
    }
    const int32_t sw = forms::ScaleWidth(this);
    const int32_t sh = forms::ScaleHeight(this);
    const int32_t w = sw - 200;
    const int32_t h = sh - 400 - forms::Height(cmdSwitch) - forms::Height(lblDescription);
    forms::Move(lblDescription, 100, 100, w);
    const int32_t y = forms::Height(lblDescription) + 200;
    forms::Move(picAfter, 100, y, w, h);
    forms::Move(picBefore, 100, y, w, h);
    const int32_t y2 = h + y + 100;
    const int32_t x = (sw - forms::Width(cmdSwitch)) / 2;
    forms::Move(cmdSwitch, x, y2);
    forms::Move(cmdClose, sw - 100 - forms::Width(cmdClose), y2);
    forms::Move(lblExplanation, 100, y2, x - 100, forms::Height(cmdClose));
}
