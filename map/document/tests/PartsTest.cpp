// Legend boxes, selections, data sets, snapshots, extents and file search.
#include "map/document/DataSets.h"
#include "map/document/Extents.h"
#include "map/document/FileSearch.h"
#include "map/document/Legend.h"
#include "map/document/Map.h"
#include "map/document/Selection.h"
#include "map/document/Snapshots.h"
#include "map/contracts/NullContracts.h"
#include "com/ClassRegistry.h"
#include "vb/tests/VbTestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// A data source that records what reaches it.
class FakeData : public IDataNull {
public:
    // Handed out as the current parameter. A selection asked for its history without a parameter
    // uses it as the series number, so the selection test expects 2 there.
    int32_t cur = 2;
    QString lastParameter;
    // A copy taken during the draw, so the handles and rectangles can still be checked after the
    // call has returned.
    TDevice lastDevice;

protected:
    int32_t IData_CurParameter() override { return cur; }
    int32_t IData_CurTimeStep() override { return 2; }
    QString IData_Parameter(int32_t) override { return "water level"; }
    // The index is dropped and only the text is kept. An empty lastParameter therefore means that
    // no call came through.
    void IData_setParameter(int32_t, const QString& v) override { lastParameter = v; }
    bool IData_Draw(TDevice& Dev, int32_t, int32_t, int32_t) override
    {
        lastDevice = Dev;
        return true;
    }
};

// A layer with data for selection records: its history is the series
// number and the location, then 10, 20, 30.
class DataLayer : public ILayerNull, public SelectionDataSource {
public:
    std::shared_ptr<FakeData> data = std::make_shared<FakeData>();
    // Set to false, this makes SelectionData return null, which plays a layer whose data has gone.
    bool valid = true;
    std::shared_ptr<IData> SelectionData() override { return valid ? data : nullptr; }
    // The arguments are written into the history itself, so a test can read back which series and
    // location were asked for.
    bool SelectionHistory(int32_t Series, int32_t Location, QVariant& History) override
    {
        History = QVariantList{Series, Location, 10.0, 20.0, 30.0};
        return true;
    }
    // Two leading items come before the values and time steps count from 1, hence the + 1: step 2
    // reads index 3, which is 20. Past the end, value() gives an invalid QVariant.
    QVariant SelectionValueAt(const QVariant& History, int32_t TimeStep) override
    {
        return History.toList().value(TimeStep + 1);
    }

protected:
    // A grid type, so that GetPoints has a layer it must refuse.
    int32_t ILayer_LayerType() override { return mplLTGrid; }
};
} // namespace

// Store and Restore work on two levels: a box brings back its own properties, the collection
// brings back which boxes it holds and in what order.
TEST(Legends, StoreRestoreAndTheCollection)
{
    CMap map;
    auto legends = map.Legends();
    auto box = legends->Item(1);
    box->setBorderStyle(3);
    box->Store();
    box->setBorderStyle(0);
    // The font belongs to the box's snapshot too: the size set here after Store must be back at 8
    // after Restore.
    box->Font()->setSize(30);
    box->Restore();
    EXPECT_EQ(box->BorderStyle(), 3);
    EXPECT_EQ(box->Font()->Size(), 8);

    auto title = legends->Item(2);
    // One box is removed and one added after this, so the count would be 3 even without a Restore.
    // Only the checks on items 2 and 3 show that the old boxes are back in their places.
    legends->Store();
    legends->Remove(2);
    legends->Add(std::make_shared<CLegend>(), "extra");
    legends->Restore();
    ASSERT_EQ(legends->Count(), 3);
    EXPECT_EQ(legends->Item(2), title);
    EXPECT_EQ(legends->Item(3)->Section(), "[Info]");

    // The general collection interface takes keys, positions and objects of other classes, so each
    // kind of refusal can be tried: an unknown key gives 5, a position past the end gives 9 and a
    // font instead of a legend gives 13.
    auto& coll = static_cast<ICollection&>(*legends);
    EXPECT_EQ(errorNumberOf([&] { coll.Item(QString("x")); }), 5);
    EXPECT_EQ(errorNumberOf([&] { coll.Item(7); }), 9);
    // Moving is refused with an error, and the order must be unchanged afterwards.
    EXPECT_EQ(errorNumberOf([&] { coll.MoveUp(1); }), mplErrImplementNotCoded);
    EXPECT_EQ(legends->Item(1), box);
    EXPECT_EQ(errorNumberOf([&] { coll.Add(std::make_shared<CFont>(), {}); }), 13);
    legends->Add(std::make_shared<CLegend>(), "k");
    // Keys are compared without regard to case, so "K" clashes with the "k" just added.
    EXPECT_EQ(errorNumberOf([&] { legends->Add(std::make_shared<CLegend>(), "K"); }), 457);

    // A box restored without a store gets the zero snapshot.
    CLegend fresh;
    fresh.Restore();
    EXPECT_EQ(fresh.BackColor(), 0);
    EXPECT_EQ(fresh.Caption(), "");
}

TEST(Selections, RecordsAndCollection)
{
    CSelections sel;
    sel.Clear();
    EXPECT_EQ(sel.Count(), 0);
    auto a = std::make_shared<CSelection>();
    // Blanks around the text are removed when it is set: "  12_7 " reads back as "12_7".
    a->setVectorID("  12_7 ");
    a->setVectorName(" Value: 3.5");
    sel.Add(a);
    // Without a key the same record may be added twice; both positions then refer to it.
    sel.Add(a);
    EXPECT_EQ(sel.Count(), 2);
    EXPECT_EQ(sel.Item(1)->VectorID(), "12_7");
    EXPECT_EQ(sel.Item(2)->VectorName(), "Value: 3.5");
    sel.Add(std::make_shared<CSelection>(), "key");
    // The record is already in the collection, which is no obstacle. The key is what clashes,
    // again regardless of case.
    EXPECT_EQ(errorNumberOf([&] { sel.Add(a, "KEY"); }), 457);
    EXPECT_EQ(errorNumberOf([&] { sel.Item(9); }), 9);
    sel.Remove(QString("key"));
    sel.Clear();
    EXPECT_EQ(sel.Count(), 0);
    // The extent handed out is the record's own.
    a->FullExtent()->setxMax(5);
    EXPECT_EQ(a->FullExtent()->xMax(), 5);
}

TEST(Selections, PointsAndDataValues)
{
    auto grid = std::make_shared<DataLayer>();
    CSelection s;
    // The selection gets a raw pointer. The layer is declared before it and so destroyed after it,
    // which keeps the pointer good for the selection's whole life.
    s.setLayer(grid.get());
    s.setVectorIndex(14);
    vb::Array<int32_t> sections;
    vb::Array<TPointDouble> pts;
    // An arbitrary start value, to show that a refused GetPoints leaves the count alone.
    int32_t n = 99;
    EXPECT_FALSE(s.GetPoints(n, sections, pts)); // not a vector layer
    EXPECT_EQ(n, 99);
    QVariant v;
    ASSERT_TRUE(s.GetDataHistory(v));
    EXPECT_EQ(v.toList().value(0).toInt(), 2); // the current parameter
    EXPECT_EQ(v.toList().value(1).toInt(), 14);
    // Parameter 0 is passed on as it stands; it does not mean "use the current one".
    ASSERT_TRUE(s.GetDataHistory(v, 0));
    EXPECT_EQ(v.toList().value(0).toInt(), 0);
    // The value is the history read at the data's current time step: step 2 of 10, 20, 30 is 20.
    ASSERT_TRUE(s.GetDataValue(v));
    EXPECT_EQ(v.toDouble(), 20.0); // time step 2
    grid->valid = false;
    EXPECT_FALSE(s.GetDataValue(v));
    // With no layer set the answer is false, not an error.
    CSelection none;
    EXPECT_FALSE(none.GetDataHistory(v));
}

TEST(DataSets, AddForwardAndDraw)
{
    CMap map;
    map.Display()->SetDisplay(0, 0, 100, 100, 5, 6, 50, 40);
    auto sets = map.DataSets();
    auto data = std::make_shared<FakeData>();
    auto ds = std::make_shared<CDataSet>();
    EXPECT_FALSE(ds->SetData(nullptr));
    EXPECT_TRUE(ds->SetData(data));
    ds->setLayerIndex(1);
    // The result does not tell whether the data set was stored: it is false here, where the count
    // goes to 1, and false again below, where nothing is added.
    EXPECT_FALSE(sets->Add(ds, "layerkey"));
    EXPECT_EQ(sets->Count(), 1);
    EXPECT_EQ(sets->Item(QString("LAYERKEY")), ds);
    auto second = std::make_shared<CDataSet>();
    // The same layer index as the first data set. That alone keeps it out, although its key is
    // new.
    second->setLayerIndex(1);
    // A second pointer to the object, to show that Add does not put another one in the caller's
    // variable. Add does give the refused data set its map.
    auto held = second;
    EXPECT_FALSE(sets->Add(second, "other"));
    EXPECT_EQ(sets->Count(), 1);
    EXPECT_EQ(second, held);
    EXPECT_EQ(second->Map(), &map);

    // Parameter let: not through the data set's own interface, through IData.
    ds->setParameter(1, "x");
    EXPECT_EQ(data->lastParameter, "");
    static_cast<IData&>(*ds).setParameter(1, "y");
    EXPECT_EQ(data->lastParameter, "y");
    EXPECT_EQ(ds->Parameter(1), "water level");
    EXPECT_EQ(static_cast<IData&>(*ds).Clone(), nullptr);

    // The two handles differ so that a swap would show: the first argument arrives as
    // hDCNonPersistent, the second as hDC.
    ds->Draw(111, 222, 1, 3, 1);
    EXPECT_EQ(data->lastDevice.hDC, 222);
    EXPECT_EQ(data->lastDevice.hDCNonPersistent, 111);
    EXPECT_EQ(data->lastDevice.Frame.xMin, 5);
    // Top 6 and height 40 from SetDisplay give 6 + 40 - 1 = 45, the last row inside.
    EXPECT_EQ(data->lastDevice.ViewPort.yMax, 45);

    // An empty key shows the message and stores without a key.
    QStringList shown;
    // The handler writes to a local list, so the previous one must be put back before this test
    // ends.
    auto old = ovnMap::setMessageHandler([&](const QString& t, const QString&) { shown << t; });
    auto third = std::make_shared<CDataSet>();
    third->setLayerIndex(2);
    sets->Add(third, "");
    ovnMap::setMessageHandler(old);
    EXPECT_EQ(shown, QStringList({"DataSet has no key, why is this ??????"}));
    EXPECT_EQ(sets->Count(), 2);

    sets->Remove(QString("layerkey"));
    EXPECT_EQ(sets->Count(), 1);
    // The test still holds the data set, but removing it from the collection has made it let go of
    // its data.
    EXPECT_EQ(errorNumberOf([&] { ds->NrOfParameters(); }), mplErrDataObjIsNothing);
}

TEST(Snapshots, CopiesIntoRecordsAndBack)
{
    CFont a, b;
    a.setName("Times New Roman");
    a.setSize(11);
    a.setAngleCharacters(450);
    a.setBold(true);
    a.setColor(0x123456);
    a.setTransparent(false);
    TFont r;
    StoreFont(a, r);
    RestoreFont(r, b);
    EXPECT_EQ(b.Name(), "Times New Roman");
    EXPECT_EQ(b.AngleCharacters(), 450);
    EXPECT_TRUE(b.Bold());
    EXPECT_EQ(b.Color(), 0x123456);
    EXPECT_FALSE(b.Transparent());

    CLabel label;
    // These pointers are taken before the restore. RestoreLabel must write into the existing
    // border, fill and font, so that whoever holds them sees the new values; replacing the objects
    // would fail the checks below.
    const auto border = label.Border();
    const auto font = label.Font();
    const auto fill = border->Fill();
    TLabel lr;
    StoreLabel(label, lr);
    lr.Border.Fill.Color = 0xFF;
    lr.Font.Size = 14;
    lr.Style = mplLBIDaside;
    RestoreLabel(lr, label);
    EXPECT_EQ(label.Border(), border);
    EXPECT_EQ(border->Fill(), fill);
    EXPECT_EQ(fill->Color(), 0xFF);
    EXPECT_EQ(font->Size(), 14);
    EXPECT_EQ(label.Style(), mplLBIDaside);

    CZoomRange z;
    z.setMin(5);
    z.setMax(50);
    TZoomRange zr;
    StoreZoomRange(z, zr);
    CZoomRange z2;
    RestoreZoomRange(zr, z2);
    EXPECT_EQ(z2.Max(), 50);

    CDataProperties p;
    p.setNrOfClasses(3);
    p.setColorFixed(2, true);
    p.setParameter("depth");
    TDataProperties pr;
    StoreDataProperties(p, pr);
    CDataProperties q;
    RestoreDataProperties(pr, q);
    EXPECT_EQ(q.NrOfClasses(), 3);
    EXPECT_TRUE(q.ColorFixed(2));
    EXPECT_EQ(q.Parameter(), "depth");
}

TEST(Snapshots, SharedRoutines)
{
    CExtent e;
    e.setxMax(10);
    e.setyMax(10);
    CZoomRange open;
    // The maximum is left unset, which counts as no upper limit: 1000000 is still in range.
    open.setMin(100);
    const TRectDouble view{0, 0, 10, 10};
    EXPECT_TRUE(IsLayerInView(&e, 1000000, &open, view));
    CZoomRange closed;
    closed.setMin(100);
    closed.setMax(1000);
    // The upper limit has a small tolerance: 1000.0005 passes against 1000, 1001 does not.
    EXPECT_TRUE(IsLayerInView(&e, 1000.0005, &closed, view));
    EXPECT_FALSE(IsLayerInView(&e, 1001, &closed, view));
    // A view without any area shows nothing, even though it lies inside the extent and 500 is in
    // range.
    EXPECT_FALSE(IsLayerInView(&e, 500, &closed, TRectDouble{5, 5, 5, 5}));
    EXPECT_FALSE(IsLayerInView(&e, 500, &closed, TRectDouble{11, 0, 20, 10}));
    // Touching counts as overlap: the view starts at x = 10, where the extent ends.
    EXPECT_TRUE(IsLayerInView(&e, 500, &closed, TRectDouble{10, 0, 20, 10}));
    EXPECT_TRUE(RectsOverlap({0, 0, 1, 1}, {1, 0, 2, 1}));
    EXPECT_FALSE(RectsOverlap({0, 0, 1, 1}, {1.5, 0, 2, 1}));
    EXPECT_EQ(UIntToLong(-1), 65535);
    EXPECT_EQ(LongToUInt(65535), -1);
    EXPECT_EQ(LongToUInt(65536), 0);
    // 98304 is 0x18000, whose low 16 bits would read as -32768. The expected result is -1, so a
    // plain cast to 16 bits cannot replace this routine.
    EXPECT_EQ(LongToUInt(98304), -1);
    EXPECT_EQ(LongToUInt(-5), -5);
    EXPECT_EQ(GetFolder("C:\\MAPS\\RIVERS.MPL"), "C:\\MAPS");
    EXPECT_EQ(GetFolder("RIVERS.MPL"), "");
    // The folder is dropped and all but the first letter is put in lower case.
    EXPECT_EQ(GetFileCaption("C:\\MAPS\\RIVERS.MPL"), "Rivers.mpl");
    EXPECT_EQ(GetFileCaption("C:\\A.SHP"), "A.shp");
    EXPECT_EQ(StripQuotes("\"\"Waal\"\""), "Waal");
    EXPECT_EQ(StripQuotes("\"\"\""), "");
}

TEST(Extents, OverlapAndTiles)
{
    CExtent a, b;
    a.setxMax(10);
    a.setyMax(10);
    b.setxMin(10);
    b.setyMin(10);
    b.setxMax(20);
    b.setyMax(20);
    EXPECT_TRUE(ExtentsOverlap(a, b)); // one common corner
    CExtent flat;
    flat.setyMax(5);
    EXPECT_FALSE(ExtentsOverlap(flat, b));
    CExtent reversed;
    reversed.setxMin(10);
    reversed.setxMax(0);
    reversed.setyMax(1);
    // The call itself puts reversed sides in order: x from 10 to 0 comes back as 0 to 10, so an
    // extent passed in may be changed.
    EXPECT_TRUE(ExtentsOverlap(a, reversed));
    EXPECT_EQ(reversed.xMin(), 0);
    EXPECT_EQ(reversed.xMax(), 10);

    vb::Array<TTile> tiles(1, 3);
    tiles(1).Extent = {0, 0, 1, 1};
    tiles(2).Extent = {-5, 2, 0, 3};
    tiles(3).Extent = {1, -1, 9, 0};
    // The result is the smallest box around all tiles: -5 and 3 come from tile 2, -1 and 9 from
    // tile 3.
    auto u = GetTilesExtent(tiles);
    EXPECT_EQ(u->xMin(), -5);
    EXPECT_EQ(u->yMin(), -1);
    EXPECT_EQ(u->xMax(), 9);
    EXPECT_EQ(u->yMax(), 3);
    vb::Array<TTile> none;
    EXPECT_EQ(errorNumberOf([&] { GetTilesExtent(none); }), 9);
}

TEST(FileSearch, FindsFilesBelowAFolder)
{
    QTemporaryDir dir;
    QDir d(dir.path());
    d.mkpath("sub/deeper");
    d.mkpath("tile_dir.lst");
    for (const char* f : {"a.lst", "B.LST", "c.txt", "sub/d.lst", "sub/deeper/e.lst"}) {
        QFile file(d.filePath(f));
        file.open(QIODevice::WriteOnly);
    }
    // A link back to the top folder. If the search followed it, the same files would turn up again
    // below sub/loop.
    QFile::link(d.path(), d.filePath("sub/loop"));
    vb::Array<QString> files;
    const int n = FindFiles(dir.path(), "*.lst", files);
    ASSERT_EQ(n, 5);
    EXPECT_EQ(files.LBound(), 1);
    // A folder's own matches come before those of its subfolders. The pattern ignores case, but
    // the sorting does not: "B" comes before "a".
    EXPECT_EQ(files(1), dir.path() + "/B.LST");
    EXPECT_EQ(files(2), dir.path() + "/a.lst");
    EXPECT_EQ(files(3), dir.path() + "/tile_dir.lst"); // a folder matching the pattern
    EXPECT_EQ(files(4), dir.path() + "/sub/d.lst");
    EXPECT_EQ(files(5), dir.path() + "/sub/deeper/e.lst");
    vb::Array<QString> again;
    // A slash at the end of the folder must not be doubled in the results.
    EXPECT_EQ(FindFiles(dir.path() + "/", "*.LST", again), 5);
    EXPECT_EQ(again(1), files(1));
    vb::Array<QString> none;
    EXPECT_EQ(FindFiles(dir.path(), "*.xyz", none), 0);
    // The array has an element 1 even when nothing is found, so callers must go by the returned
    // count and not by the bounds.
    EXPECT_EQ(none.UBound(), 1);
    EXPECT_EQ(FindFiles(dir.path() + "/missing", "*", none), 0);
    EXPECT_EQ(TrimNull(QString("abc") + QChar(0) + "def"), "abc");
}

TEST(FileSearch, ANameThatCannotBeAPathFindsNothing)
{
    // The system reads a name only up to a NUL: "folder/\0x/" is "folder/"
    // to it, so a search there would find "sub" and descend for ever.
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("sub");
    QFile(dir.filePath("a.lst")).open(QIODevice::WriteOnly);
    QFile(dir.filePath("sub/b.lst")).open(QIODevice::WriteOnly);
    // Built from a QChar because a literal would end at the NUL and give an empty string.
    const QString nul = QString(QChar(0));
    vb::Array<QString> files;
    EXPECT_EQ(FindFiles(dir.path() + "/" + nul + "x", "*.lst", files), 0);
    EXPECT_EQ(FindFiles(dir.path() + "/sub" + nul, "*.lst", files), 0);
    EXPECT_EQ(FindFiles(dir.path(), "*.lst" + nul + "x", files), 0);
    EXPECT_EQ(FindFiles(dir.path() + "/" + QString(5000, 'x'), "*.lst", files), 0);
    QString folder = dir.path() + "/" + nul + "x/";
    int32_t count = 0;
    // The recursive routine is called directly here, without FindFiles in front of it, so it must
    // refuse the name by itself.
    files.ReDim(1, 1);
    FindFilesRecursive(folder, "*.lst", count, files);
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(IsPathName("a" + nul));
    EXPECT_FALSE(IsPathName(QString(5000, 'x')));
    EXPECT_TRUE(IsPathName(dir.path() + "/sub"));
    // The same folder under its plain name gives both files, which shows that the zeros above came
    // from the names.
    EXPECT_EQ(FindFiles(dir.path(), "*.lst", files), 2);
}

TEST(Library, CreatableClassesAreRegistered)
{
    // Created by its registered name, the map must be ready for use, with its three legends in
    // place.
    auto map = com::createObjectAs<CMap>("ovnMap.CMap");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->Legends()->Count(), 3);
    EXPECT_TRUE(com::createObjectAs<CLayers>("ovnMap.CLayers"));
    EXPECT_TRUE(com::supports(*map, IMap::IID));
    EXPECT_TRUE(com::supports(*map, CMap::IID_v1));
}
