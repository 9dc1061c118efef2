#pragma once

// StringSpool: a growable byte buffer in which long texts are built piece by
// piece before they become one vstring. Unlike vstring it grows ahead of
// need: before an append of k bytes, when length + 1 + k reaches the
// capacity, the capacity becomes the smaller of that need + 16,000 and twice
// the need, so small spools double and large ones grow by 16,000 bytes.
// After every append length + 1 < capacity, leaving room for the terminator,
// which is written only when the text is handed out.
//
// The buffer comes from the host's heap when a host is installed, else from
// the library's; it is returned to the heap it came from.

class IKRVCommonCallback;
class vstring;

class StringSpool {
public:
    static constexpr int kDefaultCapacity = 2048;
    static constexpr int kMinimumCapacity = 64;

    explicit StringSpool(int capacity = kDefaultCapacity);
    ~StringSpool();
    // Copies get their own buffer.
    StringSpool(const StringSpool& other);
    StringSpool& operator=(const StringSpool& other);

    int len() const { return m_length; }
    int capacity() const { return m_capacity; }
    void clear() { m_length = 0; }
    // Sets the length to n, which must not exceed it.
    void trunc(int n) { m_length = n; }
    // The last byte, 0 when empty.
    char last() const { return m_length > 0 ? m_buffer[m_length - 1] : 0; }
    // Byte i, which must exist.
    char& operator[](int i) { return m_buffer[i]; }
    const char& operator[](int i) const { return m_buffer[i]; }

    // Writes the terminator and returns the text.
    char* optr() const;
    // Writes the terminator and copies the text into `v`.
    void assign(vstring& v) const;

    // Appending. An append whose growth fails (no memory, or an error
    // pending in the host once the new buffer is taken) does nothing.
    StringSpool& cat(const char* s);
    StringSpool& cat(const char* s, int n);
    StringSpool& cat(char c);
    StringSpool& cat(const vstring& s);
    // Decimal form, with a leading "-" when negative.
    StringSpool& cat(int value);
    // The general form with 15 significant digits.
    StringSpool& cat(double value);

    StringSpool& operator+=(const char* s) { return cat(s); }
    StringSpool& operator+=(char c) { return cat(c); }
    StringSpool& operator+=(const vstring& s) { return cat(s); }
    StringSpool& operator+=(int value) { return cat(value); }
    StringSpool& operator+=(double value) { return cat(value); }

    // Empty the spool, then append.
    StringSpool& operator=(const char* s);
    StringSpool& operator=(char c);
    StringSpool& operator=(const vstring& s);
    StringSpool& operator=(int value);
    StringSpool& operator=(double value);

private:
    // Makes room for an append of k bytes; false when it cannot.
    bool Reserve(long long k);
    void Append(const char* bytes, int n);
    static char* AllocateBuffer(IKRVCommonCallback* host, int size);
    static void FreeBuffer(IKRVCommonCallback* host, char* buffer);

    int m_length = 0;
    char* m_buffer = nullptr;
    int m_capacity = 0;
    char m_numberText[36] = {};
    // The host whose heap holds the buffer, null for the library's heap.
    IKRVCommonCallback* m_owner = nullptr;
};
