#pragma once
// How names written on another system are found on Linux.
//
// Map documents, settings files and tile lists may hold names such as
// "..\data\Roads.SHP", "C:\maps\x.shp" or "\\srv\shr\x.shp". The policy:
// - both "\" and "/" separate;
// - a relative name is taken relative to a given base folder (the folder of
//   the document that holds it, or the program folder), "." and ".." parts
//   resolved;
// - a name with a drive letter ("C:\maps\x.shp") or a network name cannot be
//   reached as such: the name's own folders are tried from the file-system
//   root, then the file name alone in the base folder;
// - when the exact name does not exist, each part is looked up without
//   regard to case (the first match in sorted order wins), so "Roads.SHP"
//   finds "roads.shp". A name is never upper- or lower-cased as a whole.
#include <QString>

#include <optional>

namespace tools {

// Backslashes become slashes; nothing else changes.
QString toSlashes(const QString& name);

// True for "C:", "C:\..." and "C:/..." names.
bool hasDriveLetter(const QString& name);

// The existing path, found exactly or part by part without regard to case;
// nullopt when there is none. The path must be absolute or relative to the
// current directory and use "/".
std::optional<QString> findCaseInsensitive(const QString& path);

// The Linux path of a name by the policy above: the existing file or folder
// when one is found; otherwise the first candidate (cleaned) with its folder
// found as above when that exists, so a caller can create the file or report
// the missing name. An empty name gives "".
QString resolvePath(const QString& name, const QString& baseFolder);

} // namespace tools
