#pragma once
// The shell's texts go through the language object when there is one; before
// it exists (or when it fails) the key text itself is shown.
#include "vb/Variant.h"

#include <QString>

class QWidget;

#include <cstdint>
#include <initializer_list>

namespace shell {

QString TranslateStr(const QString& text);
// Fills %1, %2, ... of the format with the arguments.
QString LangFormat(const QString& format, std::initializer_list<vb::Variant> arguments);
// Hands a window to the language object's TranslateForm.
void TranslateForm(QWidget* window);
// The program's title for message boxes.
QString programTitle();

// What the shell asks of the language object; each answers sensibly when
// there is none (index 0, no error, not collecting).
int32_t languageIndex();
void setLanguageIndex(int16_t index);
QString languageLastError();
bool collectingUnknownStrings();
// Writes the collected untranslated texts to the file.
void saveUnknownStrings(const QString& fileName);
// Qt's own texts (standard buttons, file and colour choosers) follow the
// language in use: Dutch, the program's own, when no language file is
// loaded.
void SyncQtLanguage();

} // namespace shell
