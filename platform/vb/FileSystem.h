#pragma once
// The runtime's file-system statements and functions on Linux paths.
// Attributes keep the runtime's bits; a file whose name starts with '.' is
// hidden; a file without write permission for its owner is read-only.
//
// Errors: 52 for an empty or unusable name, 53 file not found, 76 path not
// found, 75 path/file access error, 58 file already exists, 70 permission
// denied, 5 invalid argument.
#include "vb/DateTime.h"

#include <QString>
#include <cstdint>

namespace vb {

enum FileAttribute : int {
    vbNormal = 0,
    vbReadOnly = 1,
    vbHidden = 2,
    vbSystem = 4,
    vbVolume = 8,
    vbDirectory = 16,
    vbArchive = 32,
};

// Dir(pattern, attributes): the first name (without folder) matching the
// pattern's last part ('*' and '?' wildcards, compared without case as the
// runtime's file system did); "" when none. Plain files always qualify;
// hidden files and folders only when their bits are asked for (vbHidden,
// vbDirectory). Names come in sorted order. A pattern naming a folder ("dir/")
// lists its contents. Dir() continues with the next name of the last pattern;
// 5 when there was none.
QString Dir(const QString& pattern, int attributes = vbNormal);
QString Dir();

// GetAttr: the attribute bits of a file or folder (53/76 when missing).
int GetAttr(const QString& path);
// SetAttr: only the read-only bit has an effect (owner write permission).
void SetAttr(const QString& path, int attributes);
// FileDateTime: the last modification time as a date serial (local time).
double FileDateTime(const QString& path);
// FileLen: size in bytes (53 when missing).
int64_t FileLen(const QString& path);
// True when the path names an existing file or folder; never raises.
bool FileExists(const QString& path);

// Kill: deletes the files matching the pattern (wildcards in the last part);
// 53 when none matched; 75 when one cannot be deleted.
void Kill(const QString& pattern);
// Name old As new: renames or moves; 53 when old is missing, 58 when new
// exists.
void Name(const QString& oldPath, const QString& newPath);
// FileCopy: copies, replacing the target; 53 when the source is missing.
void FileCopy(const QString& source, const QString& destination);
// MkDir: 75 when it exists, 76 when its parent is missing.
void MkDir(const QString& path);
// RmDir: 76 when missing, 75 when not empty.
void RmDir(const QString& path);
// CurDir and ChDir (76 when the folder is missing). ChDrive has nothing to
// do on a system without drive letters and accepts any argument.
QString CurDir();
void ChDir(const QString& path);
inline void ChDrive(const QString&) {}

// Wildcard match of one name part ('*', '?', case-insensitive).
bool matchesWildcard(const QString& name, const QString& pattern);

} // namespace vb
