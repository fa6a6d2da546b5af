#pragma once
// Reading and writing the small Windows-1252 side files of the raster
// library: lines read with CR LF, LF or CR; lines written with CR LF and
// saved whole (a temporary file renamed over the old one).
#include <QString>
#include <QStringList>

#include <optional>

namespace ovninfo {

// The lines of a text file; nullopt when it cannot be read.
std::optional<QStringList> readLines(const QString& name);
// Writes the lines, each ended by CR LF; false when the file cannot be
// written (an old file then stays as it was).
bool writeLines(const QString& name, const QStringList& lines);

// A token that reads as a number as a whole ('.' as decimal point).
bool isPlainNumber(const QString& token);

} // namespace ovninfo
