#pragma once
// The reference window: the user chooses the reference situation (a row of
// table References) against which the alternative is computed. The list is
// read afresh every time the window is shown; OK and Cancel only hide it, so
// the caller reads the choice afterwards.
#include "forms/Form.h"
#include "vb/Collection.h"

#include <QString>

#include <memory>

class QLabel;
class QListWidget;
class QPushButton;

namespace dao {
class Database;
}

class frmReference : public forms::Form {
public:
    explicit frmReference(QWidget* parent = nullptr);

    void setDatabase(std::shared_ptr<dao::Database> database) { database_ = std::move(database); }
    bool Canceled() const { return canceled_; }
    QString Reference() const { return reference_; }
    // The study of the chosen reference; error 5 when it is not listed.
    QString Study() const;

    // Fills the list (on load and every activation).
    void LoadData();
    void cmdOK_Click();
    void cmdCancel_Click();

    QLabel* lblRefer;
    QListWidget* lstReference;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

protected:
    void Form_Load() override;
    void Form_QueryUnload(int16_t& Cancel, int32_t UnloadMode) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();

    std::shared_ptr<dao::Database> database_;
    bool canceled_ = false;
    QString reference_;
    vb::Collection<QString> studies_;
};

// The window of the run, created on first use.
frmReference& ReferenceWindow();
