#pragma once

// vstring: the string of the whole system. 8-bit text in one block of the
// library's own heap:
//   offset 0  int32 block size (capacity + 13)
//   offset 4  int32 length
//   offset 8  the text, its terminating zero, then spare bytes
// The text pointer points at offset 8; the empty string has no block and
// reads as the shared constant "". Positions returned by searches are
// 1-based (0: not found); indexes and byte counts are 0-based. Members that
// return a vstring& other than *this hand out a slot of the calling thread's
// ring of 96 temporaries: copy it before 96 more are taken.

#include <cstdint>

class command;
class StringSpool;
class vstringArray;

class vstring {
public:
    // ---- storage, construction and assignment ----
    vstring() = default;
    vstring(const char* s);
    vstring(const vstring& other);
    vstring(vstring&& other) noexcept;
    vstring(const char* buf, long n);
    vstring(const StringSpool& spool);
    virtual ~vstring();

    vstring& operator=(const char* s);
    vstring& operator=(const vstring& other);
    vstring& operator=(vstring&& other) noexcept;
    vstring& operator=(char c);
    vstring& operator=(const StringSpool& spool);

    void put(const char* s);
    void put(const vstring& other);
    void put(char c);

    vstring& clear();
    void del();
    void Empty();
    vstring& move(vstring& other);
    vstring& Swap(vstring& other);
    void swap(vstring& other);

    // Sets the length to n by the block reuse rule and returns the writable
    // text; the caller writes n bytes and the terminator. n = 0 empties the
    // string and returns the shared "" (not writable).
    char* alloc(unsigned n);
    // A new exact block of length n for an empty string; bytes not cleared.
    char* calloc(unsigned n);
    char* my_calloc(unsigned n);
    // Overwrites the length field of the existing block.
    void putLen(unsigned n);

    int blen() const;
    int len() const { return m_text ? Header()[1] : 0; }
    int GetLength() const { return len(); }
    int isNull() const { return len() == 0; }
    int IsEmpty() const { return len() == 0; }

    const char* optr() const { return m_text ? m_text : kEmpty; }
    char* ioptr() const { return m_text ? m_text : const_cast<char*>(kEmpty); }
    char* GetBuffer() const { return ioptr(); }
    char* GetBuffer(int) const { return ioptr(); }
    const char* GetString() const { return optr(); }
    operator const char*() const { return optr(); }
    char& operator[](int i) { return ioptr()[i]; }
    const char& operator[](int i) const { return optr()[i]; }

    // ---- comparison ----
    int compare(const vstring& other) const;

    // ---- appending ----
    vstring& cat(char c);
    vstring& cat(const vstring& s);
    vstring& cat(const char* s);
    vstring& operator+=(char c) { return cat(c); }
    vstring& operator+=(const vstring& s) { return cat(s); }
    vstring& operator+=(const char* s) { return cat(s); }

    // ==== begin: comparison, search, case, editing, substrings and numbers ====

    // ==== end: comparison, search, case, editing, substrings and numbers ====

    // ==== begin: options, lists, assignments and comments in command text ====

    // ==== end: options, lists, assignments and comments in command text ====

    // ==== begin: word lists ====

    // ==== end: word lists ====

    // ==== begin: file and object paths ====

    // ==== end: file and object paths ====

    // ==== begin: quoting, trimming, case copies and character helpers ====

    // ==== end: quoting, trimming, case copies and character helpers ====

    // ==== begin: equation, expression and option text, numbers in strings ====

    // ==== end: equation, expression and option text, numbers in strings ====


protected:
    // The whole text as written, for derived readers.
    char* m_text = nullptr;

private:
    static const char kEmpty[1];
    int32_t* Header() const { return reinterpret_cast<int32_t*>(m_text - 8); }
    void ReleaseBlock();
    void MakeExact(unsigned n);
    void AppendBytes(const char* bytes, unsigned n);
};

bool operator==(const vstring& a, const vstring& b);
bool operator==(const vstring& a, const char* b);
bool operator!=(const vstring& a, const vstring& b);
bool operator!=(const vstring& a, const char* b);
