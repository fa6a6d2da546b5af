/*
 * Moves whole lists of lines between memory and disk, converting names with localName first, and
 * holds the number test used on their tokens.
 */
#include "map/rasterinfo/TextFiles.h"

#include "map/rasterinfo/Helpers.h"
#include "map/tools/Tools.h"
#include "vb/Codec.h"

#include <QLocale>
#include <QSaveFile>

namespace ovninfo {

std::optional<QStringList> readLines(const QString& name)
{
    if (!FileExists(name))
        return std::nullopt;
    return tools::readTextLines(localName(name));
}

bool writeLines(const QString& name, const QStringList& lines)
{
    QSaveFile f(localName(name));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    for (const QString& line : lines)
        f.write(vb::toCp1252(line + QStringLiteral("\r\n")));
    // The results of the writes are not checked one by one, because QSaveFile remembers a failed
    // write and commit then returns false.
    return f.commit();
}

bool isPlainNumber(const QString& token)
{
    bool ok = false;
    QLocale::c().toDouble(token.trimmed(), &ok);
    return ok && !token.trimmed().isEmpty();
}

} // namespace ovninfo
