#include "ObjectNames.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "AsciiText.h"
#include "ErrorState.h"
#include "NamedObject.h"
#include "ObjectPage.h"
#include "ThreadState.h"
#include "UiHost.h"

namespace {

// Words that no object may be named: the functions and keywords the
// expression reader would take them for, and the device names of the file
// system the old workfiles came from. Compared byte for byte.
constexpr const char* kReservedWords[] = {
    "D",   "EXP", "LOG", "SIN",   "COS", "CNORM", "PRN", "DLOG", "DNORM", "CON",   "COM1",
    "COM2", "LPT1", "LPT2", "NA", "NRND", "RND", "SQR", "ABS",  "LOGIT", "AR",    "MA",
    "SAR", "SMA", "GARCH", "THEN", "ELSE", "ENDIF", "AND", "OR", "NOT", "UNTITLED",
};

// The names every page keeps for its coefficient vector and residual series.
constexpr const char* kDefaultNames[] = {"C", "RESID"};

// File base names that name devices; compared without regard to case.
constexpr const char* kDeviceNames[] = {
    "CON",  "PRN",  "AUX",  "CLOCKS", "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
    "COM8", "COM9", "LPT1", "LPT2",   "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9",
};

// Frequency conversion, high to low frequency (bits 0-3 of the word).
constexpr const char* kHiLoMethods[16] = {
    "default", "average", "sum", "first", "last", "max", "min", "none", "split", "splitlast",
    "", "", "", "", "", "",
};

// Frequency conversion, low to high frequency (bits 8-12 of the word).
constexpr const char* kLoHiMethods[32] = {
    "default",   "const_a",   "const_s",   "quad_a",    "quad_s",    "linear_f", "linear_l", "cubic_f",
    "cubic_l",   "point_f",   "point_l",   "denton_f",  "denton_l",  "denton_a", "denton_s", "chowlin_f",
    "chowlin_l", "chowlin_a", "chowlin_s", "",          "",          "",         "",         "none",
    "",          "",          "",          "",          "",          "",         "",         "",
};

// Windows-1252 accented Latin letters by code point, folded to their plain
// letter. Text is UTF-8 here, so these are matched as decoded characters.
struct FoldedLetter {
    unsigned codePoint;
    char plain;
};
constexpr FoldedLetter kFoldedLetters[] = {
    {0x160, 'S'}, {0x161, 's'}, {0x17D, 'Z'}, {0x17E, 'z'}, {0x178, 'Y'}, {0xDF, 's'},
    {0xC7, 'C'},  {0xD1, 'N'},  {0xD8, 'O'},  {0xDD, 'Y'},  {0xE7, 'c'},  {0xF1, 'n'},
    {0xF8, 'o'},  {0xFD, 'y'},  {0xFF, 'y'},
};
struct FoldedRange {
    unsigned first;
    unsigned last;
    char plain;
};
constexpr FoldedRange kFoldedRanges[] = {
    {0xC0, 0xC5, 'A'}, {0xC8, 0xCB, 'E'}, {0xCC, 0xCF, 'I'}, {0xD2, 0xD6, 'O'}, {0xD9, 0xDC, 'U'},
    {0xE0, 0xE5, 'a'}, {0xE8, 0xEB, 'e'}, {0xEC, 0xEF, 'i'}, {0xF2, 0xF6, 'o'}, {0xF9, 0xFC, 'u'},
};

using ascii::IsDigit;
using ascii::IsUpper;
bool IsFirstNameChar(char c) { return IsUpper(c) || c == '_'; }
bool IsNameChar(char c) { return IsFirstNameChar(c) || IsDigit(c) || c == '$'; }

bool OnlyWhiteSpace(const char* text)
{
    for (; *text; ++text)
        if (static_cast<unsigned char>(*text) > ' ')
            return false;
    return true;
}

bool InTable(const char* text, const char* const* table, size_t count, bool caseless)
{
    for (size_t i = 0; i < count; ++i)
        if ((caseless ? strcasecmp(text, table[i]) : std::strcmp(text, table[i])) == 0)
            return true;
    return false;
}

// The plain letter of an accented Latin letter, 0 for any other character.
char FoldAccent(unsigned codePoint)
{
    for (const FoldedLetter& letter : kFoldedLetters)
        if (letter.codePoint == codePoint)
            return letter.plain;
    for (const FoldedRange& range : kFoldedRanges)
        if (codePoint >= range.first && codePoint <= range.last)
            return range.plain;
    return 0;
}

// Reads one character at text[*at] and advances past it: ASCII bytes as
// themselves, a well-formed UTF-8 sequence as its code point, any other
// byte alone (as a value no table holds).
unsigned NextCharacter(const char* text, int length, int* at)
{
    const unsigned char lead = static_cast<unsigned char>(text[*at]);
    int extra = 0;
    unsigned codePoint = lead;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        codePoint = lead & 0x07;
    }
    if (*at + extra >= length && extra) {
        ++*at;
        return 0xFFFFFFFF;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[*at + k]);
        if ((next & 0xC0) != 0x80) {
            ++*at;
            return 0xFFFFFFFF;
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    *at += 1 + extra;
    return extra ? codePoint : lead;
}

// A character that may not stand where it is: its folded letter in upper
// case (so that the result is a legal name), else "_".
char Replacement(unsigned codePoint)
{
    const char plain = codePoint >= 0x80 ? FoldAccent(codePoint) : 0;
    if (plain >= 'a' && plain <= 'z')
        return static_cast<char>(plain - 'a' + 'A');
    return plain ? plain : '_';
}

} // namespace

int IsReservedName(const char* text, int includeDefaults)
{
    if (!text)
        return 0;
    if (InTable(text, kReservedWords, std::size(kReservedWords), false))
        return 1;
    return includeDefaults && InTable(text, kDefaultNames, std::size(kDefaultNames), false) ? 1 : 0;
}

int IsReservedName(const vstring& text, int includeDefaults) { return IsReservedName(text.optr(), includeDefaults); }

int CheckObjectName(const vstring& name, int report, int maxLength)
{
    const char* text = name.optr();
    const int length = name.len();
    int result = length == 0 || length > maxLength ? 1 : IsReservedName(text, 0);
    if (!IsFirstNameChar(text[0]))
        result = 1;
    for (int i = 1; i < length && result == 0; ++i)
        if (!IsNameChar(text[i]))
            result = 1;
    if (result && report)
        SetErrorText(kErrIllegalName, OnlyWhiteSpace(text) ? vstring("An empty string") : name, "");
    return result;
}

int IsReservedDeviceName(const char* text)
{
    if (!text || !*text)
        return 0;
    return InTable(text, kDeviceNames, std::size(kDeviceNames), true) ? 1 : 0;
}

int CheckFileBaseName(const vstring& path, int report)
{
    vstring base(path);
    base.StripQuotes();
    const int slash = base.rinstr('/');
    if (slash > 0)
        base = base.mid(slash + 1, base.len());
    const int dot = base.rinstr('.');
    if (dot > 0)
        base.trunc(dot - 1);
    if (!IsReservedDeviceName(base.optr()))
        return 0;
    if (report) {
        base.upr();
        base.SurroundWithQuotes();
        SetErrorText(kErrReservedDeviceName, base, "");
    }
    return 1;
}

int IsUnusableFetchName(const vstring& name, int fetchNameLimit)
{
    if (CheckObjectName(name, 0, fetchNameLimit))
        return 1;
    return InTable(name.optr(), kDefaultNames, std::size(kDefaultNames), false) ? 1 : 0;
}

vstring UniqueNumberedName(const vstring& prefix, int* counter, const std::function<bool(const char*)>& taken)
{
    vstring stem(prefix.len() ? prefix : vstring("VAR"));
    stem.upr();
    char digits[16];
    for (int k = counter && *counter > 0 ? *counter : 1;; ++k) {
        std::snprintf(digits, sizeof digits, "%02d", k);
        vstring candidate(stem);
        candidate += digits;
        if (!taken(candidate.optr())) {
            if (counter)
                *counter = k;
            return candidate;
        }
    }
}

vstring UniqueNameInPage(ObjectPage& page, const vstring& prefix)
{
    return UniqueNumberedName(prefix, nullptr, [&page](const char* name) { return page.FindObject(name) != nullptr; });
}

void MakeValidName(vstring& text, int skipPageCheck, int allowDefaults, int maxLength)
{
    vstring work(text.trim(0));
    work.upr();
    if (work.len() == 0) {
        text = work;
        return;
    }
    if (work.isInteger())
        work = "NUM" + work;

    vstring out;
    const char* source = work.optr();
    const int length = work.len();
    int at = 0;
    while (at < length) {
        const char c = source[at];
        const bool first = out.len() == 0;
        if (first && IsDigit(c)) {
            out += '_';
            out += c;
            ++at;
        } else if (first ? IsFirstNameChar(c) : IsNameChar(c)) {
            out += c;
            ++at;
        } else {
            out += Replacement(NextCharacter(source, length, &at));
        }
    }
    if (out.len() > maxLength)
        out.trunc(maxLength);

    ObjectPage* page = skipPageCheck ? nullptr : CurrentObjectPage();
    const bool taken = page && page->FindObject(out.optr());
    if (taken || IsReservedName(out, allowDefaults ? 0 : 1)) {
        if (ObjectPage* current = CurrentObjectPage())
            out = UniqueNameInPage(*current, out);
        else
            out += "01";
    }
    text = out;
}

void RenameWithFallback(nobject& object, vstring& name, ObjectPage* page)
{
    vstring given(name);
    object.RenameIn(page, given.optr(), true, true);
    bool withX = false;
    if (ErrorCode() == kErrIllegalName) {
        ClearError();
        given += "X";
        withX = true;
        object.RenameIn(page, given.optr(), true, true);
        if (ErrorCode() == kErrIllegalName) {
            SetErrorText(kErrIllegalName, name, "");
            return;
        }
    }
    if (ErrorCode())
        return;
    UiHost* host = CurrentUiHost();
    if (withX && host && CurrentThreadState().mayShowErrors && !IsPageRefreshSuspended()) {
        vstring status(name);
        status += " is illegal name - renamed ";
        status += given;
        host->SetStatusText(status.optr());
    }
    name = given;
}

const char* ConvertHiLoName(uint16_t word) { return kHiLoMethods[word & 0x0F]; }

const char* ConvertLoHiName(uint16_t word) { return kLoHiMethods[(word >> 8) & 0x1F]; }
