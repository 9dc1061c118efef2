#include "counted_array.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

void* GuardedMalloc(size_t bytes)
{
    void* block = bytes <= kGuardedAllocLimit ? std::malloc(bytes ? bytes : 1) : nullptr;
    if (!block)
        std::fprintf(stderr, "malloc failed (cannot allocate %li bytes)\n", static_cast<long>(bytes));
    return block;
}

void* GuardedRealloc(void* block, size_t bytes)
{
    void* grown = bytes <= kGuardedAllocLimit ? std::realloc(block, bytes ? bytes : 1) : nullptr;
    if (!grown)
        std::fprintf(stderr, "malloc failed (cannot allocate %li bytes)\n", static_cast<long>(bytes));
    return grown;
}

void GuardedFree(void* block) { std::free(block); }

counted_array::counted_array(int elementSize, int count)
{
    void* elements = AllocateElements(elementSize, count);
    m_record = new Record{elementSize, elements, elements ? count : 0, 1};
}

counted_array::counted_array(const counted_array& other) noexcept : m_record(other.m_record)
{
    if (m_record)
        ++m_record->refCount;
}

counted_array::counted_array(counted_array&& other) noexcept : m_record(std::exchange(other.m_record, nullptr)) {}

counted_array& counted_array::operator=(const counted_array& other) noexcept
{
    if (m_record != other.m_record) {
        if (other.m_record)
            ++other.m_record->refCount;
        release();
        m_record = other.m_record;
    }
    return *this;
}

counted_array& counted_array::operator=(counted_array&& other) noexcept
{
    if (this != &other) {
        release();
        m_record = std::exchange(other.m_record, nullptr);
    }
    return *this;
}

counted_array::~counted_array() { release(); }

void* counted_array::writable_data()
{
    MakePrivate();
    return m_record ? m_record->elements : nullptr;
}

void counted_array::resize(int n, int elementSize)
{
    if (n < 0)
        n = 0;
    if (!m_record) {
        if (n == 0 || elementSize <= 0)
            return;
        void* elements = AllocateElements(elementSize, n);
        m_record = new Record{elementSize, elements, n, 1};
        return;
    }
    MakePrivate();
    Record& record = *m_record;
    if (n == record.count || record.elementSize <= 0)
        return;
    if (n == 0) {
        GuardedFree(record.elements);
        record.elements = nullptr;
        record.count = 0;
        return;
    }
    const size_t bytes = static_cast<size_t>(n) * static_cast<size_t>(record.elementSize);
    void* grown = GuardedRealloc(record.elements, bytes);
    if (!grown)
        throw db_exception(kAllocationFailure, kAllocationArgument);
    if (n > record.count) {
        const size_t kept = static_cast<size_t>(record.count) * static_cast<size_t>(record.elementSize);
        std::memset(static_cast<char*>(grown) + kept, 0, bytes - kept);
    }
    record.elements = grown;
    record.count = n;
}

void counted_array::release() noexcept
{
    Record* record = std::exchange(m_record, nullptr);
    if (record && --record->refCount == 0) {
        GuardedFree(record->elements);
        delete record;
    }
}

void counted_array::MakePrivate()
{
    if (!m_record || m_record->refCount == 1)
        return;
    Record& shared = *m_record;
    void* elements = AllocateElements(shared.elementSize, shared.count);
    if (elements)
        std::memcpy(elements, shared.elements, static_cast<size_t>(shared.count) * static_cast<size_t>(shared.elementSize));
    --shared.refCount;
    m_record = new Record{shared.elementSize, elements, shared.count, 1};
}

void* counted_array::AllocateElements(int elementSize, int count)
{
    if (elementSize <= 0 || count <= 0)
        return nullptr;
    const size_t bytes = static_cast<size_t>(count) * static_cast<size_t>(elementSize);
    void* elements = GuardedMalloc(bytes);
    if (!elements)
        throw db_exception(kAllocationFailure, kAllocationArgument);
    std::memset(elements, 0, bytes);
    return elements;
}
