#pragma once
// Writing RTF text: the encoding of characters outside 7-bit ASCII and the
// escaping of the characters RTF reserves. The program writes its rich text
// by hand (control words and groups); these helpers make the texts that go
// into it safe.
#include <QString>

namespace forms {

// Characters above 127 as RTF escapes: "\'hh" for characters of the
// Windows-1252 code page, "\uN?" for the others. Backslashes and braces are
// left alone, so a text may carry its own control words and groups.
QString rtfEncode(const QString& text);

// A literal text: backslash and braces escaped ("\\", "\{", "\}") and the
// characters above 127 encoded as rtfEncode does. Use it for data (names,
// codes, descriptions), which must never act as markup.
QString rtfEscape(const QString& text);

} // namespace forms
