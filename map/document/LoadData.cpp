/*
 * Finds the layer that a data file or a set of values belongs to, attaches the data to it and
 * records the result as a data set of the map. LoadData derives a layer file name, searches the
 * layers for it, and adds the file or asks the host until one layer is settled. The two by-value
 * functions identify their layer by file, name or position and do not raise LoadDataOnFile.
 * Success also switches on the map's thematic flag, which CMap passes to its layers when it draws.
 * GetCellInfo goes the other way and reads a grid value back from a point.
 */
#include "map/document/LoadData.h"

#include "map/document/Map.h"
#include "map/document/SelectionLayers.h"
#include "map/document/Snapshots.h"
#include "map/objects/DataProperties.h"
#include "map/objects/DataValue.h"
#include "map/tools/Paths.h"
#include "map/tools/ovnFileMan.h"
#include "vb/Conversion.h"
#include "vb/Error.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Finds the file's actual spelling on disk for opening it. When nothing matches, the name comes
// back exactly as given, untrimmed.
QString existing(const QString& file) { return tools::findCaseInsensitive(tools::toSlashes(file.trimmed())).value_or(file); }

// Folder (without its separator), base name and extension of a name with
// either separator.
struct NameParts {
    QString folder, base, extension;
};
// "C:\Maps\Roads.v2.mpl" gives folder "C:/Maps", base "Roads.v2" and extension "mpl", since the
// last dot counts. Without a slash the folder is empty; without a dot the extension is.
NameParts partsOf(const QString& file)
{
    const QString f = tools::toSlashes(file.trimmed());
    const qsizetype slash = f.lastIndexOf(QChar('/'));
    const QString name = f.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(QChar('.'));
    return {slash < 0 ? QString() : f.left(slash), dot < 0 ? name : name.left(dot), dot < 0 ? QString() : name.mid(dot + 1)};
}

QString inFolder(const QString& folder, const QString& name) { return folder.isEmpty() ? name : folder + QChar('/') + name; }

// A vector layer of the own format, or of a foreign format once converted.
bool takesVectorData(ILayer& layer)
{
    const int32_t t = layer.LayerType();
    if (t == mplLTVectorMPL) return true;
    // A converted foreign file is selected as an own vector file too.
    if (t == mplLTVectorGIS)
        if (auto* v = dynamic_cast<VectorSelectionLayer*>(&layer)) return v->SelectionKind() == mplLTVectorMPL;
    return false;
}

// Null data, or data the set does not accept, records nothing. The layer's key is the link by
// which CMap later renumbers the set or removes it with its layer.
void addDataSet(CMap& map, int32_t index, ILayer& layer, const std::shared_ptr<IData>& data, bool* added = nullptr)
{
    auto set = std::make_shared<CDataSet>();
    if (!data || !set->SetData(data)) {
        if (added) *added = false;
        return;
    }
    set->setLayerIndex(index);
    set->setLayerFile(layer.File());
    map.DataSets()->Add(set, layer.Key());
    if (added) *added = true;
}

// The layer's data is replaced only when the host lets it.
bool mayReplace(CMap& map, DataLoadingLayer& target, int32_t index)
{
    // The host is asked only when there is data to lose. If it leaves cancel alone, the data is
    // replaced.
    if (!target.HasValidData()) return true;
    bool cancel = false;
    map.OverWriteData(index, cancel);
    return !cancel;
}

} // namespace

int32_t LoadData(CMap& map, const QString& DataFile, QString& LayerFile)
{
    if (!ovnMap::fileExists(DataFile)) return 0;
    const NameParts data = partsOf(DataFile);
    // A LayerFile that is neither empty nor an existing file passes both branches unchanged; the
    // search below still uses its base name.
    if (ovnMap::fileExists(LayerFile)) {
        LayerFile = LayerFile.trimmed();
    } else if (LayerFile.isEmpty()) {
        // By default the layer file is named after the data file: "rain.dat" looks for "rain.mpl".
        QString name = data.base + QStringLiteral(".mpl");
        const QString ext = data.extension.trimmed().toUpper();
        if (ext == QLatin1String("TDL")) {
            ovnMap::skipOnError([&] {
                // A TDL file can name its layer in bytes 8 to 15. If the file cannot be opened, is
                // too short or has blanks there, the default name stays.
                QFile f(existing(DataFile));
                if (!f.open(QIODevice::ReadOnly)) return;
                const QByteArray head = f.read(16);
                const QString text = QString::fromLatin1(head.mid(8, 8)).trimmed();
                if (!text.isEmpty()) name = text + QStringLiteral(".mpl");
            });
        } else if (ext == QLatin1String("BIL") || ext == QLatin1String("BSQ")) {
            // Here the data file is itself the layer file, so "rain.bil" keeps its full name.
            name = data.base + QChar('.') + data.extension;
        }
        LayerFile = inFolder(data.folder, name.trimmed());
    }

    const auto layers = map.Layers();
    int32_t index = 0;
    // Runs again after a layer was added or the host gave another file name. It ends with exactly
    // one match, a valid index from the host, or a return of 0.
    for (;;) {
        // Lookup by the layer file's name, without folder, extension or case.
        const QString wanted = partsOf(LayerFile).base.toUpper();
        int32_t matches = 0;
        for (int32_t i = 1; i <= layers->Count(); ++i) {
            ovnMap::skipOnError([&] {
                // A layer whose file could not be read takes no data; its
                // file added again brings it back (CLayers::Add).
                if (ovnMap::isUnavailable(layers->Item(i).get())) return;
                // Folder and extension do not count, so "a/Roads.mpl" and "b/roads.shp" both match
                // "ROADS". Two matches are ambiguous and go to the host below.
                if (partsOf(layers->Item(i)->File()).base.toUpper() == wanted) {
                    ++matches;
                    index = i;
                }
            });
        }
        if (matches == 1) break;
        if (matches == 0) {
            // Tries the data file's folder next: with data "E:/new/rain.dat", a missing
            // "D:/old/roads.mpl" becomes "E:/new/roads.mpl".
            if (!ovnMap::fileExists(LayerFile)) {
                const NameParts lf = partsOf(LayerFile);
                LayerFile = inFolder(data.folder, lf.base + (lf.extension.isEmpty() ? QString() : QChar('.') + lf.extension));
            }
            if (ovnMap::fileExists(LayerFile)) {
                std::shared_ptr<ILayer> added;
                ovnMap::skipOnError([&] { added = layers->Add(existing(LayerFile)); });
                // The new layer's index is not known here; the next round finds it by name.
                if (added) continue;
            }
        }
        // Cleared first, so that a name present after the event must come from the host.
        LayerFile.clear();
        bool cancel = false;
        map.LoadDataOnFile(DataFile, index, LayerFile, cancel);
        if (cancel) return 0;
        // A valid index takes precedence over a file name. After several matches index still holds
        // the last of them, so a host that changes nothing gets that layer.
        if (index >= 1 && index <= layers->Count()) {
            ovnMap::skipOnError([&] { LayerFile = layers->Item(index)->File(); });
            break;
        }
        if (LayerFile.isEmpty()) return 0;
    }

    const auto layer = layers->Item(index);
    bool loaded = false;
    std::shared_ptr<IData> dataObject;
    auto* target = dynamic_cast<DataLoadingLayer*>(layer.get());
    if (target && (takesVectorData(*layer) || layer->LayerType() == mplLTGrid)) {
        ovnMap::skipOnError([&] {
            if (!mayReplace(map, *target, index)) return;
            loaded = target->LoadDataFile(existing(DataFile));
        });
        // Kept apart from the loading step, so it also runs when the host refused the replacement;
        // the caption then describes the data already there.
        ovnMap::skipOnError([&] {
            dataObject = target->ValidData();
            if (dataObject && takesVectorData(*layer) && map.Legends() && map.Legends()->Count() >= 1)
                map.Legends()->Item(1)->setCaption(target->DataDescription());
        });
    }
    if (loaded) ovnMap::skipOnError([&] { addDataSet(map, index, *layer, dataObject); });
    if (loaded && index > 0) map.setDataThematic(true);
    return loaded ? index : 0;
}

int32_t LoadDataByValue(CMap& map, QString& LayerFile, const ThematicValues& Values)
{
    if (ovnMap::fileExists(LayerFile)) LayerFile = LayerFile.trimmed();
    else LayerFile = partsOf(LayerFile).base.trimmed() + QStringLiteral(".mpl");
    const auto layers = map.Layers();
    for (;;) {
        const QString wanted = tools::toSlashes(LayerFile).toUpper();
        for (int32_t i = 1; i <= layers->Count(); ++i) {
            const auto layer = layers->Item(i);
            // Unlike in LoadData, the wanted text is looked for anywhere in the layer's full path,
            // and the first layer containing it decides: if that one cannot take the values, the
            // result is 0 without looking further.
            if (!tools::toSlashes(layer->File()).toUpper().contains(wanted)) continue;
            auto* target = dynamic_cast<DataLoadingLayer*>(layer.get());
            if (layer->LayerType() != mplLTVectorMPL || !target) return 0;
            if (!mayReplace(map, *target, i)) return 0;
            if (!target->LoadDataValues(Values, target->HasValidData())) return 0;
            addDataSet(map, i, *layer, target->ValidData());
            map.setDataThematic(true);
            return i;
        }
        if (!ovnMap::fileExists(LayerFile)) return 0;
        // The next round finds the added layer by its path. A layer of another kind ends the
        // search here.
        const auto added = layers->Add(existing(LayerFile));
        if (!added || added->LayerType() != mplLTVectorMPL) return 0;
    }
}

// Does not ask the host before loading, and passes false for DropPresent. A failed load switches
// the map's thematic flag off, whereas LoadDataByValue leaves it alone.
bool LoadDataByValueExt(CMap& map, QVariant& Layer, const ThematicValues& Values, const QVariant& NullData)
{
    const auto layers = map.Layers();
    std::shared_ptr<ILayer> layer;
    int32_t index = 0;
    if (Layer.typeId() == QMetaType::QString) {
        // Written back even when no layer has this name.
        Layer = Layer.toString().toUpper().trimmed();
        for (int32_t i = 1; i <= layers->Count() && !layer; ++i)
            if (layers->Item(i)->Name().toUpper().trimmed() == Layer.toString()) layer = layers->Item(i), index = i;
    } else if (Layer.canConvert<double>() && Layer.isValid()) {
        const int32_t i = vb::CLng(Layer.toDouble());
        if (i >= 1 && i <= layers->Count()) layer = layers->Item(i), index = i;
    }
    auto* target = layer ? dynamic_cast<DataLoadingLayer*>(layer.get()) : nullptr;
    if (!layer || !target || layer->LayerType() != mplLTVectorMPL || !target->LoadDataValues(Values, false)) {
        map.setDataThematic(false);
        return false;
    }
    bool added = false;
    addDataSet(map, index, *layer, target->ValidData(), &added);
    map.setDataThematic(added);
    if (NullData.isValid() && !NullData.isNull()) {
        if (const auto properties = target->DataProperties()) {
            if (NullData.typeId() == QMetaType::QVariantList) {
                const QVariantList list = NullData.toList();
                // Element 0 is not read: a list of 0, -99, -90 gives the range -99 to -90. Shorter
                // lists are ignored.
                if (list.size() > 2) {
                    properties->MissingValue()->setMin(vb::Val(list[1].toString()));
                    properties->MissingValue()->setMax(vb::Val(list[2].toString()));
                    properties->MissingValue()->setEnabled(true);
                }
            } else {
                // A single number becomes a range of one value, with equal limits.
                const double v = vb::Val(NullData.toString());
                properties->NoDataValue()->setMin(v);
                properties->NoDataValue()->setMax(v);
                properties->NoDataValue()->setEnabled(true);
            }
        }
    }
    return added;
}

// Cells are numbered row by row from 1: with 100 columns, row 3 and col 5 give (3 - 1) * 100 + 5 =
// 205.
bool GetCellInfo(CMap& map, double x, double y, int32_t& LayerIndex, int32_t& TileIndex, int32_t& VectorIndex,
                 int32_t& col, int32_t& row, double& Value)
{
    LayerIndex = -999;
    TileIndex = VectorIndex = col = row = 0;
    Value = -9999;
    const double zoom = map.ZoomFactor();
    const auto layers = map.Layers();
    // Later layers are drawn over earlier ones, so the topmost has the highest index. A layer that
    // raises an error counts as not answering, and the search goes on below it.
    for (int32_t i = layers->Count(); i >= 1; --i) {
        bool answered = false;
        std::shared_ptr<ILayer> layer;
        CellInfoLayer* grid = nullptr;
        ovnMap::skipOnError([&] {
            layer = layers->Item(i);
            grid = dynamic_cast<CellInfoLayer*>(layer.get());
            if (!grid || !layer->Selectable() || !layer->Visible()) return;
            if (!IsLayerInView(map.FullExtent().get(), zoom, layer->ZoomRange().get(), map.Device().ZoomExtent)) return;
            const auto e = layer->FullExtent();
            if (!(e->xMin() <= x && x <= e->xMax() && e->yMin() <= y && y <= e->yMax())) return;
            answered = grid->FindCellExt(x, y, col, row, TileIndex);
        });
        if (!answered) continue;
        // Each step on its own: a cell number beyond 32 bits (a grid of more
        // than 2^31 cells) leaves VectorIndex at 0, and the value and the
        // layer are still given.
        ovnMap::skipOnError([&] { VectorIndex = vb::toInt32Checked((int64_t(row) - 1) * grid->GridCols() + col); });
        // A cell without a valid value leaves Value at -9999, yet the function still returns true
        // with the layer and cell.
        ovnMap::skipOnError([&] {
            double v = 0;
            // The value as its 15-digit text reads back.
            if (grid->CellValue(col, row, TileIndex, v)) Value = vb::Val(vb::Str(v));
        });
        LayerIndex = i;
        return true;
    }
    return false;
}
