#pragma once

// A small general-purpose hash table: chained buckets whose count is a
// power of two from 8 to 65,536, the bucket array kept in the block heap,
// nodes allocated one by one. Each node maps a key to one 32-bit value slot
// that the caller fills (an index, a count, a code). Two key kinds: a
// double and a text. A table holds one kind of node.
//
// A text node keeps the caller's pointer: the table neither copies nor owns
// key texts, which must outlive the table.
//
// Key equality: doubles are equal when they compare equal as numbers (-0.0
// equals +0.0) or when both are NaN of any payload; a NaN never equals a
// number. Texts are equal when hash, length and bytes match. The double
// hash treats -0.0 as +0.0 and every NaN as the NA pattern, so that equal
// keys always land in the same bucket.
//
// Growth doubles the bucket array before a node is added once the node
// count reaches the bucket count, splitting each chain by its stored hash
// (keys are never hashed again). A table belongs to one thread at a time.

#include <cstddef>
#include <cstdint>

// Any two NaN values (NA included) are equal; a NaN never equals a number;
// otherwise numeric equality.
inline bool SameDouble(double a, double b) { return a == b || (a != a && b != b); }

// The 32-bit hash of a double; -0.0 hashes as +0.0 and every NaN as NA.
uint32_t HashDoubleKey(double x);
// The same mixing over the two halves of a 64-bit integer.
uint32_t HashInt64Key(uint64_t v);
// h = seed ^ 0xFE51983B, h = 33 h + byte for each byte, then mixed as the
// double hash mixes one word.
uint32_t HashTextBytes(const char* bytes, int length, uint32_t seed);

struct HashNode {
    HashNode* next;
    uint32_t hash;
};

struct DoubleHashNode : HashNode {
    double key;
    int32_t value;
};

struct TextHashNode : HashNode {
    const char* text;
    int32_t length;
    int32_t value;
};

class PtrHashTable {
public:
    static constexpr int kMinBuckets = 8;
    static constexpr int kMaxBuckets = 65536;

    // Bucket count: the smallest power of two >= max(expected, 8), at most
    // 65,536. When the bucket array cannot be had the out-of-memory error is
    // set and every insert fails.
    explicit PtrHashTable(int expected);
    PtrHashTable(const PtrHashTable&) = delete;
    PtrHashTable& operator=(const PtrHashTable&) = delete;
    ~PtrHashTable();

    int Count() const { return m_count; }
    int BucketCount() const { return m_bucketCount; }

    // Frees every node; a grown table goes back to 8 empty buckets.
    void Clear();

    // The value slot of the key's node: the existing one (isNew 0) or a new
    // one at the head of its bucket (isNew 1, value not set). A hash of 0
    // means the table computes it. Null, with the out-of-memory error set,
    // when a node cannot be had.
    int32_t* InsertDouble(int& isNew, double key, uint32_t hash = 0);
    int32_t* InsertText(int& isNew, const char* text, int length, uint32_t hash = 0);

    DoubleHashNode* FindDouble(double key, uint32_t hash = 0) const;
    TextHashNode* FindText(const char* text, int length, uint32_t hash = 0) const;

    // Iteration over every node: bucket by bucket, each chain in order.
    HashNode* First() const;
    HashNode* Next(const HashNode* node) const;

private:
    HashNode** Bucket(uint32_t hash) const { return m_buckets + (hash & static_cast<uint32_t>(m_bucketCount - 1)); }
    // Doubles the bucket array when the table is full and may still grow.
    void GrowIfFull();
    // A node of `size` bytes linked at the head of the hash's bucket, its
    // key not set; null with the out-of-memory error set.
    HashNode* AddNode(size_t size, uint32_t hash, int& isNew);
    HashNode* FirstFrom(int bucket) const;

    HashNode** m_buckets = nullptr;
    int m_count = 0;
    int m_bucketCount = kMinBuckets;
};
