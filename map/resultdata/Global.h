#pragma once
// Small routines the result readers and the facade share: file existence,
// path splitting, fixed-width text fields and blank-separated words.
//
// Names may come from files made on Windows: "\" and "/" both separate
// folders, and a name that does not exist exactly is looked up through the
// tools library's path policy (see map/tools/Paths.h).
#include <QString>
#include <cstdint>

namespace ovndata {

// The name to open for a path: the path itself when it exists, otherwise the
// path resolved by tools::resolvePath against the current folder.
QString localPath(const QString& path);

// True when a plain, not hidden file exists for the path (wildcards in the
// last part match any such file); folders, empty and unusable paths are not.
bool FileExists(const QString& path);

// Splits a path into drive ("C:" or empty), folder (with a leading
// separator, without the trailing one), name and extension. The name ends at
// the FIRST dot after the last separator: "result.old.his" gives the name
// "result" and the extension "old.his". Always true.
bool SplitPath(const QString& path, QString& drive, QString& folder, QString& name, QString& extension);

// The extension after the LAST dot of the file name (empty when it has
// none), trimmed; "run.v2.his" gives "his". The readers are chosen by it.
QString lastExtension(const QString& path);

// The path up to and including its last separator (searched after the
// first colon); up to the colon when there is no separator; otherwise "".
QString GetFilePath(const QString& path);

// The text before its first NUL; without a NUL, the text trimmed of blanks.
QString StripNull(const QString& text);

// The first blank-separated word after leading blanks; text keeps what
// follows the blank after it, with leading blanks removed.
QString NextToken(QString& text);

// A 16-bit value read as unsigned.
int32_t UIntToLong(int16_t value);

// The path with its last four characters replaced by extension (".cal").
QString replaceLastFour(const QString& path, const QString& extension);

} // namespace ovndata
