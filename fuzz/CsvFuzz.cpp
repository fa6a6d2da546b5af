// CSV files: reading, and writing what was read, which must read back as the
// same table.
#include "FuzzSupport.h"
#include "QuietTools.h"

#include "map/tools/ovnCSV_IO.h"
#include "vb/Error.h"

// Reads the input as a table, writes it and reads the copy back, trapping if the size or a
// compared cell differs, then splits the raw bytes as one line.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::quietToolMessages();
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QString file = fuzz::writeFile(QStringLiteral("fuzz.csv"), bytes);
    tools::ovnCSV_IO csv;
    tools::StringTable table;
    csv.ReadCSVFile(file, table);
    tools::StringTable first;
    csv.ReadCSVFile(file, first, 0);
    // An empty table skips both the round trip and the splitter below.
    if (table.empty()) return 0;

    const QString copy = fuzz::folder().filePath(QStringLiteral("copy.csv"));
    csv.WriteCSVFile(copy, table);
    tools::StringTable back;
    csv.ReadCSVFile(copy, back);
    fuzz::require(back.columns() == table.columns() && back.rows() == table.rows());
    // Cells are addressed column first; row 0 and column 0 are not compared.
    for (std::size_t r = 1; r < table.rows(); ++r)
        for (std::size_t c = 1; c < table.columns(); ++c) fuzz::require(back(c, r) == table(c, r));

    QStringList fields;
    (void)tools::ovnCSV_IO::SplitCsvLine(QString::fromLatin1(bytes), QStringLiteral(";"), fields);
    return 0;
}
