#include "RegistryStore.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "AsciiText.h"
#include "SettingsFolder.h"

namespace {

constexpr const char* kFileName = "registry.txt";
constexpr const char* kLockName = "registry.lock";
constexpr const char* kHeader = "KORVAN-REGISTRY 1";
constexpr const char* kTrailer = "END";

const char* const kRootNames[RegistryStore::kRoots] = {
    "HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS"};
const char* const kViewNames[RegistryStore::kViews] = {"64", "32"};

// Fields hold no blank: bytes up to 0x20, DEL, and the bytes that the format
// itself uses ('%' escapes, '\' joins key names, '@' stands for an empty
// field) are written as %XX. Bytes of 0x80 and above stay as they are, so
// UTF-8 names remain readable.
bool NeedsEscape(unsigned char c)
{
    return c <= 0x20 || c == 0x7F || c == '%' || c == '\\' || c == '@';
}

void AppendEscaped(std::string& out, const std::string& field)
{
    static const char kHex[] = "0123456789ABCDEF";
    if (field.empty()) {
        out += '@';
        return;
    }
    for (unsigned char c : field) {
        if (NeedsEscape(c)) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reverses AppendEscaped; false for anything the writer would not produce.
bool Unescape(const std::string& field, std::string& out)
{
    out.clear();
    if (field == "@")
        return true;
    if (field.empty())
        return false;
    for (size_t i = 0; i < field.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(field[i]);
        if (c != '%') {
            if (NeedsEscape(c))
                return false;
            out += static_cast<char>(c);
            continue;
        }
        if (i + 2 >= field.size())
            return false;
        const int hi = HexDigit(field[i + 1]);
        const int lo = HexDigit(field[i + 2]);
        if (hi < 0 || lo < 0)
            return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return true;
}

std::string EscapePath(const std::vector<std::string>& path)
{
    if (path.empty())
        return "@";
    std::string out;
    for (size_t i = 0; i < path.size(); ++i) {
        if (i)
            out += '\\';
        AppendEscaped(out, path[i]);
    }
    return out;
}

bool UnescapePath(const std::string& field, std::vector<std::string>& path)
{
    path.clear();
    if (field == "@")
        return true;
    size_t start = 0;
    for (;;) {
        const size_t end = field.find('\\', start);
        std::string name;
        if (!Unescape(field.substr(start, end == std::string::npos ? std::string::npos : end - start), name) ||
            name.empty())
            return false;
        path.push_back(std::move(name));
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

std::vector<std::string> SplitBlanks(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t end = line.find(' ', start);
        fields.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return fields;
        start = end + 1;
    }
}

template <size_t N>
int IndexOf(const char* const (&names)[N], const std::string& name)
{
    for (size_t i = 0; i < N; ++i)
        if (name == names[i])
            return static_cast<int>(i);
    return -1;
}

bool ParseType(const std::string& text, uint32_t& type)
{
    if (text.empty() || text.size() > 10)
        return false;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    if (value > 0xFFFFFFFFull || (text.size() > 1 && text[0] == '0'))
        return false;
    type = static_cast<uint32_t>(value);
    return true;
}

void SerializeNode(const RegistryNode& node, const std::string& prefix, std::vector<std::string>& path,
                   std::string& out)
{
    const std::string pathField = EscapePath(path);
    if (!path.empty())
        out += "K " + prefix + pathField + '\n';
    for (const auto& [folded, value] : node.values) {
        out += "V " + prefix + pathField + ' ';
        AppendEscaped(out, value.name);
        out += ' ' + std::to_string(value.type) + ' ';
        AppendEscaped(out, value.data);
        out += '\n';
    }
    for (const auto& [folded, child] : node.children) {
        path.push_back(child->name);
        SerializeNode(*child, prefix, path, out);
        path.pop_back();
    }
}

// Holds an exclusive lock on the lock file beside the store while writers
// of all processes read, change and replace the store.
class WriteLock {
public:
    explicit WriteLock(const std::string& lockPath)
    {
        m_fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0)
            return;
        while (::flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(m_fd);
                m_fd = -1;
                return;
            }
        }
    }
    ~WriteLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

bool WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

std::string FoldRegistryName(const std::string& name)
{
    std::string folded = name;
    for (char& c : folded)
        c = ascii::ToLower(c);
    return folded;
}

RegistryNode* RegistryNode::Child(const std::string& childName) const
{
    const auto it = children.find(FoldRegistryName(childName));
    return it == children.end() ? nullptr : it->second.get();
}

RegistryNode* RegistryNode::AddChild(const std::string& childName)
{
    std::unique_ptr<RegistryNode>& slot = children[FoldRegistryName(childName)];
    if (!slot) {
        slot = std::make_unique<RegistryNode>();
        slot->name = childName;
    }
    return slot.get();
}

const char* RegistryStore::RootName(RegistryRootIndex root) { return kRootNames[static_cast<int>(root)]; }

std::string RegistryStore::FilePath() { return (std::filesystem::path(SettingsFolder()) / kFileName).string(); }

RegistryNode& RegistryStore::Root(RegistryViewIndex view, RegistryRootIndex root)
{
    return m_roots[static_cast<int>(view)][static_cast<int>(root)];
}

RegistryNode* RegistryStore::Find(RegistryViewIndex view, RegistryRootIndex root,
                                  const std::vector<std::string>& path)
{
    RegistryNode* node = &Root(view, root);
    for (const std::string& name : path) {
        node = node->Child(name);
        if (!node)
            return nullptr;
    }
    return node;
}

RegistryStore::FileStamp RegistryStore::StampOf(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? FromStat(st) : FileStamp{};
}

RegistryStore::FileStamp RegistryStore::StampOf(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? FromStat(st) : FileStamp{};
}

RegistryStore::FileStamp RegistryStore::FromStat(const struct stat& st)
{
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return stamp;
}

RegistryStore::~RegistryStore()
{
    if (m_heldFd >= 0)
        ::close(m_heldFd);
}

void RegistryStore::Hold(int fd, const std::string& path)
{
    if (m_heldFd >= 0)
        ::close(m_heldFd);
    m_heldFd = fd;
    m_loadedPath = path;
    m_loadedStamp = fd >= 0 ? StampOf(fd) : FileStamp{};
    m_loaded = true;
}

void RegistryStore::Clear()
{
    for (auto& view : m_roots)
        for (RegistryNode& root : view) {
            root.children.clear();
            root.values.clear();
        }
}

void RegistryStore::Refresh()
{
    const std::string path = FilePath();
    if (m_loaded && path == m_loadedPath && StampOf(path) == m_loadedStamp)
        return;
    Clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        std::string text;
        char buf[65536];
        ssize_t n;
        while ((n = ::read(fd, buf, sizeof buf)) != 0) {
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                text.clear();
                break;
            }
            text.append(buf, static_cast<size_t>(n));
        }
        if (!Parse(text))
            Clear();
    }
    Hold(fd, path);
}

bool RegistryStore::Modify(const std::function<bool()>& change)
{
    if (!EnsureSettingsFolder())
        return false;
    const WriteLock lock((std::filesystem::path(SettingsFolder()) / kLockName).string());
    if (!lock.Held())
        return false;
    Refresh();
    // A change that was refused or failed half-way must not linger in the
    // trees: they are reloaded from the file on the next look.
    const bool changed = change();
    if (changed && Save())
        return true;
    m_loaded = false;
    return !changed;
}

bool RegistryStore::Save()
{
    const std::string path = FilePath();
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    const bool written = WriteAll(fd, Serialize()) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    Hold(::open(path.c_str(), O_RDONLY | O_CLOEXEC), path);
    return true;
}

std::string RegistryStore::Serialize() const
{
    std::string out = std::string(kHeader) + '\n';
    std::vector<std::string> path;
    for (int view = 0; view < kViews; ++view)
        for (int root = 0; root < kRoots; ++root) {
            const std::string prefix = std::string(kViewNames[view]) + ' ' + kRootNames[root] + ' ';
            SerializeNode(m_roots[view][root], prefix, path, out);
        }
    out += kTrailer;
    out += '\n';
    return out;
}

bool RegistryStore::Parse(const std::string& text)
{
    Clear();
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kHeader)
        return false;
    bool ended = false;
    std::vector<std::string> path;
    std::string name, data;
    while (std::getline(in, line)) {
        if (ended) {
            Clear();
            return false;
        }
        if (line == kTrailer) {
            ended = true;
            continue;
        }
        const std::vector<std::string> fields = SplitBlanks(line);
        const bool isKey = fields.size() == 4 && fields[0] == "K";
        const bool isValue = fields.size() == 7 && fields[0] == "V";
        const int view = fields.size() > 2 ? IndexOf(kViewNames, fields[1]) : -1;
        const int root = fields.size() > 2 ? IndexOf(kRootNames, fields[2]) : -1;
        if ((!isKey && !isValue) || view < 0 || root < 0 || !UnescapePath(fields[3], path) ||
            (isKey && path.empty())) {
            Clear();
            return false;
        }
        RegistryNode* node = &m_roots[view][root];
        for (const std::string& component : path)
            node = node->AddChild(component);
        if (isValue) {
            uint32_t type = 0;
            if (!Unescape(fields[4], name) || !ParseType(fields[5], type) || !Unescape(fields[6], data)) {
                Clear();
                return false;
            }
            node->values[FoldRegistryName(name)] = RegistryValue{name, type, data};
        }
    }
    if (!ended)
        Clear();
    return ended;
}
