/*
 * Saves and restores the thematic data of a layer: which data file it uses, how it is displayed
 * and how it is classified. The layer type picks the path, with grids having up to two
 * sub-sections, for value and dynamic data, and vector layers one; other types are passed over.
 * Reading follows a fixed order: find the file, open the data, then apply the classification.
 * Vector data and dynamic grid data that load are finally entered in the map's data sets under
 * their layer's position, which replaces the entry that position had. Value grids are not entered
 * there.
 */
#include "map/mapfile/Thematic.h"

#include "map/document/Map.h"
#include "map/document/Snapshots.h"
#include "map/mapfile/Classification.h"
#include "map/mapfile/FileKeys.h"
#include "map/mapfile/Shade.h"
#include "vb/Conversion.h"

using namespace mapfile;

namespace {

// One data set per layer position: the layer's earlier ones go first.
void registerDataSet(CMap& map, int32_t n, const std::shared_ptr<IData>& object, const QString& file,
                     const QString& key)
{
    // The collection counts from 1 and is walked from the end, because removing an item moves the
    // later ones down. With entries for layers 3, 5, 3 and n = 3, items 3 and 1 go and none is
    // stepped over.
    const auto sets = map.DataSets();
    for (int32_t i = sets->Count(); i >= 1; --i)
        if (sets->Item(i)->LayerIndex() == n) sets->Remove(i);
    auto set = std::make_shared<CDataSet>();
    // The old entries are gone by now, so a null object, or one that SetData refuses, leaves this
    // position without a data set.
    if (!object || !set->SetData(object)) return;
    set->setLayerIndex(n);
    set->setLayerFile(file);
    sets->Add(set, key);
}

// Names are compared without regard to case or outer spaces, so "C:\Maps\A.grd " and
// "c:\maps\a.GRD" count as one file. Relative and absolute forms of the same path still differ.
bool sameName(const QString& a, const QString& b) { return a.trimmed().toUpper() == b.trimmed().toUpper(); }

// ---- grid layers --------------------------------------------------------------------------

// The lines both grid sub-sections begin with. Each line on its own: a value
// that cannot be read costs its line.
void writeGridData(MapFileWriter& w, GridThematicData& data, const QString& header, const QString& dataType,
                   FileKey key, const QString& layerFile)
{
    w.blank();
    w.line(header);
    // The file key is left out when the data comes from the layer's own file. readGridThematic
    // uses the layer file as the default for this key, so the omission reads back as that file.
    skipOnError([&] {
        const QString file = data.Filename();
        if (!sameName(file, layerFile)) w.key(fileKeyText(key), fileKeyValue(key, file.trimmed(), {}, layerFile));
    });
    w.key(QStringLiteral("DataType="), dataType);
    skipOnError([&] { w.key(QStringLiteral("Visible="), boolText(data.Visible())); });
    skipOnError([&] { w.key(QStringLiteral("Smooth="), boolText(data.Smoothing())); });
    // The transparency is rounded to a whole number here, and readGridDisplay rounds its default
    // in the same way.
    skipOnError([&] { w.key(QStringLiteral("Transparency="), QString::number(vb::CLng(data.Transparency()))); });
}

// Value and dynamic data are tested separately, so a grid may get both sub-sections, one of them
// or none. Data that is not valid leaves no trace in the document, not even a header.
void writeGridThematic(MapFileWriter& w, ILayer& layer, int32_t n)
{
    auto* holder = dynamic_cast<GridThematicHolder*>(&layer);
    if (!holder) return;
    const QString layerFile = layer.File();
    const auto value = holder->ValueThematic();
    if (value && value->Valid()) {
        writeGridData(w, *value, QStringLiteral("[Layer%1:Thematic:ZData]").arg(n), QStringLiteral("ZDATA"),
                      FileKey::GridValueData, layerFile);
        // Shade, isoline and classification each have their own guard. WriteIsoline passes its
        // first error on, and without a guard around it that error would also cost the
        // classification and the dynamic sub-section.
        skipOnError([&] {
            if (const auto shade = value->Shade()) WriteShade(w, *shade);
        });
        skipOnError([&] {
            if (const auto isoline = value->Isoline()) WriteIsoline(w, *isoline);
        });
        skipOnError([&] {
            if (const auto p = value->Properties()) WriteClassification(w, *p);
        });
    }
    const auto dynamic = holder->DynamicThematic();
    if (dynamic && dynamic->Valid()) {
        writeGridData(w, *dynamic, QStringLiteral("[Layer%1:Thematic:DynamicData]").arg(n),
                      QStringLiteral("DynamicData"), FileKey::GridDynamicData, layerFile);
        skipOnError([&] { w.key(QStringLiteral("CurParameter="), QString::number(dynamic->CurParameter())); });
        skipOnError([&] { w.key(QStringLiteral("CurrentStep="), QString::number(dynamic->CurTimeStep())); });
        skipOnError([&] {
            if (const auto p = dynamic->Properties()) WriteClassification(w, *p);
        });
    }
}

// Visible, Smooth and Transparency, each with the current value as default.
void readGridDisplay(const MapFileReader& r, GridThematicData& data)
{
    // Unlike the writer, this has no guard for each key: an error ends the reading of the
    // sub-section and reaches the caller of ReadThematic.
    data.setVisible(readBool(r.ReadKeyValue(QStringLiteral("Visible="), boolText(data.Visible()))));
    data.setSmoothing(readBool(r.ReadKeyValue(QStringLiteral("Smooth="), boolText(data.Smoothing()))));
    data.setTransparency(readReal(
        r.ReadKeyValue(QStringLiteral("Transparency="), QString::number(vb::CLng(data.Transparency())))));
}

void readGridThematic(const MapFileReader& r, int32_t n, CMap& map, const QString& mapFolder, ILayer& layer)
{
    auto* holder = dynamic_cast<GridThematicHolder*>(&layer);
    if (!holder) return;
    // One call handles one sub-section, chosen by its DataType key and not by its header.
    // Upper-casing lets the written "DynamicData" match; a missing key gives "0", which matches
    // neither kind, so nothing is read.
    const QString kind = r.ReadKeyValue(QStringLiteral("DataType="), QStringLiteral("0")).trimmed().toUpper();
    const QString layerFile = layer.File();
    // The file the sub-section names, found as its key finds it (a name that
    // is part of the layer file's own name taken as it stands).
    const auto dataFile = [&](FileKey key) {
        const DataFileOfKey data =
            findDataFileOfKeyValue(key, r.ReadKeyValue(fileKeyText(key), layerFile), mapFolder, layerFile);
        return data.layersOwn ? data.name : data.found;
    };
    if (kind == QLatin1String("ZDATA")) {
        const auto data = holder->ValueThematic();
        if (!data) return;
        // A file found nowhere leaves the value grid's name; its keys still
        // apply.
        const QString found = dataFile(FileKey::GridValueData);
        if (!found.isEmpty()) data->setFilename(found);
        readGridDisplay(r, *data);
        // ReadShade swallows its own errors, but one from ReadIsoline leaves this function before
        // the classification is read.
        if (const auto shade = data->Shade()) ReadShade(r, *shade);
        if (const auto isoline = data->Isoline()) ReadIsoline(r, *isoline);
        if (const auto p = data->Properties()) ReadClassification(r, *p);
    } else if (kind == QLatin1String("DYNAMICDATA")) {
        const auto data = holder->DynamicThematic();
        if (!data) return;
        const QString found = dataFile(FileKey::GridDynamicData);
        if (!found.isEmpty()) data->setFilename(found);
        // The order of these tests matters: the file must exist before the header is loaded, and
        // the header comes before the data. If one fails, the display keys, the classification and
        // the data set entry are all skipped.
        if (!mapfile::fileExists(data->Filename()) || !data->LoadHeader() || !data->LoadData()) return;
        readGridDisplay(r, *data);
        if (const auto p = data->Properties()) ReadClassification(r, *p);
        // Parameter and step are set once the data is loaded and classified. Both default to 1,
        // not to their current values.
        data->setCurParameter(readLong(r.ReadKeyValue(QStringLiteral("CurParameter="), QStringLiteral("1"))));
        data->setCurTimeStep(readLong(r.ReadKeyValue(QStringLiteral("CurrentStep="), QStringLiteral("1"))));
        registerDataSet(map, n, data->AsData(), data->Filename(), layer.Key());
    }
}

} // namespace

// For vector layers, data that is invalid or has a blank file name writes no section. No key is
// guarded there, so an error passes to the caller, whereas most grid values are skipped one by
// one.
void WriteThematic(MapFileWriter& w, ILayer& layer, int32_t n, const QString& mapFolder)
{
    const int32_t type = layer.LayerType();
    if (type == mplLTGrid) {
        writeGridThematic(w, layer, n);
        return;
    }
    if (type != mplLTVectorMPL && type != mplLTVectorSHP) return;
    auto* holder = dynamic_cast<ThematicDataHolder*>(&layer);
    const auto data = holder ? holder->ThematicData() : nullptr;
    if (!data || !data->Valid() || data->File().trimmed().isEmpty()) return;
    w.blank();
    w.line(QStringLiteral("[Layer%1:Thematic]").arg(n));
    w.key(fileKeyText(FileKey::VectorData), fileKeyValue(FileKey::VectorData, data->File().trimmed(), mapFolder, layer.File()));
    w.key(QStringLiteral("DataType="), QString::number(data->DataType()));
    w.key(QStringLiteral("Visible="), boolText(data->Visible()));
    w.key(QStringLiteral("CurParameter="), QString::number(data->CurParameter()));
    w.key(QStringLiteral("CurrentStep="), QString::number(data->CurTimeStep()));
    if (const auto p = data->Properties()) WriteClassification(w, *p);
}

// The position n counts from 1 and refers to the layers already in the map, so the layer has to be
// added before its thematic section is read. A position outside the collection is ignored.
void ReadThematic(const MapFileReader& r, int32_t n, CMap& map, const QString& mapFolder)
{
    const auto layers = map.Layers();
    if (n < 1 || n > layers->Count()) return;
    const auto layer = layers->Item(n);
    const int32_t type = layer->LayerType();
    if (type == mplLTGrid) {
        readGridThematic(r, n, map, mapFolder, *layer);
        return;
    }
    if (type != mplLTVectorMPL && type != mplLTVectorSHP) return;
    auto* holder = dynamic_cast<ThematicDataHolder*>(layer.get());
    const auto data = holder ? holder->ThematicData() : nullptr;
    if (!data) return;
    const QString layerFile = layer->File();
    // The name is stored first as the document gives it; the search below may replace it with the
    // path actually found. The same holds for DataType, which is only a starting value.
    data->setFile(r.ReadKeyValue(fileKeyText(FileKey::VectorData), {}));
    data->setDataType(readLong(r.ReadKeyValue(QStringLiteral("DataType="), QStringLiteral("0"))));
    data->setVisible(readBool(r.ReadKeyValue(QStringLiteral("Visible="), boolText(data->Visible()))));

    // The data file: part of the layer file's own name, beside the map
    // document, beside the layer file, as written, or named by the host.
    const QString name = data->File();
    const DataFileOfKey file = findDataFileOfKeyValue(FileKey::VectorData, name, mapFolder, layerFile);
    // Remembers that the host was asked in this call, so that an empty or unusable answer does not
    // bring the same question again in the file case below.
    bool asked = false;
    if (file.layersOwn) {
        // The data belongs to the layer file itself, so it is opened through OpenDataByIDValue
        // whatever DataType the document holds, and the host is not asked.
        data->setDataType(mplDataByIDValue);
    } else {
        QString found = file.found;
        if (found.isEmpty()) {
            QString answer;
            map.RaiseLayerDataFileNotFound(name, answer);
            asked = true;
            // The answer is taken over without a test here; whether that file exists is checked in
            // the mplDataByFile case.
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
                // The classification is reset for the newly opened data before parameter and step
                // are chosen. The stored classification is applied after the switch, so it has the
                // last word.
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
    // Data given by value is marked invalid, which ends the reading at the test below with no
    // classification and no data set entry.
    case mplDataByValue: data->setValid(false); break;
    case mplDataByIDValue: data->OpenDataByIDValue(); break;
    default: break;
    }
    // Every way of opening the data meets here. Invalid data returns before registerDataSet, so
    // entries this position already has in the map's data sets are then left alone.
    if (!data->Valid()) return;
    if (const auto p = data->Properties()) ReadClassification(r, *p);
    registerDataSet(map, n, data->AsData(), data->File(), layer->Key());
}
