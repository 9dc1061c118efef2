#pragma once

// Character positions in UTF-8 text: table columns count characters, not
// bytes, and a text is never cut inside a character.

// Characters among the first `bytes` bytes of the text.
inline int Utf8CharacterCount(const char* text, int bytes)
{
    int count = 0;
    for (int i = 0; i < bytes; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            ++count;
    }
    return count;
}

// Whether the byte continues a character begun before it.
inline bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The largest cut of at most `limit` bytes that ends between characters.
inline int Utf8Cut(const char* text, int length, int limit)
{
    if (length <= limit)
        return length;
    int cut = limit;
    while (cut > 0 && IsUtf8Continuation(text[cut]))
        --cut;
    return cut;
}
