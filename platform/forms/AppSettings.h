#pragma once
// The per-application settings store: GetSetting, SaveSetting,
// DeleteSetting and GetAllSettings, kept in the current user's registry
// under "Software\VB and VBA Program Settings\<application>\<section>" as
// text values, where the old runtime kept them.
#include <QString>

#include <utility>
#include <vector>

namespace forms {

// The setting's text; the default when it (or its section) is missing.
QString GetSetting(const QString& appName, const QString& section, const QString& key, const QString& defaultValue = {});
// Stores a text; error 5 for an empty application, section or key name, and
// when the store cannot be written.
void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& setting);
// Deletes one setting, or the whole section when the key is empty; error 5
// when there is nothing to delete.
void DeleteSetting(const QString& appName, const QString& section, const QString& key = {});
// Every setting of a section, in stored order (empty when none).
std::vector<std::pair<QString, QString>> GetAllSettings(const QString& appName, const QString& section);

} // namespace forms
