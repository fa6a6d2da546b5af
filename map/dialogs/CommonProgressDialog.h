#pragma once
// CCommonProgressDialog: the library's public progress window. A host that
// runs a long task shows a small window with a message, a bar and a Cancel
// button, moves the bar while it works and asks whether the user wants to
// stop. The object keeps one window, loaded (not shown) when the object is
// made and unloaded when it ends; the window is not translated and has no
// help.
//
// The bar takes a minimum below its maximum and a value within the two;
// anything else raises 380 (Invalid property value), as the progress bar
// did. Cancel can be pressed once: it sets CancelAction and is disabled
// for the object's life (the window's close box presses it).
#include "forms/Form.h"

#include "com/Object.h"

#include <QString>

#include <cstdint>
#include <memory>

class QLabel;

namespace forms {
class ProgressBar;
}

namespace ovnmdlg {

class frmProgress : public forms::Form {
public:
    explicit frmProgress(QWidget* parent = nullptr);
    ~frmProgress() override;

    // True once Cancel was pressed.
    bool CancelAction = false;

    QLabel* lblMsg;
    forms::ProgressBar* prgBar;
    QPushButton* cmdCancel;
    void cmdCancel_Click();

    // The bar's bounds and value, checked as the progress bar checked them.
    void setBarMin(float value);
    void setBarMax(float value);
    void setBarValue(float value);

protected:
    void Form_Load() override;
    void Form_QueryUnload(int16_t& Cancel, int32_t UnloadMode) override;
};

class CCommonProgressDialog : public virtual com::Object {
public:
    static constexpr com::Guid CLSID = com::guid("{1EDB654E-A04B-11D4-932B-00600895A623}");
    static constexpr com::Guid IID = com::guid("{B01F9AE6-3C9A-40A1-9152-D7E80B7B37BE}");
    std::vector<com::Guid> interfaceIds() const override { return {IID}; }

    CCommonProgressDialog();
    ~CCommonProgressDialog() override;
    CCommonProgressDialog(const CCommonProgressDialog&) = delete;
    CCommonProgressDialog& operator=(const CCommonProgressDialog&) = delete;

    // Sets the bar's minimum, maximum and value. A minimum not below the
    // maximum or a value outside the two raises 380 and changes nothing.
    void Init(int32_t Min, int32_t Max, int32_t Value);
    bool CancelAction() const;
    // The bar's value rounded half to even.
    int32_t Value() const;
    void setValue(int32_t value);
    QString Caption() const;
    void setCaption(const QString& caption);
    QString Message() const;
    void setMessage(const QString& message);
    // Shows the window without waiting, above the owner when one is given;
    // where the window system refuses that, modally. Then lets pending
    // window events run.
    void Show(QWidget* OwnerForm = nullptr);
    // Hides the window, then lets pending window events run.
    void Hide();
    // Repaints the window at once.
    void Refresh();

    frmProgress& Window() { return *form_; }

private:
    std::unique_ptr<frmProgress> form_;
};

} // namespace ovnmdlg
