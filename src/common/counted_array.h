#pragma once

// counted_array: a reference-counted array of fixed-size elements, shared by
// copying and made private to its holder before every write (copy on
// write). The elements live in a block of their own, taken from the guarded
// allocator below; a block that cannot be had throws db_exception 1929
// ("working array").

#include <cstddef>

#include "db_exception.h"

// Guarded allocation of working blocks. A request above 2^30 bytes, or one
// that the heap refuses, writes "malloc failed (cannot allocate N bytes)" to
// standard error and yields null. GuardedRealloc leaves the old block valid
// when it fails.
constexpr size_t kGuardedAllocLimit = size_t{1} << 30;
void* GuardedMalloc(size_t bytes);
void* GuardedRealloc(void* block, size_t bytes);
void GuardedFree(void* block);

class counted_array {
public:
    // Code and argument text of the allocation failure.
    static constexpr int kAllocationFailure = 1929;
    static constexpr const char* kAllocationArgument = "working array";

    // No record: no elements, and nothing shared.
    counted_array() = default;
    // `count` zeroed elements of `elementSize` bytes, reference count 1.
    counted_array(int elementSize, int count);
    // Copies share the record and add a reference.
    counted_array(const counted_array& other) noexcept;
    counted_array(counted_array&& other) noexcept;
    counted_array& operator=(const counted_array& other) noexcept;
    counted_array& operator=(counted_array&& other) noexcept;
    // Drops this holder's reference; the last one frees the block and record.
    ~counted_array();

    int size() const { return m_record ? m_record->count : 0; }
    int element_size() const { return m_record ? m_record->elementSize : 0; }
    // Holders sharing the record, 0 without one.
    int ref_count() const { return m_record ? m_record->refCount : 0; }

    // Read access, null when there are no elements.
    const void* data() const { return m_record ? m_record->elements : nullptr; }
    // Write access: makes the array private first.
    void* writable_data();

    template <class T> const T& at(int i) const { return static_cast<const T*>(data())[i]; }
    template <class T> T& at(int i) { return static_cast<T*>(writable_data())[i]; }

    // Makes the array private, then keeps the first min(n, size) elements
    // and zeroes any new ones; n = 0 releases the block. On an array without
    // a record, `elementSize` gives the record's element size. When the new
    // block cannot be had the array keeps its elements and 1929 is thrown.
    void resize(int n, int elementSize = 0);

    // Drops this holder's reference and leaves it without a record.
    void release() noexcept;

private:
    struct Record {
        int elementSize;
        void* elements;
        int count;
        int refCount;
    };

    void MakePrivate();
    static void* AllocateElements(int elementSize, int count);

    Record* m_record = nullptr;
};
