#include "ChainedHashTable.h"

#include <bit>
#include <cstring>
#include <new>

#include "BlockHeap.h"
#include "ErrorState.h"

namespace {

uint32_t MixWords(uint32_t hi, uint32_t lo)
{
    const uint32_t a = 4256657u * hi;
    const uint32_t b = 4256657u * lo;
    return 8513314u * (a + b) - 51079501u * (a / 1021u + b / 1021u);
}

HashNode** NewBuckets(int count)
{
    auto* buckets = static_cast<HashNode**>(BlockHeap::Allocate(count * static_cast<int>(sizeof(HashNode*))));
    if (buckets)
        std::memset(buckets, 0, sizeof(HashNode*) * static_cast<size_t>(count));
    return buckets;
}

} // namespace

uint32_t HashDoubleKey(double x)
{
    if (x != x)
        x = std::bit_cast<double>(uint64_t{0xFFF8000000000000});
    const uint64_t bits = std::bit_cast<uint64_t>(x);
    const uint32_t lo = static_cast<uint32_t>(bits);
    const uint32_t hi = x == 0.0 ? 0u : static_cast<uint32_t>(bits >> 32);
    return MixWords(hi, lo);
}

uint32_t HashInt64Key(uint64_t v) { return MixWords(static_cast<uint32_t>(v >> 32), static_cast<uint32_t>(v)); }

uint32_t HashTextBytes(const char* bytes, int length, uint32_t seed)
{
    uint32_t h = seed ^ 0xFE51983Bu;
    for (int i = 0; i < length; ++i)
        h = 33u * h + static_cast<unsigned char>(bytes[i]);
    return MixWords(h, 0);
}

PtrHashTable::PtrHashTable(int expected)
{
    while (m_bucketCount < expected && m_bucketCount < kMaxBuckets)
        m_bucketCount *= 2;
    m_buckets = NewBuckets(m_bucketCount);
    if (!m_buckets)
        SetError(kErrOutOfMemory);
}

PtrHashTable::~PtrHashTable()
{
    Clear();
    BlockHeap::Free(m_buckets);
}

void PtrHashTable::Clear()
{
    if (!m_buckets)
        return;
    for (int i = 0; i < m_bucketCount; ++i) {
        for (HashNode* node = m_buckets[i]; node;) {
            HashNode* next = node->next;
            ::operator delete(node);
            node = next;
        }
        m_buckets[i] = nullptr;
    }
    m_count = 0;
    if (m_bucketCount != kMinBuckets) {
        HashNode** small = NewBuckets(kMinBuckets);
        if (small) {
            BlockHeap::Free(m_buckets);
            m_buckets = small;
            m_bucketCount = kMinBuckets;
        }
    }
}

void PtrHashTable::GrowIfFull()
{
    if (m_count < m_bucketCount || m_bucketCount >= kMaxBuckets)
        return;
    const int old = m_bucketCount;
    auto* grown = static_cast<HashNode**>(
        BlockHeap::Reallocate(m_buckets, 2 * old * static_cast<int>(sizeof(HashNode*))));
    if (!grown)
        return; // chains simply lengthen
    std::memset(grown + old, 0, sizeof(HashNode*) * static_cast<size_t>(old));
    m_buckets = grown;
    m_bucketCount = 2 * old;
    const uint32_t mask = static_cast<uint32_t>(m_bucketCount - 1);
    for (int i = 0; i < old; ++i) {
        HashNode** link = &m_buckets[i];
        while (HashNode* node = *link) {
            if ((node->hash & mask) != static_cast<uint32_t>(i)) {
                *link = node->next;
                node->next = m_buckets[i + old];
                m_buckets[i + old] = node;
            } else {
                link = &node->next;
            }
        }
    }
}

HashNode* PtrHashTable::AddNode(size_t size, uint32_t hash, int& isNew)
{
    GrowIfFull();
    auto* node = static_cast<HashNode*>(::operator new(size, std::nothrow));
    if (!node) {
        SetError(kErrOutOfMemory);
        return nullptr;
    }
    HashNode** head = Bucket(hash);
    node->next = *head;
    node->hash = hash;
    *head = node;
    ++m_count;
    isNew = 1;
    return node;
}

int32_t* PtrHashTable::InsertDouble(int& isNew, double key, uint32_t hash)
{
    isNew = 0;
    if (!m_buckets)
        return nullptr;
    if (hash == 0)
        hash = HashDoubleKey(key);
    if (DoubleHashNode* found = FindDouble(key, hash))
        return &found->value;
    auto* node = static_cast<DoubleHashNode*>(AddNode(sizeof(DoubleHashNode), hash, isNew));
    if (!node)
        return nullptr;
    node->key = key;
    return &node->value;
}

int32_t* PtrHashTable::InsertText(int& isNew, const char* text, int length, uint32_t hash)
{
    isNew = 0;
    if (!m_buckets)
        return nullptr;
    if (hash == 0)
        hash = HashTextBytes(text, length, 0);
    if (TextHashNode* found = FindText(text, length, hash))
        return &found->value;
    auto* node = static_cast<TextHashNode*>(AddNode(sizeof(TextHashNode), hash, isNew));
    if (!node)
        return nullptr;
    node->text = text;
    node->length = length;
    return &node->value;
}

DoubleHashNode* PtrHashTable::FindDouble(double key, uint32_t hash) const
{
    if (!m_buckets)
        return nullptr;
    if (hash == 0)
        hash = HashDoubleKey(key);
    for (HashNode* node = *Bucket(hash); node; node = node->next) {
        auto* d = static_cast<DoubleHashNode*>(node);
        if (node->hash == hash && SameDouble(d->key, key))
            return d;
    }
    return nullptr;
}

TextHashNode* PtrHashTable::FindText(const char* text, int length, uint32_t hash) const
{
    if (!m_buckets)
        return nullptr;
    if (hash == 0)
        hash = HashTextBytes(text, length, 0);
    for (HashNode* node = *Bucket(hash); node; node = node->next) {
        auto* t = static_cast<TextHashNode*>(node);
        if (node->hash == hash && t->length == length && (length == 0 || std::memcmp(t->text, text, length) == 0))
            return t;
    }
    return nullptr;
}

HashNode* PtrHashTable::FirstFrom(int bucket) const
{
    if (!m_buckets)
        return nullptr;
    for (int i = bucket; i < m_bucketCount; ++i) {
        if (m_buckets[i])
            return m_buckets[i];
    }
    return nullptr;
}

HashNode* PtrHashTable::First() const { return m_count == 0 ? nullptr : FirstFrom(0); }

HashNode* PtrHashTable::Next(const HashNode* node) const
{
    if (node->next)
        return node->next;
    return FirstFrom(static_cast<int>(node->hash & static_cast<uint32_t>(m_bucketCount - 1)) + 1);
}
