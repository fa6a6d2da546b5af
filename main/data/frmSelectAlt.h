#pragma once
// The open and save-as window: the user picks a stored alternative (read-only
// mode) or names the one to save (save-as mode, a new name may be typed).
// The highlighted alternative's branch and description are shown. OK and
// Cancel only hide the window; the caller reads Canceled, AltID and the
// name and description boxes afterwards.
#include "forms/Form.h"

#include <QString>

#include <cstdint>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace dao {
class Database;
}

class frmSelectAlt : public forms::Form {
public:
    explicit frmSelectAlt(QWidget* parent = nullptr);

    // Selects the entry of that id (nothing changes when none has it).
    void setAltID(int32_t id);
    // The id of the selected entry; -1 when none is (a typed new name).
    int32_t AltID() const;
    void setReference(const QString& reference) { reference_ = reference; }
    QString Reference() const { return reference_; }
    bool Canceled() const { return canceled_; }
    // Stores the database, clears Canceled and fills the lists.
    void setDatabase(std::shared_ptr<dao::Database> database);
    void setReadOnly(bool readOnly);
    bool ReadOnly() const { return readOnly_; }

    void cmdOK_Click();
    void cmdCancel_Click();
    // The details of one alternative: its branch and description.
    void ShowDetails(int32_t id);

    QLabel* lblAlt;
    QComboBox* cboAlt;
    QComboBox* cboAltRO;
    QPlainTextEdit* txtMemo;
    QLabel* lblRiver;
    QLineEdit* txtRiver;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

protected:
    void Form_Load() override;
    void Form_QueryUnload(int16_t& Cancel, int32_t UnloadMode) override;
    void Form_Unload(int16_t& Cancel) override;
    // The window is as wide as its caption needs (the delete caption is
    // long); the boxes widen with it and the buttons keep to the right.
    void Form_Activate() override;
    void Form_Resize() override;

private:
    void fillLists();
    void selected(QComboBox* from, int index);

    std::shared_ptr<dao::Database> database_;
    bool canceled_ = false;
    bool readOnly_ = false;
    bool filling_ = false;
    QString reference_;
};

// The window of the run, created and loaded on first use (as the old
// program's forms loaded when first referenced), so that the mode and the
// caption its callers set before showing it are the ones shown.
frmSelectAlt& SelectAltWindow();
