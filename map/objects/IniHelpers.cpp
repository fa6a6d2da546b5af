/*
 * Forwards INI work to the profile functions, first passing every file name through
 * tools::toSlashes so that reads, writes, deletions and flushes name a file in the same form.
 */
#include "map/objects/IniHelpers.h"

#include "profile/Profile.h"
#include "map/tools/Paths.h"
#include "map/tools/ovnParse.h"

namespace ovnMObj {

void FlushIniFile(const QString& fileName) { profile::flush(tools::toSlashes(fileName)); }

void DeleteIniSection(const QString& section, const QString& fileName)
{
    profile::deleteSection(section, tools::toSlashes(fileName));
}

QString ReadIniValue(const QString& section, const QString& key, const QString& defaultValue, const QString& fileName)
{
    return profile::readValue(section, key, defaultValue, tools::toSlashes(fileName));
}

int32_t WriteIniValue(const QString& section, const QString& key, const QString& value, const QString& fileName)
{
    // Reduces the outcome to exactly 1 or 0, so a failed write shows only in this result.
    return profile::setString(section, key, value, tools::toSlashes(fileName)) ? 1 : 0;
}

QString ParseField(const QString& text, const QString& delimiter, int32_t Index)
{
    return tools::ovnParse().ParseString(text, delimiter, Index);
}

} // namespace ovnMObj
