#pragma once

// A host for tests of krvCommon: keeps the contracts of the host interface
// with plain per-object state (tests use it from one thread at a time), and
// lets a test set the code page, host values and expression results.

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "krvcommon.h"
#include "vstring.h"

class FakeHost : public IKRVCommonCallback {
public:
    FakeHost() : m_buffer(new char[131040 + 8]()), m_ring(new vstring[96]) {}

    int GetErrorCode() override { return errorCode; }
    void SetErrorText(int code, const char* before, const char* after) override
    {
        SetErrorVText(code, vstring(before), vstring(after));
    }
    void SetErrorVText(int code, const vstring& before, const vstring& after) override
    {
        errorCode = code;
        errorBefore = before.optr();
        errorAfter = after.optr();
    }
    void SetErrorCode(int code) override
    {
        errorCode = code;
        errorBefore.clear();
        errorAfter.clear();
    }
    int TempBufferLength() override { return m_length; }
    char* TempBuffer() override { return m_buffer.get(); }

    // Grows the scratch buffer as the main program does: by the step, at
    // least a quarter of the current length, to at most 64,000,000 bytes.
    int EnsureTempBuffer(int needed, int step) override
    {
        if (needed < m_length)
            return 1;
        if (step < m_length / 4)
            step = m_length / 4;
        if (step == 0)
            return 0;
        const long long wanted = static_cast<long long>(needed) + step;
        const int newLength = wanted > 64000000 ? 64000000 : static_cast<int>(wanted);
        if (newLength < needed)
            return 0;
        std::unique_ptr<char[]> grown(new char[static_cast<size_t>(newLength) + 8]());
        std::memcpy(grown.get(), m_buffer.get(), static_cast<size_t>(m_length) + 8);
        m_buffer = std::move(grown);
        m_length = newLength;
        return needed < m_length ? 1 : 0;
    }
    vstring* NextTempString() override
    {
        if (++m_ringIndex >= 96)
            m_ringIndex = 0;
        return &m_ring[m_ringIndex];
    }
    void AssertFailed(const char*, int) override { ++assertCount; }
    void* Allocate(unsigned size) override
    {
        ++allocations;
        return std::malloc(size ? size : 1);
    }
    void Free(void* block) override { std::free(block); }
    void* Reallocate(void* block, unsigned size) override { return std::realloc(block, size ? size : 1); }
    vstring GetHostValue(const char* key) override
    {
        auto it = hostValues.find(key ? key : "");
        return it == hostValues.end() ? vstring() : vstring(it->second.c_str());
    }
    double EvaluateExpression(const vstring& text, int* refersToData) override
    {
        if (refersToData)
            *refersToData = 0;
        return evaluate ? evaluate(text, refersToData) : dNA;
    }
    int CodePage() override { return codePage; }
    char* CharLower(char* textOrChar) override { return MapCase(textOrChar, false); }
    char* CharUpper(char* textOrChar) override { return MapCase(textOrChar, true); }
    int IsCharAlpha(int ch) override { return ch < 128 && std::isalpha(ch) ? 1 : 0; }
    int IsCharLower(int ch) override { return ch >= 'a' && ch <= 'z' ? 1 : 0; }
    int IsCharUpper(int ch) override { return ch >= 'A' && ch <= 'Z' ? 1 : 0; }
    int CompareText(const char* a, int lenA, const char* b, int lenB) override
    {
        const int c = std::string(a, static_cast<size_t>(lenA)).compare(std::string(b, static_cast<size_t>(lenB)));
        return c < 0 ? 1 : c == 0 ? 2 : 3;
    }
    int CanonicalizePath(char* out, const char* path) override
    {
        if (canonicalize)
            return canonicalize(out, path);
        std::strncpy(out, path, 259);
        out[259] = 0;
        return 1;
    }

    int ringIndex() const { return m_ringIndex; }
    vstring* ringSlot(int i) { return &m_ring[i]; }

    int errorCode = 0;
    std::string errorBefore, errorAfter;
    int assertCount = 0;
    int allocations = 0;
    int codePage = 65001;
    std::map<std::string, std::string> hostValues;
    std::function<double(const vstring&, int*)> evaluate;
    std::function<int(char*, const char*)> canonicalize;

private:
    // ASCII case mapping; bytes of 0x80 and above stay as they are.
    static char* MapCase(char* textOrChar, bool upper)
    {
        auto map = [upper](unsigned char c) -> unsigned char {
            if (upper && c >= 'a' && c <= 'z')
                return static_cast<unsigned char>(c - 32);
            if (!upper && c >= 'A' && c <= 'Z')
                return static_cast<unsigned char>(c + 32);
            return c;
        };
        const auto value = reinterpret_cast<uintptr_t>(textOrChar);
        if (value < 65536)
            return reinterpret_cast<char*>(static_cast<uintptr_t>(map(static_cast<unsigned char>(value & 0xFF))));
        for (char* p = textOrChar; *p; ++p)
            *p = static_cast<char>(map(static_cast<unsigned char>(*p)));
        return textOrChar;
    }

    std::unique_ptr<char[]> m_buffer;
    int m_length = 131040;
    std::unique_ptr<vstring[]> m_ring;
    int m_ringIndex = 0;
};

// Installs a FakeHost for the life of the object and removes it afterwards.
class ScopedFakeHost {
public:
    ScopedFakeHost() { krvcommon_initialize(&host); }
    ~ScopedFakeHost() { krvcommon_initialize(nullptr); }
    FakeHost host;
};
