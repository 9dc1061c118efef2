#pragma once

// Fixed-width text slots: the storage of alpha series and text columns.
//
// A slot of width w holds a text of up to w bytes. A shorter text ends with
// a NUL; a text of exactly w bytes fills the slot with no terminator. The
// text's length is the number of bytes before the first NUL, at most w. An
// empty slot (first byte NUL, or width 0) is the missing alpha value.
//
// Equality and hashing look at exact bytes; order is plain unsigned byte
// order (a text that is a prefix of another comes first), the same on every
// machine whatever the process locale, so a sort of alpha values never
// depends on where it runs. Each text is limited by its own slot width, so
// slots of different widths compare by their texts.

#include <cstdint>

#include "Allocators.h"
#include "DataBlock.h"
#include "IntVector.h"

// A view of one slot; owns nothing.
class StrnRef {
public:
    StrnRef() = default;
    StrnRef(char* slot, int slotWidth) : data(slot), width(slotWidth) {}
    StrnRef(const StrnRef&) = default;
    StrnRef& operator=(const StrnRef&) = default;
    virtual ~StrnRef() = default;

    int Length() const;
    bool IsEmpty() const { return width <= 0 || data[0] == 0; }

    // Copies the source's text (cut at this width); a NUL follows it when
    // it is shorter than this slot.
    void Assign(const StrnRef& source);
    // Copies up to `width` bytes of a C string, stopping after its NUL; null
    // empties the slot.
    void AssignText(const char* text);

    bool Equal(const StrnRef& other) const;
    // -1, 0 or 1 by unsigned byte order.
    int Compare(const StrnRef& other) const;
    // Equal texts hash alike whatever their slot widths.
    uint32_t Hash(uint32_t seed) const;
    // Reads the text with the program's number reader; false, with `value`
    // NA, when it is not a number.
    bool ToNumber(double& value) const;
    // Words separated by blanks (spaces and tabs).
    int WordCount() const;

    char* data = nullptr; // first byte of the slot (null allowed at width 0)
    int width = 0;
};

// n slots of width w in one shared DataBlock; slot i starts at
// data + i x w. Copies share the block. A vector whose block could not be
// had sits on the thread's empty block with no data: its slots read as
// empty and nothing is written to them.
class StrnVector {
public:
    // No slots.
    StrnVector() = default;
    // `count` empty slots of `width` bytes in one new block.
    StrnVector(int count, int width, IAllocator* allocator = DefaultAllocator);
    StrnVector(const StrnVector&) = default;
    StrnVector& operator=(const StrnVector&) = default;
    virtual ~StrnVector() = default;

    int Count() const { return m_count; }
    int Width() const { return m_width; }
    char* Data() const { return m_data; }
    const BlockRef& Block() const { return m_block; }
    bool HasValues() const { return m_data != nullptr; }
    // Slot i; an empty view when the vector has no data.
    StrnRef Ref(int i) const
    {
        return m_data ? StrnRef(m_data + static_cast<long>(i) * m_width, m_width) : StrnRef();
    }

    // Writes a NUL into the first byte of every slot.
    void ClearAll();
    // The longest text among the slots the index lists (all without one).
    int MaxLength(const IntVector* index) const;
    // `dest` := a new vector holding the listed texts (all without a list)
    // in order, as narrow as the longest of them.
    void CopyCompact(StrnVector& dest, const IntVector* index, IAllocator* allocator) const;
    // Slot destIndex[i] (or i) := source slot sourceIndex[i] (or i). The
    // copies number this vector's count without a destination index, the
    // destination index's length with both, and the source's count with
    // only the destination index.
    void CopyFrom(const IntVector* destIndex, const StrnVector& source, const IntVector* sourceIndex);
    // True when the listed texts (all without a list) look like short
    // labels: each non-empty one has at most 50 bytes and 5 words, and on
    // average they have at most 30 bytes and 3 words. Without
    // `firstPosition` an empty text gives false. With it, leading empty
    // texts are skipped and their count is added to *firstPosition, and
    // later empty texts are passed over. No non-empty text gives false.
    bool LooksLikeLabels(const IntVector* index, int* firstPosition) const;
    // Moves the texts to a new block of `count` slots of `width` bytes
    // (texts cut to the new width), keeping the first min(old, new count);
    // the rest of the slots are empty. False, unchanged, when the new block
    // cannot be had.
    bool Reshape(int count, int width);
    // Lets the block go and becomes one empty slot of 1,000 characters on
    // the default allocator: the work text of a transfer that converts
    // values one at a time.
    void ResetToScratch() { *this = StrnVector(1, 1000, DefaultAllocator); }

private:
    // Position of entry i of an optional index list.
    static int At(const IntVector* index, int i) { return index ? (*index)[i] : i; }

    BlockRef m_block;
    int m_width = 0;
    char* m_data = nullptr;
    int m_count = 0;
};

// A view of an alpha series' slots starting at an observation offset (a
// lag, or a lead): slot i of the view is slot i + offset of the series, and
// a slot outside the series reads as missing.
class StrnVectorL : public StrnVector {
public:
    StrnVectorL() = default;
    // The view shares the series' block; the base part is the whole series.
    StrnVectorL(const StrnVector& series, int offset) : StrnVector(series), m_offset(offset) {}

    int Offset() const { return m_offset; }
    // True when slot i of the view falls outside the series.
    bool IsOutside(int i) const
    {
        const long long p = static_cast<long long>(i) + m_offset;
        return p < 0 || p >= Count();
    }
    // Slot i of the view; an empty view outside the series.
    StrnRef Lagged(int i) const { return IsOutside(i) ? StrnRef() : Ref(i + m_offset); }

private:
    int m_offset = 0;
};
