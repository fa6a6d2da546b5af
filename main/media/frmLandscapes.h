#pragma once
// The landscape window: up to three landscape pictures of one project (the
// measures with a legend, a map, a visualisation), one at a time, switched
// with three buttons, beside a fixed disclaimer. Its close button only
// hides it.
#include "forms/ControlArray.h"
#include "forms/Form.h"

#include <QString>

class QLabel;
class QPushButton;

class frmLandscapes : public forms::Form {
public:
    explicit frmLandscapes(QWidget* parent = nullptr);

    // Loads the pictures "<code>_1.jpg" .. "<code>_3.jpg" of the landscape
    // folder that exist and shows the first of them; false when there is none.
    bool LoadPictures(const QString& code);
    void setProjectName(const QString& name) { mstrProjectName = name; }

    void cmdSwitch_Click(int index);
    void cmdClose_Click();

    forms::ControlArray<QLabel> picLandscape{QStringLiteral("picLandscape")};
    forms::ControlArray<QPushButton> cmdSwitch{QStringLiteral("cmdSwitch")};
    QWidget* picLegend;
    QLabel* lblLegend;
    QLabel* lblDisclaimer;
    QPushButton* cmdClose;

protected:
    void Form_Resize() override;

private:
    QString mstrProjectName;
};
