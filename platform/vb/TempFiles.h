#pragma once
// Temporary file names in the old form: at most the first three characters of
// a prefix, up to four upper-case hexadecimal digits, ".tmp" ("VLM1A2F.tmp").
#include <QString>

namespace vb {

// The folder for temporary files, ending in '/'; empty when there is none
// (TMPDIR names a folder that does not exist).
QString tempPath();

// GetTempFileName(folder, prefix, unique):
// - unique == 0: finds a name that does not exist yet and creates the file
//   (empty, exclusively, so two callers never get the same name); returns
//   the full path.
// - unique != 0: only builds the name from the lowest 16 bits of unique; no
//   file is created.
// Raises 76 when the folder does not exist, 75 when no file can be created
// there (or every name is taken), 52 when the prefix's first three
// characters hold a '/' (a name must stay inside the folder).
QString tempFileName(const QString& folder, const QString& prefix, unsigned unique = 0);

} // namespace vb
