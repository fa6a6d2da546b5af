#pragma once
// The splash window, on screen while the program starts: product name,
// version and a status line, in one of two layouts chosen by the registry
// value `Disclaimer`: the disclaimer layout (disclaimer text, a check box to
// stop showing it, an OK button once start-up is over) or the information
// layout (logo, maker, legal line, warning).
#include "forms/Form.h"

#include <QString>

#include <vector>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace forms {
class StatusBar;
}

class frmSplash : public forms::Form {
public:
    explicit frmSplash(QWidget* parent = nullptr);

    bool ShowDisclaimer() const { return showDisclaimer_; }
    void setShowDisclaimer(bool value);
    // Start-up is over: the OK button shows in the disclaimer layout.
    void setInitOver(bool value);
    bool InitOver() const { return initOver_; }
    // The status line (first panel of stbStatus), repainted at once.
    void SetStatus(const QString& text);
    // The window's texts in the current language.
    void Translate();
    // Lays the controls out for the window's size.
    void Resizer();
    // The study and edition beside the product name, in a font that fits
    // the room the layout leaves it (14 points at most).
    void setCompanyProduct(const QString& text);

    // Controls.
    QLabel* lblProductName;
    std::vector<QLabel*> lblCompanyProduct;
    QLabel* lblVersion;
    QLabel* lblCompany;
    QLabel* lblCopyright;
    QLabel* lblWarning;
    QLabel* imgLogo;
    QPlainTextEdit* txtDisclaimer;
    QCheckBox* chkShowDisclaimer;
    QPushButton* cmdOK;
    forms::StatusBar* stbStatus;

    // The key texts of the disclaimer's paragraphs (paragraph 1 has %1 for
    // the short version).
    static QStringList disclaimerParagraphs();

protected:
    void Form_Load() override;
    void Form_Unload(int16_t& Cancel) override;
    void Form_Resize() override;

private:
    void ApplyDisclaimerSetting();
    void SaveDisclaimerSetting();
    void cmdOK_Click();
    void applyLayout();
    void paintLogo();

    bool showDisclaimer_ = true;
    bool initOver_ = false;
};
