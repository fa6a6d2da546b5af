#pragma once
// Properties: the general property page of a map, a layer or a style
// object. Its fill asks the client contract by contract what it is and
// shows a group for each: the map (name, file, background colour), the
// layer (name, file, kind, visibility, selectability, legend, transparency)
// with its zoom range, the fill, the line and the point symbol (with a
// TrueType character the host lets the user choose). Every edit is written
// into the client at once; typed texts when their field loses the focus,
// and the name and zoom fields also by DoOK and DoApply.
#include "map/controls/PropertyControl.h"

#include "forms/ControlArray.h"
#include "vb/Event.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

class IFill;
class ILayer;
class ILine;
class IMap;
class ISymbol;
class IZoomRange;

namespace ovnmctrl {

class PictureBox;

class Properties : public PropertyControl {
public:
    explicit Properties(QWidget* parent = nullptr);
    ~Properties() override;

    void DoOK() override { focusExit(); }
    void DoApply() override { focusExit(); }
    void RefreshContents() override { FillFromClient(); }

    // Kept and returned; nothing else uses it.
    bool AllowItemBtn() const { return allowItemBtn_; }
    void setAllowItemBtn(bool on) { allowItemBtn_ = on; }

    // The name written into the map or layer, as read back from it.
    vb::Event<const QString&> ObjectNameChanged;
    // FontName, Character, Rotation (degrees), Changed: the host lets the
    // user choose a TrueType symbol and answers Changed True to have it taken.
    vb::Event<QString&, int32_t&, double&, bool&> TrueTypeSelection;

    // Constituent controls, by their old names.
    forms::ControlArray<QWidget> Frame{QStringLiteral("Frame")};
    QLineEdit* txtLayerName;
    forms::ControlArray<QLabel> lblHlp{QStringLiteral("lblHlp")};
    forms::ControlArray<QLabel> lblInfo{QStringLiteral("lblInfo")};
    QPushButton* cmdSave;
    QFrame* Line0; // the etched line Line(0) with Line(1) under the name rows
    forms::ControlArray<QCheckBox> chkInput{QStringLiteral("chkInput")};
    forms::ControlArray<QLabel> lblMap{QStringLiteral("lblMap")};
    forms::ControlArray<PictureBox> pctColor{QStringLiteral("pctColor")};
    forms::ControlArray<QLineEdit> txtValue{QStringLiteral("txtValue")};
    QComboBox* cboLineStyle;
    QComboBox* cboFillStyle;
    QComboBox* cboPointStyle;
    forms::ControlArray<QComboBox> cmbWidth{QStringLiteral("cmbWidth")};
    QPushButton* cmdTrueType;
    PictureBox* picSample;
    QLabel* lblNone;

    // Handlers, reachable for hosts and tests.
    void cmdTrueType_Click();
    void cmdSave_Click();
    void pctColor_Choose(int index);
    // The commits run when a field loses the focus.
    void txtLayerName_LostFocus();
    void cmbWidth_LostFocus(int index);
    void txtValue_LostFocus(int index);
    // The page's focus-exit routine (also DoOK and DoApply).
    void focusExit();

protected:
    void InitLists() override;
    void TranslateControls() override;
    void UserControl_Resize() override;
    void UserControl_ExitFocus() override { focusExit(); }

private:
    void FillFromClient();
    void textGotFocus(QWidget* field, const QString& text);
    void drawSymbolSample();

    bool filling_ = false;
    bool allowItemBtn_ = false;
    bool listsReady_ = false;
    QString entryText_;
    std::shared_ptr<ILayer> layer_;
    std::shared_ptr<IZoomRange> zoom_;
    std::shared_ptr<IFill> fill_;
    std::shared_ptr<ILine> line_;
    std::shared_ptr<ISymbol> symbol_;
    std::shared_ptr<IMap> map_;
};

} // namespace ovnmctrl
