/*
 * Reads values and subkeys of one registry key, held as a root number and a path in key_ and not
 * as a system handle. RegKeyOpen fills key_, the counting and reading methods fetch it through
 * requireKey, which raises while it is empty, and RegKeyClose drops it. Each reading call asks the
 * registry store again with that root and path. The outcome is left in code_: 0 after a successful
 * read, or the code that fail stores before it raises. RegErrorString turns code_ into text, so it
 * belongs after the call it is to explain.
 */
#include "map/tools/RegKey.h"

#include "com/ClassRegistry.h"
#include "registry/Registry.h"
#include "map/tools/Tools.h"
#include "vb/Error.h"

namespace tools {

namespace {
const com::Registrar registrar(com::classEntry<RegKey>(RegKey::CLSID, QStringLiteral("ovnTools.RegKey")));

// Base for the class's own error numbers: kObjectError + 1 is 0x80040001, a negative number as
// int32_t.
constexpr int32_t kObjectError = static_cast<int32_t>(0x80040000u);

QString coded(const QString& before, int32_t code, const QString& after)
{
    return before + QString::number(code) + after;
}

// Takes the 0 or 1 kept in OpenKey, not an HKEY_ constant. Whatever is not 0 becomes the machine's
// tree, so an unknown root has to be refused before this call.
reg::Root rootOf(int root) { return root == 0 ? reg::Root::CurrentUser : reg::Root::LocalMachine; }
} // namespace

[[noreturn]] void RegKey::fail(int32_t code, int32_t number, const QString& description)
{
    // Stored before the raise, which does not come back, so a caller that catches the error can
    // still read RegErrorCode.
    code_ = code;
    vb::raise(number, kErrorSource, description);
}

const RegKey::OpenKey& RegKey::requireKey(int32_t number, const QString& description)
{
    // -1 has no entry in the message table, so RegErrorString gives all NULs after this error. The
    // reference returned below points into key_ and ends with RegKeyClose.
    if (!key_) fail(-1, number, description);
    return *key_;
}

void RegKey::RegKeyOpen(int32_t root, const QString& key, int32_t /*access: every key is readable*/)
{
    // The key already open stays open and usable after this error; it is not replaced.
    if (key_) fail(-1, vb::err::TypeMismatch, QStringLiteral("A key is already open, close current key first."));
    int r = -1;
    if (root == HKEY_CURRENT_USER) r = 0;
    else if (root == HKEY_LOCAL_MACHINE) r = 1;
    // The test of r comes first because rootOf would turn -1 into the machine's tree. An empty
    // path means the root itself and opens without a lookup.
    const bool exists = r >= 0 && (key.isEmpty() || reg::keyExists(rootOf(r), key));
    if (!exists) fail(ERROR_BADKEY, kObjectError + 1, coded(QStringLiteral("Error ("), ERROR_BADKEY, QStringLiteral(") opening registry key.")));
    // Set after the check has passed, so a failed open leaves the object without a key.
    key_ = OpenKey{r, key};
    code_ = 0;
}

void RegKey::RegKeyClose()
{
    // With nothing open code_ keeps its value, so an earlier failure can still be read after a
    // needless close.
    if (!key_) return;
    key_.reset();
    code_ = 0;
}

int32_t RegKey::RegKeyValuesCount()
{
    const OpenKey& k = requireKey(kObjectError + 2, QStringLiteral("No open registry key."));
    const int32_t n = static_cast<int32_t>(reg::valueNames(rootOf(k.root), k.path).size());
    code_ = 0;
    return n;
}

int32_t RegKey::RegKeySubKeysCount()
{
    const OpenKey& k = requireKey(vb::err::TypeMismatch, QStringLiteral("No registry key open."));
    const int32_t n = static_cast<int32_t>(reg::subKeys(rootOf(k.root), k.path).size());
    code_ = 0;
    return n;
}

vb::Variant RegKey::RegKeyValue(const QString& name)
{
    const OpenKey& k = requireKey(vb::err::TypeMismatch, QStringLiteral("No registry key open."));
    const auto value = reg::queryValue(rootOf(k.root), k.path, name);
    if (!value)
        fail(ERROR_BADKEY, kObjectError + 5, coded(QStringLiteral("Error ("), ERROR_BADKEY, QStringLiteral(") querying registry value.")));
    vb::Variant result;
    // A number above 0x7FFFFFFF comes out negative: 0xFFFFFFFF is returned as -1.
    if (value->type == reg::Type::String) result = vb::Variant(value->text);
    else if (value->type == reg::Type::DWord) result = vb::Variant(static_cast<int32_t>(value->number));
    else fail(-1, kObjectError + 7, QStringLiteral("Error querying registry value, unsupported datatype."));
    code_ = 0;
    return result;
}

QString RegKey::RegKeyValueName(int32_t index)
{
    const OpenKey& k = requireKey(vb::err::TypeMismatch, QStringLiteral("No registry key open."));
    const QStringList names = reg::valueNames(rootOf(k.root), k.path);
    // With three values the indexes 0 to 2 are good and 3 raises with code 259, which a caller can
    // use as the end of its loop.
    if (index < 0 || index >= names.size())
        fail(ERROR_NO_MORE_ITEMS, kObjectError + 8,
             coded(QStringLiteral("Error ("), ERROR_NO_MORE_ITEMS, QStringLiteral(") querying value name.")));
    code_ = 0;
    return names[index];
}

int32_t RegKey::RegKeyValueType(int32_t index)
{
    const OpenKey& k = requireKey(vb::err::TypeMismatch, QStringLiteral("No registry key open."));
    const QStringList names = reg::valueNames(rootOf(k.root), k.path);
    if (index < 0 || index >= names.size())
        fail(ERROR_NO_MORE_ITEMS, kObjectError + 9,
             coded(QStringLiteral("Error ("), ERROR_NO_MORE_ITEMS, QStringLiteral(") querying value datatype.")));
    // The value is looked up by name a second time. If that finds nothing, the answer is
    // rdtUnsupported with code 0, the same as for another data type, and no error is raised.
    const auto value = reg::queryValue(rootOf(k.root), k.path, names[index]);
    code_ = 0;
    if (value && value->type == reg::Type::String) return rdtString;
    if (value && value->type == reg::Type::DWord) return rdtLong;
    return rdtUnsupported;
}

QString RegKey::RegKeySubKey(int32_t index)
{
    const OpenKey& k = requireKey(vb::err::TypeMismatch, QStringLiteral("No registry key open."));
    const QStringList names = reg::subKeys(rootOf(k.root), k.path);
    if (index < 0 || index >= names.size())
        fail(ERROR_NO_MORE_ITEMS, kObjectError + 8,
             coded(QStringLiteral("Error ("), ERROR_NO_MORE_ITEMS, QStringLiteral(") querying subkey name.")));
    code_ = 0;
    return names[index];
}

QString RegKey::RegErrorString() const
{
    static const struct {
        int32_t code;
        const char* text;
    } messages[] = {
        {0, "The operation completed successfully."},
        {1, "Incorrect function."},
        {2, "The system cannot find the file specified."},
        {3, "The system cannot find the path specified."},
        {4, "The system cannot open the file."},
        {5, "Access is denied."},
        {6, "The handle is invalid."},
        {7, "The storage control blocks were destroyed."},
        {8, "Not enough storage is available to process this command."},
        {87, "The parameter is incorrect."},
        {122, "The data area passed to a system call is too small."},
        {234, "More data is available."},
        {259, "No more data is available."},
    };
    QString text;
    for (const auto& m : messages)
        if (m.code == code_) text = QString::fromLatin1(m.text) + QStringLiteral("\r\n");
    // Code 5 gives 17 characters, CR LF and 236 NULs. The length is 255 for each code, so a caller
    // has to cut the text at the first NUL.
    text.resize(255, QChar(u'\0'));
    return text;
}

} // namespace tools
