#include "RegistryUtilities.h"

#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "vstring.h"

namespace {

constexpr size_t kMaxKeyName = 127;
constexpr size_t kMaxReadNames = 15;
constexpr size_t kMaxWriteNames = 16;
// Room of the string form of GetRegKeyValue.
constexpr int kTextValueRoom = 1024;

struct RootKeyName {
    const char* longName;
    const char* shortName;
    HKEY key;
};

HKEY RootKeyFor(const std::string& name)
{
    const RootKeyName roots[] = {
        {"HKEY_LOCAL_MACHINE", "HKLM", HKEY_LOCAL_MACHINE},
        {"HKEY_CLASSES_ROOT", "HKCR", HKEY_CLASSES_ROOT},
        {"HKEY_USERS", "HKU", HKEY_USERS},
        {"HKEY_CURRENT_USER", "HKCU", HKEY_CURRENT_USER},
    };
    for (const RootKeyName& root : roots)
        if (name == root.longName || name == root.shortName)
            return root.key;
    return nullptr;
}

uint32_t ViewAccess(RegistryBitness view)
{
    switch (view) {
    case Registry32Bit:
        return KEY_WOW64_32KEY;
    case Registry64Bit:
        return KEY_WOW64_64KEY;
    default:
        return 0;
    }
}

// A key path taken apart: its root key and the key names below it.
struct KeyPath {
    HKEY root = nullptr;
    std::vector<std::string> names;
};

// False for a null path, an unknown root, a name over 127 bytes, or more
// than `maxNames` names counting the root.
bool ParseKeyPath(const char* text, size_t maxNames, KeyPath& path)
{
    if (!text)
        return false;
    std::vector<std::string> parts;
    for (const char* p = text;;) {
        const char* end = std::strchr(p, '\\');
        const size_t n = end ? static_cast<size_t>(end - p) : std::strlen(p);
        if (n > kMaxKeyName)
            return false;
        parts.emplace_back(p, n);
        if (!end)
            break;
        p = end + 1;
    }
    if (parts.size() > maxNames)
        return false;
    path.root = RootKeyFor(parts.front());
    path.names.assign(parts.begin() + 1, parts.end());
    return path.root != nullptr;
}

// The keys a walk opened, closed together at the end.
class OpenedKeys {
public:
    explicit OpenedKeys(HKEY root) : m_root(root) {}
    ~OpenedKeys() { CloseAll(); }
    OpenedKeys(const OpenedKeys&) = delete;
    OpenedKeys& operator=(const OpenedKeys&) = delete;

    void Add(HKEY key) { m_keys.push_back(key); }
    size_t Count() const { return m_keys.size(); }
    // Key i of the walk, where -1 is the root.
    HKEY At(long i) const { return i < 0 ? m_root : m_keys[static_cast<size_t>(i)]; }
    HKEY Last() const { return At(static_cast<long>(m_keys.size()) - 1); }

    // False when any key failed to close.
    bool CloseAll()
    {
        bool closed = true;
        while (!m_keys.empty()) {
            closed = RegistryCloseKey(m_keys.back()) == RegStatus::Ok && closed;
            m_keys.pop_back();
        }
        return closed;
    }

private:
    HKEY m_root;
    std::vector<HKEY> m_keys;
};

// Opens the names of the path one below the other, stopping at the first
// that cannot be opened; the last name is opened with `lastAccess`.
void OpenPath(const KeyPath& path, uint32_t viewAccess, OpenedKeys& keys, uint32_t lastAccess = KEY_READ)
{
    for (size_t i = 0; i < path.names.size(); ++i) {
        const uint32_t access = (i + 1 == path.names.size() ? lastAccess : KEY_READ) | viewAccess;
        HKEY key = nullptr;
        if (RegistryOpenKey(keys.Last(), path.names[i].c_str(), access, &key) != RegStatus::Ok)
            return;
        keys.Add(key);
    }
}

// Reads a value of the wanted type into data/size (size: room on entry,
// bytes on return) after checking type and room.
int ReadPathValue(const char* pathText, const char* name, uint32_t wantedType, void* data, uint32_t& size,
                  RegistryBitness view)
{
    KeyPath path;
    if (!ParseKeyPath(pathText, kMaxReadNames, path))
        return 0;
    OpenedKeys keys(path.root);
    OpenPath(path, ViewAccess(view), keys);
    bool ok = keys.Count() == path.names.size();
    if (ok && name) {
        uint32_t type = 0, needed = 0;
        ok = data && RegistryQueryValue(keys.Last(), name, &type, nullptr, &needed) == RegStatus::Ok &&
             type == wantedType && needed <= size &&
             RegistryQueryValue(keys.Last(), name, &type, data, &size) == RegStatus::Ok && type == wantedType;
    }
    return keys.CloseAll() && ok ? 1 : 0;
}

} // namespace

int GetRegKeyValue(const char* path, const char* name, char* data, int* size, RegistryBitness view)
{
    if (name && (!size || *size < 0))
        return 0;
    uint32_t bytes = size && *size > 0 ? static_cast<uint32_t>(*size) : 0;
    if (!ReadPathValue(path, name, REG_SZ, data, bytes, view))
        return 0;
    if (name)
        *size = static_cast<int>(bytes);
    return 1;
}

int GetRegKeyValue(const vstring& path, const vstring& name, vstring& value, RegistryBitness view)
{
    char buffer[kTextValueRoom];
    int size = kTextValueRoom;
    if (!GetRegKeyValue(path.optr(), name.optr(), buffer, &size, view)) {
        value.clear();
        return 0;
    }
    // The stored bytes normally end in a zero; the text ends at the first.
    value = vstring(buffer, static_cast<long>(strnlen(buffer, static_cast<size_t>(size))));
    return 1;
}

int GetRegKeyDWordValue(const char* path, const char* name, uint32_t& value, RegistryBitness view)
{
    uint32_t read = 0;
    uint32_t size = sizeof read;
    if (!ReadPathValue(path, name, REG_DWORD, &read, size, view) || (name && size != sizeof read))
        return 0;
    if (name)
        value = read;
    return 1;
}

int GetRegKeyDWord(HKEY root, const char* subKey, const char* name, uint32_t& value, uint32_t fallback,
                   RegistryBitness view)
{
    value = fallback;
    HKEY key = nullptr;
    const RegStatus opened = RegistryOpenKey(root, subKey, KEY_READ | ViewAccess(view), &key);
    if (opened == RegStatus::NotFound)
        return 1;
    if (opened != RegStatus::Ok)
        return 0;
    uint32_t type = 0, read = 0, size = sizeof read;
    const RegStatus status = RegistryQueryValue(key, name, &type, &read, &size);
    int result = 0;
    if (status == RegStatus::NotFound) {
        result = 1;
    } else if (status == RegStatus::Ok && type == REG_DWORD && size == sizeof read) {
        value = read;
        result = 1;
    }
    return RegistryCloseKey(key) == RegStatus::Ok ? result : 0;
}

int SetRegKeyValue(const char* pathText, const char* name, const char* data, int size, RegistryBitness view)
{
    KeyPath path;
    if (!ParseKeyPath(pathText, kMaxWriteNames, path) || size < 0 || (!data && size > 0))
        return 0;
    const uint32_t viewAccess = ViewAccess(view);
    OpenedKeys reading(path.root);
    OpenPath(path, viewAccess, reading);
    const size_t existing = reading.Count();
    const size_t n = path.names.size();

    OpenedKeys writing(path.root);
    bool ok = true;
    if (n > 0 && existing == n) {
        // Every key exists: open the last again, from its parent, to set values.
        HKEY key = nullptr;
        ok = RegistryOpenKey(reading.At(static_cast<long>(n) - 2), path.names[n - 1].c_str(),
                             KEY_SET_VALUE | viewAccess, &key) == RegStatus::Ok;
        if (ok)
            writing.Add(key);
    } else if (n > 0) {
        // From the deepest key that exists down to the last, open or create
        // each key from its parent.
        const size_t first = existing > 0 ? existing - 1 : 0;
        HKEY parent = reading.At(static_cast<long>(first) - 1);
        for (size_t i = first; ok && i < n; ++i) {
            HKEY key = nullptr;
            ok = RegistryCreateKey(parent, path.names[i].c_str(), KEY_WRITE | viewAccess, &key) == RegStatus::Ok;
            if (ok) {
                writing.Add(key);
                parent = key;
            }
        }
    }
    if (ok)
        ok = RegistrySetValue(writing.Last(), name, REG_SZ, data, static_cast<uint32_t>(size)) == RegStatus::Ok;
    const bool closedWriting = writing.CloseAll();
    const bool closedReading = reading.CloseAll();
    return ok && closedWriting && closedReading ? 1 : 0;
}

int SetRegKeyValue(const vstring& path, const vstring& name, const vstring& text, RegistryBitness view)
{
    return SetRegKeyValue(path.optr(), name.optr(), text.optr(), text.len() + 1, view);
}

int DeleteRegKeyTree(const char* pathText, RegistryBitness view)
{
    KeyPath path;
    if (!ParseKeyPath(pathText, kMaxWriteNames, path))
        return 0;
    OpenedKeys keys(path.root);
    OpenPath(path, ViewAccess(view), keys, KEY_READ | KEY_DELETE | KEY_SET_VALUE);
    // A failed deletion (the store could not be written, or the path names a
    // root key) is reported like a failed open: the key is still there.
    const bool deleted = keys.Count() == path.names.size() && RegistryDeleteKeyTree(keys.Last()) == RegStatus::Ok;
    return keys.CloseAll() && deleted ? 1 : 0;
}

int DeleteRegKeyTree(const vstring& path, RegistryBitness view) { return DeleteRegKeyTree(path.optr(), view); }

int CheckDirExists(vstring& path)
{
    struct stat st {};
    return !path.isNull() && ::stat(path.optr(), &st) == 0 && S_ISDIR(st.st_mode) ? 1 : 0;
}

int IsRunningOn64BitOS() { return 1; }
