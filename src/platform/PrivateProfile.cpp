#include "PrivateProfile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "AsciiText.h"

namespace {

std::string_view Trimmed(std::string_view text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && ascii::IsWhiteSpace(text[begin]))
        ++begin;
    while (end > begin && ascii::IsWhiteSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (ascii::ToLower(a[i]) != ascii::ToLower(b[i]))
            return false;
    return true;
}

enum class LineKind { Other, Section, Entry };

// One line of the file as read: its text without the line end, and for
// section and entry lines where the trimmed name (and value) lie in it.
struct ProfileLine {
    std::string text;
    LineKind kind = LineKind::Other;
    size_t nameAt = 0, nameLength = 0;
    size_t valueAt = 0, valueLength = 0;
    bool hasValue = false;

    std::string_view Name() const { return std::string_view(text).substr(nameAt, nameLength); }
    std::string_view Value() const { return std::string_view(text).substr(valueAt, valueLength); }
};

// The lines of a file; a missing or unreadable file has none.
class ProfileText {
public:
    bool Read(const std::string& path)
    {
        m_lines.clear();
        FILE* file = std::fopen(path.c_str(), "rb");
        if (!file)
            return false;
        std::string text;
        char chunk[8192];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
            text.append(chunk, n);
        const bool ok = !std::ferror(file);
        std::fclose(file);
        if (!ok)
            return false;
        Split(text);
        return true;
    }

    // Index of the first section line named `name`, or -1.
    int FindSection(std::string_view name) const
    {
        for (size_t i = 0; i < m_lines.size(); ++i)
            if (m_lines[i].kind == LineKind::Section && SameName(m_lines[i].Name(), name))
                return static_cast<int>(i);
        return -1;
    }

    // One past the last line of the section whose header is at `header`.
    int SectionEnd(int header) const
    {
        size_t i = static_cast<size_t>(header) + 1;
        while (i < m_lines.size() && m_lines[i].kind != LineKind::Section)
            ++i;
        return static_cast<int>(i);
    }

    // Index of the first entry `key` in the section at `header`, or -1.
    int FindKey(int header, std::string_view key) const
    {
        const int end = SectionEnd(header);
        for (int i = header + 1; i < end; ++i)
            if (m_lines[i].kind == LineKind::Entry && SameName(m_lines[i].Name(), key))
                return i;
        return -1;
    }

    const ProfileLine& Line(int i) const { return m_lines[i]; }
    int Count() const { return static_cast<int>(m_lines.size()); }

    void Replace(int i, std::string text) { m_lines[i] = Parse(std::move(text)); }
    void Insert(int i, std::string text) { m_lines.insert(m_lines.begin() + i, Parse(std::move(text))); }
    void Erase(int begin, int end) { m_lines.erase(m_lines.begin() + begin, m_lines.begin() + end); }

    std::string Joined() const
    {
        std::string out;
        for (const ProfileLine& line : m_lines) {
            out += line.text;
            out += '\n';
        }
        return out;
    }

private:
    void Split(const std::string& text)
    {
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            size_t cut = end;
            if (cut > start && text[cut - 1] == '\r')
                --cut;
            m_lines.push_back(Parse(text.substr(start, cut - start)));
            start = end + 1;
        }
    }

    static ProfileLine Parse(std::string text)
    {
        ProfileLine line;
        line.text = std::move(text);
        const std::string_view all(line.text);
        const std::string_view body = Trimmed(all);
        if (body.empty() || body.front() == ';')
            return line;
        const auto place = [&all](std::string_view part, size_t& at, size_t& length) {
            at = static_cast<size_t>(part.data() - all.data());
            length = part.size();
        };
        if (body.front() == '[') {
            const size_t close = body.find(']');
            line.kind = LineKind::Section;
            place(Trimmed(body.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)),
                  line.nameAt, line.nameLength);
            return line;
        }
        line.kind = LineKind::Entry;
        const size_t equals = body.find('=');
        place(Trimmed(body.substr(0, equals)), line.nameAt, line.nameLength);
        if (equals != std::string_view::npos) {
            place(Trimmed(body.substr(equals + 1)), line.valueAt, line.valueLength);
            line.hasValue = true;
        }
        return line;
    }

    std::vector<ProfileLine> m_lines;
};

// Writes `text` into `buffer` of `size` bytes, cut to size - 1; the count
// copied.
uint32_t CopyValue(std::string_view text, char* buffer, uint32_t size)
{
    const size_t n = std::min<size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<uint32_t>(n);
}

// Writes zero-terminated texts and a final zero; a list that does not fit
// is cut and the result is size - 2.
uint32_t CopyList(const std::vector<std::string>& items, char* buffer, uint32_t size)
{
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    buffer[1] = '\0';
    size_t used = 0;
    for (const std::string& item : items) {
        if (used + item.size() + 1 > size - 1) {
            const size_t room = used < size - 2 ? size - 2 - used : 0;
            std::memcpy(buffer + used, item.data(), room);
            buffer[size - 2] = '\0';
            buffer[size - 1] = '\0';
            return size - 2;
        }
        std::memcpy(buffer + used, item.data(), item.size());
        used += item.size();
        buffer[used++] = '\0';
    }
    buffer[used] = '\0';
    return static_cast<uint32_t>(used);
}

std::string_view WithoutQuotes(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// Holds an exclusive lock on a folder while a writer reads, changes and
// replaces a file in it.
class FolderLock {
public:
    explicit FolderLock(const std::string& folder)
    {
        m_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        while (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(m_fd);
                m_fd = -1;
            }
        }
    }
    ~FolderLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// A new file beside `path`, opened for writing with the mode that new files
// get (the process's umask applies); -1 when none can be made.
int CreateSibling(const std::string& path, std::string& tempPath)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[48];
        std::snprintf(suffix, sizeof suffix, ".%d.%d.tmp", static_cast<int>(::getpid()), attempt);
        tempPath = path + suffix;
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Replaces the file at `path` by `text`: written to a sibling, flushed to
// disk and renamed over the old file, which keeps its permission bits.
bool ReplaceFile(const std::string& path, const std::string& text)
{
    std::string tempPath;
    const int fd = CreateSibling(path, tempPath);
    if (fd < 0)
        return false;
    bool ok = true;
    struct stat old;
    if (::stat(path.c_str(), &old) == 0)
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    size_t done = 0;
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && std::rename(tempPath.c_str(), path.c_str()) == 0;
    if (!ok)
        ::unlink(tempPath.c_str());
    return ok;
}

// The file that a path stands for: a symbolic link is followed, so that a
// write replaces its target rather than the link.
std::string WriteTarget(const char* fileName)
{
    std::error_code ec;
    const std::filesystem::path path(fileName);
    if (std::filesystem::is_symlink(path, ec)) {
        const std::filesystem::path target = std::filesystem::weakly_canonical(path, ec);
        if (!ec)
            return target.string();
    }
    return path.string();
}

// Applies one write to the lines; false when nothing changes.
bool ApplyWrite(ProfileText& text, std::string_view section, const char* key, const char* value)
{
    const int header = text.FindSection(section);
    if (!key) {
        if (header < 0)
            return false;
        text.Erase(header, text.SectionEnd(header));
        return true;
    }
    const std::string_view name = Trimmed(key);
    if (!value) {
        const int line = header < 0 ? -1 : text.FindKey(header, name);
        if (line < 0)
            return false;
        text.Erase(line, line + 1);
        return true;
    }
    if (header < 0) {
        int end = text.Count();
        if (end > 0 && !Trimmed(text.Line(end - 1).text).empty())
            text.Insert(end++, std::string());
        text.Insert(end, "[" + std::string(section) + "]");
        text.Insert(end + 1, std::string(name) + "=" + value);
        return true;
    }
    const int line = text.FindKey(header, name);
    if (line >= 0) {
        std::string entry = std::string(text.Line(line).Name()) + "=" + value;
        if (entry == text.Line(line).text)
            return false;
        text.Replace(line, std::move(entry));
        return true;
    }
    // After the section's last non-blank line, so that blank lines that
    // separate it from the next section stay where they are.
    int at = text.SectionEnd(header);
    while (at > header + 1 && Trimmed(text.Line(at - 1).text).empty())
        --at;
    text.Insert(at, std::string(name) + "=" + value);
    return true;
}

} // namespace

uint32_t GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue, char* buffer,
                                  uint32_t size, const char* fileName)
{
    if (!buffer || size == 0 || !fileName)
        return 0;
    ProfileText text;
    text.Read(fileName);
    if (!section) {
        std::vector<std::string> names;
        for (int i = 0; i < text.Count(); ++i)
            if (text.Line(i).kind == LineKind::Section)
                names.emplace_back(text.Line(i).Name());
        return CopyList(names, buffer, size);
    }
    const int header = text.FindSection(Trimmed(section));
    if (!key) {
        std::vector<std::string> names;
        if (header >= 0)
            for (int i = header + 1, end = text.SectionEnd(header); i < end; ++i)
                if (text.Line(i).kind == LineKind::Entry)
                    names.emplace_back(text.Line(i).Name());
        return CopyList(names, buffer, size);
    }
    const int line = header < 0 ? -1 : text.FindKey(header, Trimmed(key));
    if (line >= 0 && text.Line(line).hasValue)
        return CopyValue(WithoutQuotes(text.Line(line).Value()), buffer, size);
    std::string_view fallback = defaultValue ? defaultValue : "";
    while (!fallback.empty() && fallback.back() == ' ')
        fallback.remove_suffix(1);
    return CopyValue(fallback, buffer, size);
}

int GetPrivateProfileIntA(const char* section, const char* key, int defaultValue, const char* fileName)
{
    char text[64];
    if (GetPrivateProfileStringA(section, key, "", text, sizeof text, fileName) == 0)
        return defaultValue;
    const char* p = text;
    while (ascii::IsWhiteSpace(*p))
        ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    int base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    }
    long long value = 0;
    for (;; ++p) {
        int digit;
        if (ascii::IsDigit(*p))
            digit = *p - '0';
        else if (base == 16 && ascii::ToLower(*p) >= 'a' && ascii::ToLower(*p) <= 'f')
            digit = ascii::ToLower(*p) - 'a' + 10;
        else
            break;
        value = std::min<long long>(value * base + digit, static_cast<long long>(INT_MAX) + 1);
    }
    if (negative)
        value = -value;
    return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, value)));
}

uint32_t GetPrivateProfileSectionA(const char* section, char* buffer, uint32_t size, const char* fileName)
{
    if (!buffer || size == 0 || !fileName || !section)
        return 0;
    ProfileText text;
    text.Read(fileName);
    std::vector<std::string> entries;
    const int header = text.FindSection(Trimmed(section));
    if (header >= 0)
        for (int i = header + 1, end = text.SectionEnd(header); i < end; ++i) {
            const ProfileLine& line = text.Line(i);
            if (line.kind != LineKind::Entry)
                continue;
            std::string entry(line.Name());
            if (line.hasValue) {
                entry += '=';
                entry += line.Value();
            }
            entries.push_back(std::move(entry));
        }
    return CopyList(entries, buffer, size);
}

int WritePrivateProfileStringA(const char* section, const char* key, const char* value, const char* fileName)
{
    if (!section || !fileName || !*fileName)
        return 0;
    const std::string_view sectionName = Trimmed(section);
    if (HasLineBreak(sectionName) || sectionName.find(']') != std::string_view::npos)
        return 0;
    if (key) {
        const std::string_view keyName = Trimmed(key);
        if (HasLineBreak(keyName) || keyName.find('=') != std::string_view::npos ||
            (!keyName.empty() && (keyName.front() == '[' || keyName.front() == ';')))
            return 0;
    }
    if (value && HasLineBreak(value))
        return 0;

    const std::string path = WriteTarget(fileName);
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty())
        folder = ".";
    const FolderLock lock(folder.string());
    if (!lock.Held())
        return 0;
    ProfileText text;
    if (!text.Read(path)) {
        // A file that exists but cannot be read must not be replaced by
        // one that holds only this value.
        std::error_code ec;
        if (std::filesystem::exists(path, ec) || ec)
            return 0;
    }
    if (!ApplyWrite(text, sectionName, key, value))
        return 1;
    return ReplaceFile(path, text.Joined()) ? 1 : 0;
}
