/*
 * Implements the controllers that own a wizard frame and answer its questions about closing and
 * help. The grid-order controller copies the host's collection into a working copy at Start, lets
 * pages rearrange that copy through MoveGrid, and writes the order back when the frame closes on
 * its last page. The settings object carries the result: Start and a confirmed cancel set
 * Canceled, a successful move clears it. Failures while moving or writing back are caught and
 * undone, while those met when building the copy reach the caller.
 */
#include "map/gridwizard/WzdControllers.h"

#include "forms/Prompts.h"
#include "map/grid/D2Grid.h"
#include "map/gridwizard/frmWizard.h"

#include <utility>
#include <vector>

namespace ovngrwiz {

// ---- both controllers

WizardControllerBase::WizardControllerBase() : frame_(std::make_unique<frmWizard>()) { frame_->setClientHandle(this); }

WizardControllerBase::~WizardControllerBase()
{
    // Detaching comes first so that Unload finds no controller to ask: the derived part is already
    // destroyed here, and OnCancel would be a pure virtual call.
    passOver([&] {
        frame_->setClientHandle(nullptr);
        if (frame_->IsLoaded()) frame_->Unload();
    });
}

// The current step is compared as text with the page count, so with three pages this is true when
// CurrentStep reads "3".
bool WizardControllerBase::onLastPage() const { return frame_->CurrentStep().toString() == QString::number(frame_->StepCount()); }

bool WizardControllerBase::cancelConfirmed() const
{
    return forms::MsgBox(QStringLiteral("Are you sure you want to cancel the wizard?"),
                         forms::vbQuestion | forms::vbYesNo, QStringLiteral("Wizard"))
           == forms::vbYes;
}

// ---- CWzdGridOrder

CWzdGridOrder::CWzdGridOrder() : Properties_(std::make_shared<CWzdProperties>())
{
    // The order of these calls fixes the step numbers: Start jumps to 2 for the grid order, and
    // OnCancel writes back on whichever page is last.
    frame_->AddPage(GridIntroductionClass(), QStringLiteral("One"));
    frame_->AddPage(GridOrderClass(), QStringLiteral("Two"));
    frame_->AddPage(GridFinishClass(), QStringLiteral("Three"));
}

void CWzdGridOrder::Start(QWidget* OwnerForm)
{
    if (!Grids_) vb::raise(vb::err::ObjectVariableNotSet);
    // Filled as a local first, so an error in the loop leaves the previous working copy in place.
    auto working = std::make_shared<ovngrid::CD2Grids>();
    for (int32_t i = 1; i <= Grids_->Count(); ++i) {
        const auto grid = Grids_->Item(i);
        working->Add(grid, grid->ID());
    }
    WorkingGrids_ = working;
    // A run starts as "nothing changed": a settings object kept from an
    // earlier run must not report that run's result.
    if (Properties_) Properties_->setCanceled(true);
    // A number makes the frame jump to that position; the empty value makes it step forward to
    // page 1.
    if (Properties_ && Properties_->HideIntroduction())
        frame_->Start(int16_t(2), OwnerForm);
    else
        frame_->Start({}, OwnerForm);
}

bool CWzdGridOrder::MoveGrid(int32_t FromPosition, int32_t ToPosition)
{
    if (!WorkingGrids_) return false;
    const int32_t n = WorkingGrids_->Count();
    // A move onto its own position is refused too, so it does not count as a change and Canceled
    // stays as it was.
    if (FromPosition > n || FromPosition < 1 || ToPosition < 1 || ToPosition > n || FromPosition == ToPosition)
        return false;
    std::shared_ptr<ovngrid::CD2Grid> grid;
    bool removed = false;
    const bool moved = passOver([&] {
        grid = WorkingGrids_->Item(FromPosition);
        WorkingGrids_->Remove(FromPosition);
        removed = true;
        // Removing the grid shifts later ones down by one. From A B C D, 3 to 1 inserts before
        // position 1: C A B D. 1 to 4 finds three left and appends: B C D A. 1 to 3 inserts after
        // position 2 of B C D: B C A D.
        if (ToPosition <= FromPosition)
            WorkingGrids_->Add(grid, grid->ID(), ToPosition);
        else if (ToPosition == WorkingGrids_->Count() + 1)
            WorkingGrids_->Add(grid, grid->ID());
        else
            WorkingGrids_->Add(grid, grid->ID(), {}, ToPosition - 1);
    });
    if (!moved) {
        // Never lose a grid from the working copy: put it back where it was.
        if (removed && grid && WorkingGrids_->Count() < n)
            passOver([&] {
                // If the grid had been last, its old position is now past the end and it is
                // appended; otherwise it goes in before the grid that moved into its place.
                if (FromPosition > WorkingGrids_->Count())
                    WorkingGrids_->Add(grid, grid->ID());
                else
                    WorkingGrids_->Add(grid, grid->ID(), FromPosition);
            });
        return false;
    }
    // Nothing compares the orders: moving a grid away and back again still counts as a change.
    if (Properties_) Properties_->setCanceled(false);
    return true;
}

void CWzdGridOrder::OnRequestHelp()
{
    // A host may have set Properties to null, so both values need a fallback.
    ShowHelp(Properties_ ? Properties_->HelpFile() : QString(), frame_.get(),
             Properties_ ? Properties_->HelpContextID() : 0);
}

void CWzdGridOrder::OnCancel(bool& Cancel)
{
    if (!onLastPage()) {
        Cancel = !cancelConfirmed();
        // Only a confirmed cancel says so; staying in the wizard changes
        // nothing of the result.
        if (!Cancel && Properties_) Properties_->setCanceled(true);
        return;
    }
    // Cancel is left untouched, so on the last page the wizard closes without a question.
    WriteOrderBack();
}

void CWzdGridOrder::WriteOrderBack()
{
    if (!Grids_ || !WorkingGrids_) return;
    using Member = std::pair<std::shared_ptr<ovngrid::CD2Grid>, QString>;
    // The lists hold counted references, which keep the grids alive while the host's collection is
    // empty. The IDs are read now so that refilling needs nothing more from the grids.
    std::vector<Member> before, after;
    for (int32_t i = 1; i <= Grids_->Count(); ++i) {
        const auto grid = Grids_->Item(i);
        before.emplace_back(grid, grid->ID());
    }
    for (int32_t i = 1; i <= WorkingGrids_->Count(); ++i) {
        const auto grid = WorkingGrids_->Item(i);
        after.emplace_back(grid, grid->ID());
    }
    const auto refill = [&](const std::vector<Member>& members) {
        while (Grids_->Count() > 0) Grids_->Remove(Grids_->Count());
        for (const Member& m : members) Grids_->Add(m.first, m.second);
    };
    // The new order is tried on a scratch collection first, so the host's
    // collection is only emptied for an order that can be written whole.
    bool complete = passOver([&] {
        ovngrid::CD2Grids scratch;
        for (const Member& m : after) scratch.Add(m.first, m.second);
    });
    if (complete) complete = passOver([&] { refill(after); });
    // Reached after either failure. The refill first removes whatever part of the new order was
    // written, so no member is entered twice.
    if (!complete) passOver([&] { refill(before); });
}

// ---- CWzdMap

CWzdMap::CWzdMap() = default;

void CWzdMap::Start(QWidget* OwnerForm) { frame_->Start({}, OwnerForm); }

void CWzdMap::OnRequestHelp()
{
    forms::MsgBox(QStringLiteral("You should also provide instructions for your Wizards!"), forms::vbOKOnly,
                  LibraryTitle());
}

void CWzdMap::OnCancel(bool& Cancel)
{
    // There is no order to write and no result to record here; only the question before the last
    // page matters.
    if (!onLastPage()) Cancel = !cancelConfirmed();
}

} // namespace ovngrwiz
