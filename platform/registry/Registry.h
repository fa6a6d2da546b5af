#pragma once
// The registry: the current user's and the machine's hives as typed trees of
// keys and values, kept in REGEDIT4 text files ("HKEY_CURRENT_USER.reg",
// "HKEY_LOCAL_MACHINE.reg") in the user's configuration folder, or in the
// folder named by the environment variable VK_REGISTRY_DIR when it is set.
//
// Key paths use backslashes ("Software\Ferwold Labs\Vlietkompas"); a leading
// or trailing backslash and doubled separators are ignored. Key and value
// names are compared without regard to case and keep the case they were
// created with. The empty value name is the key's default value.
//
// Nothing here throws: reads give std::nullopt when the key or value is
// missing or has another type, writes return false on failure (a file that
// cannot be written, a damaged file that would otherwise be overwritten).
// A hive file that cannot be read whole (not REGEDIT4, a line that is not a
// key, value, comment or blank) is left untouched: its readable values can
// still be read, but nothing is written over it.
// Every change is written to disk at once (temporary file, then rename).
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace reg {

enum class Root { CurrentUser, LocalMachine };

// The value types, numbered as the platform numbered them.
enum class Type : uint32_t {
    None = 0,
    String = 1,        // REG_SZ
    ExpandString = 2,  // REG_EXPAND_SZ (kept, never interpreted)
    Binary = 3,        // REG_BINARY
    DWord = 4,         // REG_DWORD
    MultiString = 7,   // REG_MULTI_SZ (kept as raw bytes)
};

struct Value {
    Type type = Type::None;
    QString text;        // String
    uint32_t number = 0; // DWord
    QByteArray bytes;    // Binary and any other type: the raw data
};

// The folder that holds the hive files.
QString storageDir();
// The file of one hive.
QString hiveFile(Root root);
// "HKEY_CURRENT_USER" or "HKEY_LOCAL_MACHINE".
QString rootName(Root root);

bool keyExists(Root root, const QString& key);
// Creates the key and every missing parent; true when it exists afterwards.
bool createKey(Root root, const QString& key);
// Deletes a key that has no subkeys (as the platform did); false when it is
// missing, has subkeys or the change cannot be saved.
bool deleteKey(Root root, const QString& key);
// Deletes a key with everything below it.
bool deleteTree(Root root, const QString& key);

// Subkey names and value names of a key, in their stored case (subkeys sorted
// without regard to case, values in the order they were first written).
// Empty when the key is missing.
QStringList subKeys(Root root, const QString& key);
QStringList valueNames(Root root, const QString& key);

std::optional<Value> queryValue(Root root, const QString& key, const QString& name);
std::optional<QString> getString(Root root, const QString& key, const QString& name);
std::optional<uint32_t> getDWord(Root root, const QString& key, const QString& name);
std::optional<QByteArray> getBinary(Root root, const QString& key, const QString& name);

// Writes create the key path as needed and replace a value of any type.
bool setValue(Root root, const QString& key, const QString& name, const Value& value);
bool setString(Root root, const QString& key, const QString& name, const QString& text);
bool setDWord(Root root, const QString& key, const QString& name, uint32_t number);
bool setBinary(Root root, const QString& key, const QString& name, const QByteArray& bytes);

// False when the key or value is missing or the change cannot be saved.
bool deleteValue(Root root, const QString& key, const QString& name);

// A description of the last failure in this thread (a damaged hive file, a
// file that could not be written); empty after a success.
QString lastError();

// Forgets every hive held in memory, so the next access reads the files again
// (and looks at VK_REGISTRY_DIR again). Tests call this after changing the
// folder or a file behind the store's back.
void reload();

// The REGEDIT4 text of a hive as it is (or would be) saved.
QByteArray exportText(Root root);

} // namespace reg
