// The vector importer: all six formats and both conversions. The first byte
// chooses the format (BNA, E00, MOSS, shape file, MIF, DXF), the second the
// options (which vector types are returned, the ID and name attributes,
// attribute import, and whether a failure is ignored or ends the
// operation); the rest is the files of one input, cut at "@@@@": the file,
// and for a shape file its index, table and an ArcView legend, for MIF its
// MID rows. The file is read vector by vector with its attributes and
// summary, then converted into an own vector file of each generation
// (MPL3.0 and MVL4.0), which a map loads and draws.
#include "MapSupport.h"

#include "map/import/Import.h"
#include "map/vector/VectorLayer.h"

#include <QDir>

#include <algorithm>
#include <iterator>

namespace {

struct Format {
    const char* file;
    std::vector<const char*> companions; // written beside it, in part order
};

void configure(CImport& importer, int options)
{
    importer.setReturnPolygons(!(options & 1));
    importer.setReturnLines(!(options & 2));
    importer.setReturnPoints(!(options & 4));
    importer.setImportAttributes(options & 8);
    importer.setIDAttribute((options >> 4) & 3);
    importer.setNameAttribute((options >> 6) & 1);
    importer.ImportError.connect([options](QString&, QString&, int32_t& reply) {
        // Retry would repeat the same failure for ever.
        reply = (options & 128) ? CImport::kReplyIgnore : CImport::kReplyAbort;
    });
}

void readVectors(CImport& importer)
{
    QString id, name;
    int32_t type = 0, sections = 0;
    std::vector<int32_t> counts;
    std::vector<TPointDouble> points;
    double position = 0;
    TRectDouble extent;
    // Every call reads or ends; the bound only keeps a run short. The E00
    // reader lets its errors reach the caller.
    for (int i = 0; i < 10000; ++i) {
        bool read = false;
        fuzz::guarded([&] { read = importer.GetNextVectorExt(id, name, type, sections, counts, points, position, extent); });
        if (!read) break;
        // What a caller walks: the first sections counts, and that many
        // points.
        fuzz::require(sections >= 0 && size_t(sections) <= counts.size());
        int64_t total = 0;
        for (int32_t k = 0; k < sections; ++k) {
            fuzz::require(counts[size_t(k)] >= 0);
            total += counts[size_t(k)];
        }
        fuzz::require(total <= int64_t(points.size()));
        for (int16_t a = 1; a <= std::min<int32_t>(importer.NrOfAttributes(), 4); ++a) (void)importer.AttributeValue(a);
    }
    for (int16_t a = 1; a <= std::min<int32_t>(importer.NrOfAttributes(), 4); ++a) {
        (void)importer.AttributeField(a);
        int32_t n = 0;
        vb::Array<QString> values;
        fuzz::guarded([&] { (void)importer.GetAttributeValues(a, n, values, vc_All); });
        fuzz::guarded([&] { (void)importer.GetAttributeValues(a, n, values, vc_Unique); });
    }
    (void)importer.GetLastErrorMessage();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::mapEnvironment();
    CImport::registerImporter();
    ovnMap::registerVectorLayerKinds();
    if (size < 2) return 0;
    static const Format formats[] = {{"v.bna", {}},
                                     {"v.e00", {}},
                                     {"v.mos", {}},
                                     {"v.shp", {"v.shx", "v.dbf", "code.avl"}},
                                     {"v.mif", {"v.mid"}},
                                     {"v.dxf", {}}};
    const Format& format = formats[data[0] % std::size(formats)];
    const int options = data[1];
    const auto parts = fuzz::splitParts(fuzz::bytesOf(data + 2, size - 2), int(format.companions.size()) + 1);
    QDir(fuzz::folder().path()).removeRecursively();
    QDir().mkpath(fuzz::folder().path());
    const QString file = fuzz::writeFile(QString::fromLatin1(format.file), parts[0]);
    for (size_t i = 0; i < format.companions.size(); ++i)
        fuzz::writeFile(QString::fromLatin1(format.companions[i]), parts[i + 1]);

    {
        CImport importer;
        configure(importer, options);
        bool open = false;
        fuzz::guarded([&] { open = importer.FileOpen(file); });
        if (!open) return 0;
        readVectors(importer);
        fuzz::guarded([&] {
            TRectDouble extent;
            (void)importer.GetFileExtent(extent);
            (void)importer.GetLineCount();
            (void)importer.GetPointCount();
            (void)importer.GetPolygonCount();
        });
        fuzz::guarded([&] { (void)importer.FileClose(); });
    }
    for (const char* generation : {"3.0", "4.0"}) {
        CImport importer;
        configure(importer, options);
        importer.setMPLFormat(QString::fromLatin1(generation));
        if (format.companions.size() == 3)
            importer.setImportAvlFiles(fuzz::folder().filePath(QStringLiteral("code.avl")) + QChar(u'\0'));
        const QString out = fuzz::folder().filePath(QStringLiteral("out") + QString::fromLatin1(generation).left(1)
                                                    + QStringLiteral(".mpl"));
        bool converted = false;
        fuzz::guarded([&] { converted = importer.FileOpen(file) && importer.FileConvert(out); });
        ovnMap::clearPendingError();
        if (!converted) continue;
        CMap map;
        fuzz::guarded([&] { (void)map.Layers()->Add(out); });
        ovnMap::clearPendingError();
        if (map.Layers()->Count() > 0) fuzz::useMap(map);
    }
    return 0;
}
