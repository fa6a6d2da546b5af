/*
 * Keeps one process-wide locale override, falling back to the system locale, and derives
 * separators, language names and date and time patterns from it. The override is shared by all
 * threads and guarded by one mutex. The derived functions go through locale(), which returns a
 * copy, so a change of override shows at their next call. The mutex is not recursive, so code that
 * holds it must not call locale().
 */
#include "vb/Locale.h"

#include <mutex>
#include <optional>

namespace vb {
namespace {

std::mutex& localeMutex()
{
    static std::mutex m;
    return m;
}

std::optional<QLocale>& overrideLocale()
{
    // Being function-local, this and the mutex are built on first use, so static initialisers
    // elsewhere can call in early.
    static std::optional<QLocale> l;
    return l;
}

} // namespace

QLocale locale()
{
    std::lock_guard lock(localeMutex());
    if (overrideLocale())
        return *overrideLocale();
    return QLocale::system();
}

void setLocale(const QLocale& l)
{
    std::lock_guard lock(localeMutex());
    overrideLocale() = l;
}

void resetLocale()
{
    std::lock_guard lock(localeMutex());
    overrideLocale().reset();
}

LocaleScope::LocaleScope(const QLocale& l)
{
    std::lock_guard lock(localeMutex());
    // Remembers whether an override existed at all, so the destructor can tell restoring one from
    // going back to the system locale. Nested scopes must end in reverse order.
    hadOverride_ = overrideLocale().has_value();
    if (hadOverride_)
        previous_ = *overrideLocale();
    overrideLocale() = l;
}

LocaleScope::~LocaleScope()
{
    std::lock_guard lock(localeMutex());
    if (hadOverride_)
        overrideLocale() = previous_;
    else
        overrideLocale().reset();
}

QString decimalSeparator() { return locale().decimalPoint(); }

QString groupSeparator() { return locale().groupSeparator(); }

QString listSeparator()
{
    // A decimal comma would clash with a comma between items, as in "1,5;2,5".
    return decimalSeparator() == QLatin1String(",") ? QStringLiteral(";") : QStringLiteral(",");
}

QString systemLanguageName()
{
    const QLocale l = locale();
    if (l.language() == QLocale::C)
        return QString();
    return l.nativeLanguageName().trimmed();
}

QString systemLanguageBaseName()
{
    const QLocale l = locale();
    if (l.language() == QLocale::C)
        return QString();
    // Territory variants name themselves ("British English", "Vlaams"); the
    // plain name is the one the language's other territories share.
    QStringList names;
    QList<int> counts;
    for (const QLocale& m : QLocale::matchingLocales(l.language(), l.script(), QLocale::AnyTerritory)) {
        const QString name = m.nativeLanguageName().trimmed();
        if (name.isEmpty()) continue;
        const qsizetype at = names.indexOf(name);
        if (at < 0) {
            names.append(name);
            counts.append(1);
        } else {
            ++counts[at];
        }
    }
    qsizetype best = -1;
    // The strict comparison lets the first name found win a tie.
    for (qsizetype i = 0; i < names.size(); ++i)
        if (best < 0 || counts[i] > counts[best]) best = i;
    return best < 0 ? l.nativeLanguageName().trimmed() : names[best];
}

} // namespace vb

namespace vb {
namespace {
// Drops a time-zone field ("t", "tt", ...) and the blanks left around it.
QString withoutZone(QString pattern)
{
    QString out;
    bool quoted = false;
    for (QChar c : pattern) {
        // A 't' inside quotes is literal text and stays. The quotes stay too, as the result is
        // still a Qt pattern.
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        out.append(c);
    }
    return out.trimmed();
}
} // namespace

QString shortDatePattern()
{
    QString p = locale().dateFormat(QLocale::ShortFormat);
    // A two-digit or one-letter year loses the century: the runtime's short
    // date in the Dutch and most other settings shows four digits.
    if (!p.contains(QLatin1String("yyyy"))) {
        // "yy" must be tried first: replacing each single 'y' would turn it into eight.
        if (p.contains(QLatin1String("yy")))
            p.replace(QLatin1String("yy"), QLatin1String("yyyy"));
        else
            p.replace(QLatin1Char('y'), QLatin1String("yyyy"));
    }
    return p;
}

QString longDatePattern() { return locale().dateFormat(QLocale::LongFormat); }
QString longTimePattern() { return withoutZone(locale().timeFormat(QLocale::LongFormat)); }
QString shortTimePattern() { return withoutZone(locale().timeFormat(QLocale::ShortFormat)); }

} // namespace vb
