#pragma once

// Owners of the variable-length texts of a text-pointer table. A table entry
// (a "slot") is a char* that is null or points at a text made by the
// table's allocator; the allocator writes, shares and releases slots so
// that the table never frees a text itself.

class IStrAllocator {
public:
    virtual ~IStrAllocator() = default;
    // Stores a new copy of at most maxLength characters of `text` (up to
    // its first NUL) in the slot, releasing the slot's previous text.
    // Returns the length stored; 0 and the slot unchanged on failure.
    virtual int Assign(char** slot, const char* text, int maxLength) = 0;
    // Makes the slot another holder of `text`, a text made by this
    // allocator, releasing the slot's previous text; null only empties the
    // slot.
    virtual void Share(char** slot, char* text) = 0;
    // Drops the slot's hold on its text (if any) and nulls the slot.
    virtual void Release(char** slot) = 0;
    // Stores source[0, a) + inserted + source(b, L) in the slot, where the
    // source is cut at sourceMax and the inserted text at insertedMax, a is
    // lowered to the source length L and b to L - 1. Returns the new length;
    // 0 and the slot unchanged on failure.
    virtual int Splice(char** slot, const char* source, int sourceMax, const char* inserted, int insertedMax, int a,
                       int b) = 0;
};

// Texts on the runtime heap. A text of length L takes L + 2 bytes: a count
// byte, the characters and a NUL; the slot points at the first character.
// The count byte holds the number of extra holders (0: one holder), so a
// text can be shared by at most 256 slots; a further share gets a copy.
// The count is not atomic: a shared text may cross threads only for
// reading. Out of memory raises the numeric out-of-memory error.
class CrtHeapStrAllocator final : public IStrAllocator {
public:
    int Assign(char** slot, const char* text, int maxLength) override;
    void Share(char** slot, char* text) override;
    void Release(char** slot) override;
    int Splice(char** slot, const char* source, int sourceMax, const char* inserted, int insertedMax, int a,
               int b) override;

    // Extra holders of a text made by this allocator (0: one holder).
    static int ExtraHolders(const char* text) { return static_cast<unsigned char>(text[-1]); }
};

// Characters before the first NUL, at most maxLength (a negative maximum
// reads as none).
int BoundedTextLength(const char* text, int maxLength);
