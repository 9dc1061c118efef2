// Quote characters and case mapping through the host or the ASCII rule.
#include "TextHelpers.h"

#include <cstdint>

#include "AsciiText.h"
#include "krvcommon.h"
#include "vstring.h"

namespace {

constexpr int kCodePageWithCurlyQuotes = 1252;
constexpr char kLeftCurlyQuote = static_cast<char>(0x93);
constexpr char kRightCurlyQuote = static_cast<char>(0x94);

// The host's case functions take a character (below 65,536) in place of a
// text pointer and answer the converted character in the low byte.
char HostCaseChar(char* (IKRVCommonCallback::*map)(char*), char c)
{
    auto* arg = reinterpret_cast<char*>(static_cast<uintptr_t>(static_cast<unsigned char>(c)));
    const auto answer = reinterpret_cast<uintptr_t>((KrvCommonHost()->*map)(arg));
    return static_cast<char>(answer & 0xFF);
}

} // namespace

bool IsQuoteChar(char c)
{
    if (c == '"')
        return true;
    if (c != kLeftCurlyQuote && c != kRightCurlyQuote)
        return false;
    IKRVCommonCallback* host = KrvCommonHost();
    return host && host->CodePage() == kCodePageWithCurlyQuotes;
}

void LocaleUpperText(char* text)
{
    if (IKRVCommonCallback* host = KrvCommonHost())
        host->CharUpper(text);
    else
        ascii::UpperText(text);
}

void LocaleLowerText(char* text)
{
    if (IKRVCommonCallback* host = KrvCommonHost())
        host->CharLower(text);
    else
        ascii::LowerText(text);
}

char LocaleUpperChar(char c)
{
    return KrvCommonHost() ? HostCaseChar(&IKRVCommonCallback::CharUpper, c) : ascii::ToUpper(c);
}

char LocaleLowerChar(char c)
{
    return KrvCommonHost() ? HostCaseChar(&IKRVCommonCallback::CharLower, c) : ascii::ToLower(c);
}

void CaseOutsideQuotes(char* text, int n, bool upper)
{
    bool inQuotes = false;
    for (int i = 0; i < n; ++i) {
        const char c = text[i];
        if (IsQuoteChar(c))
            inQuotes = !inQuotes;
        else if (!inQuotes)
            text[i] = upper ? ascii::ToUpper(c) : ascii::ToLower(c);
    }
}

bool DialogLowerCase()
{
    IKRVCommonCallback* host = KrvCommonHost();
    if (!host)
        return false;
    return host->GetHostValue("pKorvanIni->DlgLowerCase").caselessEqual("1") != 0;
}
