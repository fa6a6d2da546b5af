#pragma once
// Reading RTF into a QTextDocument: the RTF the program writes (font table,
// \f, \fs, \b, \i, \ul, \par, \pard, \qc, \tab, \line, \'hh, \uN) and header
// files written by other programs. Destinations it does not show (colour
// table, stylesheet, information, pictures, "\*" groups) are skipped.
#include <QString>

class QTextDocument;

namespace forms {

// Replaces the document's content. Characters above 255 in `rtf` are taken
// as they are; "\'hh" is a Windows-1252 byte. Returns false (and leaves the
// document empty) when the text does not begin with "{\rtf".
bool readRtf(const QString& rtf, QTextDocument& document);

} // namespace forms
