#pragma once
// The runtime's string functions with their 1-based positions and edge rules.
// Comparisons are binary (exact code units) unless stated.
#include <QString>
#include <QStringList>

namespace vb {

// Trim, LTrim, RTrim: spaces (U+0020) only, not tabs or line ends.
QString Trim(const QString& s);
QString LTrim(const QString& s);
QString RTrim(const QString& s);

// Left/Right: the first/last n characters (all when n > Len); 5 when n < 0.
QString Left(const QString& s, int n);
QString Right(const QString& s, int n);
// Mid(s, start[, length]): 1-based start; 5 when start < 1 or length < 0;
// "" when start lies past the end. length < 0 as default means "the rest".
QString Mid(const QString& s, int start, int length = -1);
// Mid statement: replaces characters of s from start with those of
// replacement (no longer than the rest of s, nor than length when given).
void MidAssign(QString& s, int start, const QString& replacement, int length = -1);

// InStr([start,] s, find): 1-based position of find in s, 0 when absent.
// In this order: 5 when start < 1; 0 when s is empty; start when find is
// empty; 0 when start > Len(s). caseInsensitive is the runtime's text compare.
int InStr(const QString& s, const QString& find, bool caseInsensitive = false);
int InStr(int start, const QString& s, const QString& find, bool caseInsensitive = false);
// InStrRev(s, find[, start]): position of the last occurrence at or before
// start (-1 = from the end).
int InStrRev(const QString& s, const QString& find, int start = -1, bool caseInsensitive = false);

int Len(const QString& s);
QString UCase(const QString& s);
QString LCase(const QString& s);
QString Space(int n);                  // 5 when n < 0
QString StringOf(int n, QChar c);      // String(n, c); 5 when n < 0
QString Replace(const QString& s, const QString& find, const QString& with, bool caseInsensitive = false);
// StrComp: -1, 0 or 1.
int StrComp(const QString& a, const QString& b, bool caseInsensitive = false);

// Split: an empty text gives an empty list (the runtime's array with upper
// bound -1); otherwise every piece, empty ones included. An empty delimiter
// gives the whole text as the one piece.
QStringList Split(const QString& s, const QString& delimiter = QStringLiteral(" "));
QString Join(const QStringList& parts, const QString& delimiter = QStringLiteral(" "));

// Chr/Asc through the 8-bit code page (Windows-1252): Chr(128) = "€",
// Asc("€") = 128. Chr raises 5 outside 0..255; Asc raises 5 on "". ChrW/AscW
// work on UTF-16 code units.
QString Chr(int code);
int Asc(const QString& s);
QString ChrW(int code);
int AscW(const QString& s);

// Like (pattern matching with ?, *, #, [list], [!list]), binary compare
// unless caseInsensitive.
bool Like(const QString& s, const QString& pattern, bool caseInsensitive = false);

} // namespace vb
