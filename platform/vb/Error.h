#pragma once
// Run-time errors as the original language runtime raised them: a number,
// a source and a description. Every component raises vb::Error with exactly
// the numbers its callers test.
#include <QString>
#include <QByteArray>
#include <cstdint>
#include <exception>

namespace vb {

// Base of the component-defined error numbers (vbObjectError).
inline constexpr int32_t vbObjectError = static_cast<int32_t>(0x80040000u);

// The standard run-time error numbers the system acts on.
namespace err {
inline constexpr int32_t ReturnWithoutGoSub = 3;
inline constexpr int32_t InvalidProcedureCall = 5;
inline constexpr int32_t Overflow = 6;
inline constexpr int32_t OutOfMemory = 7;
inline constexpr int32_t SubscriptOutOfRange = 9;
inline constexpr int32_t DivisionByZero = 11;
inline constexpr int32_t ArrayFixedOrLocked = 10;
inline constexpr int32_t TypeMismatch = 13;
inline constexpr int32_t InternalError = 51;
inline constexpr int32_t BadFileNameOrNumber = 52;
inline constexpr int32_t FileNotFound = 53;
inline constexpr int32_t BadFileMode = 54;
inline constexpr int32_t FileAlreadyOpen = 55;
inline constexpr int32_t DeviceIOError = 57;
inline constexpr int32_t FileAlreadyExists = 58;
inline constexpr int32_t BadRecordLength = 59;
inline constexpr int32_t DiskFull = 61;
inline constexpr int32_t InputPastEndOfFile = 62;
inline constexpr int32_t BadRecordNumber = 63;
inline constexpr int32_t TooManyFiles = 67;
inline constexpr int32_t PermissionDenied = 70;
inline constexpr int32_t PathFileAccessError = 75;
inline constexpr int32_t PathNotFound = 76;
inline constexpr int32_t ObjectVariableNotSet = 91;
inline constexpr int32_t InvalidPatternString = 93;
inline constexpr int32_t InvalidUseOfNull = 94;
inline constexpr int32_t InvalidPropertyValue = 380;
inline constexpr int32_t PropertyReadOnly = 383;
inline constexpr int32_t CantCreateObject = 429;
inline constexpr int32_t ObjectDoesntSupportProperty = 438;
inline constexpr int32_t KeyAlreadyAssociated = 457;
inline constexpr int32_t PrinterError = 482;
inline constexpr int32_t NoPrinter = 484;
} // namespace err

// The runtime's standard description for an error number ("Application-defined
// or object-defined error" for numbers it has no text for).
QString errorText(int32_t number);

class Error : public std::exception {
public:
    // An empty description takes the standard text of the number.
    explicit Error(int32_t number, QString source = {}, QString description = {});

    int32_t number() const noexcept { return number_; }
    const QString& source() const noexcept { return source_; }
    const QString& description() const noexcept { return description_; }
    const char* what() const noexcept override { return what_.constData(); }

private:
    int32_t number_;
    QString source_;
    QString description_;
    QByteArray what_;
};

[[noreturn]] void raise(int32_t number, QString source = {}, QString description = {});

} // namespace vb
