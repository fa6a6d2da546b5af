#pragma once
// Legends: the property page of a map's legend boxes (the map's "[Info]",
// "[Title]" and "[Legend]" sections, Legends of the map library). It lists
// the boxes with a tick for their visibility and edits the selected box's
// caption, font, colours and border in place.
//
// Showing a box fills the fields without writing anything back (the fields'
// handlers are silent while the page fills them).
#include "map/controls/PropertyControl.h"

#include "forms/ControlArray.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <memory>

class ICollection;
class ILegend;

namespace ovnmctrl {

class PictureBox;

class Legends : public PropertyControl {
public:
    explicit Legends(QWidget* parent = nullptr);
    ~Legends() override;

    void RefreshContents() override { FillFromClient(); }

    // The list position (from 0) of the box shown first; the fill clamps it
    // and keeps the clamped value.
    int32_t StartIndex() const { return startIndex_; }
    void setStartIndex(int32_t index) { startIndex_ = index; }

    forms::ControlArray<QLabel> lbl{QStringLiteral("lbl")};
    QListWidget* lstItems;
    QLineEdit* txtCaption;
    forms::ControlArray<QGroupBox> Frame{QStringLiteral("Frame")};
    QComboBox* cboFontName;
    QComboBox* cboFontSize;
    forms::ControlArray<QCheckBox> chkFont{QStringLiteral("chkFont")};
    forms::ControlArray<PictureBox> pctColor{QStringLiteral("pctColor")};
    QCheckBox* chkBorder;
    QCheckBox* chkTransparent;
    QLabel* lblNone;

    // Handlers, reachable for hosts and tests.
    void lstItems_Click();
    void txtCaption_LostFocus();
    void cboFontName_Click();
    void cboFontName_LostFocus();
    void cboFontSize_Click();
    void cboFontSize_LostFocus();
    void pctColor_Choose(int index);
    void focusExit();

protected:
    void InitLists() override;
    void UserControl_Resize() override;
    void UserControl_ExitFocus() override { focusExit(); }

private:
    void FillFromClient();
    void ShowLegend();
    // Keeps the size box between 8 and 64: a number above 64 becomes 64 at
    // once. One below 8 becomes 8 only when the user is not typing, as "1"
    // is how "14" starts; the size taken from the box is never below 8.
    void keepFontSizeText(bool typing);

    std::weak_ptr<ICollection> collection_;
    std::shared_ptr<ILegend> legend_;
    int32_t currentItem_ = 0;
    int32_t startIndex_ = 0;
    QString entryText_;
    bool filling_ = false;  // fields being filled: their handlers write nothing
    bool listing_ = false;  // list entries being added
    bool listsReady_ = false;
};

} // namespace ovnmctrl
