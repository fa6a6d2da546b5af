#pragma once
// The 8-bit Windows-1252 code page, the form in which language files, the
// trace log, exports and other 8-bit texts are stored. All 256 bytes map to a
// character and back; the five bytes the code page leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of the same number.
#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringView>

namespace vb {

// Bytes -> text: every byte becomes exactly one character.
QString fromCp1252(QByteArrayView bytes);

// Text -> bytes: one byte per character; a character the code page cannot
// hold becomes '?'.
QByteArray toCp1252(QStringView text);

// One character: the byte for it, or '?' when it has none.
char toCp1252(QChar c);
// One byte: its character.
QChar fromCp1252(char byte);

} // namespace vb
