#include "StringAllocators.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "MatrixError.h"

namespace {

constexpr unsigned char kMaxExtraHolders = 255;

// A fresh text block for `length` characters (count 0, NUL written), or
// null with the out-of-memory error raised.
char* NewText(int length)
{
    char* block = static_cast<char*>(std::malloc(static_cast<size_t>(length) + 2));
    if (!block) {
        MatrixError(kMatrixErrorMemory);
        return nullptr;
    }
    block[0] = 0;
    block[length + 1] = 0;
    return block + 1;
}

void DropHold(char* text)
{
    unsigned char& count = reinterpret_cast<unsigned char&>(text[-1]);
    if (count == 0)
        std::free(text - 1);
    else
        --count;
}

// Puts a new text into the slot after releasing the old one.
void Replace(char** slot, char* text)
{
    if (*slot)
        DropHold(*slot);
    *slot = text;
}

} // namespace

int BoundedTextLength(const char* text, int maxLength)
{
    if (!text || maxLength <= 0)
        return 0;
    const void* nul = std::memchr(text, 0, static_cast<size_t>(maxLength));
    return nul ? static_cast<int>(static_cast<const char*>(nul) - text) : maxLength;
}

int CrtHeapStrAllocator::Assign(char** slot, const char* text, int maxLength)
{
    const int length = BoundedTextLength(text, maxLength);
    char* fresh = NewText(length);
    if (!fresh)
        return 0;
    if (length > 0)
        std::memcpy(fresh, text, static_cast<size_t>(length));
    Replace(slot, fresh);
    return length;
}

void CrtHeapStrAllocator::Share(char** slot, char* text)
{
    if (!text) {
        Release(slot);
        return;
    }
    if (*slot == text)
        return; // the slot already holds it: nothing changes hands
    unsigned char& count = reinterpret_cast<unsigned char&>(text[-1]);
    if (count == kMaxExtraHolders) {
        Assign(slot, text, INT_MAX);
        return;
    }
    ++count;
    Replace(slot, text);
}

void CrtHeapStrAllocator::Release(char** slot) { Replace(slot, nullptr); }

int CrtHeapStrAllocator::Splice(char** slot, const char* source, int sourceMax, const char* inserted,
                                int insertedMax, int a, int b)
{
    const int sourceLength = BoundedTextLength(source, sourceMax);
    const int insertedLength = BoundedTextLength(inserted, insertedMax);
    a = a < 0 ? 0 : (a > sourceLength ? sourceLength : a);
    if (b >= sourceLength)
        b = sourceLength - 1;
    if (b < -1)
        b = -1;
    const int tail = sourceLength - (b + 1);
    const int length = a + insertedLength + tail;
    char* fresh = NewText(length);
    if (!fresh)
        return 0;
    if (a > 0)
        std::memcpy(fresh, source, static_cast<size_t>(a));
    if (insertedLength > 0)
        std::memcpy(fresh + a, inserted, static_cast<size_t>(insertedLength));
    if (tail > 0)
        std::memcpy(fresh + a + insertedLength, source + b + 1, static_cast<size_t>(tail));
    Replace(slot, fresh);
    return length;
}
