// The time-dependent data set drawn over a range of time steps, and its
// current step saved as an ASCII grid.
#include "map/grid/AsciiGridWriter.h"
#include "map/grid/D2Grid.h"
#include "map/grid/D2GridData.h"
#include "map/grid/GridLib.h"
#include "map/grid/ZData.h"
#include "map/gridrender/GridDraw.h"
#include "map/gridrender/Shade.h"
#include "map/gridrender/SpriteArrows.h"
#include "map/objects/DataProperties.h"
#include "map/tools/ovnFileMan.h"
#include "forms/Prompts.h"
#include "vb/Strings.h"

namespace ovngrid {

void CD2GridData::DrawData(int32_t hDC, const int32_t& FromStep, const int32_t& ToStep, const int32_t& hDCBuffer)
{
    if (!incremental()) {
        if (!ZData_) return;
        IData& data = source();
        if (ToStep < 1 || ToStep > data.NrOfTimeSteps()) return;
        const bool changed = !(FromStep == ToStep && ToStep == data.CurTimeStep());
        data.setCurTimeStep(ToStep);
        ZData_->setVisible(Visible_);
        ZData_->setSmoothing(Smoothing_);
        if (const auto shade = ZData_->Shade()) {
            shade->setEnabled(false);
            shade->setInUse(true);
            shade->setCombineOption(shShadeAndDevice);
        }
        DrawGridData(hDC, hDCBuffer, *ZData_, changed);
        return;
    }
    if (!IncData_) return;
    const bool arrowsOn = Arrows_ && ArrowsAllowed_;
    const int32_t current = IncData_->CurTimeStep();
    if (FromStep == current && FromStep == ToStep) {
        // The step on screen again: every cell, every arrow.
        IncData_->DrawAllCells(hDC, hDCBuffer, Parent_);
        if (arrowsOn) Arrows_->DrawArrowsForGrid(hDC, hDCBuffer, Parent_);
        return;
    }
    if (!Parent_) vb::raise(vb::err::ObjectVariableNotSet);
    if (!arrowsOn) {
        // The data's own changed-cell list (it clears only the cells it
        // listed last time instead of a new list and flags per step).
        IncData_->ApplySteps(FromStep, ToStep, Parent_, false);
    } else {
        // One changed-cell list for the cells and the arrows: lent to the
        // data, then to the arrows (which add the cells their arrows
        // cross), then to the data again, which redraws them all.
        int32_t count = 0;
        ChangedCellList cells(size_t(CDataInc::kChangedBlock) + 1);
        ChangedCellFlags flags;
        flags.ReDim(1, Parent_->Cols(), 1, Parent_->Rows());
        IncData_->SetChangeTracking(flags, cells, count);
        IncData_->ApplySteps(FromStep, ToStep, Parent_, true);
        IncData_->GetChangeTracking(flags, cells, count);
        Arrows_->SetGrid(Parent_);
        Arrows_->BeginValues(std::move(flags), std::move(cells), count);
        Arrows_->ComputeArrows(FromStep, ToStep, Parent_, true);
        Arrows_->EndValues(flags, cells, count);
        IncData_->SetChangeTracking(flags, cells, count);
    }
    IncData_->DrawChangedCells(hDC, hDCBuffer, Parent_);
    if (arrowsOn) Arrows_->DrawArrows(hDC, hDCBuffer);
}

bool CD2GridData::SaveData(const QString& Filename)
{
    if (!Valid_ || !Properties_ || !Parent_) return false;
    QString drive, folder, title, extension;
    ovnGrid::FileMan().AnalyseFilename(ovnGrid::FileMan().SwitchToBackSlash(Filename), drive, folder, title,
                                       extension);
    if (vb::UCase(vb::Trim(extension)) != QLatin1String("ASC")) return false;
    const CD2Grid& g = *Parent_;
    return WriteAsciiGrid(Filename, g.Cols(), g.Rows(), g.FullExtent()->xMin(), g.FullExtent()->yMin(), g.ColWidth(),
                          Properties_->NoDataValue()->Min(), *this, g.CornerPosition(), g.RowWidth());
}

void CD2GridData::OpenData()
{
    forms::MsgBox(QStringLiteral("This method will be removed, use LoadData instead."), forms::vbInformation);
}

bool CD2GridData::IData_Draw(TDevice& Dev, int32_t iStart, int32_t iEnd, int32_t)
{
    DrawData(Dev.hDCNonPersistent, iStart, iEnd, Dev.hDC);
    return false;
}

} // namespace ovngrid
