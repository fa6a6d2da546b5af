#pragma once
// The two project selection windows: frmSelectFromGroup lists the projects
// of one project group (a block of the chart), frmSelectFromPolygon those of
// one polygon of the clickable map. Both only collect the user's ticks and
// keep them consistent with the projects' mutual exclusions; the caller
// reads Canceled and Active afterwards and switches the changed projects.
#include "forms/ControlArray.h"
#include "forms/Form.h"

#include <QString>

#include <cstdint>
#include <map>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

class frmSelectProjects : public forms::Form {
public:
    enum class Kind { Group, Polygon };
    explicit frmSelectProjects(Kind kind, QWidget* parent = nullptr);

    // Fills and lays out the window (does not show it). The four lists run
    // in parallel; an index of -1 (polygon window) is a code without project.
    void SetProjects(const std::vector<QString>& codes, const std::vector<int32_t>& indexes,
                     const std::vector<QString>& names, const std::vector<bool>& active);
    // Box i ticked, for every listed entry in order.
    std::vector<bool> Active() const;
    bool Canceled() const { return canceled_; }

    void cmdOK_Click();
    void cmdCancel_Click();
    void lblProject_Click(int index);
    void ArrangeControls();
    // True when an active project outside the list excludes project p.
    bool OutsideConflict(int32_t p);
    // The tick of box k changed.
    void SetShutOut(int k, bool ticked);

    QGroupBox* fraMain;
    forms::ControlArray<QCheckBox> chkProject{QStringLiteral("chkProject")};
    forms::ControlArray<QLabel> lblProject{QStringLiteral("lblProject")};
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

protected:
    void Form_QueryUnload(int16_t& Cancel, int32_t UnloadMode) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectBox(int i);
    bool listed(int32_t project) const;

    Kind kind_;
    bool canceled_ = false;
    bool busy_ = false;
    bool arranging_ = false;
    std::map<int, int32_t> projectOf_; // box -> project index
};

class frmSelectFromGroup : public frmSelectProjects {
public:
    explicit frmSelectFromGroup(QWidget* parent = nullptr) : frmSelectProjects(Kind::Group, parent) {}
};

class frmSelectFromPolygon : public frmSelectProjects {
public:
    explicit frmSelectFromPolygon(QWidget* parent = nullptr) : frmSelectProjects(Kind::Polygon, parent) {}
};

// The windows of the run, created on first use.
frmSelectFromGroup& SelectFromGroupWindow();
frmSelectFromPolygon& SelectFromPolygonWindow();
