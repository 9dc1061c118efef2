#pragma once

// The frame of the common runtime library: installing the host, the NA
// value, and the per-thread temporaries and scratch buffer that string
// operations borrow.

#include <bit>
#include <cstdint>
#include <cstring>

#include "IKRVCommonCallback.h"

class vstring;

// Installs `host` (null allowed) and writes the NA value and mask. Called
// once at start-up before any other use of the library; a second call
// replaces the host.
void krvcommon_initialize(IKRVCommonCallback* host);

// The installed host, or null.
IKRVCommonCallback* KrvCommonHost();

// The NA bit pattern as a constant, for code that may run before start-up
// (static initialisers, kernels called from tests without a host).
constexpr double kNaValue = std::bit_cast<double>(uint64_t{0xFFF8000000000000});

// The NA value: the bits 0xFFF8000000000000, a quiet NaN with the sign set.
// Holds the pattern from load time; krvcommon_initialize writes it again.
extern double dNA;
// 0x7FF00000: the exponent bits of the high word.
extern uint32_t uNAMask;

// 1 for every NaN and both infinities (all exponent bits set), else 0.
inline int ISNA(const double& value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const uint32_t mask = 0x7FF00000u;
    return (static_cast<uint32_t>(bits >> 32) & mask) == mask ? 1 : 0;
}

// The calling thread's scratch buffer and its length: the host's when one is
// installed, else the library's own 131,040-byte buffer made on first use.
char* _psTempBuf2();
int _psTempBufLen2();

// Asks the host to grow the scratch buffer to at least `needed` bytes with
// the library's step of 8,192; without a host answers whether the fixed
// buffer is already large enough.
int EnsureScratch(int needed);

// The next slot of the calling thread's ring of 96 temporaries.
vstring& NextTempString();

// The library's scratch length without a host.
constexpr int kScratchLength = 131040;
// Number of temporaries in a ring.
constexpr int kTempRingSize = 96;

// The date-order hint read by the date-phrase reader.
void SetCommonDateHint(unsigned hint);
unsigned CommonDateHint();

// The 32-byte per-thread buffer for number texts (at most 30 characters).
char* NumberTextBuffer();

// Trace output of the libraries: accepted and dropped.
void DebugOutput(const char* format, ...);

// Error reporting through the host; without a host nothing is reported and
// the pending code is always 0.
int HostErrorCode();
void HostSetErrorCode(int code);
void HostAssertFailed(const char* sourceFile, int line);
