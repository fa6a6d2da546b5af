// One side of the importer's memory comparison, run in a process of its own
// so that its peak resident size is its own (bench_import measures it):
//   bench_import_driver read <file> [<id field>]   every vector through CImport
//   bench_import_driver convert <file> <out.mpl>   FileConvert to MVL4.0
//   bench_import_driver write <folder> <polygons>  the benchmark's files
// It prints the number of vertices read (for convert, 0) and its peak
// resident size in kilobytes. Opening and reading are a function of their
// own, so a profiler can count their instructions alone
// (valgrind --tool=callgrind --toggle-collect=readAllVectors).
#include "bench/ImportBenchFiles.h"
#include "bench/PeakResident.h"

#include <QString>

#include <cstdio>
#include <cstring>

extern "C" __attribute__((noinline)) long long readAllVectors(const QString& file, int32_t idField)
{
    return importbench::importAll(file, idField);
}

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s read <file> [<id field>] | convert <file> <out.mpl> | write <folder> <n>\n", argv[0]);
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[2]);
    if (std::strcmp(argv[1], "write") == 0 && argc == 4) {
        const int n = std::atoi(argv[3]);
        importbench::writeShape(file, n);
        importbench::writeDxf(file, n);
        importbench::writeMif(file, n);
        return 0;
    }
    if (std::strcmp(argv[1], "read") == 0) {
        const long long vertices = readAllVectors(file, argc > 3 ? std::atoi(argv[3]) : 0);
        if (vertices < 0) return 1;
        std::printf("%lld %ld\n", vertices, peakResidentKilobytes());
        return 0;
    }
    CImport importer;
    if (!importer.FileOpen(file)) return 1;
    if (std::strcmp(argv[1], "convert") == 0 && argc == 4) {
        if (!importer.FileConvert(QString::fromLocal8Bit(argv[3]))) return 1;
        std::printf("0 %ld\n", peakResidentKilobytes());
        return 0;
    }
    return 2;
}
