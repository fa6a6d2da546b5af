#pragma once
// The windows that come with the legend library: the legend's property
// page "General" (the control's look and its header), the about box both
// controls show, and the colour swatch of the property page.
//
// There is no form designer here: a host (or a test) shows a page by
// creating it, handing it the selected controls and applying it, with the
// controls' ambient user mode off as at design time.
#include "forms/Form.h"
#include "forms/PropertyPage.h"
#include "forms/ControlArray.h"

#include "map/controls/ColorDialog.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ovnlgnd {

// The library's version information.
struct LibraryVersion {
    QString ProductName;
    QString FileDescription;
    QString LegalCopyright;
    QString CompanyName;
    int32_t Major = 0;
    int32_t Minor = 0;
    int32_t Revision = 0;
};
const LibraryVersion& libraryVersion();
// "major.minor.revision", each without leading zeros.
QString versionText(const LibraryVersion& version);
// The about box's title line of the legend: the file description,
// " - Version " and the version.
QString legendAboutTitle(const LibraryVersion& version);
// The controls' own pictures (32 x 32): the legend's or the splitter's.
QImage controlPicture(bool legend);
// The maker's name and web address the about box links to.
QString makerName();
QString makerAddress();

// A colour swatch: a box in its colour that takes the focus and shows a
// focus rectangle (inset 2 pixels) while it has it.
class ColorSwatch : public QWidget {
public:
    explicit ColorSwatch(const QString& name, QWidget* parent = nullptr);
    int32_t BackColor() const { return color_; }
    void setBackColor(int32_t color);
    bool FocusShown() const { return focusShown_; }

    vb::Event<> Click;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int32_t color_ = 0;
    bool focusShown_ = false;
};

// The legend's property page.
class General : public forms::PropertyPage {
public:
    explicit General(QWidget* parent = nullptr);
    ~General() override;

    QGroupBox* fraGeneral;
    forms::ControlArray<QCheckBox> chkGeneral{QStringLiteral("chkGeneral")};
    QGroupBox* fraHeader;
    QLabel* lblCaption;
    QLineEdit* txtCaption;
    QCheckBox* chkIsHyperlink;
    QCheckBox* chkIsVisited;
    forms::ControlArray<QLabel> lblColor{QStringLiteral("lblColor")};
    forms::ControlArray<ColorSwatch> picColor{QStringLiteral("picColor")};

    // The colour chooser the swatches use (it keeps its custom colours).
    ovnmctrl::CColorDialog& colorDialog() { return *mColorDialog; }
    // A click on swatch i: the colour chooser starts from its colour.
    void picColor_Click(int index);

protected:
    void PropertyPage_SelectionChanged() override;
    void PropertyPage_ApplyChanges() override;

private:
    std::unique_ptr<ovnmctrl::CColorDialog> mColorDialog;
};

// A second page the library carries, with the maker's labels and logo and
// no behaviour; no control lists it among its pages.
class AboutPage : public forms::PropertyPage {
public:
    explicit AboutPage(QWidget* parent = nullptr);
};

// The about box.
class frmAbout : public forms::Form {
public:
    explicit frmAbout(QWidget* parent = nullptr);

    QLabel* lblTitle;
    QLabel* lblDescription;
    QLabel* lblDisclaimer;
    QLabel* lblName;
    QLabel* imgLogo;
    QPushButton* cmdOK;

    // The texts and picture for the legend (from the version information)
    // or for the splitter (its own product name).
    void fillForLegend();
    void fillForSplitter();
    void lblName_Click();

protected:
    void Form_Load() override;
};

} // namespace ovnlgnd
