#pragma once
// Small files for the thematic data tests, written byte by byte from the
// layouts: an own vector file of point vectors with given IDs, and result
// files of the history (.his) and map (.map) layouts; a layer loaded from a
// file and the location of each vector that its data hands the drawer.
#include "map/classify/VariantArrays.h"
#include "map/document/MapRecords.h"
#include "map/vector/VectorData.h"
#include "map/vector/VectorFile.h"
#include "map/vector/VectorLayer.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <gtest/gtest.h>

#include "map/vector/tests/VectorFixturePath.h"

#include <functional>
#include <vector>

namespace thematic_fixtures {

using ::fixture;

inline std::shared_ptr<CVectorLayer> load(const QString& file)
{
    auto layer = std::make_shared<CVectorLayer>();
    layer->setLayerType(mplLTVectorMPL);
    layer->setFilename(file);
    EXPECT_TRUE(layer->LoadHeader());
    return layer;
}

inline std::vector<int32_t> mapped(const CVectorData& d)
{
    QVariant data, ids;
    vb::Array<int16_t> classes;
    d.GetDataSeries(data, ids, classes);
    std::vector<int32_t> out;
    if (const auto a = ovnclsfy::toLongArray(ids))
        for (int i = a->LBound(); i <= a->UBound(); ++i) out.push_back((*a)(i));
    return out;
}

template <class T>
void put(QByteArray& b, T v)
{
    char c[sizeof(T)];
    qToLittleEndian<T>(v, c);
    b.append(c, sizeof(T));
}

inline QByteArray text(const QString& s, int n) { return s.toLatin1().leftJustified(n, ' ', true); }

// A newer-generation file of point vectors at (10i + 5, 10i + 5) with the
// given IDs and no names.
inline QString writePoints(const QString& path, const QStringList& ids)
{
    const int n = int(ids.size());
    TMPLHeader h;
    h.Tag = "MVL4.0";
    h.Extent = {0, 0, 100, 100};
    h.IntExtent = {0, 0, 100, 100};
    h.Count = n;
    h.Points = n;
    h.MaxPoints = 1;
    h.IndexOffset = ovnMap::kMVL4HeaderSize;
    h.IDOffset = h.IndexOffset + n * ovnMap::kMVL4IndexEntrySize;
    h.IDDataOffset = h.IDOffset + 4 * n;
    QByteArray index, table, idData, names;
    for (int i = 0; i < n; ++i) {
        for (int32_t v : {10 * i + 5, 10 * i + 5, 10 * i + 5, 10 * i + 5}) put<int32_t>(index, v);
        put<int16_t>(index, 1);
        put<int16_t>(index, 1);
        put<int32_t>(index, 1);
        put<int32_t>(index, 0);
        put<int32_t>(index, 0);
        put<int32_t>(table, h.IDDataOffset + int32_t(idData.size()));
        idData.append(char(ids[i].size()));
        idData.append(ids[i].toLatin1());
    }
    h.NameTableOffset = h.IDDataOffset + int32_t(idData.size());
    for (int i = 0; i < n; ++i) put<int32_t>(names, 0);
    h.NameDataOffset = h.NameTableOffset + 4 * n;
    h.CoordOffset = h.NameDataOffset;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(ovnMap::MakeMVL4Header(h) + index + table + idData + names);
    return path;
}

struct ResultLocation {
    int32_t number = 0;
    QString name;
};

// The bytes of a result file: four titles of 40 characters (the fourth
// gives the start 1996-01-01 00:00:00 and one second per time unit), the
// parameter and location counts, parameter names of 20 characters, for a
// history file each location's number and name of 20 characters, then one
// record per time value: the value, and for each location every
// parameter's value(p, l, t) as a single (all from 1).
inline QByteArray resultBytes(bool mapFile, const QStringList& parameters, const std::vector<ResultLocation>& locations,
                              const std::vector<int32_t>& times, const std::function<float(int, int, int)>& value)
{
    QByteArray b;
    for (const char* t : {"Vlietkompas", "test", "", "T0: 1996.01.01 00:00:00  (scu=       1s)"}) b += text(t, 40);
    put<int32_t>(b, int32_t(parameters.size()));
    put<int32_t>(b, int32_t(locations.size()));
    for (const QString& p : parameters) b += text(p, 20);
    if (!mapFile)
        for (const ResultLocation& l : locations) {
            put<int32_t>(b, l.number);
            b += text(l.name, 20);
        }
    for (size_t t = 0; t < times.size(); ++t) {
        put<int32_t>(b, times[t]);
        for (int l = 1; l <= int(locations.size()); ++l)
            for (int p = 1; p <= int(parameters.size()); ++p) put<float>(b, value(p, l, int(t) + 1));
    }
    return b;
}

inline QString writeFixtureFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

inline QString writeResult(const QString& path, const QStringList& parameters,
                           const std::vector<ResultLocation>& locations, const std::vector<int32_t>& times,
                           const std::function<float(int, int, int)>& value)
{
    return writeFixtureFile(path, resultBytes(path.endsWith(".map", Qt::CaseInsensitive), parameters, locations, times, value));
}

} // namespace thematic_fixtures
