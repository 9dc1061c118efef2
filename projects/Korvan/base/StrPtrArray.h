#pragma once

// A table of variable-length texts: a block of text pointers whose texts
// belong to a string allocator, or, without one, to someone else (the
// entries only point at them). Entry i lives at data + i x stride. Texts
// are cut at maxLength characters. The record copies like a value and
// shares its block; texts are given back only by FreeStrings or Release.

#include <climits>

#include "Allocators.h"
#include "DataBlock.h"
#include "StrnVector.h"
#include "StringAllocators.h"
#include "vstring.h"

// A slot view bound to one entry of a table: reading sees the entry's text
// (width = the table's maximum length, 0 for a null entry); writing stores a
// new text through the table's allocator, or stores the pointer itself when
// the table has none.
class StrRef : public StrnRef {
public:
    StrRef(char** entry, int maxLength, IStrAllocator* allocator);

    char** Entry() const { return m_entry; }
    // Stores the text (cut at the maximum length).
    void AssignText(const char* text);
    // Stores the source slot's text.
    void Assign(const StrnRef& source);

private:
    void Refresh();

    char** m_entry;
    int m_maxLength;
    IStrAllocator* m_allocator;
};

struct StrPtrArray {
    BlockRef block;
    char** data = nullptr;
    int stride = 1;
    int count = 0;
    int maxLength = INT_MAX;
    IStrAllocator* allocator = nullptr;

    StrPtrArray() = default;
    // `count` null entries in a new block on `storage`.
    StrPtrArray(int count, int maxLength, IStrAllocator* allocator, IAllocator* storage = DefaultAllocator);

    char*& Entry(int i) const { return data[static_cast<long>(i) * stride]; }
    StrRef Ref(int i) const { return StrRef(&Entry(i), maxLength, allocator); }

    // For each of this table's entries: without an allocator, points at the
    // source's text and raises maxLength to the source's; with the source's
    // allocator, shares its text; with another, stores a copy cut at the
    // source's maxLength.
    void CopyFrom(const StrPtrArray& source);
    // The entries in order, separated by one blank: a text shorter than
    // maxLength as prefix + text + suffix, a text that fills maxLength as
    // it stands; with `quote`, each piece quoted as one word of the command
    // language when it needs it.
    vstring Join(const char* prefix, const char* suffix, bool quote) const;
    // Moves the entries to a new block of n entries on `storage` (the old
    // block's allocator when null), shifted up by k entries (k < 0 drops the
    // first -k); new entries are null and maxLength becomes unlimited.
    // Texts that do not move are released when the block is not shared;
    // from a shared block every moved text is shared again, so each block
    // holds its own reference. False, unchanged, when the new block cannot
    // be had.
    bool Resize(int n, int k, IAllocator* storage);
    // Releases every text, but only when the block has no other holder (or
    // is the thread's empty block, for a table over outside memory).
    void FreeStrings();
    // FreeStrings, then drops the block: no entries.
    void Release();

private:
    bool TextsAreOurs() const;
};
