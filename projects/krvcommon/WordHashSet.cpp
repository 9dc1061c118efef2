#include "WordHashSet.h"

#include <cstring>

#include "convert64.h"
#include "counted_array.h"

WordHashSet::WordHashSet(int sizeHint)
{
    int count = kMinBuckets;
    while (count < sizeHint && count < kMaxBuckets)
        count *= 2;
    m_buckets = static_cast<Entry**>(GuardedMalloc(sizeof(Entry*) * static_cast<size_t>(count)));
    if (m_buckets) {
        std::memset(m_buckets, 0, sizeof(Entry*) * static_cast<size_t>(count));
        m_bucketCount = count;
    } else {
        m_buckets = &m_fallbackBucket;
        m_bucketCount = 1;
    }
}

WordHashSet::~WordHashSet()
{
    if (m_buckets != &m_fallbackBucket)
        GuardedFree(m_buckets);
}

uint32_t WordHashSet::Hash(const char* key, int length)
{
    uint32_t h = 5381;
    for (int i = 0; i < length; ++i)
        h = h * 33 + static_cast<unsigned char>(key[i]);
    // Spread the low bits, which pick the bucket, over the whole word.
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

WordHashSet::Result WordHashSet::FindOrInsert(const char* key, size_t length)
{
    const int n = KRV_TO_INT(static_cast<uint64_t>(length));
    const uint32_t hash = Hash(key, n);
    for (Entry* e = m_buckets[hash & static_cast<uint32_t>(m_bucketCount - 1)]; e; e = e->next) {
        if (e->hash == hash && e->length == n && (n == 0 || std::memcmp(e->key, key, length) == 0))
            return {e, false};
    }
    if (m_size >= m_bucketCount && m_bucketCount < kMaxBuckets && m_buckets != &m_fallbackBucket)
        Grow();
    Entry** bucket = &m_buckets[hash & static_cast<uint32_t>(m_bucketCount - 1)];
    m_entries.push_back(Entry{*bucket, hash, key, n, 0});
    *bucket = &m_entries.back();
    ++m_size;
    return {&m_entries.back(), true};
}

void WordHashSet::Grow()
{
    const int oldCount = m_bucketCount;
    const size_t bytes = sizeof(Entry*) * static_cast<size_t>(oldCount) * 2;
    auto* grown = static_cast<Entry**>(GuardedRealloc(m_buckets, bytes));
    if (!grown)
        return;
    std::memset(grown + oldCount, 0, sizeof(Entry*) * static_cast<size_t>(oldCount));
    // Split every chain by the new bit of the hash code, keeping the order
    // of each half.
    const uint32_t newBit = static_cast<uint32_t>(oldCount);
    for (int i = 0; i < oldCount; ++i) {
        Entry* stay = nullptr;
        Entry** stayTail = &stay;
        Entry* move = nullptr;
        Entry** moveTail = &move;
        for (Entry* e = grown[i]; e;) {
            Entry* next = e->next;
            Entry**& tail = (e->hash & newBit) ? moveTail : stayTail;
            *tail = e;
            tail = &e->next;
            e = next;
        }
        *stayTail = nullptr;
        *moveTail = nullptr;
        grown[i] = stay;
        grown[i + oldCount] = move;
    }
    m_buckets = grown;
    m_bucketCount = oldCount * 2;
}
