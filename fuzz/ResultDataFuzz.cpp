// Result data files: the first byte chooses the kind, the rest is the result
// file and its companions, cut at "@@@@": TDL with its time-step file and a
// text (.cal) or binary (.tdk) calibration file, PST with its description
// file, HIS and MAP with their long-name files. Each is opened through the
// facade the map uses (PST through its reader) and every query is asked.
#include "GuiSupport.h"
#include "QuietTools.h"

#include "map/resultdata/MappedData.h"
#include "map/resultdata/PstData.h"
#include "map/resultdata/SingleArray.h"
#include "vb/Error.h"

namespace {

using fuzz::guarded;

// Every query runs in its own guarded call, so a file that opens but is damaged further in is
// still asked the rest. The counts start at 0 and stay 0 when their own query gives nothing.
void useMapped(const QString& file)
{
    ovndata::CMappedData d;
    bool open = false;
    guarded([&] { open = d.FileOpen(file); });
    if (!open) return;
    guarded([&] { (void)d.Description(); });
    int32_t series = 0, locations = 0, steps = 0;
    guarded([&] { series = d.SeriesCount(); });
    guarded([&] { locations = d.DataLocationCount(); });
    guarded([&] { steps = d.TimeStepCount(); });
    // The index runs from 0 to one past the count, to ask for items beyond both ends as well: 3
    // series give 0 to 4. The cap keeps a huge count from the file down to the indices 0 to 7.
    for (int32_t i = 0; i <= series + 1 && i < 8; ++i) guarded([&] { (void)d.SeriesName(i); });
    for (int32_t i = 0; i <= locations + 1 && i < 8; ++i) guarded([&] { (void)d.DataLocationName(i); });
    for (int32_t i = 0; i <= steps + 1 && i < 8; ++i) {
        guarded([&] { (void)d.TimeStep(i); });
        guarded([&] { (void)d.TimeStepLabel(i); });
    }
    guarded([&] { (void)d.MinimumValue(); });
    guarded([&] { (void)d.MaximumValue(); });
    ovndata::SingleArray a;
    // Series 0, 1 and 2 are asked for whatever the count says, then the last one.
    for (int32_t s : {0, 1, 2, series}) {
        guarded([&] { (void)d.GetDataSeries(s, a); });
        guarded([&] { (void)d.GetDataHistory(s, 1, a); });
        guarded([&] { (void)d.GetDataSeriesByFunction(1, s, a, 0); });
    }
    guarded([&] { (void)d.GetData(a); });
    for (auto style : {ovndata::ddMapByID, ovndata::ddMapByName, ovndata::ddMapSequential})
        guarded([&] {
            // The keys stand in an array counted from 1, as the mapping call is given its
            // positions.
            vb::Array<QString> keys(1, 3);
            keys[1] = QStringLiteral("1");
            keys[2] = QStringLiteral("Loc 2");
            keys[3] = QStringLiteral("10");
            vb::Array<int32_t> mapped;
            // Series and history are read again only under a mapping that was accepted, since they
            // were already read without one above.
            if (!d.GetMappedKeys(style, keys, mapped)) return;
            guarded([&] { (void)d.GetDataSeries(1, a); });
            guarded([&] { (void)d.GetDataHistory(1, 2, a); });
        });
}

void usePst(const QString& file)
{
    ovndata::CPstData d;
    bool open = false;
    guarded([&] { open = d.FileOpen(file); });
    if (!open) return;
    // A file that opened must not report a negative count; the loops below use these counts as
    // their upper bounds.
    fuzz::require(d.LocationCount() >= 0 && d.SeriesCount() >= 0 && d.TimeStepCount() >= 0);
    for (int32_t i = 1; i <= d.LocationCount() && i < 8; ++i) guarded([&] { (void)d.LocationName(i); });
    for (int32_t i = 1; i <= d.TimeStepCount() && i < 8; ++i) guarded([&] { (void)d.TimeStepLabel(i); });
    ovndata::SingleArray a;
    // Series 2 is asked for even when the file holds a single one.
    for (int32_t s : {1, 2, int32_t(d.SeriesCount())}) {
        guarded([&] { (void)d.GetDataSeries(s, a); });
        guarded([&] { (void)d.GetDataHistory(s, 1, a); });
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::guiEnvironment();
    fuzz::quietToolMessages();
    if (size < 1) return 0;
    // The remainder picks the case: 0 and 1 are TDL, 2 is PST, 3 is HIS and 4 is MAP, so a first
    // byte of 7 gives PST.
    const int kind = data[0] % 5;
    const auto parts = fuzz::splitParts(fuzz::bytesOf(data + 1, size - 1), 3);
    // The folder outlives one input, and a TDL case writes just one of these two files. Without
    // the removal a run.cal from an earlier input would lie beside the run.tdk of this one.
    for (const char* stale : {"run.cal", "run.tdk"}) QFile::remove(fuzz::folder().filePath(QLatin1String(stale)));
    // Companions get the same base name as the main file and must be written before it is opened.
    auto file = [&](const char* name, std::size_t part) { return fuzz::writeFile(QLatin1String(name), parts[part]); };
    switch (kind) {
    case 0:
    case 1: {
        const QString tdl = file("run.tdl", 0);
        file("run.tst", 1);
        file(kind == 0 ? "run.cal" : "run.tdk", 2);
        useMapped(tdl);
        break;
    }
    case 2: {
        const QString pst = file("run.pst", 0);
        file("run.stu", 1);
        usePst(pst);
        break;
    }
    case 3: {
        const QString his = file("run.his", 0);
        file("run.hia", 1);
        useMapped(his);
        break;
    }
    default: {
        const QString map = file("run.map", 0);
        file("run.maa", 1);
        useMapped(map);
        break;
    }
    }
    return 0;
}
