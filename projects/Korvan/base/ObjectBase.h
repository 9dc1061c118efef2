#pragma once

// The first two classes of the object chain: `object`, the root of every
// data object, and `bufferObject`, an object with a reference count, a flags
// word and one block of the block heap. The chain goes on with the named
// object, the view and the list view (objects/); the block arrays of base/
// are buffer objects too, so that every container and every data object is
// counted and released the same way.
//
// The virtual operations keep one fixed order through the whole chain: each
// class adds its operations after those of its base and overrides only what
// it needs; the slot number of each operation is noted beside it. Failures
// set the calling thread's error record; nothing throws.

#include <cstdint>

#include "KeywordTables.h"
#include "vstring.h"

class diskBuffer;
class object;

// Empty base of the chain.
class writeObject {};

// The answer of a data-member query: an object and whether the caller owns
// it (and must let it go with DropObjectRef).
struct ObjectRef {
    object* target = nullptr;
    int owned = 0;
};

void ClearObjectRef(ObjectRef& ref);
void SetObjectRef(ObjectRef& ref, object* target, int owned);
// Lets go of an owned answer (a buffer object through ReleaseOrDelete, any
// other object by deleting it) and clears the pair.
void DropObjectRef(ObjectRef& ref);

// Error codes of the root's member queries.
constexpr int kErrNoMethods = 104;     // "Attempt to call a method of an object without methods"
constexpr int kErrNoWriter = 590;      // internal error: the class has no record writer
// The colour of window text (0x00BBGGRR): the desktop default, black.
constexpr uint32_t kWindowTextColour = 0x000000;

class object : public writeObject {
public:
    object() = default;
    object(const object&) = delete;
    object& operator=(const object&) = delete;

    // [0] Writes the object's record; a class without a writer sets error
    // 590 and writes nothing.
    virtual int WriteData(diskBuffer& buffer);
    // [1]
    virtual int WriteDataForward(diskBuffer& buffer) { return WriteData(buffer); }
    // [3]
    virtual ~object() = default;

    // [4]-[7]
    virtual int IsSeriesLike() const { return 0; }
    virtual int IsGraph() const { return 0; }
    virtual int IsGroupLike() const { return 0; }
    virtual int IsProxySeries() const { return 0; }
    // [8] The kind code (ObjectTypes.h); the root answers 199.
    virtual int TypeCode() const;
    // [9] The kind of the values held; the root answers 199.
    virtual int ValueKind() const;
    // [10] The long type keyword of the kind code, a ring temporary.
    virtual vstring& TypeName() const;
    // [11] The detailed type text; the root gives the long type keyword.
    virtual vstring& TypeDescription(bool shortForm) const;
    // [12] The name as a C string; the root answers the text of NameString.
    virtual const char* Name() const;
    // [13] The name as a ring temporary; empty for the root.
    virtual vstring& NameString() const;
    // [16] The colour the object's text is drawn in.
    virtual uint32_t TextColor() const { return kWindowTextColour; }

    // [17]-[19]
    virtual int IsListed() const { return 1; }
    virtual int IsNamedObject() const { return 0; }
    virtual int IsBufferObject() const { return 0; }

    // [20] Element access of matrices and graphs; the root answers an empty
    // pair.
    virtual void MemberValue(ObjectRef& result);
    // [21] Evaluates the data member `code` (named `name`, with the argument
    // text `args`) into result. The root clears the pair and sets error 104.
    virtual void DataMember(ObjectRef& result, const vstring& name, const vstring& args, int code);
    // [22] The token of a member name, writing its code: the own table, the
    // class table, then the common table are searched; 1401 (code left 0)
    // when none knows the name.
    virtual int LookupMember(const vstring& name, int& code);
    // [23] The class's data-member table; [24] the table every named object
    // shares; [25] an optional table of this one object (null). The root's
    // tables are empty.
    virtual const MemberKeyword* ClassMemberTable() const;
    virtual const MemberKeyword* CommonMemberTable() const;
    virtual const MemberKeyword* OwnMemberTable() const { return nullptr; }

    // [26], [27] Taking and dropping a reference; the root counts nothing.
    virtual int AddRef() { return 1; }
    virtual int Release() { return 0; }
    // [28]
    virtual int IsNotFlag4Type() const { return 1; }
    // [29]
    virtual void Canonicalize() {}
    // [30] The display family (6: none of the special ones).
    virtual int DisplayFamily() const { return 6; }
};

// An object that owns one block of the block heap and a reference count.
// Holders that keep the object across a call take it with AddRef and let go
// with Release; Release deletes only an object marked delete-when-released
// (flags bit 0) whose count reaches 0. Classes that belong to someone else
// (a page, an owner) are deleted by that owner.
//
// A named object's block starts with its header of kObjectHeaderBytes; the
// data pointer points just past it (null when the block is shorter).
// Containers use the block from its start.
class bufferObject : public object {
public:
    static constexpr uint16_t kDeleteWhenReleased = 1;
    static constexpr int kObjectHeaderBytes = 408;

    bufferObject() = default;
    // Frees the block (the data pointer is left as it was).
    ~bufferObject() override;

    // [19]
    int IsBufferObject() const override { return 1; }
    // [26] Count + 1, then the reference hook; returns the new count.
    int AddRef() override;
    // [27] Count - 1 (held at 0); deletes the object and returns 1 when it
    // is marked delete-when-released and the count is 0, else returns 0.
    int Release() override;
    // [31] Told by AddRef; the buffer object answers null.
    virtual void* DependencyHook() { return nullptr; }

    // Count - 1 (held at 0) without deleting; returns the new count.
    int DecRef();
    // Count + 1 without the hook; returns the new count.
    int AddRefPlain();
    int RefCount() const { return m_count; }

    uint16_t Flags() const { return m_flags; }
    void SetFlags(uint16_t flags) { m_flags = flags; }
    void ClearFlags() { m_flags = 0; }
    bool IsTemporary() const { return (m_flags & kDeleteWhenReleased) != 0; }

    // Frees the block the object has and takes a new one of n bytes (none
    // for n = 0). Returns the new block or null; on failure the object is
    // left with no block.
    void* AllocateBuffer(int n);
    // With a block and n != 0: resizes it keeping the contents; otherwise
    // as AllocateBuffer. Answers the new block; on failure answers null and
    // the object keeps its old block and contents unchanged.
    void* ResizeBuffer(int n);
    // Exchanges the blocks (and data pointers) of two objects.
    static void SwapBuffers(bufferObject& a, bufferObject& b);

    void* Block() const { return m_block; }
    // The block plus the object header, or null when there is no block or
    // the block is too short to hold the header.
    char* Data() const { return m_data; }
    // Length of the block in bytes; 0 without a block.
    int BlockLength() const;

private:
    void Adopt(void* block);

    void* m_block = nullptr;
    char* m_data = nullptr;
    uint16_t m_flags = 0;
    int16_t m_count = 0;
};

// For code that made an object itself: deletes it at once (returning 1)
// unless it is marked delete-when-released and DecRef leaves its count above
// 0 (returning 0). Null is ignored (returns 0).
int ReleaseOrDelete(bufferObject* object);
