#pragma once
// Small shared routines of the main program: splitting texts into fields,
// number formatting for text reports and exports, temporary file names, file
// and path tests, locale information and the help viewer.
#include "main/shell/Text.h"

#include "vb/Array.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class QWidget;

// Splits a text into fields, honouring double quotes. `trim` removes blanks
// around the rest after every field. An empty separator means one blank.
// Returns the highest index filled, -1 for a blank text.
int16_t SplitQuoted(const QString& text, const QString& separator, bool trim, QStringList& fields);

// Splits a text into 16-bit numbers (each field read with Val and rounded
// half to even). A value outside the 16-bit range raises error 6. Returns
// the highest index filled, -1 for a blank text.
int16_t SplitFields(const QString& text, const QString& separator, std::vector<int16_t>& values);
// The same with 32-bit numbers (window placements).
int16_t SplitFields(const QString& text, const QString& separator, std::vector<int32_t>& values);

// Whether the path names an existing file or folder; a blank path gives false.
bool FileExists(const QString& path);

// Creates a new empty, uniquely named file in the user's temporary folder
// whose name begins with the first three characters of the prefix and ends
// in ".tmp", and returns its full path; on failure shows the message and
// returns an empty text.
QString TempFilename(const QString& prefix);

// The folder part of a path, always ending in a separator; a bare file name
// gives the current folder. Both "\" and "/" separate.
QString GetDirectoryPart(const QString& path);
// The file-name part of a path.
QString GetFileNamePart(const QString& path);

// The value formatted with the format, with blanks put in front so that the
// decimal sign stands in the eighth character (texts with the same number of
// decimals are right-aligned); without a decimal sign, leading blanks up to
// 7 characters. A text whose sign stands further right is left as it is.
QString FormatNumber7(double value, const QString& format);
// FormatNumber7, then padded on the right to 11 characters when shorter.
QString FormatNumber11(double value, const QString& format);
// The value formatted, every "," replaced by "." (export files).
QString FormatWithPoint(float value, const QString& format);

// The user's locale text for a locale item; 12 is the list separator.
inline constexpr int32_t LOCALE_SLIST = 12;
QString GetListSeparator(int32_t item);

int32_t MaxLong(int32_t a, int32_t b);

// True when the dynamic array has bounds.
template <class Array>
bool IsDimensioned(const Array& array)
{
    return !array.empty();
}
// An array with its own bounds has them once dimensioned, even with no
// elements (0 To -1).
template <class T>
bool IsDimensioned(const vb::Array<T>& array)
{
    return array.isDimensioned();
}

// The program's help file: at a context, its keyword search, its contents.
void ShowHelpContext(QWidget* window, int32_t contextId);
void ShowHelpSearch(QWidget* window);
void ShowHelpContents(QWidget* window);

// Themed controls need no preparation here.
void InitThemedControls();
