// The grid layer: construction and ending, plain members, the events, the
// drawing record and the drawing copies.
#include "map/grid/D2Grid.h"

#include "map/grid/D2GridData.h"
#include "map/grid/GridLib.h"
#include "map/grid/GridUtil.h"
#include "map/grid/ZData.h"
#include "map/objects/Version.h"
#include "vb/Conversion.h"

#include <QFile>

#include <cmath>

namespace ovngrid {

std::vector<com::Guid> CD2Grid::interfaceIds() const
{
    return com::joinIds({{IID, IID_v0, IID_v1, IID_v2, IID_v3}, ILayer::ids(), ILayerLegend::ids(), ILine::ids(),
                         IFill::ids(), IRowColDim::ids(), IDataSets::ids()});
}

// Data_ and ZData_ are given this layer as their parent, a link the destructor takes away again.
// The line starts invisible and the fill transparent, so neither shows until a caller changes the
// styles.
CD2Grid::CD2Grid()
    : LayerBase({.Visible = false, .InLegend = false, .Selectable = false}), Fill_(std::make_shared<CFill>()),
      Line_(std::make_shared<CLine>()), Symbol_(std::make_shared<CSymbol>()), Font_(std::make_shared<CFont>()),
      Version_(std::make_shared<CVersion>()), ZoomWindow_(std::make_shared<CExtent>()),
      Data_(std::make_shared<CD2GridData>()), ZData_(std::make_shared<CZData>())
{
    Version_->Register(ovnGrid::App());
    Data_->setParent(this);
    ZData_->setParent(this);
    Line_->setColor(0);
    Line_->setStyle(mplLSInvisible);
    Line_->setWidth(1.0);
    Fill_->setColor(0);
    Fill_->setStyle(mplFSTransparant);
}

CD2Grid::~CD2Grid()
{
    // Data sets that somebody else still holds must not reach a layer that
    // has gone.
    try {
        // A data set whose parent is another layer by now keeps that link; only links to this
        // layer are cut.
        if (Data_ && Data_->Parent() == this) Data_->setParent(nullptr);
        if (ZData_ && ZData_->Parent() == this) ZData_->setParent(nullptr);
        // Both are released before the stored file is deleted, so a data set that nobody else
        // holds has ended by then.
        Data_.reset();
        ZData_.reset();
        if (FilenameStoredDeleteOnExit_)
            if (const auto stored = ExistingFile(FileNameStored_)) QFile::remove(*stored);
    } catch (...) {
        // Ending a layer never fails; a file that cannot be deleted stays.
    }
}

void CD2Grid::SetFilenameStored(const QString& newFilenameStored, const QString& newFilenameOriginal)
{
    FileNameStored_ = newFilenameStored;
    FileNameOriginal_ = newFilenameOriginal;
}

// Tiles count from 1 and the vector from 0: index 1 reads Tiles_[0], while 0 or TilesCount() + 1
// gives an empty name.
QString CD2Grid::TileFileName(int32_t TileIndex) const
{
    if (TileIndex < 1 || TileIndex > TilesCount()) return {};
    return Tiles_[size_t(TileIndex) - 1].FileName;
}

// The flag is stored after the settings are applied, so the argument has the last word; false also
// drops a redraw that was still pending.
void CD2Grid::ApplySettings(bool GridNeedsRedraw)
{
    GridSettingsApply(GridNeedsRedraw);
    NeedsRedraw_ = GridNeedsRedraw;
}

// The kept record is refreshed from the members and returned as a copy. Fields not set here, such
// as Spare, keep what setDrawInfo last stored. Widths go out without their sign: a RowWidth_ of
// -25 is reported as 25.
TGridDrawInfo CD2Grid::DrawInfo()
{
    TGridDrawInfo& d = DrawInfo_;
    d.X0 = X0_;
    d.y0 = y0_;
    d.FirstCellX = FirstVisibleX_;
    d.FirstCellY = FirstVisibleY_;
    d.CornerPosition = CornerPosition_;
    d.Cols = Cols_;
    d.Rows = Rows_;
    d.FirstVisibleCol = FirstVisibleCol_;
    d.LastVisibleCol = LastVisibleCol_;
    d.FirstVisibleRow = FirstVisibleRow_;
    d.LastVisibleRow = LastVisibleRow_;
    d.ColWidth = std::abs(ColWidth_);
    d.RowWidth = std::abs(RowWidth_);
    d.PixelsPerX = PixelsPerX_;
    d.PixelsPerY = PixelsPerY_;
    d.ZoomWindowXMin = ZoomWindowXMin_;
    d.ZoomWindowXMax = ZoomWindowXMax_;
    d.ZoomWindowYMin = ZoomWindowYMin_;
    d.ZoomWindowYMax = ZoomWindowYMax_;
    d.FillColor = Fill_->Color();
    d.FillStyle = Fill_->Style();
    d.LineColor = Line_->Color();
    d.LineStyle = Line_->Style();
    d.LineWidth = Line_->Width();
    return d;
}

// Colours and styles are written into the existing Fill_ and Line_ objects, so whoever shares them
// sees the change. The enum values are cast without a range check, so the caller must pass valid
// ones.
void CD2Grid::setDrawInfo(const TGridDrawInfo& Info)
{
    DrawInfo_ = Info;
    Cols_ = Info.Cols;
    ColWidth_ = std::abs(Info.ColWidth);
    CornerPosition_ = dgCornerPosition(Info.CornerPosition);
    Fill_->setColor(Info.FillColor);
    Fill_->setStyle(mplFillStyle(Info.FillStyle));
    FirstVisibleCol_ = Info.FirstVisibleCol;
    LastVisibleCol_ = Info.LastVisibleCol;
    FirstVisibleRow_ = Info.FirstVisibleRow;
    LastVisibleRow_ = Info.LastVisibleRow;
    Line_->setColor(Info.LineColor);
    Line_->setStyle(mplLineStyle(Info.LineStyle));
    Line_->setWidth(Info.LineWidth);
    Spare_ = vb::CLng(Info.Spare);
    ZoomPixelsPerX_ = Info.PixelsPerX;
    ZoomPixelsPerY_ = Info.PixelsPerY;
    Rows_ = Info.Rows;
    RowWidth_ = std::abs(Info.RowWidth);
    X0_ = Info.X0;
    ZoomWindowXMax_ = Info.ZoomWindowXMax;
    ZoomWindowXMin_ = Info.ZoomWindowXMin;
    y0_ = Info.y0;
    ZoomWindowYMax_ = Info.ZoomWindowYMax;
    ZoomWindowYMin_ = Info.ZoomWindowYMin;
}

// Null while no shared pointer owns the layer, as during construction or destruction;
// shared_from_this would throw there.
com::ObjectPtr CD2Grid::ILayer_Item() { return std::static_pointer_cast<ILayer>(weak_from_this().lock()); }

bool CD2Grid::ILayer_InView(TRectDouble& ZoomExtent)
{
    // A hidden layer is out of view without a look at its extent or zoom range.
    if (!Visible_) return false;
    return IsExtentInView(FullExtent_.get(), ZoomRange_.get(), ZoomExtent);
}

} // namespace ovngrid
