#pragma once
// The report's title header: an RTF file in the program folder, or a
// generated centred title line with the program's version.
#include <QString>

namespace report {

// The first existing candidate, in this order: the program folder with the
// translation of "header", the major version ("0") and the minor version
// ("00") and ".rtf"; the same with the untranslated "header"
// (header200.rtf for version 2.0). Sets `path` to it and returns true, or
// sets it empty and returns false.
bool FindHeaderFile(QString& path);

// "{\rtf1\ansi {\fonttbl{\f0\fswiss\fcharset0\fprq2 Arial;}}\par\qc\f0\fs28\b "
// + title + " " + version (2.00.0010) + "}". The title is the translated
// product word.
QString GeneratedHeaderRtf();

// The version text major.minor("00").revision("0000").
QString programVersionText();

} // namespace report
