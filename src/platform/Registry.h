#pragma once

// A per-user stand-in for the system registry, kept in the settings folder
// (see RegistryStore.h for the file).
//
// Keys are opened by name below an open key or one of the four root keys
// and give a handle that is closed with RegistryCloseKey. A sub-key text may
// name several levels separated by "\"; empty levels are skipped, so "" names
// the parent itself. Key and value names ignore ASCII case and keep the case
// they were created with; the empty value name is the key's default value.
//
// The 64-bit and 32-bit views are separate trees. The view of a key is the
// one its access asks for (KEY_WOW64_32KEY or KEY_WOW64_64KEY), else that of
// the parent, and the 64-bit view below a root key.
//
// HKEY_LOCAL_MACHINE\HARDWARE is read-only and answers
// DESCRIPTION\System\CentralProcessor with one numbered sub-key ("0", "1",
// ...) per processor of this machine.
//
// Every call is safe from any thread; every change is written through to
// the store file at once.

#include <cstddef>
#include <cstdint>
#include <string>

struct RegistryKey;
using HKEY = RegistryKey*;

extern HKEY const HKEY_CLASSES_ROOT;
extern HKEY const HKEY_CURRENT_USER;
extern HKEY const HKEY_LOCAL_MACHINE;
extern HKEY const HKEY_USERS;

// Value types: the type code is kept with the bytes and handed back as is.
enum RegValueType : uint32_t {
    REG_NONE = 0,
    REG_SZ = 1,        // text with its terminating zero
    REG_EXPAND_SZ = 2, // text with environment references
    REG_BINARY = 3,
    REG_DWORD = 4,     // 32-bit number, little-endian
    REG_MULTI_SZ = 7,  // zero-terminated texts, closed by one more zero
    REG_QWORD = 11,
};

// Access rights of a handle, and the view bits.
constexpr uint32_t KEY_QUERY_VALUE = 0x0001;
constexpr uint32_t KEY_SET_VALUE = 0x0002;
constexpr uint32_t KEY_CREATE_SUB_KEY = 0x0004;
constexpr uint32_t KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr uint32_t KEY_WOW64_64KEY = 0x0100;
constexpr uint32_t KEY_WOW64_32KEY = 0x0200;
constexpr uint32_t KEY_DELETE = 0x10000;
constexpr uint32_t KEY_READ = KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS;
constexpr uint32_t KEY_WRITE = KEY_SET_VALUE | KEY_CREATE_SUB_KEY;
constexpr uint32_t KEY_ALL_ACCESS = KEY_READ | KEY_WRITE | KEY_DELETE;

enum class RegStatus {
    Ok,
    NotFound,        // the key or value does not exist (or no longer does)
    AccessDenied,    // the handle lacks the right, or the key is read-only
    InvalidArgument, // bad handle, null pointer or over-long name
    MoreData,        // the buffer is too small; the size tells what is needed
    NoMoreItems,     // enumeration index past the last sub-key
    StoreError,      // the store file could not be written
};

// Longest key name of one level, in bytes.
constexpr size_t kRegistryMaxKeyName = 255;

// Opens an existing key.
RegStatus RegistryOpenKey(HKEY parent, const char* subKey, uint32_t access, HKEY* result);

// Opens a key, creating it and any missing levels on the way; creating needs
// KEY_CREATE_SUB_KEY on `parent`.
RegStatus RegistryCreateKey(HKEY parent, const char* subKey, uint32_t access, HKEY* result);

// Closes a handle; the root keys need no closing (closing one is harmless).
RegStatus RegistryCloseKey(HKEY key);

// Reads a value. On entry `*size` is the room at `data`; on return the
// value's byte count. With `data` null only the type and size are answered.
// `type` may be null.
RegStatus RegistryQueryValue(HKEY key, const char* name, uint32_t* type, void* data, uint32_t* size);

// Writes a value of `size` bytes, replacing any value of that name.
RegStatus RegistrySetValue(HKEY key, const char* name, uint32_t type, const void* data, uint32_t size);

RegStatus RegistryDeleteValue(HKEY key, const char* name);

// Deletes the key of the handle with all its sub-keys and values; the handle
// must still be closed and answers NotFound from then on.
RegStatus RegistryDeleteKeyTree(HKEY key);

// The name of the sub-key at `index` in name order.
RegStatus RegistryEnumKey(HKEY key, uint32_t index, std::string& name);

// The processor count that the hardware branch reports (at least 1).
unsigned RegistryProcessorCount();
