// The map document file: the input is a document and a second one it may
// name as a layer (nested documents), cut at "@@@@", beside a shape file, an
// own vector file and a picture it may name too. The document is loaded,
// used as a map window uses it, saved and loaded again: the second load must
// give the same layers, names and captions (a text value never changes the
// document's structure).
#include "MapSupport.h"

#include "map/image/ImageLayer.h"
#include "map/mapfile/MapIO.h"
#include "map/shape/Shape.h"
#include "map/vector/VectorLayer.h"

#include <QDir>
#include <QFile>

namespace {

void placeLayerFiles()
{
    static const bool once = [] {
        const QString data = QStringLiteral(VK_SOURCE_DIR "/data/map/");
        for (const char* ext : {"shp", "shx", "dbf"})
            QFile::copy(data + QStringLiteral("Projects.") + QLatin1String(ext),
                        fuzz::folder().filePath(QStringLiteral("Areas.") + QLatin1String(ext)));
        QFile::copy(QStringLiteral(VK_SOURCE_DIR "/map/vector/tests/sample4.mpl"), fuzz::folder().filePath("Dijken.mpl"));
        QImage picture(8, 4, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        picture.save(fuzz::folder().filePath("Foto.bmp"), "BMP");
        QDir(fuzz::folder().path()).mkpath(QStringLiteral("saved"));
        return true;
    }();
    (void)once;
}

// What a save and a second load must keep.
struct Outline {
    QString caption;
    QStringList legends;
    std::vector<std::pair<int32_t, QString>> layers; // kind and name
    bool operator==(const Outline&) const = default;
};

Outline outlineOf(CMap& map)
{
    Outline o;
    o.caption = map.Caption().trimmed();
    for (int32_t i = 1; i <= map.Legends()->Count(); ++i) o.legends << map.Legends()->Item(i)->Caption().trimmed();
    for (int32_t i = 1; i <= map.Layers()->Count(); ++i) {
        const auto layer = map.Layers()->Item(i);
        o.layers.emplace_back(layer->LayerType(), layer->Name().trimmed());
    }
    return o;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::mapEnvironment();
    ovnMap::registerShapeLayerKind();
    ovnMap::registerVectorLayerKinds();
    ovnMap::registerImageLayerKind();
    ovnMap::registerMapDocumentIO();
    placeLayerFiles();
    const auto parts = fuzz::splitParts(fuzz::bytesOf(data, size), 2);
    const QString file = fuzz::writeFile(QStringLiteral("m.map"), parts[0]);
    fuzz::writeFile(QStringLiteral("n.map"), parts[1]);
    const QString saved = fuzz::folder().filePath(QStringLiteral("saved/out.map"));
    QFile::remove(saved);

    Outline first;
    bool written = false;
    {
        CMap map;
        if (map.LoadMap(file) == 0) return 0;
        fuzz::useMap(map);
        first = outlineOf(map);
        fuzz::guarded([&] { written = map.SaveMap(saved); });
    }
    ovnMap::clearPendingError();
    if (!written) return 0;
    CMap again;
    fuzz::require(again.LoadMap(saved) != 0);
    const Outline second = outlineOf(again);
    // Names that were empty take the layer's own name on reading.
    fuzz::require(second.caption == first.caption && second.legends == first.legends &&
                  second.layers.size() == first.layers.size());
    for (std::size_t i = 0; i < first.layers.size(); ++i) {
        fuzz::require(second.layers[i].first == first.layers[i].first);
        fuzz::require(first.layers[i].second.isEmpty() || second.layers[i].second == first.layers[i].second);
    }
    ovnMap::clearPendingError();
    return 0;
}
