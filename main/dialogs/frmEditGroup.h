#pragma once
// The editor of one on/off group: every project of the reference in a list,
// the group's members marked; OK stores the marked codes in the user's
// alternatives database and reads the group in again, "Herstel default"
// marks the group's members as the reference database defines them.
#include "forms/Form.h"

#include <QString>

#include <cstdint>

class QLabel;
class QListWidget;
class QPushButton;

class frmEditGroup : public forms::Form {
public:
    explicit frmEditGroup(QWidget* parent = nullptr);

    QLabel* lblAltern;
    QListWidget* lstProjects;
    QPushButton* cmdDefault;
    QPushButton* cmdCancel;
    QPushButton* cmdOK;

    // Builds the list; false when there is no project.
    bool MakeList();
    // The group to edit (1 to 10); another number is refused with its
    // message and changes nothing.
    void setGroupID(int16_t n);
    int16_t GroupID() const { return mintGroupID; }
    // OK stored the list (and read the group in again) since the group was
    // set.
    bool Stored() const { return mblnStored; }

    void cmdOK_Click();
    void cmdDefault_Click();
    // The full code of a list item (the list shows at most 20 characters).
    QString ItemCode(int index) const;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;

private:
    int16_t mintGroupID = 0;
    bool mblnListMade = false;
    bool mblnStored = false;
};

// The main window's group menu: the list, the group, the editor modally.
// True when OK stored the group's list.
bool ShowGroupEditor(int16_t group);
