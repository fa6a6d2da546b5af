#include "map/tools/IniSection.h"

#include "vb/Codec.h"

namespace tools {

IniSection::IniSection(const profile::IniDocument& doc, const QString& section)
{
    // Each line is judged by the profile engine itself, on a document of that
    // line alone, so the rules stay in one place.
    static const QByteArray probeHeader = QByteArrayLiteral("[probe]\r\n");
    bool inside = false;
    for (const QString& line : doc.lines()) {
        const QByteArray bytes = vb::toCp1252(line);
        const profile::IniDocument alone = profile::IniDocument::fromBytes(bytes);
        if (!alone.sectionNames().isEmpty()) {
            // Only the first section of the name counts.
            if (inside) break;
            inside = alone.hasSection(section);
            continue;
        }
        if (!inside) continue;
        const profile::IniDocument probe = profile::IniDocument::fromBytes(probeHeader + bytes);
        const QStringList names = probe.keyNames(QStringLiteral("probe"));
        if (names.isEmpty()) continue;
        const QString folded = names.front().toCaseFolded();
        if (values_.contains(folded)) continue;
        values_.insert(folded, probe.value(QStringLiteral("probe"), names.front()).value_or(QString()));
        keys_.append(names.front());
    }
}

IniSection IniSection::load(const QString& file, const QString& section)
{
    if (file.isEmpty()) return {};
    return IniSection(profile::IniDocument::load(file), section);
}

std::optional<QString> IniSection::value(const QString& key) const
{
    // Blanks and tabs around the name do not count, as in the engine.
    qsizetype b = 0, e = key.size();
    while (b < e && (key[b] == u' ' || key[b] == u'\t')) ++b;
    while (e > b && (key[e - 1] == u' ' || key[e - 1] == u'\t')) --e;
    const auto it = values_.constFind(key.mid(b, e - b).toCaseFolded());
    if (it == values_.constEnd()) return std::nullopt;
    return *it;
}

QString IniSection::read(const QString& key, const QString& dflt) const
{
    const QString v = value(key).value_or(QString());
    return v.isEmpty() ? dflt : v;
}

} // namespace tools
