#pragma once
// The three pages of the grid-order wizard, made by the frame from their
// class names: GridIntroduction (step 1) greets the user and decides
// whether the wizard opens on it next time; GridOrder (step 2) lists the
// grids, shows them as coloured layers of a small map and moves a grid up
// or down (list, map and the controller's working copy together);
// GridFinish (step 3) reports which grid lies in which domain. Sizes are
// twips at the page contract, pixels inside.
#include "forms/UserControl.h"
#include "map/gridwizard/WizardContracts.h"

#include <QPointer>

#include <array>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace ovngrid {
class CD2Grids;
}

namespace ovngrwiz {

class CWzdGridOrder;
class Mapper;

// What the three pages share: the size in twips, the hosting frame.
class WizardPageBase : public forms::UserControl, public IWizardPage {
public:
    using QWidget::setParent;
    explicit WizardPageBase(QWidget* parent);

    float Width() const override;
    void setWidth(float twips) override;
    float Height() const override;
    void setHeight(float twips) override;
    frmWizard* Parent() const override;
    void setParent(frmWizard* frame) override;
    // The pages never hold the wizard back.
    void BeforePageHide(int16_t ToStep, bool& Cancel) override
    {
        (void)ToStep;
        (void)Cancel;
    }

protected:
    // The frame's controller's settings; nullptr without frame, controller
    // or settings.
    std::shared_ptr<CWzdProperties> settings() const;
    QPointer<frmWizard> mvarParent;
};

class GridIntroduction : public WizardPageBase {
public:
    explicit GridIntroduction(QWidget* parent = nullptr);

    QLabel* lblIntroduction;
    QCheckBox* chkShowIntroduction;

    void BeforePageShow(int16_t FromStep) override;
    void RefreshContents() override { RefreshPage(); }
    void SetFocus() override;
    QString SplashID() const override { return QStringLiteral("START"); }

protected:
    void UserControl_Resize() override;

private:
    void RefreshPage();
    void chkShowIntroduction_Click();
};

class GridOrder : public WizardPageBase {
public:
    explicit GridOrder(QWidget* parent = nullptr);
    ~GridOrder() override;

    QListWidget* lstGrids;
    QPushButton* cmdUp;
    QPushButton* cmdDown;
    std::array<QLabel*, 2> lblHlp;
    std::array<QPushButton*, 5> cmdMap;
    Mapper* Mapper1;

    void BeforePageShow(int16_t FromStep) override;
    void RefreshContents() override { RefreshPage(); }
    void SetFocus() override {}
    QString SplashID() const override { return {}; }
    void setParent(frmWizard* frame) override;

    // Position of the selected grid (list index + 1; 0 for none).
    int16_t SelectedPosition() const { return mvarSelectedPosition; }
    // The layer of the map showing the grid of each list row, by key; empty
    // for a grid whose file could not be loaded.
    QString LayerKeyOfRow(int row) const;

    // The colour of layer position i (red in the lowest byte).
    static int32_t LayerColour(int32_t position);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void RefreshPage();
    void FillGridList();
    void LoadGridLayers();
    void moveSelected(int direction);
    void cmdMap_Click(int index);

    struct GridRow {
        QString layerKey; // empty: the grid has no layer on the map
    };

    CWzdGridOrder* mvarOwner = nullptr; // the frame's controller (an observer)
    int16_t mvarSelectedPosition = 0;
    bool mvarMoving = false, mvarListFilled = false, mvarMapLoaded = false;
    std::vector<GridRow> rows_;
};

class GridFinish : public WizardPageBase {
public:
    explicit GridFinish(QWidget* parent = nullptr);

    QPlainTextEdit* txtSummary;
    QLabel* lblSummary;
    QLabel* lblFinish;

    void BeforePageShow(int16_t FromStep) override;
    void RefreshContents() override { ShowSummary(); }
    void SetFocus() override;
    QString SplashID() const override { return QStringLiteral("FINISH02"); }
    void setParent(frmWizard* frame) override;

    // The report as last built (lines end in CR LF).
    QString SummaryText() const { return summary_; }

protected:
    void UserControl_Resize() override;

private:
    void ShowSummary();

    QString summary_;

    std::shared_ptr<ovngrid::CD2Grids> mvarGrids;
};

} // namespace ovngrwiz
