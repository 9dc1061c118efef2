#pragma once

// The registry's keys and values as kept in one file of the settings folder.
//
// There is one tree per view (64-bit, 32-bit) and root key. Key and value
// names compare without regard to ASCII case and keep the case they were
// first written with; a value is a type code and raw bytes.
//
// The file is text, one record a line, every field escaped so that it holds
// no blank:
//   KORVAN-REGISTRY 1
//   K <view> <root> <key path>
//   V <view> <root> <key path> <value name> <type> <data>
//   END
// A file that does not follow this form in every line, or that lacks the
// closing END (a torn write), reads as an empty registry. Writes go to a
// temporary file that is then renamed over the store, so a crash leaves
// either the old or the new store, never a half-written one.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

// The folded (ASCII lower-case) form under which names are looked up.
std::string FoldRegistryName(const std::string& name);

struct RegistryValue {
    std::string name;
    uint32_t type = 0;
    std::string data;
};

struct RegistryNode {
    std::string name;
    std::map<std::string, std::unique_ptr<RegistryNode>> children; // by folded name
    std::map<std::string, RegistryValue> values;                    // by folded name

    RegistryNode* Child(const std::string& childName) const;
    // The child of that name, made when missing.
    RegistryNode* AddChild(const std::string& childName);
};

enum class RegistryViewIndex { Bits64 = 0, Bits32 = 1 };
enum class RegistryRootIndex { ClassesRoot = 0, CurrentUser = 1, LocalMachine = 2, Users = 3 };

class RegistryStore {
public:
    RegistryStore() = default;
    ~RegistryStore();
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    static constexpr int kViews = 2;
    static constexpr int kRoots = 4;

    // The long name of a root key as written in the file.
    static const char* RootName(RegistryRootIndex root);

    // The store file in the settings folder.
    static std::string FilePath();

    // Brings the trees up to date with the file when the file (or the
    // settings folder) changed since the last look. Callers serialise access.
    void Refresh();

    // The node at `path` below a root, or null.
    RegistryNode* Find(RegistryViewIndex view, RegistryRootIndex root, const std::vector<std::string>& path);
    RegistryNode& Root(RegistryViewIndex view, RegistryRootIndex root);

    // Runs `change` on the current trees under the cross-process write lock
    // and saves them when it answers true. False when the store could not be
    // locked or written; the trees are then reloaded on the next look.
    bool Modify(const std::function<bool()>& change);

    // Text form of the trees, and reading one back (false, with empty trees,
    // when the text is damaged).
    std::string Serialize() const;
    bool Parse(const std::string& text);

private:
    struct FileStamp {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        int64_t modifiedNs = 0;
        bool operator==(const FileStamp&) const = default;
    };

    static FileStamp StampOf(const std::string& path);
    static FileStamp StampOf(int fd);
    static FileStamp FromStat(const struct stat& st);
    void Clear();
    bool Save();
    // Keeps the loaded file open, so that its inode cannot be reused by a
    // later store file and the stamp comparison stays sound.
    void Hold(int fd, const std::string& path);

    RegistryNode m_roots[kViews][kRoots];
    std::string m_loadedPath;
    FileStamp m_loadedStamp;
    bool m_loaded = false;
    int m_heldFd = -1;
};
