#pragma once

class vstring;

// The host interface that a program hands to krvcommon_initialize. Through it
// the library shares the host's per-thread error record, scratch buffer and
// ring of temporary strings, and asks for settings, expression values, the
// code page and character services. Every operation acts on the calling
// thread's state. The order of the operations is part of the interface.
class IKRVCommonCallback {
public:
    // 0: the calling thread's pending error code, 0 when none.
    virtual int GetErrorCode() = 0;
    // 1: record an error with texts shown before and after its message.
    virtual void SetErrorText(int code, const char* before, const char* after) = 0;
    // 2: the same with strings.
    virtual void SetErrorVText(int code, const vstring& before, const vstring& after) = 0;
    // 3: record an error without texts.
    virtual void SetErrorCode(int code) = 0;
    // 4: length of the thread's scratch buffer in bytes.
    virtual int TempBufferLength() = 0;
    // 5: the thread's scratch buffer, at least TempBufferLength() + 8 bytes.
    virtual char* TempBuffer() = 0;
    // 6: make the scratch buffer hold at least `needed` bytes, keeping its
    // contents; non-zero when it now does.
    virtual int EnsureTempBuffer(int needed, int step) = 0;
    // 7: the next slot of the thread's ring of 96 temporary strings.
    virtual vstring* NextTempString() = 0;
    // 8: an internal consistency check of the library failed; the library
    // carries on afterwards.
    virtual void AssertFailed(const char* sourceFile, int line) = 0;
    // 9-11: the host's heap; Allocate answers null on failure.
    virtual void* Allocate(unsigned size) = 0;
    virtual void Free(void* block) = 0;
    virtual void* Reallocate(void* block, unsigned size) = 0;
    // 12: a host setting or state value by key; empty when unknown.
    virtual vstring GetHostValue(const char* key) = 0;
    // 13: evaluate command-language text to a number (NA on failure);
    // `refersToData`, when given, receives whether the text uses data objects.
    virtual double EvaluateExpression(const vstring& text, int* refersToData) = 0;
    // 14: the active code page; 1252 makes bytes 0x93 and 0x94 quotes.
    virtual int CodePage() = 0;
    // 15-16: case mapping in the user's locale. The argument is either the
    // address of a zero-terminated text (converted in place and returned) or
    // a single character below 65,536 (returned converted in the low byte).
    virtual char* CharLower(char* textOrChar) = 0;
    virtual char* CharUpper(char* textOrChar) = 0;
    // 17-19: character classes in the user's locale.
    virtual int IsCharAlpha(int ch) = 0;
    virtual int IsCharLower(int ch) = 0;
    virtual int IsCharUpper(int ch) = 0;
    // 20: locale comparison: 1 less, 2 equal, 3 greater, 0 on failure.
    virtual int CompareText(const char* a, int lenA, const char* b, int lenB) = 0;
    // 21: `path` with "." and ".." steps resolved into `out` (260 bytes);
    // non-zero on success.
    virtual int CanonicalizePath(char* out, const char* path) = 0;

protected:
    IKRVCommonCallback() = default;
    IKRVCommonCallback(const IKRVCommonCallback&) = default;
    IKRVCommonCallback& operator=(const IKRVCommonCallback&) = default;
    ~IKRVCommonCallback() = default;
};
