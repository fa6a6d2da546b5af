/*
 * Builds a small window with a scheme list, five colour swatches with a check box below each, and
 * a row of picture buttons. The constructor makes and places every control; loading starts the
 * help and language set-up and then translates the texts. The answer travels through canceled_: OK
 * and Cancel set it and then hide the window, so the object keeps its answer until the caller
 * unloads it.
 */
#include "map/dialogs/frmManageColors.h"

#include "map/controls/Widgets.h"

#include "forms/Screen.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

namespace ovnmdlg {

namespace {

namespace ui = ovnmctrl::ui;

// A square button showing a picture of its purpose, without a caption.
QPushButton* schemeButton(QWidget* parent, const char* name, QStyle::StandardPixmap picture, int left)
{
    auto* b = ui::button(parent, QString::fromLatin1(name), QString());
    b->setIcon(parent->style()->standardIcon(picture));
    forms::Move(b, left, 3000, 375, 375);
    return b;
}

} // namespace

frmManageColors::frmManageColors(QWidget* parent) : DialogWindow(QStringLiteral("frmManageColors"), parent)
{
    setCaption(QStringLiteral("Color Scheme"));
    setClientSizeTwips(4425, 3480);

    lstScheme = new QListWidget(this);
    lstScheme->setObjectName(QStringLiteral("lstScheme"));
    forms::Move(lstScheme, 120, 120, 4155, 1515);
    fraBasicColor = ui::groupFrame(this, QStringLiteral("fraBasicColor"), QStringLiteral(" &Basic Colors "));
    forms::Move(fraBasicColor, 120, 1740, 4155, 1095);
    // Blue, cyan, green, yellow and red at full strength.
    const Qt::GlobalColor colors[] = {Qt::blue, Qt::cyan, Qt::green, Qt::yellow, Qt::red};
    // The control arrays count from 1 and colors counts from 0, hence i - 1 below. Columns are 720
    // twips apart: for i = 3, step is 1440, so the swatch stands at 1680 and its check box at
    // 1800, centred under it.
    for (int i = 1; i <= 5; ++i) {
        const int step = (i - 1) * 720;
        auto* color = ui::label(fraBasicColor, QStringLiteral("BasicColor(%1)").arg(i), QString());
        // A label does not paint its Window colour by itself; without this the swatch would stay
        // blank.
        color->setAutoFillBackground(true);
        QPalette p = color->palette();
        p.setColor(QPalette::Window, QColor(colors[i - 1]));
        color->setPalette(p);
        forms::Move(color, 240 + step, 360, 495, 285);
        BasicColor.add(i, color);
        auto* check = ui::checkBox(fraBasicColor, QStringLiteral("CheckColor(%1)").arg(i), QString());
        forms::Move(check, 360 + step, 720, 255, 195);
        CheckColor.add(i, check);
    }
    cmdNew = schemeButton(this, "cmdNew", QStyle::SP_FileIcon, 120);
    cmdRemove = schemeButton(this, "cmdRemove", QStyle::SP_TrashIcon, 495);
    cmdSave = schemeButton(this, "cmdSave", QStyle::SP_DialogSaveButton, 870);
    cmdProperties = schemeButton(this, "cmdProperties", QStyle::SP_FileDialogDetailedView, 1245);
    makeOkCancel(1740, 3060, 3000, 1215, 375);
}

frmManageColors::~frmManageColors() = default;

void frmManageColors::Form_Load()
{
    startLoad(QStringLiteral("_HelpMapColors"));
    translateWindow();
}

void frmManageColors::Form_Unload(int16_t& Cancel)
{
    (void)Cancel;
    forgetLanguage();
}

void frmManageColors::cmdOK_Click()
{
    // Set before Hide, because hiding ends the modal show and the caller may then read Canceled at
    // once.
    canceled_ = false;
    Hide();
}

void frmManageColors::cmdCancel_Click()
{
    canceled_ = true;
    Hide();
}

} // namespace ovnmdlg
