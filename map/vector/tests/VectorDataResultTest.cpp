// Thematic data bound to result files: the matching of vectors to the
// locations of history and map files, the values per vector and time step,
// the history of one vector, combined series, the lists of the data file,
// the result-data contract, the animated drawing over time steps, and
// damaged or unsuitable result files refused.
#include "map/classify/VariantArrays.h"
#include "map/document/Display.h"
#include "map/document/Map.h"
#include "map/document/MapLib.h"
#include "map/vector/VectorData.h"
#include "map/vector/VectorLayer.h"
#include "vb/Conversion.h"
#include "vb/Error.h"

#include "map/document/tests/Canvas.h"
#include "map/objects/tests/ValueTestSupport.h"
#include "map/vector/tests/ThematicFixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace thematic_fixtures;

namespace {

// Every value tells its parameter, location and time step.
float valueAt(int p, int l, int t) { return float(100 * t + 10 * l + p); }

const QStringList kParameters = {"Waterstand", "Snelheid"};
const std::vector<int32_t> kTimes = {3600, 7200, 10800};

// The value the data hands the drawer for a row at the current time step.
double valueOfRow(const CVectorData& d, int row)
{
    QVariant data, ids;
    vb::Array<int16_t> classes;
    d.GetDataSeries(data, ids, classes);
    const auto a = ovnclsfy::toDoubleArray(data);
    if (!a || row < a->LBound() || row > a->UBound()) return -1;
    return (*a)(row);
}

std::vector<float> history(CVectorData& d, int series, int vector, bool* ok = nullptr)
{
    ovndata::SingleArray h;
    const bool got = d.GetDataHistory(series, vector, h);
    if (ok) *ok = got;
    std::vector<float> out;
    if (got)
        for (int t = h.LBound(); t <= h.UBound(); ++t) out.push_back(h(t));
    return out;
}

// Records the library's message boxes while it lives.
struct Messages {
    std::vector<std::pair<QString, QString>> shown;
    ovnMap::MessageHandler old;
    Messages()
    {
        old = ovnMap::setMessageHandler([this](const QString& t, const QString& title) { shown.emplace_back(t, title); });
    }
    ~Messages() { ovnMap::setMessageHandler(old); }
};

TEST(VectorDataResult, VectorsMatchTheLocationsOfHistoryAndMapFiles)
{
    QTemporaryDir dir;
    struct Case {
        const char* what;
        QString layerFile;
        QString resultFile;
        std::vector<ResultLocation> locations;
        std::vector<int32_t> location; // the file location of each vector, 0 none
        std::vector<int32_t> row;      // the row of each vector in the values
    };
    const Case cases[] = {
        {"history file by location number", writePoints(dir.filePath("n.mpl"), {"20", "10", "99"}), "id.his",
         {{10, "a"}, {20, "b"}, {30, "c"}}, {2, 1, 0}, {2, 1, 0}},
        {"history file by vector name", fixture("hits4.mpl"), "name.his",
         {{1, "Ring"}, {2, "EERSTE"}, {3, "Nergens"}}, {2, 0, 1, 0, 0, 0}, {2, 0, 1, 0, 0, 0}},
        {"history file by vector ID as location name", fixture("hits4.mpl"), "idname.his",
         {{1, "x"}, {2, "c"}, {3, "a"}}, {3, 0, 0, 0, 0, 2}, {2, 0, 0, 0, 0, 1}},
        {"map file by position", writePoints(dir.filePath("m.mpl"), {"3", "1", "x", "7"}), "run.map",
         {{}, {}, {}, {}}, {3, 1, 0, 0}, {2, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto layer = load(c.layerFile);
        auto data = layer->Data();
        const QString result = writeResult(dir.filePath(c.resultFile), kParameters, c.locations, kTimes, valueAt);
        ASSERT_TRUE(data->OpenDataByFile(result));
        EXPECT_EQ(mapped(*data), c.row);
        EXPECT_EQ(data->LocationsCount(), int32_t(c.locations.size()));
        EXPECT_EQ(data->TimeStepsCount(), 3);
        for (int32_t parameter : {1, 2}) {
            data->setCurParameter(parameter);
            for (int t = 1; t <= 3; ++t) {
                data->setCurTimeStep(t);
                ASSERT_EQ(data->CurTimeStep(), t);
                for (size_t k = 0; k < c.location.size(); ++k) {
                    if (c.location[k] > 0) {
                        EXPECT_EQ(valueOfRow(*data, c.row[k]), valueAt(parameter, c.location[k], t))
                            << "vector " << k + 1 << " step " << t;
                    }
                }
            }
        }
        // The history of each vector: its location's values at every step.
        for (size_t k = 0; k < c.location.size(); ++k) {
            bool ok = false;
            const auto h = history(*data, 2, int(k) + 1, &ok);
            EXPECT_EQ(ok, c.location[k] > 0) << "vector " << k + 1;
            if (c.location[k] > 0) {
                EXPECT_EQ(h, (std::vector<float>{valueAt(2, c.location[k], 1), valueAt(2, c.location[k], 2),
                                                 valueAt(2, c.location[k], 3)}));
            }
        }
    }
}

TEST(VectorDataResult, ListsHistoryCombinedSeriesAndTheResultDataContract)
{
    QTemporaryDir dir;
    auto layer = load(writePoints(dir.filePath("n.mpl"), {"20", "10", "99"}));
    auto data = layer->Data();
    // Without a result file the lists need one.
    EXPECT_EQ(errorOf([&] { data->LocationsCount(); }), 91);
    EXPECT_EQ(errorOf([&] { data->TimeSteps(1); }), 91);
    EXPECT_EQ(data->Locations(1), "???");

    const QString his = writeResult(dir.filePath("run.his"), kParameters, {{10, "Brug"}, {20, "Sluis"}, {30, "Dam"}},
                                    kTimes, valueAt);
    ASSERT_TRUE(data->OpenDataByFile(his));
    EXPECT_EQ(data->Locations(2), "Sluis");
    IData& asData = *data;
    const double oneHour = 1.0 / 24;
    EXPECT_NEAR(asData.Time(1), 35065 + oneHour, 1e-9); // 1 January 1996, 01:00
    EXPECT_EQ(data->TimeSteps(2), vb::CStr(asData.Time(2)));
    EXPECT_EQ(asData.TimeStr(3), "01-01-1996 03:00:00");
    EXPECT_EQ(asData.Name(), his);
    EXPECT_EQ(asData.Parameter(2), "Snelheid");

    // The read-only lists.
    const std::function<void()> lets[] = {
        [&] { data->setTimeStepsCount(1); }, [&] { data->setParameterCount(1); },
        [&] { data->setLocationsCount(1); }, [&] { data->setTimeSteps(1, "x"); },
        [&] { data->setParameters(1, "x"); }, [&] { data->setLocations(1, "x"); },
        [&] { asData.setTime(1, 0); },        [&] { asData.setTimeStr(1, "x"); },
    };
    for (const auto& let : lets) EXPECT_EQ(errorOf(let), 383);

    // History: a vector without a location, series beyond the file, an index
    // beyond the vectors.
    bool ok = true;
    history(*data, 1, 3, &ok);
    EXPECT_FALSE(ok);
    history(*data, 3, 1, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(errorOf([&] { history(*data, 1, 4); }), 9);
    EXPECT_EQ(errorOf([&] { history(*data, 1, 0); }), 9);
    // Compare mode: the series minus the reference series at each step.
    data->setCompare(true);
    EXPECT_EQ(data->ParameterCompare(), 1);
    EXPECT_EQ(history(*data, 2, 1), (std::vector<float>{1, 1, 1}));
    data->setCurParameter(2);
    EXPECT_EQ(data->Properties()->Parameter(), "Snelheid - Waterstand");
    EXPECT_EQ(valueOfRow(*data, 1), 1.0);
    data->setCompare(false);
    data->setCurParameter(1);

    // Combined series: parameter 2 minus parameter 1 everywhere; the
    // current parameter and its settings stay.
    ASSERT_TRUE(data->SetDataSeriesByFunction(1, 2, QVariant(0)));
    EXPECT_EQ(valueOfRow(*data, 1), 1.0);
    EXPECT_EQ(valueOfRow(*data, 2), 1.0);
    EXPECT_EQ(data->CurParameter(), 1);
    EXPECT_EQ(data->Properties()->Parameter(), "Waterstand");
    EXPECT_EQ(data->DataClassified()(1), -9999);

    // The result-data contract: the description, history and combined
    // series; everything else is empty.
    Messages messages;
    auto generic = data->GenericData();
    ASSERT_TRUE(generic);
    EXPECT_TRUE(com::supports(*data, ovndata::IGenericData::IID));
    EXPECT_EQ(generic->Description(), data->Description());
    EXPECT_EQ(generic->SeriesCount(), 0);
    EXPECT_EQ(generic->LocationCount(), 0);
    EXPECT_FALSE(generic->Valid());
    EXPECT_EQ(generic->MaxValue(), 0.0f);
    EXPECT_TRUE(generic->FileName().isEmpty());
    EXPECT_FALSE(generic->FileOpen(his));
    ovndata::SingleArray series;
    EXPECT_FALSE(generic->GetDataSeries(1, series));
    EXPECT_FALSE(series.isDimensioned());
    ovndata::SingleArray h;
    ASSERT_TRUE(generic->GetDataHistory(1, 2, h));
    EXPECT_EQ(h(1), valueAt(1, 1, 1));
    ovndata::KeyMap keys;
    EXPECT_FALSE(generic->GetDataSeriesMappedByFunction(2, 1, 0, keys, series, 0));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, "IGenericData_GetDataSeriesMappedByFunction still active");
    EXPECT_EQ(data->CurParameter(), 2);
    EXPECT_EQ(valueOfRow(*data, 1), -1.0);
    EXPECT_EQ(data->Properties()->Parameter(), "Snelheid - Waterstand");
    EXPECT_FALSE(generic->GetDataSeriesMappedByFunction(1, 3, 0, keys, series, 0)); // beyond the series
    EXPECT_EQ(data->CurParameter(), 2);
    // The contract keeps the object alive.
    std::weak_ptr<CVectorData> watch = data;
    layer.reset();
    data.reset();
    EXPECT_FALSE(watch.expired());
    generic.reset();
    EXPECT_TRUE(watch.expired());
}

TEST(VectorDataResult, OtherBindingsHaveNoFileLocations)
{
    QTemporaryDir dir;
    Messages messages;
    auto layer = load(writePoints(dir.filePath("n.mpl"), {"20", "10", "99"}));
    auto data = layer->Data();
    ASSERT_TRUE(data->OpenDataByFile(
        writeResult(dir.filePath("run.his"), kParameters, {{10, "a"}, {20, "b"}}, kTimes, valueAt)));
    // Bound by ID afterwards: the reader stays, but the vectors' entries are
    // classes, not locations.
    ASSERT_TRUE(data->OpenDataByID());
    bool ok = true;
    history(*data, 1, 1, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(data->Locations(1), "???");
    EXPECT_EQ(data->LocationsCount(), 2);
    EXPECT_FALSE(data->SetDataSeriesByFunction(1, 2, QVariant(0)));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], std::make_pair(QString("unknown function"), QString("GetDataSeriesByFunction")));
}

TEST(VectorDataResult, DamagedOrUnsuitableResultFilesAreRefused)
{
    QTemporaryDir dir;
    const QByteArray good = resultBytes(false, kParameters, {{10, "a"}, {20, "b"}}, kTimes, valueAt);
    QByteArray hugeCount = good;
    hugeCount[164] = char(0xFF); // 2^31 - 1 locations claimed
    hugeCount[165] = char(0xFF);
    hugeCount[166] = char(0xFF);
    hugeCount[167] = char(0x7F);
    QByteArray noParameters = good;
    noParameters[160] = 0;
    QByteArray negative = good;
    negative[167] = char(0x80);
    const struct {
        const char* what;
        QString name;
        QByteArray bytes;
    } cases[] = {
        {"empty file", "empty.his", {}},
        {"cut in the titles", "titles.his", good.left(100)},
        {"cut in the location names", "names.his", good.left(168 + 40 + 30)},
        {"location count beyond the file", "huge.his", hugeCount},
        {"negative location count", "negative.his", negative},
        {"no parameters", "none.his", noParameters},
        {"map file shorter than one record", "short.map",
         resultBytes(true, kParameters, std::vector<ResultLocation>(100), {}, valueAt)},
        {"unknown kind of file", "run.txt", good},
        {"no location matches a vector", "other.his",
         resultBytes(false, kParameters, {{1, "p"}, {2, "q"}}, kTimes, valueAt)},
    };
    auto layer = load(writePoints(dir.filePath("n.mpl"), {"20", "10", "99"}));
    auto data = layer->Data();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = writeFixtureFile(dir.filePath(c.name), c.bytes);
        bool result = true;
        EXPECT_EQ(errorOf([&] { result = data->OpenDataByFile(file); }), 0);
        EXPECT_FALSE(result);
        EXPECT_FALSE(data->Valid());
        EXPECT_TRUE(data->File().isEmpty());
    }
    // A good file still binds afterwards.
    ASSERT_TRUE(data->OpenDataByFile(writeFixtureFile(dir.filePath("good.his"), good)));
    EXPECT_EQ(valueOfRow(*data, 1), valueAt(1, 1, 1));
}

TEST(VectorDataResult, AnimatedDrawingOverTimeSteps)
{
    QTemporaryDir dir;
    auto map = std::make_shared<CMap>();
    ovnMap::registerVectorLayerKinds();
    auto layer = std::dynamic_pointer_cast<CVectorLayer>(map->Layers()->Add(fixture("hits4.mpl")));
    ASSERT_TRUE(layer);
    auto data = layer->Data();
    // Square A rises through the classes, the ring R stays at the top.
    const QString his = writeResult(dir.filePath("run.his"), {"Waterstand"}, {{1, "A"}, {2, "R"}}, kTimes,
                                    [](int, int l, int t) { return l == 1 ? float(t) : 10.0f; });
    ASSERT_TRUE(data->OpenDataByFile(his));
    auto colorOf = [&](double v) { return data->Properties()->Color(data->Properties()->GetDataClassIndex(v)); };
    ASSERT_NE(colorOf(1), colorOf(3));

    Canvas shown(200, 200);
    map->Display()->sethDC(shown.dc);
    map->Display()->SetDisplay(0, 0, 200, 200, 0, 0, 200, 200);
    map->setDataThematic(true);
    ASSERT_TRUE(map->DrawMap());
    auto at = [](const Canvas& c, int x, int y) { return gdi::fromQColor(QColor::fromRgb(c.image.pixel(x, y))); };
    EXPECT_EQ(at(shown, 20, 180), colorOf(1));

    IData& asData = *data;
    Canvas work(200, 200), copy(200, 200);
    TDevice device = map->Device();
    device.hDC = work.dc;
    device.hDCNonPersistent = copy.dc;
    data->ClearDataClassified();
    EXPECT_FALSE(asData.Draw(device, 1, 3, 1));
    EXPECT_EQ(data->CurTimeStep(), 3);
    // The last step is drawn and copied to the non-persistent device.
    EXPECT_EQ(at(work, 20, 180), colorOf(3));
    EXPECT_EQ(at(copy, 20, 180), colorOf(3));
    EXPECT_EQ(at(copy, 125, 180), colorOf(10));
    EXPECT_EQ(copy.image, work.image);

    // Counting down ends at the first step.
    EXPECT_FALSE(asData.Draw(device, 3, 1, -1));
    EXPECT_EQ(data->CurTimeStep(), 1);
    EXPECT_EQ(at(copy, 20, 180), colorOf(1));

    // A start beyond the end with a positive step draws nothing.
    Canvas untouched(200, 200), untouchedCopy(200, 200);
    device.hDC = untouched.dc;
    device.hDCNonPersistent = untouchedCopy.dc;
    data->ClearDataClassified();
    EXPECT_FALSE(asData.Draw(device, 3, 1, 1));
    EXPECT_EQ(data->CurTimeStep(), 1);
    EXPECT_FALSE(untouched.inked(20, 180));

    // A zero step draws its first step once; a device without handles means
    // the layer's last device (the one of the countdown).
    TDevice none{};
    data->ClearDataClassified();
    EXPECT_FALSE(asData.Draw(none, 2, 5, 0));
    EXPECT_EQ(data->CurTimeStep(), 2);
    EXPECT_EQ(at(work, 20, 180), colorOf(2));
    EXPECT_EQ(at(copy, 20, 180), colorOf(2));
    // The step is stored as drawn, also beyond the file's steps.
    EXPECT_FALSE(asData.Draw(device, 7, 7, 1));
    EXPECT_EQ(data->CurTimeStep(), 7);
}

} // namespace
