// OGR's side of the importer's memory comparison, in a process of its own
// (linked with libgdal only): every feature of the file's first layer read
// through OGR's feature loop, as bench_import's reading benchmarks do.
//   bench_import_driver_ogr read <file>
// Prints the number of vertices read and its peak resident size in
// kilobytes. The loop is a function of its own for
// a profiler (valgrind --tool=callgrind --toggle-collect=ogrReadAll).
#include "bench/ImportBenchOgr.h"
#include "bench/PeakResident.h"

#include <cstdio>
#include <cstring>

extern "C" __attribute__((noinline)) long long ogrReadAll(const char* file)
{
    long long ids = 0;
    return importbench::ogrReadAll(file, ids);
}

int main(int argc, char** argv)
{
    if (argc != 3 || std::strcmp(argv[1], "read") != 0) {
        std::fprintf(stderr, "usage: %s read <file>\n", argv[0]);
        return 2;
    }
    GDALAllRegister();
    const long long vertices = ogrReadAll(argv[2]);
    if (vertices < 0) return 1;
    std::printf("%lld %ld\n", vertices, peakResidentKilobytes());
    return 0;
}
