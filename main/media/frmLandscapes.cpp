/*
 * Shows the landscape pictures of one code, up to three, one at a time, with a legend that belongs
 * to the first. LoadPictures fills the boxes from files, lets each switch button's enabled state
 * tell whether its box has something to show, and picks the first such box; Form_Resize then sizes
 * the pictures and lines up buttons, legend and disclaimer. cmdSwitch_Click changes the visible
 * box and turns off the button of the one in view. The index 0 to 2 ties box, button and file
 * number together.
 */
#include "main/media/frmLandscapes.h"

#include "main/media/ClickMapCommon.h"
#include "main/shell/PictureBoxes.h"
#include "main/shell/Text.h"
#include "main/shell/Utilities.h"

#include "forms/Application.h"
#include "forms/Picture.h"
#include "forms/Placement.h"
#include "forms/Prompts.h"
#include "forms/Screen.h"
#include "map/tools/Paths.h"
#include "vb/Steps.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

using clickmap::T;

namespace {

// The window's designed size (twips), also its smallest where the screen
// holds it.
constexpr int32_t kDesignWidth = 14200;
constexpr int32_t kDesignHeight = 8500;
// The place of a picture that cannot be read: that of the pictures shipped.
constexpr QSize kUnreadableSize(640, 480);

// The legend of the measures picture: a colour swatch per kind of area.
QWidget* legendPicture(QWidget* parent)
{
    auto* legend = new QFrame(parent);
    legend->setObjectName(QStringLiteral("picLegend"));
    legend->setFrameShape(QFrame::Box);
    auto* grid = new QGridLayout(legend);
    grid->setContentsMargins(6, 6, 6, 6);
    const std::pair<QColor, const char*> rows[] = {{QColor(120, 170, 220), "Water, nevengeul"},
                                                   {QColor(190, 225, 150), "Verlaagde uiterwaard"},
                                                   {QColor(90, 150, 80), "Natuurontwikkeling"},
                                                   {QColor(160, 110, 70), "Dijk"},
                                                   {QColor(230, 60, 60), "Grens plangebied"}};
    int r = 0;
    for (const auto& [colour, text] : rows) {
        auto* swatch = new QLabel(legend);
        swatch->setObjectName(QStringLiteral("picLegendSwatch%1").arg(r));
        swatch->setFixedSize(24, 14);
        // A label paints its palette's window colour only when it fills its own background;
        // without this the swatch would show no colour.
        swatch->setAutoFillBackground(true);
        QPalette p = swatch->palette();
        p.setColor(QPalette::Window, colour);
        swatch->setPalette(p);
        auto* label = new QLabel(QString::fromUtf8(text), legend);
        label->setObjectName(QStringLiteral("picLegendText%1").arg(r));
        grid->addWidget(swatch, r, 0);
        grid->addWidget(label, r, 1);
        ++r;
    }
    // The height can be taken only after the rows are in the grid. Form_Resize uses this width for
    // the whole column at the right.
    legend->resize(forms::twipsToPixelsX(3000), legend->sizeHint().height());
    return legend;
}

} // namespace

frmLandscapes::frmLandscapes(QWidget* parent) : forms::Form(QStringLiteral("frmLandscapes"), parent)
{
    setCaption(QStringLiteral("Landschapsbeelden"));
    setRememberPlacement(true);
    const char* captions[3] = {"&Ingrepen", "&Kaart", "&Visualisatie"};
    for (int i = 0; i < 3; ++i) {
        auto* pic = new QLabel(this);
        pic->setObjectName(QStringLiteral("picLandscape_%1").arg(i));
        pic->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        picLandscape.add(i, pic);
        auto* button = new QPushButton(QString::fromUtf8(captions[i]), this);
        button->setObjectName(QStringLiteral("cmdSwitch_%1").arg(i));
        forms::setWidth(button, 1500);
        forms::setHeight(button, 375);
        cmdSwitch.add(i, button);
        forms::on(button, &QPushButton::clicked, QStringLiteral("cmdSwitch_Click"), [this, i] { cmdSwitch_Click(i); });
    }
    picLegend = legendPicture(this);
    lblLegend = new QLabel(QStringLiteral("Legenda (alléén voor uiterwaardplannen)"), this);
    lblLegend->setObjectName(QStringLiteral("lblLegend"));
    lblLegend->setWordWrap(true);
    lblDisclaimer = new QLabel(
        QStringLiteral("De landschapsbeelden van de maatregelen kunnen gedetailleerder zijn dan het beleidsbesluit zelf. "
                       "Het zijn voorbeelduitwerkingen van de maatregelen, nodig om mogelijke effecten en kosten te bepalen. "
                       "Na vaststelling van het besluit worden de gekozen maatregelen in de latere plan- en "
                       "ontwerpprocedures opnieuw ontworpen."),
        this);
    lblDisclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    lblDisclaimer->setWordWrap(true);
    lblDisclaimer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cmdClose = new QPushButton(QStringLiteral("&Sluiten"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    setCancelButton(cmdClose);
    forms::on(cmdClose, &QPushButton::clicked, QStringLiteral("cmdClose_Click"), [this] { cmdClose_Click(); });
    // The picture fills its box whatever the box size, which lets Form_Resize shrink a picture by
    // shrinking the box.
    for (int i = 0; i < 3; ++i) picLandscape(i)->setScaledContents(true);
    resize(forms::twipsToPixelsX(kDesignWidth), forms::twipsToPixelsY(kDesignHeight));
    resize(size().boundedTo(forms::roomOnScreen(this)));
}

// Returns true when there is something to show. False means that no file was found for the code,
// or that the user aborted, in which case the form has been unloaded.
bool frmLandscapes::LoadPictures(const QString& code)
{
    const QString folder = forms::App().Path() + QStringLiteral("/../Landschapsbeelden");
    const auto onError = [](const vb::Error& e, int) {
        const int32_t answer = forms::MsgBox(
            shell::LangFormat(T(QStringLiteral("Fout %1 ( %2) tijdens laden landschapsbeelden!")), {e.number(), e.description()}),
            forms::vbCritical | forms::vbAbortRetryIgnore, QStringLiteral("Landschapsbeelden"));
        return answer == forms::vbRetry ? vb::StepAnswer::Retry
               : answer == forms::vbIgnore ? vb::StepAnswer::Ignore
                                           : vb::StepAnswer::Abort;
    };
    for (int n : {2, 1, 0}) {
        // Files count from 1 and boxes from 0: for code "W12" box 0 takes W12_1.jpg and box 2
        // takes W12_3.jpg.
        const QString file = tools::resolvePath(code + QStringLiteral("_%1.jpg").arg(n + 1), folder);
        bool done = false;
        const auto result = vb::runStep(
            [&] {
                if (FileExists(file)) {
                    const QPixmap picture = forms::LoadPicture(file);
                    shell::showPicture(picLandscape(n), picture);
                    picLandscape(n)->resize(picture.size());
                    cmdSwitch(n)->setEnabled(true);
                } else {
                    // A missing file is no error: the box is emptied, so no picture of an earlier
                    // code remains, and the button goes off.
                    shell::showPicture(picLandscape(n), QPixmap());
                    cmdSwitch(n)->setEnabled(false);
                }
                done = true;
            },
            onError);
        // A picture that cannot be read is shown as such (never another
        // project's picture the box held before), its button enabled.
        if (!done) {
            shell::showUnreadablePicture(picLandscape(n), file);
            picLandscape(n)->resize(kUnreadableSize);
            cmdSwitch(n)->setEnabled(true);
        }
        if (result == vb::StepResult::Aborted) {
            Unload();
            return false;
        }
    }
    int shown = -1;
    // The loop above has just set the enabled flags, so here they mean that the box has content.
    // With only the second and third files present shown becomes 1 and the legend is hidden.
    for (int n = 0; n < 3 && shown < 0; ++n)
        if (cmdSwitch(n)->isEnabled()) shown = n;
    if (shown < 0) return false;
    for (int n = 0; n < 3; ++n) picLandscape(n)->setVisible(n == shown);
    picLegend->setVisible(shown == 0);
    lblLegend->setVisible(shown == 0);
    // The pictures may have other sizes than the last ones, and the window itself need not change,
    // so the layout is asked for directly.
    Form_Resize();
    return true;
}

void frmLandscapes::cmdSwitch_Click(int k)
{
    for (int i = 0; i < 3; ++i) {
        if (i == k) {
            picLandscape(i)->show();
            cmdSwitch(i)->setEnabled(false);
        } else {
            picLandscape(i)->hide();
            // A box without a picture keeps its button off; a box that shows the unreadable notice
            // counts as filled even if its pixmap is null.
            if (!picLandscape(i)->pixmap().isNull() || shell::showsUnreadablePicture(picLandscape(i))) cmdSwitch(i)->setEnabled(true);
        }
    }
    picLegend->setVisible(k == 0);
    lblLegend->setVisible(k == 0);
    update();
}

void frmLandscapes::cmdClose_Click()
{
    Hide();
    picLandscape(0)->show();
    picLandscape(1)->hide();
    picLandscape(2)->hide();
}

void frmLandscapes::Form_Resize()
{
    if (forms::WindowState(this) == forms::vbMinimized) return;
    if (forms::WindowState(this) != forms::vbMaximized) {
        // The designed minimum, compared on whole pixels so that a size the
        // pixels cannot match exactly does not come back forever; on a
        // screen smaller than the design no more than the screen holds with
        // the frame, so that the legend, the buttons and the title bar stay
        // on it.
        const QSize room = forms::roomOnScreen(this);
        // The frame's thickness is the outer height less the inner one. With room for 7500 twips
        // and a frame of 500 the smallest height is min(8500, 8000) = 8000.
        const int32_t wantHeight =
            std::min(kDesignHeight, forms::pixelsToTwipsY(room.height()) + forms::Height(this) - forms::ScaleHeight(this));
        const int32_t wantWidth =
            std::min(kDesignWidth, forms::pixelsToTwipsX(room.width()) + forms::Width(this) - forms::ScaleWidth(this));
        if (forms::Height(this) < forms::pixelsToTwipsY(forms::twipsToPixelsY(wantHeight))) {
            forms::setHeight(this, wantHeight);
            return;
        }
        if (forms::Width(this) < forms::pixelsToTwipsX(forms::twipsToPixelsX(wantWidth))) {
            forms::setWidth(this, wantWidth);
            return;
        }
    }
    const int32_t innerW = forms::ScaleWidth(this), innerH = forms::ScaleHeight(this);
    const int32_t bw = forms::Width(cmdSwitch(0)), bh = forms::Height(cmdSwitch(0));
    const int32_t top = innerH - bh - 100;
    // Each picture has its own size where the window holds it beside the
    // legend column and above the buttons; in a smaller window it is made
    // smaller, its shape kept.
    const QSize box(std::max(1, forms::twipsToPixelsX(innerW - 100 - forms::Width(picLegend) - 200)),
                    std::max(1, forms::twipsToPixelsY(top - 200)));
    for (int i = 0; i < 3; ++i) {
        forms::Move(cmdSwitch(i), 100 + i * (bw + 100), top, bw, bh);
        // The picture's own size is the start, not the box's present one, so a picture made
        // smaller grows back when the window does.
        QSize size = picLandscape(i)->pixmap().size();
        if (size.isEmpty()) size = shell::showsUnreadablePicture(picLandscape(i)) ? kUnreadableSize : picLandscape(i)->size();
        // Only shrinks: 1200 x 600 in a box of 800 x 600 becomes 800 x 400, and a picture that
        // fits keeps its size.
        if (size.width() > box.width() || size.height() > box.height()) size = size.scaled(box, Qt::KeepAspectRatio);
        forms::Move(picLandscape(i), 100, 100, forms::pixelsToTwipsX(size.width()), forms::pixelsToTwipsY(size.height()));
    }
    forms::Move(cmdClose, innerW - 100 - bw, top, bw, bh);
    // For innerW 14000 and a legend of 3000 the column starts at 10900; the picture box is then
    // 10700 wide, so a picture from 100 ends at 10800 at most. The test below matters when the
    // window is too narrow for that sum: the column then moves right, clear of picture 0.
    int32_t column = innerW - 100 - forms::Width(picLegend);
    const int32_t right = forms::Left(picLandscape(0)) + forms::Width(picLandscape(0));
    if (right + 100 >= column) column = right + 100;
    // The label wraps, so its height depends on the width it gets; heightForWidth works in pixels,
    // hence the conversion.
    const int32_t legendHeight = forms::pixelsToTwipsY(lblLegend->heightForWidth(picLegend->width()));
    forms::Move(lblLegend, column, 100, forms::Width(picLegend), legendHeight);
    forms::Move(picLegend, column, forms::Height(lblLegend) + 100);
    const int32_t y = forms::Top(picLegend) + forms::Height(picLegend) + 100;
    // Fills the column down to 100 above the close button, but keeps at least 300 twips in a low
    // window.
    forms::Move(lblDisclaimer, column, y, forms::Width(picLegend), std::max(innerH - y - 200 - bh, 300));
}
