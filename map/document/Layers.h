#pragma once
// CLayers: the ordered layers of a map document and the factory that turns
// a data file into a layer of the right kind. Layers draw in list order
// (position 1 first). The collection is itself a layer (a map document
// named as a layer of another map becomes one nested collection).
//
// Layer kinds register their makers with ovnMap::registerLayerKind (the
// vector, image and grid folders do so when they are built); a file whose
// kind has no maker gives no layer, and LastAddError() says why.
#include "map/contracts/Contracts.h"
#include "map/document/LayerBase.h"
#include "map/document/MapLib.h"
#include "map/objects/Geometry.h"
#include "vb/Collection.h"
#include "vb/Event.h"

#include <functional>
#include <memory>
#include <optional>

class CMap;
class CLayers;
class UnavailableLayer;

// What the drawing pass asks of a vector layer with thematic data: a
// layer drawn after the pass's first layer reclassifies while it draws.
class ThematicLayer {
public:
    virtual ~ThematicLayer() = default;
    virtual bool ThematicDataValid() = 0;
    virtual void ClearDataClassified() = 0;
};

namespace ovnMap {

// Makes the layer of one kind for a file, loads its header and returns it
// when it is valid (null otherwise). map is the collection's map (may be
// null); the maker gives the layer its map link.
using LayerMaker = std::function<std::shared_ptr<ILayer>(const QString& file, mplLayerType kind, CMap* map)>;
void registerLayerKind(mplLayerType kind, LayerMaker maker);
void unregisterLayerKind(mplLayerType kind);
bool layerKindAvailable(mplLayerType kind);
// The kind of a lower-case extension by the factory's table ("lst" gives
// mplLTNone here: its kind is the kind of the list's first entry).
mplLayerType layerTypeOfExtension(const QString& extension);
QString layerTypeName(mplLayerType kind);

// The map document file code (reader, writer, nested maps, list files);
// installed by that code when it is built. Unset members make LoadMap give
// 0, SaveMap false, and map and list files give no layer. The reader of
// nested documents is registered as the maker of their layer kind.
struct MapDocumentIO {
    std::function<bool(CMap& map, bool ignoreDataThematic)> ReadMap;
    std::function<bool(const QString& file, CMap& map)> WriteMap;
    std::function<std::shared_ptr<CLayers>(const QString& file, bool ignoreDataThematic)> LoadMapAsLayer;
    std::function<mplLayerType(const QString& file)> GetListLayerType;
    // Gives the layer at the position (just made of an unavailable layer's
    // file, in its place) the settings of the section kept for it, with its
    // sub-sections.
    std::function<void(CLayers& layers, int32_t position, const UnavailableLayer& kept)> ReadKeptSection;
};
void setMapDocumentIO(MapDocumentIO io);
const MapDocumentIO& mapDocumentIO();

} // namespace ovnMap

class CLayers : public LayerBase, public ILayers, public ILayerLegend, public std::enable_shared_from_this<CLayers> {
public:
    static constexpr com::Guid CLSID = com::guid("{1EDB650E-A04B-11D4-932B-00600895A623}");
    static constexpr com::Guid IID = com::guid("{F1AEC98A-20CA-4A4C-A0AA-DDC880BEE887}");
    static constexpr com::Guid EventIID = com::guid("{364189A6-2F43-4A07-9CCE-00CDEB481D60}");
    std::vector<com::Guid> interfaceIds() const override
    {
        return com::joinIds({{IID}, ILayer::ids(), ILayers::ids(), ILayerLegend::ids()});
    }

    // Events, raised synchronously.
    vb::Event<const QString& /*File*/, const QString& /*Key*/> Added;
    vb::Event<const std::shared_ptr<ILayer>& /*LayerObject*/, const QString& /*File*/, const QString& /*Key*/> BeforeRemove;
    vb::Event<const QString& /*File*/, const QString& /*Key*/> Removed;
    vb::Event<const QString& /*Filename*/, QString& /*newFilename*/> FileNotFound;
    vb::Event<> ReOrdered;

    CLayers() : LayerBase({}) {}
    ~CLayers() override;

    bool MoveTo(int32_t FromIndex, int32_t ToIndex);
    bool MoveDown(int32_t Index);
    bool MoveUp(int32_t Index);
    // The layer factory: the new layer at the end of the list, or null. An
    // empty sKey receives the new key (32 hexadecimal digits). A file that
    // an unavailable layer of the list names brings that layer back: the
    // new layer takes its place and its key (given back in sKey) and the
    // settings of the section kept for it.
    std::shared_ptr<ILayer> Add(const QString& File, QString& sKey);
    std::shared_ptr<ILayer> Add(const QString& File);
    // By position (9 outside 1..Count) or key (5 when missing).
    std::shared_ptr<ILayer> Item(const QVariant& vKey) const;
    // Replacing a layer is not supported: always raises mplErrImplementNotCoded.
    void setItem(const QVariant& vKey, const std::shared_ptr<ILayer>& layer);
    int32_t Count() const { return list_.Count(); }
    // False (nothing raised) for a missing position or key.
    bool Remove(const QVariant& vKey);
    std::vector<std::shared_ptr<ILayer>> NewEnum() const;
    // Why the last Add gave no layer ("" when it gave one).
    QString LastAddError() const { return lastAddError_; }
    // A layer of the document being read whose file could not be read, at
    // the end of the list under a new key; no event is raised.
    void AddUnavailable(const std::shared_ptr<UnavailableLayer>& layer);

    // The collection as a layer: its name and file are the nested
    // document's caption and file.
    using LayerBase::Name;
    using LayerBase::setName;
    QString File() const { return Filename_; }
    void setFile(const QString& v) { Filename_ = v; }

    // Library-internal.
    bool Store();
    bool Restore();
    bool RemoveStore();

protected:
    int32_t ILayer_LayerType() override { return mplLTCollection; }
    com::ObjectPtr ILayer_Item() override;
    bool ILayer_InView(TRectDouble& ZoomExtent) override;
    bool ILayer_Draw(TDevice& Dev, bool Printing, bool Thematic) override;
    bool ILayer_Store() override { return Store(); }
    bool ILayer_Restore() override { return Restore(); }
    bool ILayer_RemoveStore() override { return RemoveStore(); }
    bool ILayer_SaveDefaults() override;

    int32_t ILayers_Count() override { return Count(); }
    com::ObjectPtr ILayers_Item(int32_t Index) override { return Item(Index); }
    void ILayers_setItem(int32_t Index, const com::ObjectPtr&) override { setItem(Index, nullptr); }
    QString ILayers_File() override { return Filename_; }
    void ILayers_setFile(const QString& v) override { Filename_ = v; }
    QString ILayers_Name() override { return Name_; }
    void ILayers_setName(const QString& v) override { Name_ = v; }
    QString ILayers_ItemName(int32_t Index) override { return Item(Index)->Name(); }
    void ILayers_setItemName(int32_t Index, const QString& v) override { Item(Index)->setName(v); }
    std::shared_ptr<ILayer> ILayers_Add(const QString& File, const QString& sKey) override
    {
        QString key = sKey;
        return Add(File, key);
    }
    bool ILayers_Remove(int32_t Index) override { return Remove(Index); }
    bool ILayers_MoveUp(int32_t Index) override { return MoveUp(Index); }
    bool ILayers_MoveDown(int32_t Index) override { return MoveDown(Index); }
    bool ILayers_MoveTo(int32_t, int32_t) override { ovnMap::raiseNotCoded(); }

    int32_t ILayerLegend_GetLegendExtent(int32_t hDC, int32_t& Width, int32_t& Height, int32_t Options) override;
    int32_t ILayerLegend_DrawLegend(int32_t hDC, int32_t X, int32_t Y, int32_t XOffSet, int32_t yOffset, float Spacing,
                                    int32_t Options) override;

private:
    using List = vb::Collection<std::shared_ptr<ILayer>>;
    bool moveEntry(int32_t from, int32_t to);
    std::shared_ptr<ILayer> makeLayer(const QString& file, mplLayerType kind);
    // The position of the unavailable layer that names the file (0: none).
    int32_t unavailableNaming(const QString& file) const;

    std::optional<List> orderSnapshot_;
    List list_;
    QString lastAddError_;
};

// A new layer key: the 32 upper-case hexadecimal digits of a new GUID.
QString NewLayerKey();
