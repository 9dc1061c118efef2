#include "FolderPaths.h"

#include <cerrno>
#include <cstdint>
#include <string>

#include <sys/stat.h>
#include <sys/vfs.h>

#include "RegistryUtilities.h"

namespace {

// File-system magic numbers (statfs f_type) of file systems whose files
// live on another machine.
constexpr uint32_t kNetworkFileSystems[] = {
    0x6969,     // NFS
    0x517B,     // SMB
    0xFF534D42, // CIFS
    0xFE534D42, // SMB2
    0x5346414F, // AFS
    0x73757245, // Coda
    0x564C,     // NCP
    0x01021997, // 9P
    0x65735546, // FUSE
};

bool IsFolder(const std::string& path) { return FolderExists(vstring(path.c_str())); }

} // namespace

bool FolderExists(const vstring& path)
{
    vstring probe(path);
    return CheckDirExists(probe) != 0;
}

vstring WithoutTrailingSlashes(vstring path)
{
    while (path.len() > 1 && path[path.len() - 1] == '/')
        path.trunc(path.len() - 1);
    return path;
}

bool CreateFolderPath(const vstring& path)
{
    const std::string text = path.optr();
    if (text.empty())
        return false;
    for (size_t slash = text.find('/', 1); slash != std::string::npos; slash = text.find('/', slash + 1)) {
        const std::string folder = text.substr(0, slash);
        if (!IsFolder(folder) && ::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
    }
    if (text.back() == '/')
        return true;
    return IsFolder(text) || ::mkdir(text.c_str(), 0777) == 0 || IsFolder(text);
}

bool IsLocalDrivePath(const vstring& path)
{
    std::string probe = path.optr();
    if (probe.empty() || probe[0] != '/')
        return false;
    struct statfs fs {};
    while (::statfs(probe.c_str(), &fs) != 0) {
        const size_t slash = probe.find_last_of('/');
        if (probe.size() <= 1)
            return false;
        probe.resize(slash == 0 ? 1 : slash);
    }
    const auto type = static_cast<uint32_t>(fs.f_type);
    for (uint32_t network : kNetworkFileSystems)
        if (type == network)
            return false;
    return true;
}
