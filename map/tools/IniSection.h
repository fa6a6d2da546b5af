#pragma once
// One section of an INI document read in a single pass, with the profile
// engine's own rules (first section and first key of a name count, names
// without regard to case, blanks and one pair of quotes stripped). Readers
// that look up many keys of one section use it, so a large or damaged file
// costs time in proportion to its size, not to the counts it claims.
#include "profile/Profile.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace tools {

class IniSection {
public:
    IniSection() = default;
    IniSection(const profile::IniDocument& doc, const QString& section);

    // The section of a file; a missing file gives an empty section.
    static IniSection load(const QString& file, const QString& section);

    // As IniDocument::value: nullopt for a missing key.
    std::optional<QString> value(const QString& key) const;
    // As the old buffer reader: a missing key or an empty value gives dflt.
    QString read(const QString& key, const QString& dflt) const;

    // The key names in file order, each name once.
    const QStringList& keys() const { return keys_; }

private:
    QHash<QString, QString> values_; // by case-folded name
    QStringList keys_;
};

} // namespace tools
