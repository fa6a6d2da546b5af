#pragma once
// The user's number and date conventions. Every locale-aware conversion in
// this layer (CStr, CDbl, IsNumeric, Format, Print #) reads them from here, so
// tests can pin them with a LocaleScope. The default is QLocale::system().
#include <QLocale>
#include <QString>

namespace vb {

// The locale used for the user's number and date formats.
QLocale locale();
// Replaces it for the whole process (until the next call).
void setLocale(const QLocale& locale);
// Back to QLocale::system().
void resetLocale();

// Pins the locale for its lifetime and restores the previous one after.
class LocaleScope {
public:
    explicit LocaleScope(const QLocale& locale);
    explicit LocaleScope(const QString& name) : LocaleScope(QLocale(name)) {}
    ~LocaleScope();
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    bool hadOverride_;
    QLocale previous_;
};

// The decimal separator of the user's locale ("." or "," in practice).
QString decimalSeparator();
// The thousands separator of the user's locale.
QString groupSeparator();
// The list separator: ";" where the decimal separator is a comma, else ","
// (the usual pairing; QLocale has no list separator of its own).
QString listSeparator();

// Qt date/time patterns of the user's locale as the runtime used them: the
// short date ("dd-MM-yyyy" in nl_NL), the long date, and the long and short
// time of day (never with a time zone).
QString shortDatePattern();
QString longDatePattern();
QString longTimePattern();
QString shortTimePattern();

// The native name of the user's default language ("Nederlands", "English"),
// trimmed; empty when the locale has none (the "C" locale).
QString systemLanguageName();

// The language's own name without the territory ("English" under en_US, whose
// native name is "American English"; "Nederlands" under nl_BE): the native
// name most of the language's locales of the same script share. Empty for
// the "C" locale.
QString systemLanguageBaseName();

} // namespace vb
