#pragma once

// vstringArray: an ordered array of owned strings, counted from 0, with a
// binary search over sorted contents. Each slot points to a vstring that the
// array made and deletes; the slots are kept in a counted_array that grows
// and shrinks by exactly the slots needed. An array made while the host
// reports an error has no storage; it reads as empty.

#include "counted_array.h"

class vstring;

class vstringArray {
public:
    vstringArray();
    // n empty strings (fewer when an error becomes pending on the way).
    explicit vstringArray(int n);
    ~vstringArray();
    // Copies hold copies of the strings.
    vstringArray(const vstringArray& other);
    vstringArray& operator=(const vstringArray& other);

    int len() const { return m_slots.size(); }
    int Size() const { return len(); }

    // The string in slot i, which must exist.
    vstring& operator[](int i) { return *Slot(i); }
    const vstring& operator[](int i) const { return *m_slots.at<vstring*>(i); }

    // Appends a copy of s and returns its index; -1 without change when an
    // error is pending before or after the copy is made.
    int add(const vstring& s);
    // Deletes slot i and moves the later ones down; nothing when an error
    // is pending or i is not a slot.
    void remove(int i);
    // Slot i becomes a copy of s. Nothing when an error is pending; when i
    // is not a slot, nothing but error 119.
    void Change(const vstring& s, int i);
    // Shrinks by deleting the strings from slot n on, or grows by adding
    // empty strings.
    void resize(int n);
    // Deletes every string; the array becomes empty.
    void clear();

    // Index of the first string whose name part (the text before its first
    // ":", empty when there is none or it is the first byte) equals key;
    // the number of strings when none does.
    int Map(const vstring& key) const;

    // Binary search of key in slots lo..hi (-1: the first / last slot) of an
    // array sorted in the text order. Answers an exact match met on the way
    // or, once the range has closed on two neighbours, the first of them
    // that key is a prefix of; else -1, with `nearest` (when given) set to
    // whichever neighbour shares more leading bytes with key.
    int FindString(const vstring& key, int lo = -1, int hi = -1, int* nearest = nullptr) const;

private:
    static constexpr int kSlotSize = sizeof(vstring*);
    vstring*& Slot(int i) { return m_slots.at<vstring*>(i); }
    vstring* SlotAt(int i) const { return m_slots.at<vstring*>(i); }

    counted_array m_slots;
};
