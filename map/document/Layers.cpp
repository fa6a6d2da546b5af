/*
 * Turns file names into layers and keeps them in drawing order. Add locates the file, derives its
 * kind from the extension, lets makeLayer run the maker registered for that kind, and puts the
 * result at the end of the list or in the place of the unavailable layer naming the same file. A
 * kind's maker must therefore be registered before such a file is added. Added, Removed and
 * ReOrdered are raised once the list has changed, BeforeRemove while the layer is still in it.
 * Store and Restore work on a copy of the list, and drawing and legend calls are passed on to the
 * members.
 */
#include "map/document/Layers.h"

#include "map/document/Extents.h"
#include "map/document/Map.h"
#include "map/document/Snapshots.h"
#include "map/document/UnavailableLayer.h"
#include "map/tools/Paths.h"
#include "map/tools/ovnFileMan.h"
#include "vb/Conversion.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <map>

namespace ovnMap {

namespace {
std::map<int32_t, LayerMaker>& makers()
{
    // Built on first use, so a kind can register even from a static initialiser that runs before
    // this file's own.
    static std::map<int32_t, LayerMaker> m;
    return m;
}
MapDocumentIO& io()
{
    static MapDocumentIO value;
    return value;
}
} // namespace

void registerLayerKind(mplLayerType kind, LayerMaker maker) { makers()[kind] = std::move(maker); }
void unregisterLayerKind(mplLayerType kind) { makers().erase(kind); }
bool layerKindAvailable(mplLayerType kind) { return makers().count(kind) != 0; }

mplLayerType layerTypeOfExtension(const QString& e)
{
    static const std::pair<QStringList, mplLayerType> table[] = {
        {{"mpl", "mpt"}, mplLTVectorMPL},
        {{"shp"}, mplLTVectorSHP},
        {{"bna", "dxf", "mif", "mos"}, mplLTVectorGIS},
        {{"gif", "bmp", "jpg", "imt", "ecw", "sid"}, mplLTImage},
        {{"asc", "bil", "bip", "bsq", "dem", "flt", "lan", "gis", "grt"}, mplLTGrid},
        {{"map"}, mplLTCollection},
    };
    // The comparison is case-sensitive, which is why Add lowers the extension before asking.
    for (const auto& [extensions, kind] : table)
        if (extensions.contains(e)) return kind;
    return mplLTNone;
}

QString layerTypeName(mplLayerType kind)
{
    switch (kind) {
    case mplLTVectorMPL: return QStringLiteral("own vector file");
    case mplLTVectorSHP: return QStringLiteral("shape file");
    case mplLTVectorGIS: return QStringLiteral("foreign vector file");
    case mplLTImage: return QStringLiteral("image");
    case mplLTGrid: return QStringLiteral("grid");
    case mplLTCollection: return QStringLiteral("map document");
    default: return QStringLiteral("none");
    }
}

void setMapDocumentIO(MapDocumentIO value)
{
    io() = std::move(value);
    // A nested map document is a layer kind as the others are, made by the
    // document file code's reader of nested documents.
    if (!io().LoadMapAsLayer) {
        unregisterLayerKind(mplLTCollection);
        return;
    }
    // The maker looks up io() when it runs instead of capturing the reader, so it uses whatever
    // reader is installed at that moment.
    registerLayerKind(mplLTCollection, [](const QString& file, mplLayerType, CMap* map) -> std::shared_ptr<ILayer> {
        auto nested = io().LoadMapAsLayer(file, map ? map->IgnoreDataThematic() : false);
        if (!nested) return nullptr;
        // A nested document is never written by the map that holds it: the
        // layers of it whose files cannot be read have nothing to keep, and
        // are left out.
        for (int32_t i = nested->Count(); i >= 1; --i)
            if (isUnavailable(nested->Item(i).get())) nested->Remove(i);
        // The removal above runs from the last position down, so the positions still to be visited
        // do not shift. A document left without layers counts as not valid, and makeLayer reports
        // it so.
        if (nested->Count() == 0) return nullptr;
        nested->setMap(map);
        return nested;
    });
}
const MapDocumentIO& mapDocumentIO() { return io(); }

} // namespace ovnMap

QString NewLayerKey()
{
    const QUuid id = QUuid::createUuid();
    if (id.isNull()) return QStringLiteral("00000000");
    return id.toString(QUuid::Id128).toUpper();
}

CLayers::~CLayers()
{
    Map_ = nullptr;
    orderSnapshot_.reset();
}

// Failures found here end as null with the reason in lastAddError_: no kind, no maker, a maker
// that returned null, or a vb::Error while loading. The list is not touched.
std::shared_ptr<ILayer> CLayers::makeLayer(const QString& file, mplLayerType kind)
{
    using namespace ovnMap;
    if (kind == mplLTNone) {
        lastAddError_ = Title() + QStringLiteral("::File extension unknown: ") + file;
        return nullptr;
    }
    if (!layerKindAvailable(kind)) {
        lastAddError_ = Title() + QStringLiteral("::Layer kind not available: ") + layerTypeName(kind) +
                        QStringLiteral(" (") + file + QStringLiteral(")");
        return nullptr;
    }
    try {
        // Indexing the map with an unregistered kind would insert an empty maker, and
        // layerKindAvailable would then answer true for it; the check above prevents that.
        const std::shared_ptr<ILayer> layer = makers()[kind](file, kind, Map_);
        if (!layer) lastAddError_ = Title() + QStringLiteral("::Layer not valid: ") + file;
        return layer;
    } catch (const vb::Error& e) {
        // Errors of a layer while it loads only show as no layer.
        lastAddError_ = e.description();
        return nullptr;
    }
}

std::shared_ptr<ILayer> CLayers::Add(const QString& File)
{
    QString key;
    return Add(File, key);
}

std::shared_ptr<ILayer> CLayers::Add(const QString& File, QString& sKey)
{
    using namespace ovnMap;
    lastAddError_.clear();
    QString f = File;
    // FileExists answers -1 for a file that is there. A FileNotFound handler gets one chance to
    // supply another name in n; if that is not found either, the message gives the original name.
    if (FileMan().FileExists(f) != -1) {
        QString n;
        FileNotFound(f, n);
        if (FileMan().FileExists(n) != -1) {
            lastAddError_ = Title() + QStringLiteral("::File not found: ") + f;
            return nullptr;
        }
        f = n;
    }
    // Filled in before the layer is made, so a caller's empty key holds a new one even when Add
    // fails later.
    if (sKey.isEmpty()) sKey = NewLayerKey();
    auto& parts = LastFile();
    FileMan().AnalyseFilename(f, parts.Drive, parts.Path, parts.Name, parts.Extension);
    // The extension of the name's last part (a dot in a folder name is no
    // extension on this platform's paths).
    const QString extension = QFileInfo(QString(f).replace(QLatin1Char('\\'), QLatin1Char('/'))).suffix().toLower();
    mplLayerType kind = layerTypeOfExtension(extension);
    if (extension == QLatin1String("lst"))
        kind = mapDocumentIO().GetListLayerType ? mapDocumentIO().GetListLayerType(f) : mplLTNone;
    // Made before the list is changed, so a file that gives no layer leaves an unavailable layer
    // in its place.
    auto layer = makeLayer(f, kind);
    if (!layer) return nullptr;
    if (const int32_t at = unavailableNaming(f); at > 0) {
        // The layer of a section kept for want of its file: back in its
        // place, under its key, with the section's settings.
        const auto kept = std::dynamic_pointer_cast<UnavailableLayer>(list_.Item(at));
        sKey = list_.KeyAt(at);
        // The old entry goes first to free its key. With at 2 of 3, two entries remain and the
        // layer goes before position 2; with at 3 of 3 there is no position 3 left, so it is
        // appended.
        list_.Remove(at);
        if (at <= list_.Count()) list_.AddBefore(layer, sKey, at);
        else list_.Add(layer, sKey);
        passOver([&] { layer->setKey(sKey); });
        // The kept pointer holds the section alive after its removal from the list. Its settings
        // are read before Added is raised, so handlers see the layer with them.
        if (mapDocumentIO().ReadKeptSection) passOver([&] { mapDocumentIO().ReadKeptSection(*this, at, *kept); });
        ReboxLayers(*this);
        Added(f, sKey);
        return layer;
    }
    if (list_.Exists(sKey)) {
        // A second layer under a key in use would be reported as added while
        // the list refused it.
        lastAddError_ = Title() + QStringLiteral("::Layer key already in use: ") + sKey;
        return nullptr;
    }
    list_.Add(layer, sKey);
    passOver([&] { layer->setKey(sKey); });
    ReboxLayers(*this);
    Added(f, sKey);
    return layer;
}

void CLayers::AddUnavailable(const std::shared_ptr<UnavailableLayer>& layer)
{
    QString key = NewLayerKey();
    while (list_.Exists(key)) key = NewLayerKey();
    list_.Add(layer, key);
    ovnMap::passOver([&] { layer->setKey(key); });
}

int32_t CLayers::unavailableNaming(const QString& file) const
{
    // The same file: by the canonical names where both exist, else by the
    // cleaned full names (a kept name is found again in any letter case).
    const auto nameOf = [](const QString& f) {
        const QFileInfo info(tools::resolvePath(f, QStringLiteral(".")));
        const QString canonical = info.canonicalFilePath();
        return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    };
    const QString wanted = nameOf(file);
    // When two unavailable layers name the same file, the first is returned; once it has been
    // replaced, another Add of that file finds the second.
    for (int i = 1; i <= list_.Count(); ++i) {
        const auto* kept = dynamic_cast<const UnavailableLayer*>(list_.Item(i).get());
        if (kept && nameOf(kept->File()) == wanted) return i;
    }
    return 0;
}

std::shared_ptr<ILayer> CLayers::Item(const QVariant& vKey) const
{
    // A string is always a key, even "2"; other variants are converted to a number and taken as a
    // position.
    if (vKey.typeId() == QMetaType::QString) return list_.Item(vKey.toString());
    return list_.Item(static_cast<int>(vb::CLng(vKey.toDouble())));
}

void CLayers::setItem(const QVariant&, const std::shared_ptr<ILayer>&) { ovnMap::raiseNotCoded(); }

// Returns a copy of the list whose shared pointers keep the layers alive, so a loop over it is not
// upset when the collection changes meanwhile.
std::vector<std::shared_ptr<ILayer>> CLayers::NewEnum() const
{
    std::vector<std::shared_ptr<ILayer>> out;
    for (int i = 1; i <= list_.Count(); ++i) out.push_back(list_.Item(i));
    return out;
}

bool CLayers::Remove(const QVariant& vKey)
{
    std::shared_ptr<ILayer> layer;
    QString file, key;
    try {
        layer = Item(vKey);
        // File and key are copied now because Removed is raised after this function has let go of
        // the layer.
        file = layer->File();
        key = layer->Key();
    } catch (const vb::Error&) {
        return false;
    }
    BeforeRemove(layer, file, key);
    // A handler may have changed the list: remove this layer where it is now.
    for (int i = 1; i <= list_.Count(); ++i)
        if (list_.Item(i) == layer) {
            list_.Remove(i);
            break;
        }
    layer.reset();
    ReboxLayers(*this);
    Removed(file, key);
    return true;
}

// Here to is the position after the move. Moving 1 to 3 in A B C D leaves B C D, and inserting
// before position 3 gives B C A D; moving 1 to 4 finds only three entries left and appends.
bool CLayers::moveEntry(int32_t from, int32_t to)
{
    try {
        auto layer = list_.Item(from);
        const QString key = list_.KeyAt(from);
        list_.Remove(from);
        if (to <= list_.Count()) list_.AddBefore(layer, key, to);
        else list_.Add(layer, key);
    } catch (const vb::Error&) {
        return false;
    }
    ReOrdered();
    return true;
}

bool CLayers::MoveDown(int32_t Index)
{
    if (Index < 1 || Index >= Count()) return false;
    return moveEntry(Index, Index + 1);
}

bool CLayers::MoveUp(int32_t Index)
{
    if (Index < 2 || Index > Count()) return false;
    return moveEntry(Index, Index - 1);
}

bool CLayers::MoveTo(int32_t FromIndex, int32_t ToIndex)
{
    // A move onto the same position is refused too, so no ReOrdered is raised for an unchanged
    // list.
    if (FromIndex < 1 || FromIndex > Count() || ToIndex < 1 || ToIndex > Count() || FromIndex == ToIndex) return false;
    return moveEntry(FromIndex, ToIndex);
}

bool CLayers::Store()
{
    // The copy shares ownership of the layers, so one removed after Store stays alive until
    // Restore or RemoveStore drops the copy.
    orderSnapshot_ = list_;
    for (const auto& layer : NewEnum()) ovnMap::passOver([&] { layer->Store(); });
    return true;
}

bool CLayers::Restore()
{
    bool changed = false;
    // Layers are compared by identity, position by position, before the list is overwritten: A B C
    // stored and A C B now differ at 2. Without a snapshot the order stays and only the layers
    // restore themselves.
    if (orderSnapshot_) {
        changed = orderSnapshot_->Count() != list_.Count();
        for (int i = 1; !changed && i <= list_.Count(); ++i) changed = orderSnapshot_->Item(i) != list_.Item(i);
        list_ = *orderSnapshot_;
        orderSnapshot_.reset();
    }
    for (const auto& layer : NewEnum()) ovnMap::passOver([&] { layer->Restore(); });
    // Raised last, so handlers find both the order and the layers' own state restored. Layers that
    // come back or drop out this way raise no Added or Removed.
    if (changed) ReOrdered();
    return true;
}

bool CLayers::RemoveStore()
{
    orderSnapshot_.reset();
    for (const auto& layer : NewEnum()) ovnMap::passOver([&] { layer->RemoveStore(); });
    return true;
}


// Locking the weak pointer gives null for a collection not owned by a shared_ptr, where
// shared_from_this would throw.
com::ObjectPtr CLayers::ILayer_Item() { return std::static_pointer_cast<ILayer>(weak_from_this().lock()); }

bool CLayers::ILayer_InView(TRectDouble& ZoomExtent)
{
    // A hidden collection answers before the map is needed; a visible one without a map raises an
    // error. The test uses the map's full extent with the collection's own zoom range.
    if (!Visible_) return false;
    if (!Map_) vb::raise(vb::err::ObjectVariableNotSet);
    return IsLayerInView(Map_->FullExtent().get(), Map_->ZoomFactor(), ZoomRange_.get(), ZoomExtent);
}

bool CLayers::ILayer_Draw(TDevice& Dev, bool Printing, bool Thematic)
{
    // Hidden counts as success with nothing drawn; false is kept for a vb::Error, which also ends
    // the pass for the layers after the failing one.
    if (!Visible_) return true;
    try {
        for (const auto& layer : NewEnum()) layer->Draw(Dev, Printing, Thematic);
    } catch (const vb::Error&) {
        ovnMap::clearPendingError();
        return false;
    }
    return true;
}

bool CLayers::ILayer_SaveDefaults()
{
    for (const auto& layer : NewEnum()) {
        // Caught inside the loop, unlike in drawing, so one layer's vb::Error does not keep the
        // others from saving.
        try {
            layer->SaveDefaults();
        } catch (const vb::Error&) {
        }
    }
    return true;
}

int32_t CLayers::ILayerLegend_GetLegendExtent(int32_t hDC, int32_t& Width, int32_t& Height, int32_t Options)
{
    int32_t w = 0, h = 0;
    try {
        for (const auto& layer : NewEnum()) {
            auto legend = std::dynamic_pointer_cast<ILayerLegend>(layer);
            if (!legend) continue;
            legend->GetLegendExtent(hDC, w, h, Options);
            Width += w;
            Height += h;
        }
    } catch (const vb::Error& e) {
        // A nonzero result here is an error number, whereas GetLayerLegendExtent returns a count
        // of lines.
        return e.number();
    }
    return 0;
}

int32_t CLayers::ILayerLegend_DrawLegend(int32_t hDC, int32_t X, int32_t Y, int32_t XOffSet, int32_t yOffset,
                                         float Spacing, int32_t Options)
{
    try {
        for (const auto& layer : NewEnum())
            if (auto legend = std::dynamic_pointer_cast<ILayerLegend>(layer))
                legend->DrawLegend(hDC, X, Y, XOffSet, yOffset, Spacing, Options);
    } catch (const vb::Error& e) {
        // Blocks drawn before the error stay on the device.
        return e.number();
    }
    return 0;
}
