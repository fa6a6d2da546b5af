/*
 * Passes texts, windows and language settings on to gobjLanguage, which may be null. Each such
 * call tests the pointer first and falls back on the key text, a neutral value or doing nothing,
 * so callers need no test of their own.
 */
#include "main/shell/Text.h"

#include "main/shell/Globals.h"

#include "forms/Application.h"
#include "forms/QtTranslations.h"
#include "language/KVTlng.h"
#include "vb/Conversion.h"

#include <vector>

namespace shell {

QString TranslateStr(const QString& text)
{
    return gobjLanguage ? gobjLanguage->TranslateStr(text) : text;
}

QString LangFormat(const QString& format, std::initializer_list<vb::Variant> arguments)
{
    if (gobjLanguage) return gobjLanguage->LangFormat(format, std::vector<vb::Variant>(arguments));
    // Without the language object: each placeholder once, in argument order.
    QString out = format;
    // An argument whose placeholder is absent is skipped but still uses up its number: "Fout %2"
    // with 53 and "x" gives "Fout x".
    int n = 1;
    for (const vb::Variant& a : arguments) {
        const QString mark = QLatin1Char('%') + QString::number(n++);
        const qsizetype at = out.indexOf(mark);
        if (at >= 0) out.replace(at, mark.size(), vb::CStr(a));
    }
    return out;
}

void TranslateForm(QWidget* window)
{
    if (gobjLanguage) gobjLanguage->TranslateForm(window);
}

QString programTitle()
{
    return forms::App().Title();
}

int32_t languageIndex()
{
    // The 0 without a language object keeps CheckTranslation from reporting an error, as it acts
    // only below 0.
    return gobjLanguage ? gobjLanguage->Index() : 0;
}

void setLanguageIndex(int16_t index)
{
    if (gobjLanguage) gobjLanguage->setIndex(index);
}

QString languageLastError()
{
    return gobjLanguage ? gobjLanguage->LastError() : QString();
}

bool collectingUnknownStrings()
{
    return gobjLanguage && gobjLanguage->CollectUnknownStrings();
}

void saveUnknownStrings(const QString& fileName)
{
    if (gobjLanguage) gobjLanguage->SaveUnknownStrings(fileName);
}

void SyncQtLanguage()
{
    QString name;
    // A name that is blank after trimming also leads to Dutch.
    if (gobjLanguage && !gobjLanguage->File().isEmpty()) name = gobjLanguage->Name(gobjLanguage->Index()).trimmed();
    forms::setQtLanguage(name.isEmpty() ? QStringLiteral("Nederlands") : name);
}

} // namespace shell
