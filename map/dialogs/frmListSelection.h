#pragma once
// The list selection window ("Select Layer", replaced by the caption the
// opener gives): one item, or several, chosen from a list of texts the host
// supplies, optionally after confirming a question. Each entry shows its
// text without surrounding blanks, or its index in the host's array when
// that leaves nothing; the choice is given back as the host's indices.
//
// The opener sets Language, calls Register, shows the window modally (which
// loads it), calls GetSelectedItems once it is hidden and unloads it.
#include "map/dialogs/Conventions.h"

#include "vb/Array.h"

class QListWidget;

namespace ovnmdlg {

class frmListSelection : public DialogWindow {
public:
    explicit frmListSelection(QWidget* parent = nullptr);
    ~frmListSelection() override;

    // Cancelled: whether the window was cancelled. Otherwise the host's
    // indices of the chosen items go into Selected (elements 1 to n) and
    // the result is n; with nothing chosen, or cancelled, the result is 0
    // and Selected stays as it was.
    int32_t GetSelectedItems(vb::Array<int32_t>& Selected, bool& Cancelled);
    // Copies the items (with the host's bounds) and keeps the rest; does not
    // load the window. ListIndex: the item made current, counted from 1 (0:
    // none; beyond the last: the first).
    void Register(const vb::Array<QString>& Selection, bool Multiselect, int32_t ListIndex, bool AskConfirmation,
                  const QString& ConfirmationQuestion, const QString& Caption);

    QListWidget* lstSingleSelect;
    QListWidget* lstMultiSelect;
    void cmdOK_Click() override;
    void cmdCancel_Click() override;
    // The list shown (the multiple or the single one).
    QListWidget* shownList() const;

protected:
    void Form_Load() override;
    void Form_Unload(int16_t& Cancel) override;

private:
    void FillList(QListWidget* list);
    void disableChoice();

    QString caption_, question_;
    bool cancelled_ = false;
    bool multiple_ = false;
    bool ask_ = false;
    int32_t startPosition_ = 0;
    vb::Array<QString> items_;
    std::vector<int32_t> chosen_;
};

} // namespace ovnmdlg
