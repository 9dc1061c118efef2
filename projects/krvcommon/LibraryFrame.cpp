// Process-wide state of the library (host, NA, date hint) and the
// per-thread temporaries and scratch buffer used when no host is installed.
#include <cstdarg>
#include <memory>

#include "common_exception.h"
#include "krvcommon.h"
#include "vstring.h"

double dNA = kNaValue;
uint32_t uNAMask = 0x7FF00000u;

namespace {

IKRVCommonCallback* g_host = nullptr;
unsigned g_dateHint = 0;

// The library's own per-thread resources, used only without a host; the
// number-text buffer is used with or without one.
struct LibraryThreadState {
    int ringCounter = 0;
    std::unique_ptr<vstring[]> ring;
    std::unique_ptr<char[]> scratch;
    char numberText[32] = {};
};

LibraryThreadState& ThreadLocalState()
{
    thread_local LibraryThreadState state;
    return state;
}

} // namespace

void krvcommon_initialize(IKRVCommonCallback* host)
{
    dNA = kNaValue;
    uNAMask = 0x7FF00000u;
    g_host = host;
}

IKRVCommonCallback* KrvCommonHost() { return g_host; }

char* _psTempBuf2()
{
    if (g_host)
        return g_host->TempBuffer();
    LibraryThreadState& state = ThreadLocalState();
    if (!state.scratch)
        state.scratch = std::make_unique<char[]>(kScratchLength + 8);
    return state.scratch.get();
}

int _psTempBufLen2()
{
    return g_host ? g_host->TempBufferLength() : kScratchLength;
}

int EnsureScratch(int needed)
{
    if (g_host)
        return g_host->EnsureTempBuffer(needed, 8192);
    return needed < kScratchLength ? 1 : 0;
}

vstring& NextTempString()
{
    if (g_host)
        return *g_host->NextTempString();
    LibraryThreadState& state = ThreadLocalState();
    if (!state.ring)
        state.ring = std::make_unique<vstring[]>(kTempRingSize);
    if (++state.ringCounter >= kTempRingSize)
        state.ringCounter = 0;
    return state.ring[state.ringCounter];
}

void SetCommonDateHint(unsigned hint) { g_dateHint = hint; }
unsigned CommonDateHint() { return g_dateHint; }

char* NumberTextBuffer() { return ThreadLocalState().numberText; }

void DebugOutput(const char* /*format*/, ...) {}

int HostErrorCode() { return g_host ? g_host->GetErrorCode() : 0; }

void HostSetErrorCode(int code)
{
    if (g_host)
        g_host->SetErrorCode(code);
}

void HostAssertFailed(const char* sourceFile, int line)
{
    if (g_host)
        g_host->AssertFailed(sourceFile, line);
}

// common_exception

namespace {

char* CopyMessage(const char* message)
{
    if (!message)
        return nullptr;
    const size_t n = std::strlen(message);
    char* copy = new char[n + 1];
    std::memcpy(copy, message, n + 1);
    return copy;
}

} // namespace

common_exception::common_exception(common_error_type code) : m_code(code) {}

common_exception::common_exception(common_error_type code, const char* message)
    : m_code(code), m_message(CopyMessage(message))
{
}

common_exception::common_exception(const common_exception& other)
    : m_code(other.m_code), m_message(CopyMessage(other.m_message))
{
}

common_exception& common_exception::operator=(const common_exception& other)
{
    if (this != &other) {
        char* copy = CopyMessage(other.m_message);
        delete[] m_message;
        m_message = copy;
        m_code = other.m_code;
    }
    return *this;
}

common_exception::~common_exception() { delete[] m_message; }
