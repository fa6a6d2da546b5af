#include "map/mapfile/Thematic.h"

#include "map/document/Map.h"
#include "map/mapfile/Classification.h"
#include "map/tools/Paths.h"
#include "map/tools/ovnFileMan.h"

#include <QFileInfo>

using namespace mapfile;

namespace {

// The name against a folder; the existing path (any letter case) or "".
QString against(const QString& name, const QString& folder)
{
    if (name.isEmpty() || folder.isEmpty()) return {};
    const QString p = tools::resolvePath(name, folder);
    return mapfile::fileExists(p) ? p : QString();
}

} // namespace

void WriteThematic(MapFileWriter& w, ILayer& layer, int32_t n, const QString& mapFolder)
{
    const int32_t type = layer.LayerType();
    if (type != mplLTVectorMPL && type != mplLTVectorSHP) return;
    auto* holder = dynamic_cast<ThematicDataHolder*>(&layer);
    const auto data = holder ? holder->ThematicData() : nullptr;
    if (!data || !data->Valid() || data->File().trimmed().isEmpty()) return;
    w.blank();
    w.line(QStringLiteral("[Layer%1:Thematic]").arg(n));
    QString from = QString(mapFolder).replace(QChar('/'), QChar('\\'));
    const QString file = QString(data->File().trimmed()).replace(QChar('/'), QChar('\\'));
    const QString relative = mapFolder.isEmpty() ? QString() : ovnMap::FileMan().MakePathRelative(from, file);
    w.key(QStringLiteral("File="), relative.isEmpty() ? data->File().trimmed() : relative);
    w.key(QStringLiteral("DataType="), QString::number(data->DataType()));
    w.key(QStringLiteral("Visible="), boolText(data->Visible()));
    w.key(QStringLiteral("CurParameter="), QString::number(data->CurParameter()));
    w.key(QStringLiteral("CurrentStep="), QString::number(data->CurTimeStep()));
    if (const auto p = data->Properties()) WriteClassification(w, *p);
}

void ReadThematic(const MapFileReader& r, int32_t n, CMap& map, const QString& mapFolder)
{
    const auto layers = map.Layers();
    if (n < 1 || n > layers->Count()) return;
    const auto layer = layers->Item(n);
    const int32_t type = layer->LayerType();
    if (type != mplLTVectorMPL && type != mplLTVectorSHP) return; // grid data comes with grid layers
    auto* holder = dynamic_cast<ThematicDataHolder*>(layer.get());
    const auto data = holder ? holder->ThematicData() : nullptr;
    if (!data) return;
    const QString layerFile = layer->File();
    data->setFile(r.ReadKeyValue(QStringLiteral("File="), {}));
    data->setDataType(readLong(r.ReadKeyValue(QStringLiteral("DataType="), QStringLiteral("0"))));
    data->setVisible(readBool(r.ReadKeyValue(QStringLiteral("Visible="), boolText(data->Visible()))));

    // The data file: part of the layer file's own name, beside the map
    // document, beside the layer file, as written, or named by the host.
    const QString name = data->File();
    bool asked = false;
    if (!name.isEmpty() && layerFile.contains(name)) {
        data->setDataType(mplDataByIDValue);
    } else {
        QString found = against(name, mapFolder);
        if (found.isEmpty()) found = against(name, mapfile::folderOf(layerFile));
        if (found.isEmpty() && mapfile::fileExists(name)) found = name;
        if (found.isEmpty()) {
            QString answer;
            map.RaiseLayerDataFileNotFound(name, answer);
            asked = true;
            if (!answer.isEmpty()) found = answer;
        }
        if (!found.isEmpty()) {
            data->setFile(found);
            data->setDataType(mplDataByFile);
            data->setVisible(true);
        }
    }

    switch (data->DataType()) {
    case mplDataByFile: {
        // The host was asked once already; a file it did not give stays missing.
        if (!mapfile::fileExists(data->File()) && !asked) {
            QString answer;
            map.RaiseLayerDataFileNotFound(data->File(), answer);
            if (!answer.isEmpty()) data->setFile(answer);
        }
        if (mapfile::fileExists(data->File())) {
            if (data->OpenDataByFile(data->File())) {
                data->ResetClassification(false, false, false);
                data->setCurParameter(readLong(r.ReadKeyValue(QStringLiteral("CurParameter="), QStringLiteral("1"))));
                data->setCurTimeStep(readLong(r.ReadKeyValue(QStringLiteral("CurrentStep="), QStringLiteral("1"))));
            }
        } else {
            data->setValid(false);
        }
        break;
    }
    case mplDataByID: data->OpenDataByID(); break;
    case mplDataByName: data->OpenDataByName(); break;
    case mplDataByIndex: data->OpenDataByIndex(holder->VectorCount()); break;
    case mplDataByValue: data->setValid(false); break;
    case mplDataByIDValue: data->OpenDataByIDValue(); break;
    default: break;
    }
    if (!data->Valid()) return;
    if (const auto p = data->Properties()) ReadClassification(r, *p);

    // One data set per layer position.
    const auto sets = map.DataSets();
    for (int32_t i = sets->Count(); i >= 1; --i)
        if (sets->Item(i)->LayerIndex() == n) sets->Remove(i);
    auto set = std::make_shared<CDataSet>();
    const auto object = data->AsData();
    if (!object || !set->SetData(object)) return;
    set->setLayerIndex(n);
    set->setLayerFile(data->File());
    sets->Add(set, layer->Key());
}
