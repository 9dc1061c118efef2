#include "StringObject.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Clipboard.h"
#include "ErrorState.h"
#include "ExpressionToken.h"
#include "IKRVCommonCallback.h"
#include "ObjectNames.h"
#include "ObjectTypes.h"
#include "ThreadState.h"
#include "WildcardMatch.h"
#include "WorkfileRecordBuffer.h"
#include "krvcommon.h"

namespace {

constexpr int kErrPathNotFound = 40;

vstring& RingResult(const vstring& text)
{
    vstring& out = NextRingString();
    out = text;
    return out;
}

vstring& EmptyResult() { return RingResult(vstring()); }

// One word of a text as the word reader hands it out.
struct Word {
    const char* start;  // without the quotes when they were stripped
    int length;
    const char* origin; // where the word began in the text
    bool quoted;        // its enclosing quotes were stripped
};

std::vector<Word> WordsOf(const vstring& text)
{
    std::vector<Word> words;
    const char* cursor = text.optr();
    for (;;) {
        const char* before = cursor;
        while (*before && static_cast<unsigned char>(*before) <= 32)
            ++before;
        Word w{};
        int quoted = 0;
        if (!NextExpressionToken(cursor, &w.start, &w.length, true, &quoted))
            break;
        w.origin = before;
        // Only quotes that were taken off are put back by the sort.
        w.quoted = quoted != 0 && w.start != before;
        words.push_back(w);
    }
    return words;
}

// Splits a pattern list at blanks; a double-quoted pattern may hold blanks
// and "" inside it stands for one double quote.
std::vector<std::string> PatternsOf(const vstring& list)
{
    std::vector<std::string> patterns;
    const char* p = list.optr();
    for (;;) {
        while (*p == ' ' || *p == '\t')
            ++p;
        if (!*p)
            break;
        std::string pattern;
        if (*p == '"') {
            ++p;
            while (*p) {
                if (*p == '"') {
                    if (p[1] == '"') {
                        pattern += '"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                pattern += *p++;
            }
        } else {
            while (*p && *p != ' ' && *p != '\t')
                pattern += *p++;
        }
        patterns.push_back(std::move(pattern));
    }
    return patterns;
}

bool MatchesAny(const vstring& text, const vstring& list)
{
    for (const std::string& pattern : PatternsOf(list))
        if (WildcardMatch(text.optr(), text.len(), pattern.data(), static_cast<int>(pattern.size()), true))
            return true;
    return false;
}

void AppendListName(vstring& out, const std::string& name)
{
    if (out.len())
        out += ' ';
    const bool quote = name.find(' ') != std::string::npos;
    if (quote)
        out += '"';
    out += name.c_str();
    if (quote)
        out += '"';
}

} // namespace

int CollateTexts(const char* a, int lengthA, const char* b, int lengthB)
{
    if (IKRVCommonCallback* host = KrvCommonHost()) {
        const int order = host->CompareText(a, lengthA, b, lengthB);
        if (order != 0)
            return order - 2;
    }
    const vstring left(a, lengthA);
    const vstring right(b, lengthB);
    return left.compareX(right);
}

vstring_krv::vstring_krv() : m_text(&m_own) {}

vstring_krv::vstring_krv(vstring* outside) : m_text(outside ? outside : &m_own) {}

vstring_krv::vstring_krv(vstring* text, bool takeOwnership) : m_text(&m_own)
{
    if (text)
        m_own = *text;
    if (takeOwnership)
        m_owned.reset(text);
}

vstring_krv::vstring_krv(const char* text) : m_own(text), m_text(&m_own) {}

vstring_krv::vstring_krv(diskBuffer& buffer) : m_text(&m_own)
{
    const int64_t length = buffer.Entry().trailingLength;
    if (length <= 0 || length > INT32_MAX || !buffer.HasTrailing(length))
        return;
    std::vector<char> bytes(static_cast<size_t>(length));
    if (!buffer.File().ReadAt(buffer.TrailingOffset(), length, bytes.data()))
        return;
    // The body ends in a NUL; a damaged body is cut at its first NUL.
    const auto end = std::find(bytes.begin(), bytes.end(), '\0');
    m_own = vstring(bytes.data(), static_cast<long>(end - bytes.begin()));
}

vstring_krv::~vstring_krv() = default;

int vstring_krv::TypeCode() const { return kTypeStringObject; }

int vstring_krv::WriteData(diskBuffer& buffer)
{
    const int length = m_text->len();
    if (length == 0)
        return 1;
    DirectoryEntry entry;
    buffer.FlushWith(entry, m_text->optr(), static_cast<int64_t>(length) + 1);
    return 1;
}

int vstring_krv::MatchesPatterns(const vstring& patterns) const
{
    if (ErrorCode())
        return 0;
    return MatchesAny(*m_text, patterns) ? 1 : 0;
}

int vstring_krv::FilterStep(int r, const vstring& include, const vstring& exclude, int kind) const
{
    if (ErrorCode())
        return r;
    switch (kind) {
    case 0:
        return MatchesAny(*m_text, include) && !MatchesAny(*m_text, exclude) ? 1 : 0;
    case 1:
        return r || MatchesAny(*m_text, include) ? 1 : 0;
    case 2:
        return r && !MatchesAny(*m_text, exclude) ? 1 : 0;
    default:
        return r;
    }
}

void vstring_krv::MakeValidName(int skipPageCheck, int allowDefaults, int maxLength)
{
    ::MakeValidName(*m_text, skipPageCheck, allowDefaults, maxLength);
}

int vstring_krv::CopyToClipboard() const
{
    if (ErrorCode())
        return 0;
    IClipboard* clipboard = CurrentClipboard();
    if (!clipboard)
        return 0;
    clipboard->SetText(ClipboardFormat::Text, std::string_view(m_text->optr(), static_cast<size_t>(m_text->len())));
    return 1;
}

vstring& vstring_krv::ListFiles() const
{
    if (ErrorCode())
        return EmptyResult();
    std::string path(m_text->optr(), static_cast<size_t>(m_text->len()));
    size_t slash = path.rfind('/');
    std::string namePart = slash == std::string::npos ? path : path.substr(slash + 1);
    const bool wildcard = namePart.find_first_of("*?") != std::string::npos;
    struct stat info {};
    if (!wildcard && !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        if (path.back() != '/')
            path += '/';
        namePart.clear();
        slash = path.size() - 1;
    }
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    if (folder.empty()) {
        if (IKRVCommonCallback* host = KrvCommonHost())
            folder = host->GetHostValue("pKorvanIni->DefPath()").optr();
        if (!folder.empty() && folder.back() != '/')
            folder += '/';
    }
    const std::string pattern = namePart.empty() ? std::string("*") : namePart;

    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) {
        SetError(kErrPathNotFound);
        return EmptyResult();
    }
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.empty() || name[0] == '.')
            continue;
        const std::string full = (folder.empty() ? std::string("./") : folder) + name;
        if (stat(full.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
            continue;
        if (WildcardMatch(name.data(), static_cast<int>(name.size()), pattern.data(),
                          static_cast<int>(pattern.size()), true))
            names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    vstring out;
    for (const std::string& name : names)
        AppendListName(out, name);
    return RingResult(out);
}

vstring& vstring_krv::InsertWord(const vstring& word) const
{
    if (ErrorCode())
        return EmptyResult();
    const char* text = m_text->optr();
    for (const Word& w : WordsOf(*m_text)) {
        if (CollateTexts(w.start, w.length, word.optr(), word.len()) > 0) {
            vstring out(text, static_cast<long>(w.origin - text));
            out += word;
            out += ' ';
            out += w.origin;
            return RingResult(out);
        }
    }
    // No word sorts after it: it goes last, separated from the text.
    vstring out(*m_text);
    if (out.len() && static_cast<unsigned char>(text[out.len() - 1]) > 32)
        out += ' ';
    out += word;
    return RingResult(out);
}

vstring& vstring_krv::SortWords(const vstring& order) const
{
    if (ErrorCode())
        return EmptyResult();
    std::vector<Word> words = WordsOf(*m_text);
    const bool descending = order.len() > 0 && (order[0] == 'd' || order[0] == 'D');
    std::stable_sort(words.begin(), words.end(), [descending](const Word& a, const Word& b) {
        if (a.length == 0 || b.length == 0)
            return a.length != 0 && b.length == 0;
        const int c = CollateTexts(a.start, a.length, b.start, b.length);
        return descending ? c > 0 : c < 0;
    });
    vstring out;
    for (const Word& w : words) {
        if (out.len())
            out += ' ';
        if (w.quoted)
            out += '"';
        out += vstring(w.start, w.length);
        if (w.quoted)
            out += '"';
    }
    return RingResult(out);
}

vstring& vstring_krv::EscapeAmpersands() const
{
    if (ErrorCode())
        return EmptyResult();
    vstring out;
    const char* p = m_text->optr();
    for (int i = 0; i < m_text->len(); ++i) {
        out += p[i];
        if (p[i] == '&')
            out += '&';
    }
    return RingResult(out);
}
