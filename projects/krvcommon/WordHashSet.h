#pragma once

// WordHashSet: a set of byte strings used to tell whether a word was seen
// before while a word list is walked. Keys are not copied: each entry points
// into the caller's text, which must outlive the set. Comparison is exact
// (case matters). Buckets are a power of two from 8 to 65536; the table
// doubles when the entries reach the bucket count and stops growing at
// 65536, after which chains simply get longer.

#include <cstddef>
#include <cstdint>
#include <deque>

class WordHashSet {
public:
    static constexpr int kMinBuckets = 8;
    static constexpr int kMaxBuckets = 65536;

    struct Entry {
        Entry* next;
        uint32_t hash;
        const char* key;
        int length;
        // Free for the caller (0 when inserted).
        int mark;
    };

    struct Result {
        Entry* entry;
        // True when the key was inserted now, false when it was found.
        bool inserted;
    };

    // Buckets: the smallest power of two at least max(sizeHint, 8), at most
    // 65536.
    explicit WordHashSet(int sizeHint);
    ~WordHashSet();
    WordHashSet(const WordHashSet&) = delete;
    WordHashSet& operator=(const WordHashSet&) = delete;

    // The entry for the key, inserting it when it is new. A length above
    // the largest int is a programming error.
    Result FindOrInsert(const char* key, size_t length);

    int BucketCount() const { return m_bucketCount; }
    int Size() const { return m_size; }

    // 32-bit hash of the bytes: multiply-by-33 from a fixed seed, then a
    // multiplicative scramble.
    static uint32_t Hash(const char* key, int length);

private:
    void Grow();

    Entry** m_buckets = nullptr;
    int m_bucketCount = 0;
    int m_size = 0;
    // Used as a one-bucket table when no bucket array could be had.
    Entry* m_fallbackBucket = nullptr;
    std::deque<Entry> m_entries;
};
