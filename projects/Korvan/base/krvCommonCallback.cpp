#include "krvCommonCallback.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "AsciiText.h"
#include "ErrorState.h"
#include "KorvanIni.h"
#include "NumberText.h"
#include "ThreadState.h"
#include "krvcommon.h"

namespace {

// Room for a canonical path and its zero byte.
constexpr size_t kPathRoom = 260;

krvCommonCallback g_callback;

// Installed by the program language at start-up; read on any thread.
std::atomic<ExpressionTextService> g_expressionService{nullptr};

char* MapCase(char* textOrChar, char (*map)(char))
{
    const auto value = reinterpret_cast<uintptr_t>(textOrChar);
    if (value < 65536) {
        const auto mapped = static_cast<unsigned char>(map(static_cast<char>(value)));
        return reinterpret_cast<char*>(static_cast<uintptr_t>(mapped));
    }
    for (char* p = textOrChar; *p; ++p)
        *p = map(*p);
    return textOrChar;
}

char LowerChar(char c) { return ascii::ToLower(c); }
char UpperChar(char c) { return ascii::ToUpper(c); }

bool IsAsciiChar(int ch) { return ch >= 0 && ch < 128; }

} // namespace

krvCommonCallback& TheKrvCommonCallback() { return g_callback; }

krvCommonCallback::krvCommonCallback() { krvcommon_initialize(this); }

int krvCommonCallback::GetErrorCode() { return ErrorCode(); }

void krvCommonCallback::SetErrorText(int code, const char* before, const char* after)
{
    SetErrorVText(code, vstring(before), vstring(after));
}

void krvCommonCallback::SetErrorVText(int code, const vstring& before, const vstring& after)
{
    ::SetErrorText(code, before, after);
}

void krvCommonCallback::SetErrorCode(int code) { SetError(code); }

int krvCommonCallback::TempBufferLength() { return ThreadTextSize(); }

char* krvCommonCallback::TempBuffer() { return ThreadTextBuffer(); }

int krvCommonCallback::EnsureTempBuffer(int needed, int step) { return ReserveThreadScratch(needed, step); }

vstring* krvCommonCallback::NextTempString() { return &NextRingString(); }

void krvCommonCallback::AssertFailed(const char*, int) {}

// A zero-byte request still gets a block of its own, so that null always
// means failure.
void* krvCommonCallback::Allocate(unsigned size) { return std::malloc(size ? size : 1); }

void krvCommonCallback::Free(void* block) { std::free(block); }

void* krvCommonCallback::Reallocate(void* block, unsigned size) { return std::realloc(block, size ? size : 1); }

// The settings object answers its own keys; no other key is answered.
vstring krvCommonCallback::GetHostValue(const char* key) { return KorvanIniHostValue(key); }

double krvCommonCallback::EvaluateExpression(const vstring& text, int* refersToData)
{
    if (refersToData)
        *refersToData = 0;
    if (ErrorCode() != 0 || text.IsEmpty())
        return dNA;
    if (const ExpressionTextService service = g_expressionService.load(std::memory_order_acquire))
        return service(text, refersToData);
    double value = dNA;
    if (ReadPercentText(text, value))
        return value;
    vstring suffix("for \"");
    suffix.cat(text);
    suffix.cat("\": expressions need the program interpreter");
    ::SetErrorText(1343, vstring(), suffix);
    return dNA;
}

void SetExpressionTextService(ExpressionTextService service)
{
    g_expressionService.store(service, std::memory_order_release);
}

bool ReadPercentText(const vstring& text, double& value)
{
    if (text.IsEmpty() || text[text.len() - 1] != '%')
        return false;
    NumberFormatSpec format;
    format.kind = 'g';
    double read = dNA;
    if (!IsParsedNumber(ParseNumberText(format, text.optr(), text.len(), nullptr, &read, nullptr)))
        return false;
    value = read;
    return true;
}

int krvCommonCallback::CodePage() { return 65001; }

char* krvCommonCallback::CharLower(char* textOrChar) { return MapCase(textOrChar, LowerChar); }

char* krvCommonCallback::CharUpper(char* textOrChar) { return MapCase(textOrChar, UpperChar); }

int krvCommonCallback::IsCharAlpha(int ch) { return IsAsciiChar(ch) && ascii::IsLetter(static_cast<char>(ch)) ? 1 : 0; }

int krvCommonCallback::IsCharLower(int ch) { return IsAsciiChar(ch) && ascii::IsLower(static_cast<char>(ch)) ? 1 : 0; }

int krvCommonCallback::IsCharUpper(int ch) { return IsAsciiChar(ch) && ascii::IsUpper(static_cast<char>(ch)) ? 1 : 0; }

int krvCommonCallback::CompareText(const char* a, int lenA, const char* b, int lenB)
{
    if (!a || !b)
        return 0;
    const size_t na = lenA < 0 ? std::strlen(a) : static_cast<size_t>(lenA);
    const size_t nb = lenB < 0 ? std::strlen(b) : static_cast<size_t>(lenB);
    const size_t common = na < nb ? na : nb;
    for (size_t i = 0; i < common; ++i) {
        const auto ca = static_cast<unsigned char>(ascii::ToLower(a[i]));
        const auto cb = static_cast<unsigned char>(ascii::ToLower(b[i]));
        if (ca != cb)
            return ca < cb ? 1 : 3;
    }
    if (na != nb)
        return na < nb ? 1 : 3;
    for (size_t i = 0; i < common; ++i) {
        if (a[i] != b[i])
            return ascii::IsLower(a[i]) ? 1 : 3;
    }
    return 2;
}

int krvCommonCallback::CanonicalizePath(char* out, const char* path)
{
    if (!out || !path)
        return 0;
    const std::string_view text(path);
    const bool absolute = !text.empty() && text[0] == '/';
    const bool trailing = text.size() > 1 && text.back() == '/';
    std::vector<std::string_view> steps;
    size_t begin = 0;
    while (begin <= text.size()) {
        size_t end = text.find('/', begin);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view step = text.substr(begin, end - begin);
        if (step == "..") {
            if (!steps.empty() && steps.back() != "..")
                steps.pop_back();
            else if (!absolute)
                steps.push_back(step);
        } else if (!step.empty() && step != ".") {
            steps.push_back(step);
        }
        begin = end + 1;
    }
    char result[kPathRoom];
    size_t length = 0;
    auto put = [&](std::string_view piece) {
        if (length + piece.size() >= kPathRoom)
            return false;
        std::memcpy(result + length, piece.data(), piece.size());
        length += piece.size();
        return true;
    };
    bool fits = !absolute || put("/");
    for (size_t i = 0; fits && i < steps.size(); ++i)
        fits = (i == 0 || put("/")) && put(steps[i]);
    if (fits && trailing && !steps.empty())
        fits = put("/");
    if (fits && length == 0)
        fits = put(".");
    if (!fits)
        return 0;
    result[length] = 0;
    std::memcpy(out, result, length + 1);
    return 1;
}
