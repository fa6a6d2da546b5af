#pragma once
// The writing half of every binary copy of a text grid (ASCII, point-list,
// KDH and TXT grids): a new little-endian BIL file under a unique name,
// rows converted to the chosen value type, the running minimum and maximum
// of the values that differ from NoData, and at the end the header written
// and read back and the statistics file written. A copy that does not
// finish removes its .bil and .hdr.
#include "map/contracts/Records.h"
#include "map/rasterinfo/BilData.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace ovninfo {

class BinaryCopy {
public:
    BinaryCopy() = default;
    ~BinaryCopy();
    BinaryCopy(const BinaryCopy&) = delete;
    BinaryCopy& operator=(const BinaryCopy&) = delete;

    // Names the copy <folder>/<unique>_<base of source.FileName> (folder
    // empty: the system's temporary folder) and creates its .bil
    // exclusively. The work header is source with Layout "BIL", ByteOrder
    // "I", one band, no skipped bytes and the rows of fileType. False when
    // the type is unknown or no file can be made.
    bool begin(const TTopoHeaderExt& source, int32_t fileType, const QString& folder);

    const TTopoHeaderExt& header() const { return work_; }
    const QString& dataFile() const { return work_.FileName; }

    // Counts a value in the minimum and maximum unless it equals NoData.
    void track(double value)
    {
        if (value != work_.NoData)
            range_.add(value);
    }
    // Converts one row of values (each first tracked when track is set) and
    // appends it; raises 6 for a value the type cannot hold, 57 when the
    // write fails.
    void writeRow(const double* values, int32_t count, bool trackValues = true);
    // Closes the data file (for writers that go through the cell writer).
    void closeData();

    // Closes the data file, writes the .hdr, reads it back into out, writes
    // the .stx (band 1, minimum and maximum or NoData). False when the
    // header cannot be written or read back.
    bool finish(double& maximum, double& minimum, bool& found, TTopoHeaderExt& out);

private:
    void removeFiles();

    TTopoHeaderExt work_;
    QString placeholder_;
    QString headerFile_;
    QString statisticsFile_;
    int fd_ = -1;
    int32_t bytes_ = 0;
    bool done_ = false;
    RunningRange range_;
    std::vector<char> row_;
};

// A value in the type of an output of b bytes per value: 1 unsigned byte,
// 2 signed 16 bits (both rounded half to even), 4 single, 8 double; raises
// 6 when it does not fit. Writes b bytes, little-endian, at out.
void storeValue(double value, int32_t b, char* out);

} // namespace ovninfo
