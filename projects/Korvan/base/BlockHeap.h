#pragma once

// The process-wide block heap of the main program. Objects keep their data
// in its blocks through bufferObject (ObjectBase.h).
//
// Every block carries an 8-byte header in front of the address handed out;
// its first 4 bytes hold the requested length n (32-bit signed), so a block
// can be freed, resized or measured from its address alone. Blocks are
// sorted into size classes by length: small (n <= 128), medium (<= 4096),
// large (<= 130048, that is 127 KiB) and system (above). The class is decided
// again from the stored length when a block is freed, so a block always goes
// back where it came from. The C++ allocator stands in for the private
// heaps; it already hands blocks of the system class to the kernel's virtual
// memory, so freeing them returns the memory at once. Any thread may
// allocate and free.

#include <cstdint>

class BlockHeap {
public:
    enum class SizeClass { Small, Medium, Large, System };

    static constexpr int kSmallLimit = 128;
    static constexpr int kMediumLimit = 4096;
    static constexpr int kLargeLimit = 130048;
    static constexpr int kHeaderBytes = 8;

    // The class of a block of length n (n taken as unsigned, as when freeing).
    static SizeClass ClassOf(uint32_t n);

    // A block of n bytes (contents not set) or null when the memory cannot
    // be had or n is negative; nothing is written on failure. n = 0 gives a
    // bare header of the small class.
    static void* Allocate(int n);
    // Frees a block by its stored length; null is ignored.
    static void Free(void* data);
    // Moves the data to a fresh block of n bytes, copying min(n, old length)
    // bytes, and frees the old block; a null `data` only allocates. On
    // failure answers null and leaves the old block as it was.
    static void* Reallocate(void* data, int n);
    // The stored length of a block.
    static int Length(const void* data);
    // Blocks of a class currently held (for diagnostics and tests).
    static long LiveBlocks(SizeClass sizeClass);
};

// The memory-reserve index of the advanced options (0 to 20, shown as
// 200 + 50 x index megabytes); 12 when the setting is missing or invalid.
int GetReserveMemSetting();
// Stores the index; an index outside 0 to 20 is ignored.
void SetReserveMemSetting(int index);
