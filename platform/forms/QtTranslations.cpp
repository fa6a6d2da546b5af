/*
 * Switches the Qt base translation of the running application, holding at most one in a
 * function-local static. A request is resolved to a language code through Qt's locale list, the
 * old translator is removed, and then the new file is loaded and installed. Translator and code
 * are stored together only after success, so an empty code means none is installed.
 */
#include "forms/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace forms {
namespace {

struct InstalledQtTranslation {
    std::unique_ptr<QTranslator> translator;
    QString code;
};

InstalledQtTranslation& installedQtTranslation()
{
    static InstalledQtTranslation installed;
    return installed;
}

// The language code for a language's name or code; empty when none matches.
QString qtLanguageCode(const QString& language)
{
    const QString name = language.trimmed();
    if (name.isEmpty()) return QString();
    for (const QLocale& l : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        if (l.language() == QLocale::C) continue;
        // Case is ignored: "dutch", "NEDERLANDS" and "NL" all give "nl".
        if (name.compare(l.nativeLanguageName(), Qt::CaseInsensitive) == 0
            || name.compare(QLocale::languageToString(l.language()), Qt::CaseInsensitive) == 0
            || name.compare(QLocale::languageToCode(l.language()), Qt::CaseInsensitive) == 0)
            return QLocale::languageToCode(l.language());
    }
    return QString();
}

void removeQtTranslation()
{
    auto& installed = installedQtTranslation();
    if (installed.translator) QCoreApplication::removeTranslator(installed.translator.get());
    installed.translator.reset();
    installed.code.clear();
}

} // namespace

bool setQtLanguage(const QString& language)
{
    const QString code = qtLanguageCode(language);
    auto& installed = installedQtTranslation();
    if (!code.isEmpty() && code == installed.code) return true;
    // From here on a failure leaves no translation installed, not the previous one.
    removeQtTranslation();
    // Qt's own texts are English.
    if (code.isEmpty() || code == QLatin1String("en")) return false;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    if (!QCoreApplication::installTranslator(translator.get())) return false;
    // installTranslator() does not take ownership, so the static must keep the translator alive
    // after this call.
    installed.translator = std::move(translator);
    installed.code = code;
    return true;
}

QString qtLanguage() { return installedQtTranslation().code; }

} // namespace forms
