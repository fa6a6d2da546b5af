#pragma once
// The windows the main window's menus and toolbar open that belong to other
// parts of the program: the score-table builder, the group editor and the
// about window. Each installs its own link when it exists; until then the
// members do nothing.
#include <cstdint>
#include <memory>

namespace mainwindow {

class CommandLink {
public:
    virtual ~CommandLink() = default;
    // frmAltScore: ReportType, then shown modally.
    virtual void ShowAltScore(int32_t reportType) { (void)reportType; }
    // frmAltScore.ListOkay: the builder's list of stored alternatives is
    // no longer valid (after every save and delete).
    virtual void setAltScoreListOkay(bool okay) { (void)okay; }
    // frmEditGroup: MakeList, GroupID = group (1..10), shown modally.
    virtual void EditGroup(int16_t group) { (void)group; }
    // frmAbout, shown modally.
    virtual void ShowAbout() {}
};

CommandLink& commandLink();
// Installs a link; nullptr returns to the one that does nothing.
void setCommandLink(std::shared_ptr<CommandLink> link);

} // namespace mainwindow
