#pragma once
// ovnCSV_IO: comma-separated text files as tables of strings. A table is
// indexed [column][row]; column 0 and row 0 are not used, cells run from
// [1][1]. Every column vector of a table has the same length.
#include "com/Object.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace tools {

using StringTable = std::vector<std::vector<QString>>;

class ovnCSV_IO : public virtual com::Object {
public:
    static constexpr com::Guid CLSID = com::guid("{D786B06E-35DC-11D2-B5A5-00104B415ED9}");
    static constexpr com::Guid IID = com::guid("{D786B06D-35DC-11D2-B5A5-00104B415ED9}");
    std::vector<com::Guid> interfaceIds() const override { return {IID}; }

    // Reads the file into o_CSVData, sized (0..columns, 0..rows). The first
    // i_NrOfRecords2Search + 1 lines decide the number of columns; longer
    // later lines are cut to it. Cells lose surrounding blanks, one leading
    // and one trailing double quote. An empty file leaves o_CSVData as it
    // was. A file that cannot be read is reported once in a message box
    // ("<description>in READi_CSVFile subroutine") and leaves o_CSVData as it
    // was.
    void ReadCSVFile(const QString& i_CSVFile, StringTable& o_CSVData,
                     int32_t i_NrOfRecords2Search = 2147000000) const;

    // Writes rows 1.. and columns 1.. of the table, a cell that holds a comma
    // in double quotes, each line ended by CR LF. Raises 9 for a table
    // without cells and 75/76 when the file cannot be written.
    void WriteCSVFile(const QString& i_CSVFile, const StringTable& i_CSVData) const;

    // The line splitter the reader uses: fields from element 1 on, the count
    // as result. Delimiters after an unquoted field collapse; an empty field
    // directly after a quoted one stays.
    static int32_t SplitCsvLine(const QString& line, const QString& delimiter, QStringList& fields);
};

} // namespace tools
