// File and object paths in strings. Paths are POSIX: "/" separates folders
// and begins an absolute path; there are no drive letters or server names.
#include <cstring>

#include "TextHelpers.h"
#include "krvcommon.h"
#include "vstring.h"
#include "vstringBytes.h"

namespace {

constexpr char kSeparator = '/';

// Host values naming the folders that names are completed with.
constexpr const char* kDefaultPathKey = "pKorvanIni->DefPath()";
constexpr const char* kProgramFolderKey = "pExecutionHandler->GetCurrentLinePath().GetPath()";
constexpr const char* kAddinFolderKey = "pKRVProgReg->mAddinPath";

// Extensions of more than five bytes that still count as extensions; the
// shorter ones of the same family are admitted by the length rule.
const char* const kLongExtensions[] = {".sas7bdat", ".accdb", ".rdata"};
constexpr int kShortExtensionBytes = 5;

// Markers of the add-in folder, compared upper-cased.
const char* const kAddinMarkers[] = {"<ADDINS>", "<ADD-INS>"};

// Room that the host's canonical form is written into.
constexpr int kCanonicalRoom = 260;

// Error of a parent step that leaves the base folder.
constexpr int kIllegalPathError = 415;

vstring HostValue(const char* key)
{
    IKRVCommonCallback* host = KrvCommonHost();
    return host ? host->GetHostValue(key) : vstring();
}

bool ErrorPending() { return HostErrorCode() != 0; }

// Offset of the "." that starts the counting extension of the n bytes at
// text, or -1 when there is none.
int ExtensionStart(const char* text, int n)
{
    int componentStart = 0;
    int dot = -1;
    for (int i = 0; i < n; ++i) {
        if (text[i] == kSeparator) {
            componentStart = i + 1;
            dot = -1;
        } else if (text[i] == '.') {
            dot = i;
        }
    }
    if (dot < 0 || dot == componentStart)
        return -1;
    if (n - dot <= kShortExtensionBytes)
        return dot;
    const vstring extension(text + dot, n - dot);
    for (const char* known : kLongExtensions)
        if (extension.caselessEqual(known))
            return dot;
    return -1;
}

// The folder with a separator and the name after it (no second separator
// when the folder ends in one).
void JoinFolder(const vstring& folder, vstring& name)
{
    vstring joined(folder);
    if (joined.len() > 0 && joined[joined.len() - 1] != kSeparator)
        joined.cat(kSeparator);
    joined.cat(name);
    name.move(joined);
}

// Length of an add-in marker at the start of the text, or 0.
int AddinMarkerLength(const vstring& name)
{
    char head[16] = {};
    std::strncpy(head, name.optr(), 9);
    LocaleUpperText(head);
    for (const char* marker : kAddinMarkers) {
        const size_t n = std::strlen(marker);
        if (std::strncmp(head, marker, n) == 0)
            return static_cast<int>(n);
    }
    return 0;
}

// The host's canonical form of the name, taken when the host reports
// success. Only names that fit the host's room are offered: a longer one
// could only come back cut short.
void Canonicalize(vstring& name)
{
    IKRVCommonCallback* host = KrvCommonHost();
    if (!host || name.len() >= kCanonicalRoom)
        return;
    char* out = _psTempBuf2();
    out[0] = 0;
    if (host->CanonicalizePath(out, name.optr())) {
        out[kCanonicalRoom] = 0;
        name.put(out);
    }
}

} // namespace

vstring& vstring::addPathIfNone(vstring* defaultPath)
{
    if (ErrorPending())
        return *this;
    StripQuotes();
    if (m_text && m_text[0] == '.') {
        if (m_text[1] == kSeparator) {
            AssignBytes(*this, optr() + 2, len() - 2);
            const vstring folder = HostValue(kProgramFolderKey);
            if (!folder.isNull())
                JoinFolder(folder, *this);
        } else {
            replaceDotDot(defaultPath);
        }
        if (instr("..") > 0)
            Canonicalize(*this);
    }
    if (m_text && m_text[0] == '<') {
        if (const int marker = AddinMarkerLength(*this)) {
            vstring completed = HostValue(kAddinFolderKey);
            completed.cat(optr() + marker);
            move(completed);
        }
    }
    // An absolute name already is complete; a name with a ":" carries a
    // prefix of its own (a URL scheme, database::object).
    if (optr()[0] == kSeparator || inchar(':') > 0)
        return *this;
    const vstring folder = defaultPath ? *defaultPath : HostValue(kDefaultPathKey);
    if (!folder.isNull())
        JoinFolder(folder, *this);
    return *this;
}

vstring& vstring::addPathAndExt(vstring& ext, vstring* defaultPath)
{
    if (ErrorPending())
        return *this;
    addPathIfNone(defaultPath);
    insureExt(ext);
    return *this;
}

vstring& vstring::addPathAndExt(const char* ext, vstring* defaultPath)
{
    vstring wanted(ext);
    return addPathAndExt(wanted, defaultPath);
}

void vstring::insureExt(const vstring& ext)
{
    if (ext.isNull())
        return;
    StripQuotes();
    vstring wanted(ext);
    if (wanted[0] != '.')
        wanted = '.' + ext;
    const int start = ExtensionStart(optr(), len());
    if (!wanted.caselessEqual(start >= 0 ? optr() + start : ""))
        cat(wanted);
}

void vstring::insureExt(const char* ext) { insureExt(vstring(ext)); }

vstring& vstring::GetExt() const
{
    vstring name(*this);
    name.StripQuotes();
    name.replaceDotDot(nullptr);
    const int start = ErrorPending() ? -1 : ExtensionStart(name.optr(), name.len());
    return start < 0 ? TempFromBytes(nullptr, 0) : TempFromBytes(name.optr() + start, name.len() - start);
}

vstring& vstring::GetPath(vstring* defaultPath) const
{
    if (ErrorPending())
        return TempFromBytes(nullptr, 0);
    vstring name(*this);
    name.StripQuotes();
    name.replaceDotDot(defaultPath);
    const int folderLength = name.rinchar(kSeparator);
    const char* rest = name.optr() + folderLength;
    const char* colon = std::strchr(rest, ':');
    if (colon && colon[1] != ':')
        return TempFromBytes(rest, static_cast<int>(colon - rest) + 1);
    return TempFromBytes(name.optr(), folderLength);
}

vstring& vstring::replaceDotDot(vstring* base)
{
    const char* text = optr();
    const int n = len();
    int steps = 0;
    int rest = 0;
    while (rest + 3 <= n && text[rest] == '.' && text[rest + 1] == '.' && text[rest + 2] == kSeparator) {
        ++steps;
        rest += 3;
    }
    if (steps == 0)
        return *this;
    const vstring folder = base ? *base : HostValue(kDefaultPathKey);
    // Each step goes up one folder: back to the steps-th separator of the
    // base, a trailing separator not counted.
    int end = folder.len();
    if (end > 0 && folder[end - 1] == kSeparator)
        --end;
    int found = 0;
    int cut = -1;
    for (int i = end - 1; i >= 0 && cut < 0; --i)
        if (folder[i] == kSeparator && ++found == steps)
            cut = i;
    if (cut < 0) {
        if (IKRVCommonCallback* host = KrvCommonHost())
            host->SetErrorVText(kIllegalPathError, vstring(), *this);
        return *this;
    }
    vstring resolved(folder.optr(), cut);
    resolved.cat(kSeparator);
    resolved.cat(text + rest);
    move(resolved);
    return *this;
}

vstring& vstring::stripPathAndExt(vstring* base, int /*alsoSlash*/)
{
    if (ErrorPending())
        return *this;
    StripQuotes();
    replaceDotDot(base);
    if (const int folderLength = rinchar(kSeparator))
        AssignBytes(*this, optr() + folderLength, len() - folderLength);
    if (const char* colon = std::strchr(optr(), ':'); colon && colon[1] != ':')
        AssignBytes(*this, colon + 1, len() - static_cast<int>(colon + 1 - optr()));
    if (const int start = ExtensionStart(optr(), len()); start >= 0)
        AssignBytes(*this, optr(), start);
    return *this;
}

namespace {

// The shared frame of stripExt and stripPath: a name in plain quotes loses
// them and gets them back; the result is taken only when no error arose on
// the way, so a failed parent step leaves the name as it was.
template <typename Build>
vstring& RebuildName(vstring& name, Build build)
{
    const bool quoted = name.optr()[0] == '"';
    if (quoted)
        name.StripQuotes();
    if (ErrorPending())
        return name;
    vstring result = build(name);
    if (ErrorPending())
        return name;
    if (quoted)
        result.SurroundWithQuotes();
    return name.move(result);
}

} // namespace

vstring& vstring::stripExt()
{
    return RebuildName(*this, [](const vstring& name) {
        vstring result(name.GetPath(nullptr));
        vstring bare(name);
        result.cat(bare.stripPathAndExt(nullptr, 1));
        return result;
    });
}

vstring& vstring::stripPath()
{
    return RebuildName(*this, [](const vstring& name) {
        vstring result(name);
        result.stripPathAndExt(nullptr, 1);
        result.cat(name.GetExt());
        return result;
    });
}

void vstring::splitObDB(vstring& object, vstring& database) const
{
    const int at = instr("::");
    vstring objectPart = at ? vstring(optr() + at + 1) : vstring(*this);
    vstring databasePart = at ? vstring(optr(), at - 1) : vstring();
    objectPart.StripQuotes();
    object.move(objectPart);
    database.move(databasePart);
}

void vstring::splitObSubdir(vstring& name, vstring& folder) const
{
    const int at = rinchar(kSeparator);
    vstring namePart(optr() + at);
    vstring folderPart = at ? vstring(optr(), at - 1) : vstring();
    name.move(namePart);
    folder.move(folderPart);
}
