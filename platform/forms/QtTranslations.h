#pragma once
// Qt's own texts (the standard buttons of message boxes, the file, colour,
// font and print choosers) in the program's language: the translations of
// Qt itself (Debian's qt6-translations-l10n, "qtbase_<code>.qm" in Qt's
// translations folder).
#include <QString>

namespace forms {

// Installs Qt's translations for the language, named by its own name
// ("Nederlands"), its English name ("Dutch") or its code ("nl"); removes
// them for English (Qt's built-in texts) and for a language Qt has no
// translations of. Returns whether a translation is installed now.
bool setQtLanguage(const QString& language);

// The code of the language whose Qt translations are installed ("nl");
// empty when Qt shows its own English texts.
QString qtLanguage();

} // namespace forms
