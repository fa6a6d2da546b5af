#pragma once
// The windows of other parts of the program that the main window's menus and
// toolbar open: the score-table builder, the group editor and the about
// window. By default the program's own; tests install a recording link.
#include <cstdint>
#include <memory>

namespace mainwindow {

class CommandLink {
public:
    virtual ~CommandLink() = default;
    // frmAltScore for the scope type (1: the whole area), shown modally.
    virtual void ShowAltScore(int32_t reportType);
    // frmAltScore.ListOkay: false after every save and delete, so the
    // builder reads its list of stored alternatives again.
    virtual void setAltScoreListOkay(bool okay);
    // frmEditGroup: MakeList, GroupID = group (1..10), shown modally; true
    // when OK stored the group's list.
    virtual bool EditGroup(int16_t group);
    // frmAbout, shown modally.
    virtual void ShowAbout();
};

CommandLink& commandLink();
// Installs a link; nullptr returns to the program's windows.
void setCommandLink(std::shared_ptr<CommandLink> link);

} // namespace mainwindow
