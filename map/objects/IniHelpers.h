#pragma once
// The value-object library's INI routines: profile reads and writes with the
// old buffer semantics and the field splitter used on settings lines.
#include <QString>

#include <cstdint>

namespace ovnMObj {

// Writes the cached copy of the file to disk (writes are never cached here).
void FlushIniFile(const QString& fileName);
// Removes the section with all its keys.
void DeleteIniSection(const QString& section, const QString& fileName);
// The value of the key; the default when the key is missing or empty.
QString ReadIniValue(const QString& section, const QString& key, const QString& defaultValue,
                     const QString& fileName);
// Writes the key, creating file and section as needed; non-zero on success,
// 0 when the file cannot be written. Never raises.
int32_t WriteIniValue(const QString& section, const QString& key, const QString& value, const QString& fileName);
// Field Index (from 1) of the text; runs of delimiters separate like one, an
// index beyond the last field or below 1 gives the last field.
QString ParseField(const QString& text, const QString& delimiter, int32_t Index);

} // namespace ovnMObj
