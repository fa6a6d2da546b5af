/*
 * Stores a program's settings as registry values of the current user. The four functions first
 * reject an empty application or section name, then build the same key path with keyOf and hand it
 * to the registry layer. Invalid names, failed writes and failed deletes surface as the same error
 * number, raised under the name of the called function.
 */
#include "forms/AppSettings.h"

#include "registry/Registry.h"
#include "vb/Error.h"

namespace forms {

namespace {

QString keyOf(const QString& appName, const QString& section)
{
    return QStringLiteral("Software\\VB and VBA Program Settings\\") + appName + QLatin1Char('\\') + section;
}

void requireNames(const QString& appName, const QString& section, const QString& where)
{
    // An empty name would shorten the path to a parent key. DeleteSetting relies on this check,
    // since its whole-section delete would otherwise reach every section of the application.
    if (appName.isEmpty() || section.isEmpty()) vb::raise(vb::err::InvalidProcedureCall, where);
}

} // namespace

QString GetSetting(const QString& appName, const QString& section, const QString& key, const QString& defaultValue)
{
    requireNames(appName, section, QStringLiteral("GetSetting"));
    // The default replaces a missing result, not an empty one: a present but empty text is
    // returned as it is.
    return reg::getString(reg::Root::CurrentUser, keyOf(appName, section), key).value_or(defaultValue);
}

void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& setting)
{
    requireNames(appName, section, QStringLiteral("SaveSetting"));
    if (key.isEmpty()) vb::raise(vb::err::InvalidProcedureCall, QStringLiteral("SaveSetting"));
    if (!reg::setString(reg::Root::CurrentUser, keyOf(appName, section), key, setting))
        vb::raise(vb::err::InvalidProcedureCall, QStringLiteral("SaveSetting"), reg::lastError());
}

void DeleteSetting(const QString& appName, const QString& section, const QString& key)
{
    requireNames(appName, section, QStringLiteral("DeleteSetting"));
    const QString path = keyOf(appName, section);
    const bool done = key.isEmpty() ? reg::deleteTree(reg::Root::CurrentUser, path)
                                    : reg::deleteValue(reg::Root::CurrentUser, path, key);
    if (!done) vb::raise(vb::err::InvalidProcedureCall, QStringLiteral("DeleteSetting"));
}

std::vector<std::pair<QString, QString>> GetAllSettings(const QString& appName, const QString& section)
{
    requireNames(appName, section, QStringLiteral("GetAllSettings"));
    std::vector<std::pair<QString, QString>> out;
    const QString path = keyOf(appName, section);
    // A name whose value does not read back as text is left out, so the result can be shorter than
    // the list of names.
    for (const QString& name : reg::valueNames(reg::Root::CurrentUser, path))
        if (auto text = reg::getString(reg::Root::CurrentUser, path, name)) out.emplace_back(name, *text);
    return out;
}

} // namespace forms
