#pragma once

// A growable list of owned strings, used for labels, names and lines. The
// strings live in a vstringArray; the list deletes them. A list made while
// an error is pending (the thread's error record) stays empty.

#include "vstring.h"
#include "vstringArray.h"

class VStringList {
public:
    VStringList() = default;
    // n empty strings (fewer when an error becomes pending on the way).
    explicit VStringList(int n);

    int Count() const { return m_items.len(); }
    // The string at index i, which must exist.
    vstring& At(int i) { return m_items[i]; }
    const vstring& At(int i) const { return m_items[i]; }

    // Appends a copy; its index, or -1 while an error is pending.
    int Append(const vstring& text);
    void Clear() { m_items.clear(); }
    // Grows to n strings by appending empty ones, or deletes those from n on.
    void Resize(int n) { m_items.resize(n); }
    // Deletes the string at a valid index and closes the gap; nothing for an
    // index out of range or while an error is pending.
    void RemoveAt(int i);

    // Clears the list and appends every line of the text (lines end at CR,
    // LF or CR LF; the text after the last break is the last line, also when
    // empty). Returns the index of the last line, -1 while an error is
    // pending.
    int SetLines(const vstring& text);

    // Binary search of a sorted list between low and high (-1: the first or
    // last entry): the index of an equal entry or, once the range closes on
    // two neighbours, of the first of them that the text begins; else -1,
    // with `nearest` set to the neighbour sharing more leading bytes (-1
    // when there is none, such as for an empty text or list).
    int FindSorted(const vstring& text, int low = -1, int high = -1, int* nearest = nullptr) const;

    vstringArray& Items() { return m_items; }
    const vstringArray& Items() const { return m_items; }

private:
    vstringArray m_items;
};

// Replaces the array's contents by the lines of the text (same line rule as
// VStringList::SetLines); an empty text gives an empty array.
void SplitLinesToArray(const vstring& text, vstringArray& lines);
