#include "Registry.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

#include <unistd.h>

#include "RegistryStore.h"

// An open key: where it is and what its handle may do. The four root keys
// are static objects of this type that are never opened or closed.
struct RegistryKey {
    RegistryRootIndex root;
    bool isRoot = false;
    RegistryViewIndex view = RegistryViewIndex::Bits64;
    std::vector<std::string> path; // key names as stored
    uint32_t access = KEY_ALL_ACCESS;
};

namespace {

RegistryKey g_rootKeys[] = {
    {RegistryRootIndex::ClassesRoot, true, RegistryViewIndex::Bits64, {}, KEY_ALL_ACCESS},
    {RegistryRootIndex::CurrentUser, true, RegistryViewIndex::Bits64, {}, KEY_ALL_ACCESS},
    {RegistryRootIndex::LocalMachine, true, RegistryViewIndex::Bits64, {}, KEY_ALL_ACCESS},
    {RegistryRootIndex::Users, true, RegistryViewIndex::Bits64, {}, KEY_ALL_ACCESS},
};

constexpr uint32_t kViewBits = KEY_WOW64_32KEY | KEY_WOW64_64KEY;
constexpr uint32_t kChangeRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_DELETE;

// One lock over the store and the set of open handles.
std::mutex g_mutex;

std::unordered_set<const RegistryKey*>& OpenHandles()
{
    static std::unordered_set<const RegistryKey*> handles;
    return handles;
}

RegistryStore& Store()
{
    static RegistryStore store;
    return store;
}

bool IsRootKey(const RegistryKey* key)
{
    for (const RegistryKey& root : g_rootKeys)
        if (key == &root)
            return true;
    return false;
}

// A handle that may be used: a root key or one that is open. Handles that
// were closed, or never were, are refused rather than followed.
bool IsLive(const RegistryKey* key) { return key && (IsRootKey(key) || OpenHandles().count(key) != 0); }

RegStatus SplitSubKey(const char* subKey, std::vector<std::string>& names)
{
    if (!subKey)
        return RegStatus::Ok;
    const char* p = subKey;
    while (*p) {
        const char* end = std::strchr(p, '\\');
        const size_t n = end ? static_cast<size_t>(end - p) : std::strlen(p);
        if (n > kRegistryMaxKeyName)
            return RegStatus::InvalidArgument;
        if (n)
            names.emplace_back(p, n);
        p += n;
        if (*p)
            ++p;
    }
    return RegStatus::Ok;
}

RegistryViewIndex ViewFor(const RegistryKey* parent, uint32_t access)
{
    if (access & KEY_WOW64_32KEY)
        return RegistryViewIndex::Bits32;
    if (access & KEY_WOW64_64KEY)
        return RegistryViewIndex::Bits64;
    return parent->view;
}

// ---- the read-only hardware branch of HKEY_LOCAL_MACHINE ----

const char* const kHardwareChain[] = {"HARDWARE", "DESCRIPTION", "System", "CentralProcessor"};
constexpr size_t kHardwareDepth = sizeof kHardwareChain / sizeof kHardwareChain[0];

bool InHardwareBranch(RegistryRootIndex root, const std::vector<std::string>& path)
{
    return root == RegistryRootIndex::LocalMachine && !path.empty() &&
           FoldRegistryName(path[0]) == FoldRegistryName(kHardwareChain[0]);
}

// A processor key name: a decimal number without leading zeros below the
// processor count.
bool IsProcessorName(const std::string& name)
{
    if (name.empty() || name.size() > 9 || (name.size() > 1 && name[0] == '0'))
        return false;
    unsigned value = 0;
    for (char c : name) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value < RegistryProcessorCount();
}

// Whether `path` is a key of the hardware branch; `names` receives its
// names in their own case.
bool HardwareKeyExists(const std::vector<std::string>& path, std::vector<std::string>* names)
{
    if (path.size() > kHardwareDepth + 1)
        return false;
    for (size_t i = 0; i < path.size(); ++i) {
        if (i < kHardwareDepth) {
            if (FoldRegistryName(path[i]) != FoldRegistryName(kHardwareChain[i]))
                return false;
            if (names)
                names->push_back(kHardwareChain[i]);
        } else {
            if (!IsProcessorName(path[i]))
                return false;
            if (names)
                names->push_back(path[i]);
        }
    }
    return true;
}

std::vector<std::string> HardwareChildren(const std::vector<std::string>& path)
{
    std::vector<std::string> names;
    if (path.size() < kHardwareDepth) {
        names.push_back(kHardwareChain[path.size()]);
    } else if (path.size() == kHardwareDepth) {
        for (unsigned i = 0; i < RegistryProcessorCount(); ++i)
            names.push_back(std::to_string(i));
    }
    return names;
}

// Whether the stored key exists; `names` receives its names as stored.
bool StoredKeyExists(RegistryViewIndex view, RegistryRootIndex root, const std::vector<std::string>& path,
                     std::vector<std::string>* names)
{
    Store().Refresh();
    const RegistryNode* node = &Store().Root(view, root);
    for (const std::string& name : path) {
        node = node->Child(name);
        if (!node)
            return false;
        if (names)
            names->push_back(node->name);
    }
    return true;
}

// What an open or create request names: the key's names below its root as
// asked, its view, and whether it exists (with its names as stored).
struct KeyRequest {
    std::vector<std::string> path;
    RegistryViewIndex view = RegistryViewIndex::Bits64;
    bool hardware = false;
    bool exists = false;
    std::vector<std::string> names;
};

// Looks up the key that a sub-key text names below a live parent; the
// result handle is cleared first.
RegStatus LookUpKey(HKEY parent, const char* subKey, uint32_t access, HKEY* result, KeyRequest& request)
{
    if (!result)
        return RegStatus::InvalidArgument;
    *result = nullptr;
    if (!IsLive(parent))
        return RegStatus::InvalidArgument;
    request.path = parent->path;
    request.view = ViewFor(parent, access);
    if (const RegStatus split = SplitSubKey(subKey, request.path); split != RegStatus::Ok)
        return split;
    request.hardware = InHardwareBranch(parent->root, request.path);
    request.exists = request.hardware ? HardwareKeyExists(request.path, &request.names)
                                      : StoredKeyExists(request.view, parent->root, request.path, &request.names);
    return RegStatus::Ok;
}

HKEY NewHandle(RegistryRootIndex root, RegistryViewIndex view, std::vector<std::string> path, uint32_t access)
{
    auto* key = new RegistryKey{root, false, view, std::move(path), access & ~kViewBits};
    OpenHandles().insert(key);
    return key;
}

// Runs a change of the stored trees; `status` is what the change found,
// turned into StoreError when the store could not be written.
RegStatus ModifyStore(const std::function<RegStatus(bool& changed)>& change)
{
    RegStatus status = RegStatus::Ok;
    const bool stored = Store().Modify([&] {
        bool changed = false;
        status = change(changed);
        return status == RegStatus::Ok && changed;
    });
    return stored ? status : RegStatus::StoreError;
}

} // namespace

HKEY const HKEY_CLASSES_ROOT = &g_rootKeys[0];
HKEY const HKEY_CURRENT_USER = &g_rootKeys[1];
HKEY const HKEY_LOCAL_MACHINE = &g_rootKeys[2];
HKEY const HKEY_USERS = &g_rootKeys[3];

unsigned RegistryProcessorCount()
{
    unsigned count = std::thread::hardware_concurrency();
    if (count == 0) {
        const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
        count = online > 0 ? static_cast<unsigned>(online) : 1;
    }
    return count;
}

RegStatus RegistryOpenKey(HKEY parent, const char* subKey, uint32_t access, HKEY* result)
{
    const std::lock_guard<std::mutex> guard(g_mutex);
    KeyRequest request;
    if (const RegStatus status = LookUpKey(parent, subKey, access, result, request); status != RegStatus::Ok)
        return status;
    if (!request.exists)
        return RegStatus::NotFound;
    if (request.hardware && (access & kChangeRights))
        return RegStatus::AccessDenied;
    *result = NewHandle(parent->root, request.view, std::move(request.names), access);
    return RegStatus::Ok;
}

RegStatus RegistryCreateKey(HKEY parent, const char* subKey, uint32_t access, HKEY* result)
{
    const std::lock_guard<std::mutex> guard(g_mutex);
    KeyRequest request;
    if (const RegStatus status = LookUpKey(parent, subKey, access, result, request); status != RegStatus::Ok)
        return status;
    if (request.hardware && (!request.exists || (access & kChangeRights)))
        return RegStatus::AccessDenied;
    if (!request.exists) {
        std::vector<std::string>& names = request.names;
        const RegStatus status = ModifyStore([&](bool& changed) {
            RegistryNode* node = Store().Find(request.view, parent->root, parent->path);
            if (!node)
                return RegStatus::NotFound;
            names = parent->path;
            for (size_t i = parent->path.size(); i < request.path.size(); ++i) {
                RegistryNode* child = node->Child(request.path[i]);
                if (!child) {
                    if (!(parent->access & KEY_CREATE_SUB_KEY))
                        return RegStatus::AccessDenied;
                    child = node->AddChild(request.path[i]);
                    changed = true;
                }
                names.push_back(child->name);
                node = child;
            }
            return RegStatus::Ok;
        });
        if (status != RegStatus::Ok)
            return status;
    }
    *result = NewHandle(parent->root, request.view, std::move(request.names), access);
    return RegStatus::Ok;
}

RegStatus RegistryCloseKey(HKEY key)
{
    const std::lock_guard<std::mutex> guard(g_mutex);
    if (!key)
        return RegStatus::InvalidArgument;
    if (IsRootKey(key))
        return RegStatus::Ok;
    if (OpenHandles().erase(key) == 0)
        return RegStatus::InvalidArgument;
    delete key;
    return RegStatus::Ok;
}

RegStatus RegistryQueryValue(HKEY key, const char* name, uint32_t* type, void* data, uint32_t* size)
{
    const std::lock_guard<std::mutex> guard(g_mutex);
    if (!IsLive(key) || (data && !size))
        return RegStatus::InvalidArgument;
    if (!(key->access & KEY_QUERY_VALUE))
        return RegStatus::AccessDenied;
    if (InHardwareBranch(key->root, key->path))
        return RegStatus::NotFound;
    Store().Refresh();
    const RegistryNode* node = Store().Find(key->view, key->root, key->path);
    if (!node)
        return RegStatus::NotFound;
    const auto it = node->values.find(FoldRegistryName(name ? name : ""));
    if (it == node->values.end())
        return RegStatus::NotFound;
    const std::string& bytes = it->second.data;
    const auto needed = static_cast<uint32_t>(bytes.size());
    if (type)
        *type = it->second.type;
    if (!data) {
        if (size)
            *size = needed;
        return RegStatus::Ok;
    }
    const bool fits = *size >= needed;
    if (fits && needed)
        std::memcpy(data, bytes.data(), needed);
    *size = needed;
    return fits ? RegStatus::Ok : RegStatus::MoreData;
}

RegStatus RegistrySetValue(HKEY key, const char* name, uint32_t type, const void* data, uint32_t size)
{
    const std::lock_guard<std::mutex> guard(g_mutex);
    if (!IsLive(key) || (!data && size))
        return RegStatus::InvalidArgument;
    if (!(key->access & KEY_SET_VALUE) || InHardwareBranch(key->root, key->path))
        return RegStatus::AccessDenied;
    const std::string valueName = name ? name : "";
    const std::string bytes = data ? std::string(static_cast<const char*>(data), size) : std::string();
    return ModifyStore([&](bool& changed) {
        RegistryNode* node = Store().Find(key->view, key->root, key->path);
        if (!node)
            return RegStatus::NotFound;
        RegistryValue& value = node->values[FoldRegistryName(valueName)];
        if (value.name.empty())
            value.name = valueName;
        value.type = type;
        value.data = bytes;
        changed = true;
        return RegStatus::Ok;
    });
}

RegStatus RegistryDeleteValue(HKEY key, const char* name)
{
    const std::lock_guard<std::mutex> guard(g_mutex);
    if (!IsLive(key))
        return RegStatus::InvalidArgument;
    if (!(key->access & KEY_SET_VALUE) || InHardwareBranch(key->root, key->path))
        return RegStatus::AccessDenied;
    const std::string folded = FoldRegistryName(name ? name : "");
    return ModifyStore([&](bool& changed) {
        RegistryNode* node = Store().Find(key->view, key->root, key->path);
        if (!node || node->values.erase(folded) == 0)
            return RegStatus::NotFound;
        changed = true;
        return RegStatus::Ok;
    });
}

RegStatus RegistryDeleteKeyTree(HKEY key)
{
    const std::lock_guard<std::mutex> guard(g_mutex);
    if (!IsLive(key))
        return RegStatus::InvalidArgument;
    if (!(key->access & KEY_DELETE) || key->path.empty() || InHardwareBranch(key->root, key->path))
        return RegStatus::AccessDenied;
    return ModifyStore([&](bool& changed) {
        const std::vector<std::string> parentPath(key->path.begin(), key->path.end() - 1);
        RegistryNode* parent = Store().Find(key->view, key->root, parentPath);
        if (!parent || parent->children.erase(FoldRegistryName(key->path.back())) == 0)
            return RegStatus::NotFound;
        changed = true;
        return RegStatus::Ok;
    });
}

RegStatus RegistryEnumKey(HKEY key, uint32_t index, std::string& name)
{
    const std::lock_guard<std::mutex> guard(g_mutex);
    if (!IsLive(key))
        return RegStatus::InvalidArgument;
    if (!(key->access & KEY_ENUMERATE_SUB_KEYS))
        return RegStatus::AccessDenied;
    std::vector<std::string> names;
    if (InHardwareBranch(key->root, key->path)) {
        names = HardwareChildren(key->path);
    } else {
        Store().Refresh();
        const RegistryNode* node = Store().Find(key->view, key->root, key->path);
        if (!node)
            return RegStatus::NotFound;
        const bool machineRoot = key->root == RegistryRootIndex::LocalMachine && key->path.empty();
        for (const auto& [folded, child] : node->children)
            if (!machineRoot || !InHardwareBranch(key->root, {child->name}))
                names.push_back(child->name);
        if (machineRoot) {
            names.push_back(kHardwareChain[0]);
            std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
                return FoldRegistryName(a) < FoldRegistryName(b);
            });
        }
    }
    if (index >= names.size())
        return RegStatus::NoMoreItems;
    name = names[index];
    return RegStatus::Ok;
}
