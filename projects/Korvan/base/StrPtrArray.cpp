#include "StrPtrArray.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "SizeGuards.h"

static_assert(sizeof(char*) == 8, "entries are sized as 8-byte elements");

// ---- StrRef ----

StrRef::StrRef(char** entry, int maxLength, IStrAllocator* allocator)
    : m_entry(entry), m_maxLength(maxLength), m_allocator(allocator)
{
    Refresh();
}

void StrRef::Refresh()
{
    data = *m_entry;
    width = data ? m_maxLength : 0;
}

void StrRef::AssignText(const char* text)
{
    if (m_allocator)
        m_allocator->Assign(m_entry, text, m_maxLength);
    else
        *m_entry = const_cast<char*>(text);
    Refresh();
}

void StrRef::Assign(const StrnRef& source)
{
    if (m_allocator) {
        const int length = source.Length();
        m_allocator->Assign(m_entry, source.data, length < m_maxLength ? length : m_maxLength);
    } else {
        *m_entry = source.data;
    }
    Refresh();
}

// ---- StrPtrArray ----

StrPtrArray::StrPtrArray(int n, int maxLen, IStrAllocator* textAllocator, IAllocator* storage)
    : maxLength(maxLen), allocator(textAllocator)
{
    block.Reset(CheckedDblBytes(n), storage ? storage : DefaultAllocator);
    data = reinterpret_cast<char**>(block.Payload());
    count = data ? n : 0;
    for (int i = 0; i < count; ++i)
        data[i] = nullptr;
}

bool StrPtrArray::TextsAreOurs() const { return block.IsEmptyBlock() || !block.IsShared(); }

void StrPtrArray::CopyFrom(const StrPtrArray& source)
{
    const int n = count < source.count ? count : source.count;
    for (int i = 0; i < n; ++i) {
        char* text = source.Entry(i);
        if (!allocator) {
            Entry(i) = text;
        } else if (allocator == source.allocator) {
            allocator->Share(&Entry(i), text);
        } else if (text) {
            allocator->Assign(&Entry(i), text, source.maxLength);
        } else {
            allocator->Release(&Entry(i));
        }
    }
    if (!allocator && maxLength < source.maxLength)
        maxLength = source.maxLength;
}

vstring StrPtrArray::Join(const char* prefix, const char* suffix, bool quote) const
{
    vstring joined;
    for (int i = 0; i < count; ++i) {
        const char* text = Entry(i) ? Entry(i) : "";
        const int length = BoundedTextLength(text, maxLength);
        vstring piece;
        if (length < maxLength) {
            piece = prefix ? prefix : "";
            piece.cat(text);
            piece.cat(suffix ? suffix : "");
        } else {
            piece = vstring(text, length);
        }
        if (quote) {
            if (piece.len() == 0)
                piece.MakeQuoted();
            else
                piece.AddQuotesIfNecessary(false);
        }
        if (i > 0)
            joined.cat(' ');
        joined.cat(piece);
    }
    return joined;
}

bool StrPtrArray::Resize(int n, int k, IAllocator* storage)
{
    const bool shared = !TextsAreOurs();
    const long long movedFirst = k >= 0 ? 0 : -static_cast<long long>(k);           // first old entry moved
    const long long movedEnd = std::min<long long>(count, static_cast<long long>(n) - k); // one past the last
    const int newBytes = CheckedDblBytes(n);
    if (n > 0 && newBytes == 0)
        return false;

    // Entries of a strided table are gathered first so that the raw move
    // below sees them in order.
    std::unique_ptr<char*[]> compact;
    char** old = data;
    if (data && stride != 1 && count > 0) {
        compact.reset(new char*[static_cast<size_t>(count)]);
        for (int i = 0; i < count; ++i)
            compact[static_cast<size_t>(i)] = Entry(i);
        old = compact.get();
    }
    const int oldBytes = old ? count * 8 : 0;
    const long long shiftBytes = std::clamp<long long>(static_cast<long long>(k) * 8, -oldBytes, newBytes);

    // Texts that stay behind are ours to give back only when no one else
    // holds the block; they are released once the new block is certain.
    std::unique_ptr<char*[]> left;
    int leftCount = 0;
    if (!shared && allocator && old) {
        left.reset(new char*[static_cast<size_t>(count)]);
        for (long long j = 0; j < count; ++j) {
            if (j < movedFirst || j >= movedEnd)
                left[static_cast<size_t>(leftCount++)] = old[j];
        }
    }

    if (!block.Reallocate(old, oldBytes, newBytes, static_cast<int>(shiftBytes), storage))
        return false;
    for (int i = 0; i < leftCount; ++i)
        allocator->Release(&left[static_cast<size_t>(i)]);

    data = reinterpret_cast<char**>(block.Payload());
    stride = 1;
    count = data ? n : 0;
    const long long movedTo = movedFirst + k;                 // new position of the first moved entry
    const long long moved = movedEnd > movedFirst ? movedEnd - movedFirst : 0;
    for (long long i = 0; i < count; ++i) {
        if (i < movedTo || i >= movedTo + moved) {
            data[i] = nullptr;
        } else if (shared && allocator) {
            char* text = data[i];
            data[i] = nullptr;
            allocator->Share(&data[i], text);
        }
    }
    maxLength = INT_MAX;
    return true;
}

void StrPtrArray::FreeStrings()
{
    if (!allocator || !data || !TextsAreOurs())
        return;
    for (int i = 0; i < count; ++i)
        allocator->Release(&Entry(i));
}

void StrPtrArray::Release()
{
    FreeStrings();
    block = BlockRef();
    data = nullptr;
    count = 0;
}
