#pragma once
// The public controllers of the grid wizard. CWzdGridOrder runs the
// grid-order wizard: a host sets Grids to its own grid collection, adjusts
// Properties and calls Start; the pages reorder a working copy, and when the
// user leaves the wizard on its last page the host's own collection object
// is refilled in the new order. Properties.Canceled then tells whether the
// order changed (false) or the wizard was cancelled or finished without a
// move (true). CWzdMap is a controller without pages: its Start shows
// nothing.
//
// Each controller owns its frame; the frame's link back is an observer.
#include "map/gridwizard/WizardContracts.h"
#include "map/grid/D2Grids.h"

#include <memory>

class QWidget;

namespace ovngrwiz {

class frmWizard;

// What both controllers share: the frame they own and the contract's
// members that do nothing for them (no veto, no redirection).
class WizardControllerBase : public IWizardController {
public:
    WizardControllerBase();
    ~WizardControllerBase() override;
    WizardControllerBase(const WizardControllerBase&) = delete;
    WizardControllerBase& operator=(const WizardControllerBase&) = delete;

    frmWizard& Frame() const { return *frame_; }

    void BeforeUILoad() override {}
    void BeforeStep(int32_t Direction, bool& Cancel) override
    {
        (void)Direction;
        (void)Cancel;
    }
    void AfterStep() override {}

protected:
    // Not on the last page: the cancel question; true when the user
    // confirmed it.
    bool cancelConfirmed() const;
    bool onLastPage() const;

    std::unique_ptr<frmWizard> frame_;
};

class CWzdGridOrder : public WizardControllerBase {
public:
    std::vector<com::Guid> interfaceIds() const override
    {
        return {CWzdGridOrderIds.iid, IWizardControllerIds.iid};
    }

    // New settings (Canceled true), a frame with this controller and the
    // three pages "One" (introduction), "Two" (grid order), "Three" (finish).
    CWzdGridOrder();

    // Makes the working copy (the host's grid objects, each under its ID;
    // errors of the collections reach the caller before anything shows),
    // marks the run as not changed (Canceled true) and runs the wizard
    // modally, on the grid-order page when HideIntroduction is set.
    void Start(QWidget* OwnerForm = nullptr);
    std::shared_ptr<ovngrid::CD2Grids> Grids() const { return Grids_; }
    void setGrids(std::shared_ptr<ovngrid::CD2Grids> grids) { Grids_ = std::move(grids); }
    std::shared_ptr<CWzdProperties> Properties() const { return Properties_; }
    void setProperties(std::shared_ptr<CWzdProperties> properties) { Properties_ = std::move(properties); }

    // For the library's pages: the working copy, and one move inside it
    // (positions from 1; false when refused or failed, and then the copy is
    // as it was; a successful move clears Canceled).
    std::shared_ptr<ovngrid::CD2Grids> WorkingGrids() const { return WorkingGrids_; }
    bool MoveGrid(int32_t FromPosition, int32_t ToPosition);

    // The controller contract.
    void OnRequestHelp() override;
    // Before the last page: asks "Are you sure you want to cancel the
    // wizard?"; on the last page: writes the new order into Grids.
    void OnCancel(bool& Cancel) override;
    std::shared_ptr<CWzdProperties> WizardProperties() override { return Properties_; }
    com::Object* Parent() override { return this; }

private:
    void WriteOrderBack();

    std::shared_ptr<ovngrid::CD2Grids> Grids_;
    std::shared_ptr<ovngrid::CD2Grids> WorkingGrids_;
    std::shared_ptr<CWzdProperties> Properties_;
};

class CWzdMap : public WizardControllerBase {
public:
    std::vector<com::Guid> interfaceIds() const override { return {CWzdMapIds.iid, IWizardControllerIds.iid}; }

    CWzdMap();

    std::shared_ptr<CWzdProperties> Properties() const { return Properties_; }
    void setProperties(std::shared_ptr<CWzdProperties> properties) { Properties_ = std::move(properties); }
    // The frame has no pages: nothing is shown.
    void Start(QWidget* OwnerForm = nullptr);

    // "You should also provide instructions for your Wizards!"
    void OnRequestHelp() override;
    void OnCancel(bool& Cancel) override;
    std::shared_ptr<CWzdProperties> WizardProperties() override { return Properties_; }
    com::Object* Parent() override { return nullptr; }

private:
    std::shared_ptr<CWzdProperties> Properties_;
};

} // namespace ovngrwiz
