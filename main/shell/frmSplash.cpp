/*
 * Builds and runs the start-up window, whose two layouts hang on one flag, showDisclaimer_.
 * Loading clears initOver_, reads the flag from the registry and then fills in the texts, in that
 * order, because Translate writes the disclaimer or the maker's lines according to the flag.
 * applyLayout decides what is visible and in which colour, while Resizer places the controls and
 * runs again after a resize or a new product text. setInitOver(true) lets OK close the window, and
 * unloading writes the check box back to the registry.
 */
#include "main/shell/frmSplash.h"

#include "main/shell/Settings.h"
#include "main/shell/Text.h"
#include "main/shell/TraceLog.h"

#include "forms/Application.h"
#include "forms/Events.h"
#include "forms/Prompts.h"
#include "forms/Screen.h"
#include "forms/StatusBar.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPainterPath>

#include <algorithm>

namespace {

// The lowest byte is red and the third is blue, the reverse of the usual RGB notation: 0xFF0000
// gives pure blue. Bits above the third byte are dropped.
QColor fromBgr(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The logo: a river-blue band with the course of a river, drawn at the
// size it is shown (never stretched) and at the screen's pixel ratio.
QPixmap makeLogo(const QSize& size, qreal ratio)
{
    // The pixmap has physical pixels, but the painter works in logical ones once the ratio is set:
    // a 300 by 200 label at ratio 1.5 gets 450 by 300 pixels and is still drawn as 300 by 200. The
    // ratio must therefore be set before the painter is opened.
    QPixmap logo(size * ratio);
    logo.setDevicePixelRatio(ratio);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0.0, QColor(24, 64, 120));
    sky.setColorAt(1.0, QColor(38, 92, 150));
    p.fillRect(QRect(QPoint(0, 0), size), sky);
    const double w = size.width(), h = size.height();
    // Three parallel curves, each lower, fainter and thinner than the one before: at 62, 72 and 82
    // percent of the height, with alpha 160, 120 and 80 and pen widths 7, 5 and 3.
    for (int i = 0; i < 3; ++i) {
        QPainterPath river;
        const double y = h * (0.62 + 0.1 * i);
        river.moveTo(0, y);
        river.cubicTo(w * 0.3, y - h * 0.12, w * 0.55, y + h * 0.12, w, y - h * 0.05);
        p.setPen(QPen(QColor(120, 180, 230, 160 - 40 * i), 3 + 2 * (2 - i)));
        p.drawPath(river);
    }
    return logo;
}

// Makes a label owned by its parent, which deletes it. It wraps by default; callers that want one
// line turn that off afterwards.
QLabel* label(QWidget* parent, const char* name, const QString& text, int pointSize, bool bold = false)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont f(QStringLiteral("Arial"), pointSize);
    f.setBold(bold);
    l->setFont(f);
    l->setWordWrap(true);
    return l;
}

const QString kCrLf2 = QStringLiteral("\r\n\r\n");

// One line in the largest bold Arial from 14 points down to 8 that fits the
// label's width; a text that does not fit even then wraps.
void fitOneLine(QLabel* label)
{
    // Starts from the label's own font, so that bold and family survive and only the size changes.
    // The label must already have its final width, which is why Resizer calls this after its
    // moves.
    QFont f = label->font();
    int points = 14;
    // Size 8 is not measured here: when 14 down to 9 are all too wide, the loop simply ends at 8,
    // and the wrap test below decides for that size.
    for (; points > 8; --points) {
        f.setPointSize(points);
        if (QFontMetrics(f).horizontalAdvance(label->text()) <= label->contentsRect().width()) break;
    }
    f.setPointSize(points);
    label->setFont(f);
    label->setWordWrap(QFontMetrics(f).horizontalAdvance(label->text()) > label->contentsRect().width());
}

} // namespace

// These Dutch texts are also the keys that Translate looks up, so an edit here needs the same edit
// in the language file. Their order is the order on screen, and the first must stay first, as it
// alone is formatted with the version.
QStringList frmSplash::disclaimerParagraphs()
{
    return {
        QStringLiteral("Deze versie %1 van de Vlietkompas geeft een overzicht van de maatregelen langs de Rijntakken "
                       "en de Maas zoals die zijn uitgewerkt tot en met de fase van de beleidsbeslissing van december 2006. "
                       "De kostenramingen wijken enigszins af van eerdere ramingen."),
        QStringLiteral("De maatregelen zijn gebaseerd op studies van verschillende fase en detailniveau. Daardoor kunnen "
                       "de waterstandseffecten afwijken van eerder gerapporteerde waarden. De effecten zijn een indicatie; "
                       "of de taakstelling wordt gehaald, bepalen de hydraulische modellen."),
        QStringLiteral("De kostenramingen van de maatregelen verschillen in detailniveau. De ramingen volgen de vaste "
                       "ramingsmethode en zijn exclusief grondverwerving, beheer en onderhoud. Totalen van andere pakketten "
                       "zullen van zo'n raming afwijken."),
        QStringLiteral("De effecten van de maatregelen in de vlietkompas zijn vermeld ten opzichte van de huidige situatie. "
                       "De effecten in het MER zijn vermeld ten opzichte van de autonome ontwikkeling. Hierdoor kunnen "
                       "verschillen ontstaan."),
        QStringLiteral("De landschapsbeelden kunnen gedetailleerder zijn dan de beleidsbeslissing. Het zijn voorbeelden die "
                       "nodig waren om effecten en kosten te schatten; in latere procedures worden ze opnieuw ontworpen."),
        QStringLiteral("Aan de vlietkompas kunnen geen rechten worden ontleend."),
    };
}

frmSplash::frmSplash(QWidget* parent) : forms::Form(QStringLiteral("frmSplash"), parent)
{
    setBorderStyle(forms::vbFixedDialog);
    setCaption(QString());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, fromBgr(shell::splashBackgroundColour()));
    setPalette(pal);
    setAutoFillBackground(true);

    imgLogo = new QLabel(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    // A one-pixel stand-by picture; paintLogo draws the real one once Resizer has given the label
    // its size.
    imgLogo->setPixmap(makeLogo(QSize(1, 1), 1.0));
    lblProductName = label(this, "lblProductName", QStringLiteral("Vlietkompas"), 24, true);
    lblProductName->setWordWrap(false);
    // The list holds this single label, and the other methods rely on index 0 being there.
    lblCompanyProduct.push_back(label(this, "lblCompanyProduct", QStringLiteral("ZRV"), 14, true));
    lblVersion = label(this, "lblVersion", QStringLiteral("Version"), 10, true);
    lblCompany = label(this, "lblCompany", QStringLiteral("Company"), 10);
    lblCopyright = label(this, "lblCopyright", QString(), 8);
    lblWarning = label(this, "lblWarning", QStringLiteral("Waarschuwing: dit programma is auteursrechtelijk beschermd."), 8);
    txtDisclaimer = new QPlainTextEdit(this);
    txtDisclaimer->setObjectName(QStringLiteral("txtDisclaimer"));
    txtDisclaimer->setReadOnly(true);
    chkShowDisclaimer = new QCheckBox(QStringLiteral("Laat deze boodschap zien bij opstarten"), this);
    chkShowDisclaimer->setObjectName(QStringLiteral("chkShowDisclaimer"));
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Stays hidden until start-up is over, so that the window cannot be closed by it halfway.
    cmdOK->setVisible(false);
    stbStatus = new forms::StatusBar(this, 1);
    stbStatus->setObjectName(QStringLiteral("stbStatus"));

    // Designed places (twips) of the controls the layouts leave alone.
    forms::Move(lblCompany, 400, 3000, 6000, 300);
    forms::Move(lblCopyright, 400, 3400, 6000, 300);
    forms::Move(lblWarning, 400, 3800, 6000, 600);
    forms::Move(lblProductName, 200, 200, 3000, 700);
    forms::Move(lblVersion, 400, 900, 6000, 300);
    // Resizer later changes only the button's position, so the width and height given here last.
    forms::Move(cmdOK, 6000, 4000, 1200, 375);
    resize(forms::twipsToPixelsX(7800), forms::twipsToPixelsY(6000));

    setDefaultButton(cmdOK);
    forms::on(cmdOK, &QPushButton::clicked, QStringLiteral("cmdOK_Click"), [this] { cmdOK_Click(); });
}

void frmSplash::setShowDisclaimer(bool value)
{
    // Also ticks or clears the check box through applyLayout, and so settles what is stored at
    // unload unless the user changes it. Texts and positions are left to Translate and Resizer.
    showDisclaimer_ = value;
    applyLayout();
}

void frmSplash::setInitOver(bool value)
{
    initOver_ = value;
    // Both conditions are needed: the information layout never shows the button, however far
    // start-up is.
    cmdOK->setVisible(showDisclaimer_ && initOver_);
}

void frmSplash::SetStatus(const QString& text)
{
    stbStatus->Panels(1).setText(text);
    stbStatus->Refresh();
}

void frmSplash::Form_Load()
{
    setInitOver(false);
    ApplyDisclaimerSetting();
    Translate();
}

void frmSplash::ApplyDisclaimerSetting()
{
    // A missing value reads as "True", so a user without a stored choice gets the disclaimer.
    const QString value = RegGetString(HKEY_CURRENT_USER, RegSubKey(QStringLiteral("Windows")), QStringLiteral("Disclaimer"),
                                       QStringLiteral("True"));
    // Only "False" chooses the information layout; anything else keeps the disclaimer.
    showDisclaimer_ = value.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0;
    cmdOK->setVisible(false);
    applyLayout();
}

void frmSplash::applyLayout()
{
    const bool d = showDisclaimer_;
    txtDisclaimer->setVisible(d);
    chkShowDisclaimer->setVisible(d);
    chkShowDisclaimer->setChecked(d);
    imgLogo->setVisible(!d);
    lblCompany->setVisible(!d);
    lblCopyright->setVisible(!d);
    lblWarning->setVisible(!d);
    lblCompanyProduct[0]->setVisible(true);
    lblProductName->setVisible(true);
    lblVersion->setVisible(true);
    cmdOK->setVisible(d && initOver_);
    // The logo goes to the bottom of the stack, because the name, version and maker labels lie
    // over its area and would be covered by it.
    if (!d) imgLogo->lower();
    // Over the dark logo the texts are white; on the window's own colour
    // they keep the window's text colour.
    for (QLabel* l : {lblProductName, lblCompanyProduct[0], lblVersion, lblCompany, lblCopyright, lblWarning}) {
        // Starts from the window's palette each time, so a label that was white returns to the
        // normal colour when the layout changes back.
        QPalette pal = palette();
        if (!d) pal.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(pal);
    }
}

void frmSplash::Translate()
{
    const auto& app = forms::App();
    QString note = shell::LangFormat(shell::TranslateStr(QStringLiteral("NON-DUTCH USERS%1")), {kCrLf2});
    // A text that still starts with "NON-" after the lookup counts as the untranslated key, and no
    // note is shown. A real translation ends in a blank line through %1, which sets it apart from
    // the first paragraph.
    if (note.startsWith(QLatin1String("NON-"))) note.clear();
    if (showDisclaimer_) {
        // The minor number is padded to two digits: major 2 and minor 5 give "2.05".
        const QString shortVersion = QStringLiteral("%1.%2").arg(app.Major()).arg(app.Minor(), 2, 10, QLatin1Char('0'));
        const QStringList keys = disclaimerParagraphs();
        QString text = note;
        for (int i = 0; i < keys.size(); ++i) {
            if (i > 0) text += kCrLf2;
            const QString t = shell::TranslateStr(keys[i]);
            text += i == 0 ? shell::LangFormat(t, {shortVersion}) : t;
        }
        // The text box shows line ends as the platform writes them.
        txtDisclaimer->setPlainText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
        // Handles waiting events, such as the repaint of the new text, before going on; other
        // handlers can therefore run in the middle of this method.
        QCoreApplication::processEvents();
    }
    // Both layouts show the version from the start (not the design text
    // "Version" until the start-up's language step replaces it).
    lblVersion->setText(shell::LangFormat(shell::TranslateStr(QStringLiteral("Versie %1")),
                                          {shell::versionText(app.Major(), app.Minor(), app.Revision())}));
    if (!showDisclaimer_) {
        lblCopyright->setText(app.LegalCopyright());
        lblCompany->setText(shell::TranslateStr(QStringLiteral("door Ferwold Labs")));
    }
}

void frmSplash::Resizer()
{
    // A minimized window has no useful size to lay out; the next resize brings the method back.
    if (forms::WindowState(this) == forms::vbMinimized) return;
    const int32_t fw = forms::ScaleWidth(this);
    const int32_t fh = forms::ScaleHeight(this);
    // All measures are in twips, with a margin of 200 on both sides: a width of 7800 leaves 7400.
    const int32_t a = fw - 400;
    // Sizes that would come out negative in a very small window stay at 0.
    auto nn = [](int32_t v) { return std::max<int32_t>(v, 0); };

    const QFontMetrics fm(font());
    // The name is measured in the window's font and scaled to the label's larger one, with 15
    // percent to spare. A font sized in pixels reports a point size of -1, and then the ratio
    // falls back to 1.
    const double ratio = font().pointSizeF() > 0 ? lblProductName->font().pointSizeF() / font().pointSizeF() : 1.0;
    const int32_t tw = static_cast<int32_t>(forms::pixelsToTwipsX(fm.horizontalAdvance(lblProductName->text())) * 1.15 * ratio);
    const int32_t h = forms::Height(lblProductName);

    // isHidden looks at the control's own flag. isVisible would also be false while the window
    // itself is not yet shown, and would pick the wrong branch.
    if (!txtDisclaimer->isHidden()) {
        forms::Move(lblProductName, 200, 200, nn(tw), nn(h));
        // The top is 250 lower than the product name's and the height 250 less, so both labels end
        // at the same line. The right edge comes out at fw - 200 here and in the other layout.
        forms::Move(lblCompanyProduct[0], tw + 200, 450, nn(a - tw), nn(h - 250));
        const int32_t hv = forms::Height(lblVersion);
        forms::Move(lblVersion, 200, h + 200, nn(a), hv);
        const int32_t y2 = h + 200 + hv + 100;
        const int32_t th = fh - y2 - 140 - 375 - forms::Height(cmdOK);
        forms::Move(txtDisclaimer, 200, y2, nn(a), nn(th));
        // th cancels out, leaving fh - 415 minus the button's height: with a button of 375 the row
        // starts at fh - 790. It stays tied to the bottom edge even when th is negative and the
        // text box has shrunk to nothing.
        const int32_t y3 = y2 + 100 + th;
        forms::Move(chkShowDisclaimer, 200, y3, nn(a - forms::Width(cmdOK)), forms::Height(chkShowDisclaimer));
        forms::Move(cmdOK, fw - 200 - forms::Width(cmdOK), y3);
    } else {
        forms::Move(imgLogo, 200, 200, nn(a), nn(fh - 400 - 375));
        forms::Move(lblProductName, 400, 200, nn(tw), nn(h));
        forms::Move(lblCompanyProduct[0], tw + 400, 450, nn(a - tw - 200), nn(h - 250));
        paintLogo();
    }
    fitOneLine(lblCompanyProduct[0]);
    update();
}

void frmSplash::setCompanyProduct(const QString& text)
{
    // A new text may need another font size, so the layout is run again and fitOneLine picks one.
    lblCompanyProduct[0]->setText(text);
    Resizer();
}

void frmSplash::paintLogo()
{
    // In a very small window the label can have no area, and then there is nothing to paint on;
    // the previous picture stays.
    if (imgLogo->size().isEmpty()) return;
    imgLogo->setPixmap(makeLogo(imgLogo->size(), devicePixelRatioF()));
}

void frmSplash::Form_Resize() { Resizer(); }

void frmSplash::cmdOK_Click()
{
    if (initOver_) Unload();
}

void frmSplash::Form_Unload(int16_t& Cancel)
{
    (void)Cancel;
    // Cancel keeps its value, so saving never holds up the unload, and the choice is stored by
    // whichever way the window is unloaded.
    SaveDisclaimerSetting();
}

void frmSplash::SaveDisclaimerSetting()
{
    // Reads the check box and not showDisclaimer_, because a click by the user changes the box
    // alone. A failed write gives a message and the window still closes.
    const QString value = chkShowDisclaimer->isChecked() ? QStringLiteral("True") : QStringLiteral("False");
    if (!RegSetString(HKEY_CURRENT_USER, RegSubKey(QStringLiteral("Windows")), QStringLiteral("Disclaimer"), value)) {
        forms::MsgBox(shell::TranslateStr(QStringLiteral("Fout bij schrijven tonen of niet tonen disclaimer.")), forms::vbCritical,
                      shell::programTitle());
    }
}
