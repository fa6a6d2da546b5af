/*
 * A map layer over vectors kept in one file, in a set of tiles or in a file converted from a
 * foreign format. The registered maker sets type, file name and map, and LoadHeader then fills the
 * layer's style, extent and counts from the headers. Drawing goes from ILayer_Draw through
 * drawPasses to DrawMPLFile, which opens the file anew for each pass through OpenVectorFile.
 * Filename_, ConvertedFilename_ and Tiles_ decide together which file is read, so code that
 * changes one of them has to keep the others in step.
 */
#include "map/vector/VectorLayer.h"

#include "forms/ProgramEnd.h"
#include "gdi/Gdi.h"
#include "map/document/Map.h"
#include "map/document/MapLib.h"
#include "map/document/Selection.h"
#include "map/document/Snapshots.h"
#include "map/tools/Paths.h"
#include "map/tools/ovnFileMan.h"
#include "map/vector/TileFiles.h"
#include "map/vector/VectorDraw.h"
#include "map/vector/VectorFile.h"
#include "map/vector/VectorImport.h"
#include "map/vector/VectorQueries.h"
#include "vb/Error.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>

using namespace ovnMap;

namespace {
std::atomic<int> liveVectorLayers{0};
} // namespace

// Fill and line are connected before Symbol_ exists. That holds because the handlers look at
// Symbol_ only when a change is signalled, so neither part may be changed until the symbol has
// been made.
CVectorLayer::CVectorLayer() : LayerBase({})
{
    mvarFill_ = std::make_shared<CFill>();
    connectFill();
    mvarLine_ = std::make_shared<CLine>();
    connectLine();
    Symbol_ = std::make_shared<CSymbol>();
    Label_ = std::make_shared<CLabel>();
    Vectors_ = std::make_shared<CVectors>();
    Projection_ = std::make_shared<ovnproj::CMapProjection>();
    Data_ = std::make_shared<CVectorData>();
    Data_->setLayer(this);
    ++liveVectorLayers;
}

// Fill, line and data are shared objects and can outlive the layer. Their handlers and back
// pointer refer to this object, so they are cut first; a later change of a shared fill would
// otherwise call into a destroyed layer.
CVectorLayer::~CVectorLayer()
{
    if (mvarFill_) mvarFill_->Changed.disconnect(fillConnection_);
    if (mvarLine_) mvarLine_->Changed.disconnect(lineConnection_);
    if (Data_) Data_->setLayer(nullptr);
    Map_ = nullptr;
    // An imported layer owns its converted file; the source file stays.
    if (ConvertedFileExists()) QFile::remove(ConvertedFilename_);
    // A second try, for a file that is still there after the first.
    if (!ConvertedFilename_.isEmpty() && ConvertedFileExists()) QFile::remove(ConvertedFilename_);
    if (!ConvertedFilename_.isEmpty()) forms::forgetAtProgramEnd(ConvertedFilename_);
    --liveVectorLayers;
}

// The symbol's line and fill follow the layer's: one way only.
void CVectorLayer::connectFill()
{
    // The handler reads Symbol_ and mvarFill_ at the time of the change, so it also serves a
    // symbol set later. Connecting copies nothing: a newly set fill reaches the symbol with its
    // next change.
    fillConnection_ = mvarFill_->Changed.connect([this](const QString&) {
        Symbol_->Fill()->setColor(mvarFill_->Color());
        Symbol_->Fill()->setStyle(mvarFill_->Style());
    });
}

void CVectorLayer::connectLine()
{
    lineConnection_ = mvarLine_->Changed.connect([this](const QString&) {
        Symbol_->Line()->setColor(mvarLine_->Color());
        Symbol_->Line()->setStyle(mvarLine_->Style());
        Symbol_->Line()->setWidth(mvarLine_->Width());
    });
}

// fillConnection_ holds one connection only, so the old fill is disconnected before it is
// replaced. Otherwise its changes would go on recolouring the symbol, and the connection could no
// longer be cut.
void CVectorLayer::setFill(const std::shared_ptr<CFill>& v)
{
    mvarFill_->Changed.disconnect(fillConnection_);
    mvarFill_ = ovnMObj::requirePart(v);
    connectFill();
}

void CVectorLayer::setLine(const std::shared_ptr<CLine>& v)
{
    mvarLine_->Changed.disconnect(lineConnection_);
    mvarLine_ = ovnMObj::requirePart(v);
    connectLine();
}

// The label's font size is the leading one. It is copied when the symbol is read or set through
// the two methods below, so a size set on the symbol's own font lasts only until the next such
// call.
void CVectorLayer::followLabelFontSize() const { Symbol_->Font()->setSize(Label_->Font()->Size()); }

std::shared_ptr<CSymbol> CVectorLayer::Symbol() const
{
    followLabelFontSize();
    return Symbol_;
}

// v must not be null, as its font is reached at once.
void CVectorLayer::setSymbol(const std::shared_ptr<CSymbol>& v)
{
    Symbol_ = v;
    followLabelFontSize();
}

// Index counts from 1; 0, a negative number or one past the last tile gives an empty name.
QString CVectorLayer::TilesFileName(int32_t Index) const
{
    if (Index < 1 || Index > int32_t(Tiles_.size())) return {};
    return Tiles_[size_t(Index - 1)].FileName;
}

TRectDouble CVectorLayer::TilesFullExtent(int32_t Index) const
{
    if (Index < 1 || Index > int32_t(Tiles_.size())) return {};
    return Tiles_[size_t(Index - 1)].Extent;
}

// Setting the value it already has does nothing, so the classified data is dropped only on a real
// change, in either direction. Hiding the layer also takes its selections out of the map.
void CVectorLayer::ILayer_setVisible(bool v)
{
    if (v == Visible_) return;
    ClearDataClassified();
    if (!v && Map_) {
        ovnMap::passOver([&] {
            if (const auto selections = Map_->Selections())
                for (int32_t i = selections->Count(); i >= 1; --i)
                    if (selections->Item(i)->Layer() == static_cast<ILayer*>(this)) selections->Remove(i);
        });
    }
    Visible_ = v;
}

// Decides between the converted file and Filename_ in opening, drawing and queries. It asks the
// disk on each call, so a converted file deleted meanwhile counts as absent.
bool CVectorLayer::ConvertedFileExists() const
{
    return !ConvertedFilename_.isEmpty() && ovnMap::FileMan().FileExists(ConvertedFilename_) != 0;
}

void CVectorLayer::applyHeader(const TMPLHeader& h)
{
    // SaveDefaults pads the name to 32 characters; the padding comes off here.
    Name_ = h.Name.trimmed();
    FullExtent_->setxMin(h.Extent.xMin);
    FullExtent_->setxMax(h.Extent.xMax);
    FullExtent_->setyMin(h.Extent.yMin);
    FullExtent_->setyMax(h.Extent.yMax);
    mvarLine_->setStyle(mplLineStyle(h.LineStyle));
    mvarLine_->setColor(h.LineColor);
    mvarLine_->setWidth(h.LineWidth);
    Symbol_->setStyle(mplSymbolStyle(h.SymbolStyle));
    Symbol_->setSize(h.SymbolSize);
    mvarFill_->setStyle(mplFillStyle(h.FillStyle));
    mvarFill_->setColor(h.FillColor);
    Vectors_->setCount(h.Count);
    Vectors_->setPolygons(h.Polygons);
    Vectors_->setLines(h.Lines);
    Vectors_->setPoints(h.Points);
}

// For the layer's own format three readings are tried in turn: a single vector file, a tile index,
// then a list or pattern expanded into tiles. The first that succeeds sets Valid_, which starts as
// false so that a failed reload does not keep an earlier success. A layer type without a case
// raises an error.
bool CVectorLayer::LoadHeader()
{
    Valid_ = false;
    switch (LayerType_) {
    case mplLTVectorMPL: {
        TMPLHeader h;
        if (ReadMPLHeader(Filename_, h, Version_)) {
            applyHeader(h);
            Valid_ = true;
        } else if (std::vector<TTile> tiles; ReadTileIndex(Filename_, tiles, h)) {
            Tiles_ = std::move(tiles);
            TilesCount_ = int32_t(Tiles_.size());
            applyHeader(h);
            Valid_ = true;
        } else {
            TilesCount_ = ExpandTiles(Map_, Filename_, mplLTVectorMPL, Tiles_, h);
            if (TilesCount_ >= 1) {
                FullExtent_ = std::make_shared<CExtent>();
                // The union starts from the first tile, not from an empty extent, whose zeros
                // would count as a coordinate: tiles reaching over x 100..200 and 300..400 give
                // 100..400, where a start at 0 would give 0..400.
                FullExtent_->setxMin(Tiles_.front().Extent.xMin);
                FullExtent_->setyMin(Tiles_.front().Extent.yMin);
                FullExtent_->setxMax(Tiles_.front().Extent.xMax);
                FullExtent_->setyMax(Tiles_.front().Extent.yMax);
                for (const TTile& t : Tiles_) {
                    FullExtent_->setxMin(std::min(FullExtent_->xMin(), t.Extent.xMin));
                    FullExtent_->setyMin(std::min(FullExtent_->yMin(), t.Extent.yMin));
                    FullExtent_->setxMax(std::max(FullExtent_->xMax(), t.Extent.xMax));
                    FullExtent_->setyMax(std::max(FullExtent_->yMax(), t.Extent.yMax));
                }
                Vectors_->setCount(Vectors_->Count() + h.Count);
                Vectors_->setPolygons(Vectors_->Polygons() + h.Polygons);
                Vectors_->setLines(Vectors_->Lines() + std::abs(h.Lines));
                Vectors_->setPoints(Vectors_->Points() + h.Points);
                Valid_ = true;
            }
        }
        if (Symbol_->Style() == mplSTSquare && Symbol_->Size() == 0) Symbol_->setStyle(mplSTTrueType);
        break;
    }
    case mplLTVectorSHP: // the shape file reader is not part of the library yet
        break;
    case mplLTVectorGIS: loadConverted(); break;
    default: throw vb::Error(-999, QStringLiteral("CVectorLayer::LoadHeader"), QStringLiteral("Wrong FileHeader LayerType"));
    }
    return Valid_;
}

// Converts the foreign file into a temporary one and takes the header from there. Each early
// return leaves Valid_ false, as LoadHeader set it, and ConvertedFilename_ is kept only when the
// result can be read.
void CVectorLayer::loadConverted()
{
    QString temp;
    if (!MakeTempFileName(temp, QStringLiteral("ovn"), QString())) return;
    // Both files lie in the temporary folder: an end of the program that
    // never reaches this layer's destructor (the display gone) removes them.
    forms::removeAtProgramEnd(temp);
    // The converted file's name is claimed by creating it exclusively
    // before the reserved temporary name is given up, so no other process
    // can slip a file in under it.
    const QString converted = temp.left(temp.size() - 3) + QStringLiteral("mpl");
    QFile claim(converted);
    const bool claimed = claim.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    claim.close();
    // Only a file created here is marked for removal. When the claim failed, the name belongs to a
    // file of someone else, which must stay.
    if (claimed) forms::removeAtProgramEnd(converted);
    QFile::remove(temp);
    forms::forgetAtProgramEnd(temp);
    if (!claimed) return;
    ConvertedFilename_ = converted;
    // The importer's answers are not used; whether the conversion worked is judged below by
    // reading the header of its output. Without an importer the claimed file is still empty and is
    // removed there.
    if (const auto& make = ovnMap::vectorImporter()) {
        if (auto importer = make()) {
            importer->FileOpen(Filename_);
            importer->FileConvert(ConvertedFilename_);
            importer->FileClose();
        }
    }
    TMPLHeader h;
    if (!ConvertedFileExists() || !ReadMPLHeader(ConvertedFilename_, h, Version_)) {
        // Nothing usable was made: no file is left behind.
        QFile::remove(ConvertedFilename_);
        forms::forgetAtProgramEnd(ConvertedFilename_);
        ConvertedFilename_.clear();
        return;
    }
    applyHeader(h);
    // These fixed styles replace the ones applyHeader has just taken from the converted file, so
    // they have to come after it. Name, extent and counts stay as read.
    mvarLine_->setStyle(mplLSSolid);
    mvarLine_->setColor(0);
    mvarLine_->setWidth(0);
    Symbol_->setStyle(mplSTTrueType);
    Symbol_->setSize(0);
    mvarFill_->setStyle(mplFSSolid);
    mvarFill_->setColor(0xFFFF);
    Valid_ = true;
}

// Writes the layer's current style back as the file's default. A single file has its header
// rewritten in place; a tiled layer gets a tile index instead, and its tiles' own headers are not
// touched here. Errors of type vb::Error end as false.
bool CVectorLayer::SaveDefaults()
{
    if (LayerType_ != mplLTVectorMPL) return false;
    try {
        TMPLHeader h;
        QString version;
        // The header is read first so that fields not set below, such as extent and counts, go
        // back unchanged. The version goes to a local variable, which leaves Version_ alone.
        if (TilesCount_ < 1 && !ReadMPLHeader(Filename_, h, version)) return false;
        // Exactly 32 characters: a shorter name is filled with blanks, one of 40 loses its last 8.
        h.Name = Name_.trimmed().leftJustified(32, ' ', true);
        h.LineStyle = mvarLine_->Style();
        h.LineColor = mvarLine_->Color();
        h.LineWidth = mvarLine_->Width();
        h.SymbolStyle = Symbol_->Style();
        h.SymbolSize = Symbol_->Size();
        h.FillStyle = mvarFill_->Style();
        h.FillColor = mvarFill_->Color();
        if (TilesCount_ < 1) return RewriteMPLHeader(Filename_, h);
        // No single header covers all tiles, so extent and counts come from the totals held by the
        // layer.
        h.Extent = {FullExtent_->xMin(), FullExtent_->yMin(), FullExtent_->xMax(), FullExtent_->yMax()};
        h.Count = Vectors_->Count();
        h.Polygons = Vectors_->Polygons();
        h.Lines = Vectors_->Lines();
        h.Points = Vectors_->Points();
        QString written;
        if (!WriteTileIndex(Filename_, TilesCount_, Tiles_, MakeMPL3Header(h), QStringLiteral("mpt"), written))
            return false;
        // Set only after the index has been written, so a failed save leaves the layer with its
        // former file.
        Filename_ = written;
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

// A converted file goes before Filename_. Each call sets Valid_ anew, so a file that cannot be
// opened while drawing makes the layer not valid, and a later successful opening makes it valid
// again. Null means that nothing was opened.
std::unique_ptr<ovnMap::MplFile> CVectorLayer::OpenVectorFile(TMPLHeader& Header)
{
    std::unique_ptr<ovnMap::MplFile> file;
    if (ConvertedFileExists()) file = OpenMPLFile(ConvertedFilename_, Version_, Header);
    else if (LayerType_ == mplLTVectorMPL) file = OpenMPLFile(Filename_, Version_, Header);
    Valid_ = file != nullptr;
    return file;
}

// An empty name means there is nothing to query, and the callers then return false without
// touching their output arguments.
QString CVectorLayer::queryFile() const
{
    if (LayerType_ == mplLTVectorMPL) return Filename_;
    if (LayerType_ == mplLTVectorGIS && ConvertedFileExists()) return ConvertedFilename_;
    return {};
}

bool CVectorLayer::GetVectorExtent(const std::vector<int32_t>& Selection, std::vector<TRectDouble>& Extent) const
{
    return ReadMPLVectorExtents(Filename_, Selection, Extent);
}

bool CVectorLayer::GetVectorPoints(int32_t VectorIndex, int32_t& VectorType, TRectDouble& VectorExtent,
                                   int32_t& NrOfSections, std::vector<int32_t>& Sections,
                                   std::vector<TPointDouble>& Pnts) const
{
    const QString file = queryFile();
    return !file.isEmpty() && ReadMPLVectorPoints(file, VectorIndex, VectorType, VectorExtent, NrOfSections, Sections, Pnts);
}

bool CVectorLayer::GetVectorNames(std::vector<QString>& VecNames) const
{
    const QString file = queryFile();
    return !file.isEmpty() && ReadMPLVectorNames(file, VecNames);
}

bool CVectorLayer::GetVectorIDs(std::vector<QString>& VecIDs) const
{
    const QString file = queryFile();
    return !file.isEmpty() && ReadMPLVectorIDs(file, VecIDs);
}

// Works only for a layer held by a shared pointer; otherwise the lock gives null.
com::ObjectPtr CVectorLayer::ILayer_Item()
{
    return std::dynamic_pointer_cast<com::Object>(weak_from_this().lock());
}

void CVectorLayer::ILayer_setSymbol(const std::shared_ptr<ISymbol>& v) { Symbol_ = ovnMObj::requireOwn<CSymbol>(v); }

bool CVectorLayer::ILayer_InView(TRectDouble& ZoomExtent)
{
    if (!Visible_ || !Map_) return false;
    // Stays false unless IsLayerInView comes back with an answer.
    bool answer = false;
    ovnMap::passOver([&] {
        answer = IsLayerInView(Map_->FullExtent().get(), Map_->ZoomFactor(), ZoomRange_.get(), ZoomExtent);
    });
    ovnMap::clearPendingError();
    return answer;
}

// The style is gathered once and handed by reference to every pass and tile. A tiled layer returns
// the result of the last tile drawn, or false when no tile was.
bool CVectorLayer::ILayer_Draw(TDevice& Dev, bool Printing, bool Thematic)
{
    TLayerStyle style;
    GetLayerStyles(std::dynamic_pointer_cast<com::Object>(weak_from_this().lock()), style);
    bool result = false;
    if (!(LayerType_ == mplLTVectorMPL || ConvertedFileExists())) return result;
    if (TilesCount_ < 1) return drawPasses(Dev, style, Thematic, false);
    // While the tiles draw, Filename names the tile being drawn (the
    // drawing routines open Filename). It is set back however the loop
    // ends: a tile's name left behind would be saved as the layer's file.
    struct KeepFilename {
        QString& name;
        QString own;
        ~KeepFilename() { name = own; }
    } keep{Filename_, Filename_};
    // Declared outside the loop, so its value is carried into the next tile's event. A cancelled
    // tile is skipped, but the loop goes on and the event is still raised for the tiles after it.
    bool cancel = false;
    for (int32_t i = 1; i <= int32_t(Tiles_.size()); ++i) {
        if (!RectsOverlap(Tiles_[size_t(i - 1)].Extent, Dev.ZoomExtent)) continue;
        Filename_ = Tiles_[size_t(i - 1)].FileName;
        if (Map_) Map_->RaiseLayerDrawTileBegin(Dev.hDC, i, Printing, cancel);
        if (cancel) continue;
        result = drawPasses(Dev, style, Thematic, true);
    }
    return result;
}

// Thematic drawing takes the place of the plain passes when it applies. Otherwise the shapes are
// drawn first and the labels in a second pass over the file; with labels on, the result is that of
// the label pass alone.
bool CVectorLayer::drawPasses(TDevice& Dev, TLayerStyle& style, bool Thematic, bool tiled)
{
    bool result = false;
    if (drawThematic(Dev, style, Thematic, tiled, result)) return result;
    result = DrawMPLFile(Dev, *this, style, false);
    if (style.Label.Style != mplLBNone) result = DrawMPLFile(Dev, *this, style, true);
    return result;
}

// Takes a snapshot of the settings for ILayer_Restore, replacing an earlier one. Tiles_, Valid_,
// the extent and the vector counts are not part of it. The return value is false even after a
// complete snapshot.
bool CVectorLayer::ILayer_Store()
{
    Store s;
    if (Data_) {
        s.Data.emplace();
        StoreVectorData(*Data_, *s.Data);
    }
    s.Filename = Filename_;
    s.ConvertedFilename = ConvertedFilename_;
    StoreFill(*mvarFill_, s.Fill);
    s.HotLink = HotLink_;
    s.InLegend = InLegend_;
    StoreLabel(*Label_, s.Label);
    s.LayerType = LayerType_;
    StoreLine(*mvarLine_, s.Line);
    s.Name = Name_;
    s.Selectable = Selectable_;
    StoreSymbol(*Symbol_, s.Symbol);
    s.Tag = Tag_;
    s.Visible = Visible_;
    StoreZoomRange(*ZoomRange_, s.ZoomRange);
    store_ = s;
    return false;
}

// Values are written into the existing fill, line, label and symbol objects, so the connections
// between them stay in force. The snapshot is kept and can be restored again. False is returned in
// either case.
bool CVectorLayer::ILayer_Restore()
{
    if (!store_) return false;
    const Store& s = *store_;
    if (Data_ && s.Data) RestoreVectorData(*s.Data, *Data_);
    Filename_ = s.Filename;
    ConvertedFilename_ = s.ConvertedFilename;
    RestoreFill(s.Fill, *mvarFill_);
    HotLink_ = s.HotLink;
    InLegend_ = s.InLegend;
    RestoreLabel(s.Label, *Label_);
    LayerType_ = s.LayerType;
    RestoreLine(s.Line, *mvarLine_);
    Name_ = s.Name;
    Selectable_ = s.Selectable;
    RestoreSymbol(s.Symbol, *Symbol_);
    Tag_ = s.Tag;
    Visible_ = s.Visible; // directly: no selection is removed
    RestoreZoomRange(s.ZoomRange, *ZoomRange_);
    return false;
}

// Runs one pass, shapes or labels, over the file the layer currently names. Once the file is open,
// the device is handed to the layer on every way out, an exception included, and in the state the
// drawing left it.
bool DrawMPLFile(TDevice& Device, CVectorLayer& Layer, TLayerStyle& Style, bool LabelPass)
{
    TMPLHeader header;
    const auto file = Layer.OpenVectorFile(header);
    if (!file) return false;
    struct KeepDevice {
        TDevice& d;
        CVectorLayer& l;
        ~KeepDevice() { l.setDevice(d); }
    } keep{Device, Layer};
    return DrawMPLOpenFile(Device, *file, Style, header, LabelPass);
}

namespace {

// A file of the layer (its own, or one of its tiles) whose records cannot
// be read whole is told, naming it, and the layer is refused: drawn, it
// would show part of its vectors as though they were all, or fail every
// drawing of the map. So is an own-format file whose index runs past its
// end, which its header reader refuses (and a list leaves out). A tile that
// cannot be opened is not told here (it draws nothing, as a tile gone since
// the index was written), nor a file of another format that a list names.
bool reportDamagedVectorFile(const CVectorLayer& layer)
{
    // A list is expanded again instead of using the layer's tiles, because a tile whose header was
    // refused is missing from those and would go unreported.
    std::vector<QString> files;
    if (QFileInfo(tools::toSlashes(layer.Filename())).suffix().compare(QLatin1String("lst"), Qt::CaseInsensitive) == 0)
        ExpandTileNames(layer.Filename(), files);
    else if (layer.TilesCount() > 0)
        for (int32_t i = 1; i <= layer.TilesCount(); ++i) files.push_back(layer.TilesFileName(i));
    else
        files.push_back(layer.Filename());
    // The first damaged file ends the search, so at most one is told per layer. Names with
    // wildcards are patterns, not files to open.
    for (const QString& file : files) {
        if (file.isEmpty() || file.contains(QLatin1Char('*')) || file.contains(QLatin1Char('?'))) continue;
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QByteArray bytes = f.readAll();
        TMPLHeader header;
        if (!ParseMPLHeader(bytes, header)) continue;
        switch (CheckMPLRecords(MplFile(bytes), header)) {
        case MplRecords::Whole: continue;
        case MplRecords::EndsEarly: tellFileEndsEarly(file, layer.Filename()); return true;
        case MplRecords::Damaged: tellFileDamaged(file, layer.Filename()); return true;
        }
    }
    return false;
}

} // namespace

namespace ovnMap {

void registerVectorLayerKinds()
{
    // List files name their tiles' kind; the map document file code may
    // install its own answer.
    if (!mapDocumentIO().GetListLayerType) {
        MapDocumentIO io = mapDocumentIO();
        io.GetListLayerType = [](const QString& file) { return mplLayerType(GetListLayerType(file)); };
        setMapDocumentIO(io);
    }
    // Type, file name and map have to be set before LoadHeader, which chooses its reader by the
    // type and passes the map on when it expands tiles. Returning null drops the layer, and its
    // destructor removes a converted file.
    const auto maker = [](const QString& file, mplLayerType kind, CMap* map) -> std::shared_ptr<ILayer> {
        auto layer = std::make_shared<CVectorLayer>();
        layer->setLayerType(kind);
        layer->setFilename(file);
        layer->setMap(map);
        layer->LoadHeader();
        layer->setVisible(true);
        layer->setSelectable(true);
        // Stands before the test of Valid, so that a file refused for its damaged index is also
        // told, not just left out.
        if (kind == mplLTVectorMPL && reportDamagedVectorFile(*layer)) return nullptr;
        return layer->Valid() ? layer : nullptr;
    };
    registerLayerKind(mplLTVectorMPL, maker);
    registerLayerKind(mplLTVectorGIS, maker);
}

namespace {
// Its initialisation registers both layer kinds, without a call from elsewhere.
const bool vectorLayerRegistered = (registerVectorLayerKinds(), true);
// The static inside the function is built on first use, so a maker can be installed even while
// other static objects are still being initialised.
VectorImporterMaker& importerSlot()
{
    static VectorImporterMaker maker;
    return maker;
}
} // namespace

void setVectorImporter(VectorImporterMaker maker) { importerSlot() = std::move(maker); }
const VectorImporterMaker& vectorImporter() { return importerSlot(); }

} // namespace ovnMap

// The return value tells whether thematic drawing took over; whether it succeeded goes into
// result, which stays untouched on false. A tiled layer is accepted only with mplDataByIDValue and
// is drawn plainly with other kinds of data.
bool CVectorLayer::drawThematic(TDevice& Dev, TLayerStyle& style, bool Thematic, bool tiled, bool& result)
{
    if (!Thematic || !Data_ || !Data_->Valid() || !Data_->Visible()) return false;
    const mplDataType type = Data_->DataType();
    if (type == mplDataNone || (tiled && type != mplDataByIDValue)) return false;
    result = DrawMPLThematic(Dev, *this, style, Data_->CurTimeStep(), type == mplDataByIDValue);
    if (style.Label.Style != mplLBNone) result = DrawMPLFile(Dev, *this, style, true);
    return true;
}
