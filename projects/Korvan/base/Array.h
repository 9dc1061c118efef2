#pragma once

// A block of elements kept in the one block of a bufferObject. There is no
// separate count: the element count is the block's length divided by the
// element size, and an array without a block has no elements. Resizing
// moves the elements to a fresh block, so element addresses change.

#include <climits>
#include <cstring>
#include <new>
#include <type_traits>

#include "ObjectBase.h"

template <class T>
class Array : public bufferObject {
    static_assert(alignof(T) <= 8, "block heap addresses are 8-byte aligned");

public:
    Array() = default;
    ~Array() override { DestroyItems(); }

    int Count() const { return BlockLength() / static_cast<int>(sizeof(T)); }
    T* Items() const { return static_cast<T*>(Block()); }
    T& operator[](int i) const { return Items()[i]; }
    T* begin() const { return Items(); }
    T* end() const { return Items() + Count(); }

    // Room for n elements, all zero; the old contents are dropped and n = 0
    // leaves no block. Answers the elements, null when there are none (on
    // failure the array is left without a block).
    T* Allocate(int n)
        requires std::is_trivially_copyable_v<T>
    {
        T* items = static_cast<T*>(AllocateBuffer(ByteCount(n)));
        if (items)
            std::memset(static_cast<void*>(items), 0, sizeof(T) * static_cast<size_t>(n));
        return items;
    }

    // Resizes to n elements keeping the first min(old, n) and zeroing the
    // added ones; n = 0 leaves no block. On failure answers null and keeps
    // the old elements.
    T* Resize(int n)
        requires std::is_trivially_copyable_v<T>
    {
        const int old = Count();
        T* items = static_cast<T*>(ResizeBuffer(ByteCount(n)));
        if (items && n > old)
            std::memset(static_cast<void*>(items + old), 0, sizeof(T) * static_cast<size_t>(n - old));
        return items;
    }

    // Room for n elements, each constructed empty (T's default); the old
    // elements are destroyed first. Nothing is constructed when the block
    // cannot be had.
    T* AllocateItems(int n)
    {
        DestroyItems();
        T* items = static_cast<T*>(AllocateBuffer(ByteCount(n)));
        if (items) {
            for (int i = 0; i < n; ++i)
                new (items + i) T();
        }
        return items;
    }

private:
    // The byte count of n elements; a count that does not fit asks for an
    // impossible block, which fails.
    static int ByteCount(int n)
    {
        if (n < 0 || static_cast<size_t>(n) > INT_MAX / sizeof(T))
            return -1;
        return n * static_cast<int>(sizeof(T));
    }

    void DestroyItems()
    {
        if constexpr (!std::is_trivially_destructible_v<T>) {
            const int count = Count();
            for (int i = 0; i < count; ++i)
                Items()[i].~T();
        }
    }
};
