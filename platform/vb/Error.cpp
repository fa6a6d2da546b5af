/*
 * Turns a run-time error number into a C++ exception. raise builds an Error and throws it; the
 * constructor takes the text from errorText when the caller gives none, then composes the message
 * that what() hands out. Number, source and description stay separate, so a handler can test the
 * number without reading text.
 */
#include "vb/Error.h"

#include <utility>

namespace vb {

// Maps a number to its fixed text. Numbers without a case, such as component-defined ones, share
// the default text, so the text alone does not identify an error.
QString errorText(int32_t number)
{
    switch (number) {
    // Zero has an empty text, so an Error built with 0 and no description keeps an empty one.
    case 0: return QString();
    case 3: return QStringLiteral("Return without GoSub");
    case 5: return QStringLiteral("Invalid procedure call or argument");
    case 6: return QStringLiteral("Overflow");
    case 7: return QStringLiteral("Out of memory");
    case 9: return QStringLiteral("Subscript out of range");
    case 10: return QStringLiteral("This array is fixed or temporarily locked");
    case 11: return QStringLiteral("Division by zero");
    case 13: return QStringLiteral("Type mismatch");
    case 14: return QStringLiteral("Out of string space");
    case 28: return QStringLiteral("Out of stack space");
    case 35: return QStringLiteral("Sub or Function not defined");
    case 48: return QStringLiteral("Error in loading DLL");
    case 51: return QStringLiteral("Internal error");
    case 52: return QStringLiteral("Bad file name or number");
    case 53: return QStringLiteral("File not found");
    case 54: return QStringLiteral("Bad file mode");
    case 55: return QStringLiteral("File already open");
    case 57: return QStringLiteral("Device I/O error");
    case 58: return QStringLiteral("File already exists");
    case 59: return QStringLiteral("Bad record length");
    case 61: return QStringLiteral("Disk full");
    case 62: return QStringLiteral("Input past end of file");
    case 63: return QStringLiteral("Bad record number");
    case 67: return QStringLiteral("Too many files");
    case 68: return QStringLiteral("Device unavailable");
    case 70: return QStringLiteral("Permission denied");
    case 71: return QStringLiteral("Disk not ready");
    case 74: return QStringLiteral("Can't rename with different drive");
    case 75: return QStringLiteral("Path/File access error");
    case 76: return QStringLiteral("Path not found");
    case 91: return QStringLiteral("Object variable or With block variable not set");
    case 92: return QStringLiteral("For loop not initialized");
    case 93: return QStringLiteral("Invalid pattern string");
    case 94: return QStringLiteral("Invalid use of Null");
    case 380: return QStringLiteral("Invalid property value");
    case 381: return QStringLiteral("Invalid property array index");
    case 383: return QStringLiteral("'Item' property can not be set. Property is read-only");
    case 424: return QStringLiteral("Object required");
    case 429: return QStringLiteral("ActiveX component can't create object");
    case 438: return QStringLiteral("Object doesn't support this property or method");
    case 440: return QStringLiteral("Automation error");
    case 449: return QStringLiteral("Argument not optional");
    case 450: return QStringLiteral("Wrong number of arguments or invalid property assignment");
    case 457: return QStringLiteral("This key is already associated with an element of this collection");
    case 481: return QStringLiteral("Invalid picture");
    case 482: return QStringLiteral("Printer error");
    case 484: return QStringLiteral("Problem getting printer information from the system. Make sure the printer is set up correctly");
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}

Error::Error(int32_t number, QString source, QString description)
    : number_(number), source_(std::move(source)), description_(std::move(description))
{
    // This must come before what_ is built, as the message includes the final description.
    if (description_.isEmpty())
        description_ = errorText(number_);
    // The bytes are kept in a member because what() returns a pointer into them, valid only while
    // the Error lives. The description is inserted last, so a "%1" inside it is not taken for a
    // placeholder. Error 53 with source "Dir" reads "Error 53 (File not found) in Dir".
    what_ = QStringLiteral("Error %1 (%2)").arg(number_).arg(description_).toUtf8();
    if (!source_.isEmpty())
        what_ += " in " + source_.toUtf8();
}

// Does not return. Functions with a result, such as FreeFile, end in this call without a return
// statement after it.
void raise(int32_t number, QString source, QString description)
{
    throw Error(number, std::move(source), std::move(description));
}

} // namespace vb
