#pragma once
// Lists every file below a folder whose name matches a wildcard pattern
// ("*", "?", without regard to case), descending into all sub-folders. The
// matches of a folder come before those of its sub-folders, which are
// searched depth first in name order. Paths are folder + "/" + name (a
// folder given with backslashes or a trailing separator gives the same).
// Symbolic links to folders are not followed and no folder is searched
// twice, so a link or mount loop cannot recurse without end; a pattern that
// matches a sub-folder lists it as well. A folder or pattern that cannot be
// a path (IsPathName) finds nothing.
#include "vb/Array.h"

#include <QString>

// Fills Files (from 1) and returns the number found; 0, with Files holding
// what it held at that moment, when nothing was found or the search failed.
int32_t FindFiles(const QString& Folder, const QString& Pattern, vb::Array<QString>& Files);
// One level of the search; Folder gets its trailing separator.
void FindFilesRecursive(QString& Folder, const QString& Pattern, int32_t& FileCount, vb::Array<QString>& Files);
// Whether a name can be a path on this system: no NUL character (the system
// would read only the text before it) and not longer than a path may be.
bool IsPathName(const QString& Name);
// The text up to its first NUL character.
QString TrimNull(const QString& Text);
