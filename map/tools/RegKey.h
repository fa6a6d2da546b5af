#pragma once
// RegKey: reads one registry key at a time (its values and subkeys) from the
// registry store (platform/registry). The platform's result codes are kept in
// RegErrorCode as the old reader reported them: 2 for a missing key or value,
// 259 past the last value or subkey. Only the current user's and the
// machine's trees exist; the other roots open nothing (2).
#include "com/Object.h"
#include "vb/Variant.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tools {

enum eRegistryRoots : int32_t {
    HKEY_CLASSES_ROOT = static_cast<int32_t>(0x80000000u),
    HKEY_CURRENT_CONFIG = static_cast<int32_t>(0x80000005u),
    HKEY_CURRENT_USER = static_cast<int32_t>(0x80000001u),
    HKEY_LOCAL_MACHINE = static_cast<int32_t>(0x80000002u),
    HKEY_DYN_DATA = static_cast<int32_t>(0x80000006u),
    HKEY_PERFORMANCE_DATA = static_cast<int32_t>(0x80000004u),
    HKEY_USERS = static_cast<int32_t>(0x80000003u),
};

enum eRegistryAccessModes : int32_t {
    KEY_QUERY_VALUE = 1,
    KEY_SET_VALUE = 2,
    KEY_CREATE_LINK = 32,
    KEY_CREATE_SUB_KEY = 4,
    KEY_ENUMERATE_SUB_KEYS = 8,
    KEY_NOTIFY = 16,
    KEY_READ = 131097,
    KEY_WRITE = 131078,
    KEY_ALL_ACCESS = 983103,
    KEY_EXECUTE = 131097,
};

enum eRegistryErrorCodes : int32_t {
    ERROR_NONE = 0,
    ERROR_BADDB = 1,
    ERROR_BADKEY = 2,
    ERROR_CANTOPEN = 3,
    ERROR_CANTREAD = 4,
    ERROR_CANTWRITE = 5,
    ERROR_OUTOFMEMORY = 6,
    ERROR_ARENA_THRASHED = 7,
    ERROR_ACCESS_DENIED = 8,
    ERROR_INVALID_PARAMETERS = 87,
    ERROR_NO_MORE_ITEMS = 259,
    ERROR_INSUFFICIENT_BUFFER = 122,
    ERROR_MORE_DATA = 234,
};

enum eRegistryDataTypes : int32_t { rdtString = 1, rdtLong = 4, rdtUnsupported = -1 };

class RegKey : public virtual com::Object {
public:
    static constexpr com::Guid CLSID = com::guid("{11CA2EFC-2BC2-42BC-9EA7-8F9807002063}");
    static constexpr com::Guid IID = com::guid("{4A5CBD42-45AB-4B9C-922A-3DB2D623F12E}");
    static constexpr com::Guid IID_eRegistryRoots = com::guid("{34C0B18D-2220-4275-A6A0-B39FFCDDA611}");
    static constexpr com::Guid IID_eRegistryAccessModes = com::guid("{21463013-B60C-4395-8EC1-BDC622770DC5}");
    static constexpr com::Guid IID_eRegistryErrorCodes = com::guid("{9DD97746-A992-49F1-912E-58A5ECDBA39A}");
    static constexpr com::Guid IID_eRegistryDataTypes = com::guid("{C40C9D78-BAFB-4C81-8B04-7E1A8D0AE845}");
    std::vector<com::Guid> interfaceIds() const override { return {IID}; }

    RegKey() = default;
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;
    ~RegKey() override { RegKeyClose(); }

    int32_t RegErrorCode() const { return code_; }
    void setRegErrorCode(int32_t v) { code_ = v; }

    // 13 when a key is open already; 0x80040001 when the key cannot be opened.
    void RegKeyOpen(int32_t RegRoot, const QString& Key, int32_t Access = KEY_ALL_ACCESS);
    void RegKeyClose();
    // 0x80040002 when no key is open.
    int32_t RegKeyValuesCount();
    // A string or long variant; 0x80040005 for a missing value, 0x80040007
    // for a value of another type; 13 when no key is open.
    vb::Variant RegKeyValue(const QString& ValueName);
    // Indexes from 0; 0x80040008 (value name, subkey) or 0x80040009 (type)
    // past the end, 13 when no key is open.
    QString RegKeyValueName(int32_t index);
    int32_t RegKeyValueType(int32_t index);
    int32_t RegKeySubKeysCount();
    QString RegKeySubKey(int32_t index);
    // The platform's message text for RegErrorCode, NUL-padded to 255
    // characters (all NULs for a code without text).
    QString RegErrorString() const;

private:
    struct OpenKey {
        int root; // reg::Root
        QString path;
    };
    const OpenKey& requireKey(int32_t number, const QString& description);
    [[noreturn]] void fail(int32_t code, int32_t number, const QString& description);

    std::optional<OpenKey> key_;
    int32_t code_ = 0;
};

} // namespace tools
