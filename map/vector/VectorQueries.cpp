/*
 * Answers questions about a vector file straight from the file, opening it anew for each call and
 * keeping no state in between. The header's tag decides how IDs and index entries are read; with
 * an unknown tag a query returns true without reading a vector. IDs and names share one loop that
 * differs only in the reader passed to it. Points and extents go through the index entries, whose
 * integer coordinates Grid turns into world coordinates.
 */
#include "map/vector/VectorQueries.h"

#include "map/vector/VectorFile.h"
#include "vb/Conversion.h"
#include "vb/Error.h"

using namespace ovnMap;

namespace {

// Linear mapping from the file's integer extent to its world extent. With 0..1000 standing for
// 0..100 the factor is 0.1, and 250 becomes 25. It keeps a pointer to the header, which must
// therefore outlive it.
struct Grid {
    double fx = 0, fy = 0;
    const TMPLHeader* h = nullptr;
    explicit Grid(const TMPLHeader& header) : h(&header)
    {
        // The integer bounds are subtracted as doubles, since the difference of two int32_t values
        // can overflow.
        fx = vb::Div(header.Extent.xMax - header.Extent.xMin, double(header.IntExtent.xMax) - header.IntExtent.xMin);
        fy = vb::Div(header.Extent.yMax - header.Extent.yMin, double(header.IntExtent.yMax) - header.IntExtent.yMin);
    }
    TPointDouble world(int32_t x, int32_t y) const
    {
        return {fx * (double(x) - h->IntExtent.xMin) + h->Extent.xMin, fy * (double(y) - h->IntExtent.yMin) + h->Extent.yMin};
    }
    TRectDouble world(const TRectLong& r) const
    {
        const TPointDouble a = world(r.xMin, r.yMin), b = world(r.xMax, r.yMax);
        return {a.X, a.Y, b.X, b.Y};
    }
};

int generation(const TMPLHeader& h)
{
    if (h.Tag == QLatin1String("MPL3.0")) return 3;
    if (h.Tag == QLatin1String("MVL4.0")) return 4;
    return 0;
}

// Reads one text per vector; false when the header is not valid, there are
// no vectors or a read failed.
template <class Read>
bool readTexts(const QString& FileName, std::vector<QString>& out, Read read)
{
    QString version;
    TMPLHeader h;
    const auto file = OpenMPLFile(FileName, version, h);
    if (!file || h.Count < 1) return false;
    const int gen = generation(h);
    if (gen == 0) return true;
    // Count comes from the file and may be damaged: a count of 2,000,000,000 in a file of 4,000
    // bytes allocates 4,000 texts, and the check below then makes the result false.
    out.assign(size_t(std::min<int64_t>(h.Count, file->size())), QString()); // never more texts than bytes
    bool ok = out.size() == size_t(h.Count);
    // Running position for readers whose texts have no fixed place; it has to survive from one
    // call to the next.
    int64_t at = h.IDDataOffset;
    for (size_t i = 0; i < out.size(); ++i) {
        try {
            // Each text is caught on its own, so one failure leaves that text empty and the loop
            // goes on. A reader that advances `at` only after a successful read stays at the
            // failed position, so its later texts stay empty too.
            out[i] = read(*file, h, gen, int32_t(i + 1), at).trimmed();
        } catch (const vb::Error&) {
            ok = false;
        }
    }
    return ok;
}

} // namespace

bool ReadMPLVectorIDs(const QString& FileName, std::vector<QString>& VecIDs)
{
    return readTexts(FileName, VecIDs, [](const MplFile& f, const TMPLHeader& h, int gen, int32_t i, int64_t& at) {
        // Older IDs are fixed fields of 8 bytes, so vector 3 starts 16 bytes after IDOffset.
        if (gen == 3) return f.fixedStringAt(h.IDOffset + int64_t(i - 1) * 8, 8);
        // The newer generation's IDs follow each other from IDDataOffset.
        const QString s = f.countedStringAt(at);
        // Steps over the length byte and the text: an ID of three characters takes 4 bytes. The
        // unsigned cast keeps lengths above 127 from turning negative.
        at += 1 + uint8_t(*f.at(at, 1));
        return s;
    });
}

bool ReadMPLVectorNames(const QString& FileName, std::vector<QString>& VecNames)
{
    return readTexts(FileName, VecNames, [](const MplFile& f, const TMPLHeader& h, int, int32_t i, int64_t&) {
        return vectorNameAt(f, h, i);
    });
}

bool ReadMPLVectorPoints(const QString& FileName, int32_t VectorIndex, int32_t& VectorType, TRectDouble& VectorExtent,
                         int32_t& NrOfSections, std::vector<int32_t>& Sections, std::vector<TPointDouble>& Pnts)
{
    QString version;
    TMPLHeader h;
    const auto file = OpenMPLFile(FileName, version, h);
    if (!file) return false;
    const int gen = generation(h);
    if (gen == 0) return true;
    if (VectorIndex < 1 || VectorIndex > h.Count) vb::raise(vb::err::SubscriptOutOfRange);
    const MplIndexEntry e = file->indexEntry(h, gen == 4, VectorIndex);
    // The older generation's type is in the low four bits: a stored 18 is type 2.
    VectorType = gen == 4 ? e.VectorType : (e.VectorType & 15);
    NrOfSections = e.NrOfSections;
    const Grid grid(h);
    std::vector<int32_t> sections;
    std::vector<POINTAPI> points;
    // A single point has no coordinates to read elsewhere: the lower corner of its index extent is
    // the point. Sections is left as the caller passed it.
    if (VectorType == 1) {
        points.push_back({e.IntExtent.xMin, e.IntExtent.yMin});
    } else {
        if (NrOfSections < 1) vb::raise(vb::err::SubscriptOutOfRange);
        readVectorData(*file, h, e, sections, points);
        Sections = sections;
    }
    // Extent and points are set only after the data was read, so when that raises they keep their
    // old values, while VectorType and NrOfSections are already changed.
    VectorExtent = grid.world(e.IntExtent);
    Pnts.clear();
    for (const auto& p : points) Pnts.push_back(grid.world(p.X, p.Y));
    return true;
}

bool ReadMPLVectorExtents(const QString& FileName, const std::vector<int32_t>& Selection, std::vector<TRectDouble>& Extent)
{
    QString version;
    TMPLHeader h;
    const auto file = OpenMPLFile(FileName, version, h);
    if (!file) return false;
    const int gen = generation(h);
    // Sized before anything can fail, so Extent[i] belongs to Selection[i] on every return of
    // true.
    Extent.assign(Selection.size(), TRectDouble{});
    if (gen == 0) return true;
    try {
        const Grid grid(h);
        for (size_t i = 0; i < Selection.size(); ++i) {
            if (Selection[i] < 1 || Selection[i] > h.Count) continue;
            try {
                Extent[i] = grid.world(file->indexEntry(h, gen == 4, Selection[i]).IntExtent);
            } catch (const vb::Error&) {
                // An entry beyond the file keeps its zero rectangle.
            }
        }
    } catch (const vb::Error&) {
        // A grid of no width: every rectangle stays zero.
    }
    return true;
}
