/*
 * Builds the legend library's property page and about windows, and supplies the version texts,
 * maker's texts and pictures they display. The property page works as a round trip: a selection
 * loads the first control's properties into the widgets, user edits only mark the page as changed,
 * and applying writes the widgets back. A colour swatch raises Click, the page answers with the
 * colour chooser, and the result stays in the swatch until it is applied. The about box starts
 * with placeholder texts, so one of its two fill methods has to run before it is shown.
 */
#include "map/legend/LegendPages.h"

#include "map/legend/Drawing.h"
#include "map/legend/LegendBox.h"
#include "map/legend/LegendLib.h"
#include "map/legend/Resources.h"

#include "forms/ControlEvents.h"
#include "forms/Events.h"
#include "forms/Placement.h"
#include "forms/Screen.h"
#include "map/controls/SelectAllText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace ovnlgnd {

// The record is built on the first call and lives until the program ends, so callers may keep the
// reference. The legend and the splitter both read their version from it, so a new number shows
// for both.
const LibraryVersion& libraryVersion()
{
    // The values are matched to the struct by position: four strings, then major, minor and
    // revision. Reordering the string fields without this list would still compile but put texts
    // under the wrong names.
    static const LibraryVersion version{QStringLiteral("Orvana ActiveLegend"),
                                        QStringLiteral("Orvana legend and splitter controls"),
                                        QStringLiteral("Copyright \u00A9 Orvana"),
                                        QStringLiteral("Orvana"),
                                        2,
                                        0,
                                        0};
    return version;
}

// Joins the numbers without padding: 2, 0 and 0 give 2.0.0.
QString versionText(const LibraryVersion& v)
{
    return QString::number(v.Major) + QLatin1Char('.') + QString::number(v.Minor) + QLatin1Char('.')
        + QString::number(v.Revision);
}

QString legendAboutTitle(const LibraryVersion& v) { return v.FileDescription + QStringLiteral(" - Version ") + versionText(v); }

QImage controlPicture(bool legend)
{
    // A new QImage of this size has uninitialised pixels, so the fill must come before the
    // drawing, which leaves background showing.
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(gdi::toQColor(plainColor(kButtonFace)));
    QPainter p(&image);
    p.setPen(Qt::black);
    if (legend) {
        // A caption and three rows, each with a check box and a symbol.
        p.fillRect(1, 1, 30, 7, QColor(0, 0, 128));
        const QColor fills[] = {QColor(120, 170, 230), QColor(0, 160, 0), QColor(220, 40, 40)};
        for (int row = 0; row < 3; ++row) {
            // The rows start at y 11, 18 and 25. With a one-pixel pen drawRect covers one pixel
            // more than its size, so the last check box takes rows 25 to 29 and stays inside the
            // picture.
            const int y = 11 + row * 7;
            p.setBrush(Qt::white);
            p.drawRect(2, y, 4, 4);
            p.setBrush(fills[row]);
            p.drawRect(9, y, 6, 4);
            p.drawLine(18, y + 2, 29, y + 2);
        }
    } else {
        // Two panes side by side over a third, with their bars.
        p.setBrush(Qt::white);
        // Counting the pen's extra pixel, the left pane covers x 2 to 14, the upright bar 15 to 17
        // and the right pane 18 to 29, so they meet without overlapping. A change to one width has
        // to be carried through the others.
        p.drawRect(2, 2, 12, 16);
        p.drawRect(18, 2, 11, 16);
        p.drawRect(2, 23, 27, 6);
        p.fillRect(15, 2, 3, 17, Qt::darkGray);
        p.fillRect(2, 19, 28, 3, Qt::darkGray);
    }
    return image;
}

QString makerName() { return QStringLiteral("Orvana"); }
QString makerAddress() { return QStringLiteral("https://orvana.example/"); }

// ---- the colour swatch ------------------------------------------------------------

ColorSwatch::ColorSwatch(const QString& name, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    // Strong focus means that both Tab and a mouse click can give the swatch the focus, which the
    // key handling and the focus rectangle depend on.
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(40, 17);
}

// Stores the colour and asks for a repaint, but does not raise Click. Loading colours into the
// page therefore neither opens the chooser nor marks a change.
void ColorSwatch::setBackColor(int32_t color)
{
    color_ = color;
    update();
}

void ColorSwatch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), gdi::toQColor(plainColor(color_)));
    p.setPen(palette().color(QPalette::Mid));
    // The outline reaches one pixel past the given size, so the rectangle is shrunk by one to keep
    // the right and bottom edges visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    if (focusShown_) {
        QPen dots(Qt::black, 1, Qt::DotLine);
        p.setPen(dots);
        // For a 40 x 17 swatch this outline covers x 2 to 37 and y 2 to 14, which leaves two
        // pixels free on all four sides once the pen's extra pixel is counted.
        p.drawRect(rect().adjusted(2, 2, -3, -3));
    }
}

void ColorSwatch::focusInEvent(QFocusEvent*)
{
    focusShown_ = true;
    update();
}

void ColorSwatch::focusOutEvent(QFocusEvent*)
{
    focusShown_ = false;
    update();
}

void ColorSwatch::mouseReleaseEvent(QMouseEvent* e)
{
    // The widget that was pressed also receives the release when the pointer has moved away, so
    // the position test lets the user cancel a click by dragging off the swatch.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        forms::runGuarded(objectName() + QStringLiteral("_Click"), [this] { Click(); });
}

void ColorSwatch::keyPressEvent(QKeyEvent* e)
{
    // Space and both Enter keys act like a click. Other keys go to the base class, which lets them
    // travel on to the parent widgets.
    if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        forms::runGuarded(objectName() + QStringLiteral("_Click"), [this] { Click(); });
    else
        QWidget::keyPressEvent(e);
}

// ---- the property page ------------------------------------------------------------

General::General(QWidget* parent) : forms::PropertyPage(parent), mColorDialog(std::make_unique<ovnmctrl::CColorDialog>())
{
    setObjectName(QStringLiteral("General"));
    setCaption(QStringLiteral("General"));

    fraGeneral = new QGroupBox(QStringLiteral("General"), this);
    fraGeneral->setObjectName(QStringLiteral("fraGeneral"));
    auto* generalLayout = new QVBoxLayout(fraGeneral);
    // The order fixes the indexes: 0 is Appearance and 1 is BorderStyle when the page is loaded
    // and applied.
    const QString generalCaptions[] = {QStringLiteral("3D &Appearance"), QStringLiteral("&Fixed Single Border")};
    for (int i = 0; i < 2; ++i) {
        auto* box = new QCheckBox(generalCaptions[i], fraGeneral);
        box->setObjectName(QStringLiteral("chkGeneral"));
        chkGeneral.add(i, box);
        generalLayout->addWidget(box);
        // The clicked signal comes from the user and not from setChecked, so filling the page from
        // a control does not mark it as changed.
        forms::on(box, &QCheckBox::clicked, this, QStringLiteral("chkGeneral_Click"), [this] { setChanged(true); });
    }
    generalLayout->addStretch();

    fraHeader = new QGroupBox(QStringLiteral("Header"), this);
    fraHeader->setObjectName(QStringLiteral("fraHeader"));
    auto* headerLayout = new QGridLayout(fraHeader);
    lblCaption = new QLabel(QStringLiteral("&Text"), fraHeader);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    txtCaption = new QLineEdit(QStringLiteral("Text1"), fraHeader);
    txtCaption->setObjectName(QStringLiteral("txtCaption"));
    lblCaption->setBuddy(txtCaption);
    chkIsHyperlink = new QCheckBox(QStringLiteral("Is &Hyperlink"), fraHeader);
    chkIsHyperlink->setObjectName(QStringLiteral("chkIsHyperlink"));
    chkIsVisited = new QCheckBox(QStringLiteral("Is &Visited"), fraHeader);
    chkIsVisited->setObjectName(QStringLiteral("chkIsVisited"));
    headerLayout->addWidget(lblCaption, 0, 0);
    headerLayout->addWidget(txtCaption, 0, 1, 1, 3);
    headerLayout->addWidget(chkIsHyperlink, 1, 0, 1, 2);
    headerLayout->addWidget(chkIsVisited, 1, 2, 1, 2);
    // The indexes follow this order as well: 0 is Color, 1 is HoverColor and 2 is VisitedColor. A
    // reordered list would write colours to the wrong properties.
    const QString colorCaptions[] = {QStringLiteral("&Normal"), QStringLiteral("H&over"), QStringLiteral("Vi&sited")};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(colorCaptions[i], fraHeader);
        label->setObjectName(QStringLiteral("lblColor"));
        auto* swatch = new ColorSwatch(QStringLiteral("picColor"), fraHeader);
        // As the label's buddy the swatch takes the focus when the label's Alt shortcut is
        // pressed.
        label->setBuddy(swatch);
        lblColor.add(i, label);
        picColor.add(i, swatch);
        headerLayout->addWidget(label, 2, i);
        headerLayout->addWidget(swatch, 3, i);
        // The index is captured by value because the loop variable is gone by the time a click
        // arrives.
        swatch->Click.connect([this, i] { picColor_Click(i); });
    }
    // Labels and swatches fill columns 0 to 2; the empty part of column 3 takes the spare width,
    // so the swatches are not stretched across the frame.
    headerLayout->setColumnStretch(3, 1);

    forms::on(chkIsHyperlink, &QCheckBox::clicked, this, QStringLiteral("chkIsHyperlink_Click"), [this] { setChanged(true); });
    forms::on(chkIsVisited, &QCheckBox::clicked, this, QStringLiteral("chkIsVisited_Click"), [this] { setChanged(true); });
    // Uses textEdited rather than textChanged, because setText would also raise textChanged while
    // the page is being loaded.
    forms::on(txtCaption, &QLineEdit::textEdited, this, QStringLiteral("txtCaption_Change"), [this] { setChanged(true); });
    forms::onGotFocus(txtCaption, QStringLiteral("txtCaption_GotFocus"), [this] { ovnmctrl::SelectAllText(txtCaption); });

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(fraGeneral);
    layout->addWidget(fraHeader, 1);
}

General::~General() = default;

// Loads the page from the first selected control only; further controls in the selection are not
// read.
void General::PropertyPage_SelectionChanged()
{
    QObject* ctl = SelectedControls().value(0);
    // Only the value 1 ticks these boxes. Any other number shows as unticked, and applying the
    // page then writes 0 in its place.
    chkGeneral(0)->setChecked(forms::propertyByName(ctl, "Appearance").toInt() == 1);
    chkGeneral(1)->setChecked(forms::propertyByName(ctl, "BorderStyle").toInt() == 1);
    // The header is a separate object held in a property of the control. The conversion gives null
    // when the property does not hold a QObject pointer.
    QObject* header = forms::propertyByName(ctl, "Header").value<QObject*>();
    txtCaption->setText(forms::propertyByName(header, "Text").toString());
    chkIsHyperlink->setChecked(forms::propertyByName(header, "IsHyperLink").toBool());
    chkIsVisited->setChecked(forms::propertyByName(header, "IsVisited").toBool());
    picColor(0)->setBackColor(forms::propertyByName(header, "Color").toInt());
    picColor(1)->setBackColor(forms::propertyByName(header, "HoverColor").toInt());
    picColor(2)->setBackColor(forms::propertyByName(header, "VisitedColor").toInt());
}

// Writes all the page's values back to the first selected control, including those the user did
// not touch. The names must match the ones used for loading, or a value would be read from one
// property and written to another.
void General::PropertyPage_ApplyChanges()
{
    QObject* ctl = SelectedControls().value(0);
    forms::setPropertyByName(ctl, "Appearance", chkGeneral(0)->isChecked() ? 1 : 0);
    forms::setPropertyByName(ctl, "BorderStyle", chkGeneral(1)->isChecked() ? 1 : 0);
    QObject* header = forms::propertyByName(ctl, "Header").value<QObject*>();
    forms::setPropertyByName(header, "Text", txtCaption->text());
    forms::setPropertyByName(header, "IsHyperLink", chkIsHyperlink->isChecked());
    forms::setPropertyByName(header, "IsVisited", chkIsVisited->isChecked());
    forms::setPropertyByName(header, "Color", picColor(0)->BackColor());
    forms::setPropertyByName(header, "HoverColor", picColor(1)->BackColor());
    forms::setPropertyByName(header, "VisitedColor", picColor(2)->BackColor());
}

// Hands the swatch's colour to the shared chooser and takes the answer back into the same swatch.
// The control itself keeps its old colour until the page is applied.
void General::picColor_Click(int index)
{
    passOver([&] {
        ColorSwatch* swatch = picColor(index);
        mColorDialog->setFlags(ovnmctrl::CColorDialog::kDefaultFlags);
        mColorDialog->sethWndOwner(this);
        mColorDialog->setColor(swatch->BackColor());
        const int32_t chosen = mColorDialog->Color();
        // An answer of -1 means no colour to take over: the swatch stays as it is and the page is
        // not marked as changed.
        if (chosen == -1) return;
        swatch->setBackColor(chosen);
        setChanged(true);
    });
}

// ---- the pages' about page -------------------------------------------------------------

AboutPage::AboutPage(QWidget* parent) : forms::PropertyPage(parent)
{
    setObjectName(QStringLiteral("About"));
    setCaption(QStringLiteral("About"));
    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("imgLogo"));
    logo->setPixmap(QPixmap::fromImage(controlPicture(true)));
    auto* name = new QLabel(libraryVersion().ProductName, this);
    name->setObjectName(QStringLiteral("lblTitle"));
    auto* maker = new QLabel(makerName(), this);
    maker->setObjectName(QStringLiteral("lblName"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(logo, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(name, 0, 1);
    layout->addWidget(maker, 1, 1);
    layout->setColumnStretch(1, 1);
    // The logo and the two labels use rows 0 and 1, so the empty row 2 takes the spare height and
    // keeps them at the top.
    layout->setRowStretch(2, 1);
}

// ---- the about box ----------------------------------------------------------------

frmAbout::frmAbout(QWidget* parent) : forms::Form(QStringLiteral("frmAbout"), parent)
{
    setBorderStyle(forms::vbFixedDialog);
    setTranslatable(false);
    setCaption(QStringLiteral("About"));
    imgLogo = new QLabel(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    // The texts given to the labels here are placeholders that fillForLegend or fillForSplitter
    // replaces.
    lblTitle = new QLabel(QStringLiteral("Title"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    lblDescription = new QLabel(QStringLiteral("Description"), this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setWordWrap(true);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    lblDisclaimer = new QLabel(QStringLiteral("Disclaimer"), this);
    lblDisclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    lblDisclaimer->setWordWrap(true);
    lblName = new QLabel(QStringLiteral("Name"), this);
    lblName->setObjectName(QStringLiteral("lblName"));
    QFont link = lblName->font();
    link.setUnderline(true);
    lblName->setFont(link);
    lblName->setStyleSheet(QStringLiteral("color: #0000FF"));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // One button is both the default and the cancel button, so confirming and cancelling end in
    // the same Unload.
    setDefaultButton(cmdOK);
    setCancelButton(cmdOK);

    auto* top = new QHBoxLayout;
    top->addWidget(imgLogo, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->addWidget(lblTitle);
    texts->addWidget(lblDescription);
    top->addLayout(texts, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblName);
    bottom->addStretch();
    bottom->addWidget(cmdOK);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(line);
    layout->addWidget(lblDisclaimer);
    layout->addLayout(bottom);
    // Twips are 1/1440 inch, so at 96 dots per inch 15 of them make a pixel and 5730 give 382
    // pixels.
    setMinimumWidth(forms::twipsToPixelsX(5730));

    forms::on(cmdOK, &QPushButton::clicked, this, QStringLiteral("cmdOK_Click"), [this] { Unload(); });
    // A QLabel has no clicked signal of its own, so the relay supplies the Click that opens the
    // maker's address.
    auto* nameClicks = new MouseRelay(lblName);
    nameClicks->Click.connect([this] { lblName_Click(); });
}

void frmAbout::Form_Load()
{
    passOver([&] {
        // The size has to be settled first, because the centring below uses it. It follows the
        // texts present now, so they should be filled in before the form loads.
        adjustSize();
        // Centred on the available area of the screen (without panels and docks).
        const QRect area = forms::availableArea(this);
        // A 400 x 300 window in a 1920 x 1040 area starting at 0, 0 goes to 760, 370. Adding the
        // area's own origin keeps this right on a second screen or beside a panel.
        forms::moveWindowFrameTo(this, QPoint(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2));
    });
    passOver([&] {
        lblName->setCursor(legendCursor("CURHOTSPOT"));
        lblName->setToolTip(makerAddress());
    });
}

void frmAbout::lblName_Click() { OpenDocument(this, makerAddress(), 1); }

void frmAbout::fillForLegend()
{
    const LibraryVersion& v = libraryVersion();
    setCaption(QStringLiteral("About ") + v.ProductName);
    lblTitle->setText(legendAboutTitle(v));
    lblDescription->setText(QStringLiteral("This control library is part of the Orvana map components. ") + v.LegalCopyright);
    lblDisclaimer->setText(QStringLiteral("This program is protected by copyright law. All rights reserved by the maker."));
    lblName->setText(makerName());
    imgLogo->setPixmap(QPixmap::fromImage(controlPicture(true)));
}

void frmAbout::fillForSplitter()
{
    const LibraryVersion& v = libraryVersion();
    setCaption(QStringLiteral("About Orvana ActiveSplitter"));
    lblTitle->setText(QStringLiteral("Orvana ActiveSplitter Version ") + versionText(v));
    lblDescription->setText(QStringLiteral("This control library is part of the Orvana map components. ") + v.LegalCopyright);
    lblDisclaimer->setText(QStringLiteral("This program is protected by copyright law. All rights reserved by the maker."));
    lblName->setText(makerName());
    imgLogo->setPixmap(QPixmap::fromImage(controlPicture(false)));
}

} // namespace ovnlgnd
