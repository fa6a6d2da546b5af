#pragma once
// ovnCSV_IO: comma-separated text files as tables of strings. A table is
// indexed (column, row); column 0 and row 0 are not used, cells run from
// (1, 1).
#include "com/Object.h"
#include "map/tools/StringTable.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace tools {

class ovnCSV_IO : public virtual com::Object {
public:
    static constexpr com::Guid CLSID = com::guid("{D786B06E-35DC-11D2-B5A5-00104B415ED9}");
    static constexpr com::Guid IID = com::guid("{D786B06D-35DC-11D2-B5A5-00104B415ED9}");
    std::vector<com::Guid> interfaceIds() const override { return {IID}; }

    // Reads the file into o_CSVData, sized (0..columns, 0..rows). The first
    // i_NrOfRecords2Search + 1 records decide the number of columns; longer
    // later records are cut to it. Unquoted cells lose surrounding blanks, one
    // leading and one trailing double quote; a quoted cell is kept as it
    // stands between its quotes, a doubled quote read as one, and may run
    // over line breaks. An empty file leaves o_CSVData as it
    // was. A file that cannot be read is reported once in a message box
    // ("<description>in READi_CSVFile subroutine") and leaves o_CSVData as it
    // was.
    void ReadCSVFile(const QString& i_CSVFile, StringTable& o_CSVData,
                     int32_t i_NrOfRecords2Search = 2147000000) const;

    // Writes rows 1.. and columns 1.. of the table, each line ended by CR LF.
    // A cell that would not read back as it is (a comma, a quote, a line
    // break, blanks at an end, or empty before a later cell of its row) is
    // written in double quotes with its quotes doubled; others as they are. Raises 9 for a table
    // without cells and 75/76 when the file cannot be written.
    void WriteCSVFile(const QString& i_CSVFile, const StringTable& i_CSVData) const;

    // The splitter the reader uses: fields from element 1 on, the count as
    // result. Delimiters after an unquoted field collapse; an empty field
    // directly after a quoted one stays; a quoted field loses its quotes and
    // reads a doubled quote as one.
    static int32_t SplitCsvLine(const QString& line, const QString& delimiter, QStringList& fields);
};

} // namespace tools
