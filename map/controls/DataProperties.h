#pragma once
// DataProperties: the property page of a layer's thematic data. Its client
// is a collection of data sets (a grid layer) or one data set. It shows
// which data set and parameter are drawn, whether the data are visible,
// smoothed, shaded and contoured, and the classification: the number of
// classes, the colour ramp and the classes tree (colour, fixed-colour mark,
// limit and label per class, edited in place), the three range buttons and
// saving the classification to its settings file (the legend file). The
// larger dialogs (data options, classification, shading, isolines, another
// data file) belong to the host, asked through events that it answers
// before the page goes on.
#include "map/controls/PropertyControl.h"

#include "forms/ControlArray.h"
#include "forms/TreeView.h"
#include "vb/Array.h"
#include "vb/Event.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRect>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class IDataIsoline;
class IDataProperties;
class IDataSet;
class IDataSets;
class IDataShade;

namespace ovnmctrl {

class DataProperties : public PropertyControl {
public:
    explicit DataProperties(QWidget* parent = nullptr);
    ~DataProperties() override;

    void DoOK() override;
    void DoCancel() override;
    void DoApply() override;
    void RefreshContents() override { FillFromClient(); }

    // Events, answered by the host before the page goes on.
    vb::Event<QString&, bool&> OpenDataFile;  // FileName, Cancel
    vb::Event<bool&> ShowManageColors;        // Cancel (no button raises it)
    vb::Event<const std::shared_ptr<IDataSet>&, bool&> ShowDataOptions;
    vb::Event<const std::shared_ptr<IDataSet>&> ShowDataStyle; // never raised
    vb::Event<const std::shared_ptr<IDataSet>&, bool&> ShowDataClassify;
    vb::Event<const std::shared_ptr<IDataShade>&, bool&> ShowDataShade;
    vb::Event<const std::shared_ptr<IDataIsoline>&, bool&> ShowDataIsoline;

    // Constituent controls, by their old names.
    forms::ControlArray<QCheckBox> chkData{QStringLiteral("chkData")};
    forms::ControlArray<QLabel> lblData{QStringLiteral("lblData")};
    QComboBox* cboDataType;
    QPushButton* cmdOpen;
    QComboBox* cboParameter;
    QFrame* Line1; // the etched line Line1 with Line2
    QComboBox* cboClasses;
    QComboBox* cboRamps;
    QPushButton* cmdManageRamps;
    forms::TreeView* treeClasses;
    QLabel* lblDataFile;
    QLabel* lblNone;
    forms::ControlArray<QPushButton> cmdRange{QStringLiteral("cmdRange")};
    QPushButton* cmdSave;

    // Handlers, reachable for hosts and tests.
    void cboDataType_Click(int position);
    void cboParameter_Click(int position);
    void chkData_Click(int index);
    void cmdOpen_Click();
    void cmdRange_Click(int index);
    void cmdSave_Click();
    void cboClasses_GotFocus();
    void cboClasses_Click();
    void cboClasses_LostFocus();
    void cboRamps_Click();
    void treeClasses_ItemClick(int row, int column, int area, int button, int shift);
    void treeClasses_ItemDblClick(int row, int column, int area, int button, int shift);
    void treeClasses_EditEnd(bool& cancel, QString& text, int row, int column);

    // The data set shown, and its classification settings (none without).
    std::shared_ptr<IDataSet> currentDataSet() const { return dataSet_; }

protected:
    void InitLists() override;
    void TranslateControls() override;
    void UserControl_Resize() override;

private:
    // The designed places of the fields whose texts the font may outgrow,
    // and the pass that gives those texts room where a desktop's font needs
    // more than the design (it changes nothing where the design suffices).
    void keepDesign(QWidget* w);
    void fitTexts();
    void FillFromClient();
    void ShowControl(QWidget* control, bool on);
    void ApplyClassification(bool force);
    void ShowClasses();
    void FillClassesTree(int32_t n, const std::optional<vb::Array<int32_t>>& colors,
                         const std::optional<vb::Array<double>>& limits, const std::optional<vb::Array<QString>>& labels,
                         const QString& format);
    void PaintColorColumn(const std::optional<vb::Array<int32_t>>& colors);
    void ResetClassLabel(int32_t index);
    void ReverseLimitOrder();
    void ReverseColorRange();
    void InterpolateColorRange();
    void showClassCount(int32_t n);
    void takeDataSet(const std::shared_ptr<IDataSet>& dataSet);
    int32_t flags() const;

    bool listsReady_ = false;
    bool filling_ = false;
    QString classCountText_;
    std::shared_ptr<IDataSets> dataSets_;
    std::shared_ptr<IDataSet> dataSet_;
    std::shared_ptr<IDataShade> shade_;
    std::shared_ptr<IDataIsoline> isoline_;
    std::shared_ptr<IDataProperties> props_;
    // The data set (1-based index in the collection) behind each entry of
    // the source list, which leaves out data sets that are not valid.
    std::vector<int32_t> sourceIndex_;
    std::vector<std::pair<QWidget*, QRect>> design_; // twips
};

} // namespace ovnmctrl
