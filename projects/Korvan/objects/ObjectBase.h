#pragma once

// The root of every data object and the reference-counted object that owns
// one storage block. The virtual operations are kept in one fixed order
// through the whole chain (root, counted buffer, named object, view, list
// view): every class adds its operations after those of its base and
// overrides only what it needs. Every operation tests nothing and sets the
// thread's error record on failure; none throws.

#include <cstdint>

#include "BlockHeap.h"
#include "vstring.h"

class diskBuffer;

// Empty base of the chain.
class writeObject {};

class object : public writeObject {
public:
    object() = default;
    object(const object&) = delete;
    object& operator=(const object&) = delete;

    // Writes the object's record; a class without a writer sets error 590
    // and writes nothing.
    virtual int WriteData(diskBuffer& buffer);
    virtual int WriteDataForward(diskBuffer& buffer) { return WriteData(buffer); }
    virtual ~object() = default;

    virtual int IsSeriesLike() const { return 0; }
    virtual int IsGraph() const { return 0; }
    virtual int IsGroupLike() const { return 0; }
    virtual int IsProxySeries() const { return 0; }
    // The kind code (ObjectTypes.h) and the kind of the values held.
    virtual int TypeCode() const;
    virtual int ValueKind() const;
    // The long type keyword of the kind code, a ring temporary.
    virtual vstring& TypeName() const;
    // The detailed type text; the base gives the long type keyword.
    virtual vstring& TypeDescription(bool shortForm) const;
    // The name as a C string; the root answers the text of NameString.
    virtual const char* Name() const;
    // The name as a ring temporary; empty for the root.
    virtual vstring& NameString() const;

    virtual int IsListed() const { return 1; }
    virtual int IsNamedObject() const { return 0; }
    virtual int IsBufferObject() const { return 0; }

    // Taking and dropping a reference; the root counts nothing.
    virtual int AddRef() { return 1; }
    virtual int Release() { return 0; }
    virtual int IsNotFlag4Type() const { return 1; }
    virtual void Canonicalize() {}
    virtual int DisplayFamily() const { return 6; }
};

// An object with a reference count that owns one block of the block heap
// (the storage part comes from bufferObject). Holders that keep the object
// across a call take it with AddRef and let go with Release; Release deletes
// only an object marked delete-when-released whose count reaches 0.
class countedObject : public object, public bufferObject {
public:
    static constexpr uint16_t kDeleteWhenReleased = 1;

    int IsBufferObject() const override { return 1; }
    // Count + 1, then the reference hook; returns the new count.
    int AddRef() override;
    // Count - 1 (held at 0); deletes the object and returns 1 when it is
    // marked delete-when-released and the count is 0, else returns 0.
    int Release() override;
    // Told by AddRef; the answer of the object's dependency, if any.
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

private:
    uint16_t m_flags = 0;
    int16_t m_count = 0;
};

// For code that made an object itself: deletes it at once (returning 1)
// unless it is marked delete-when-released and DecRef leaves its count above
// 0 (returning 0). Null is ignored (returns 0).
int ReleaseOrDelete(countedObject* object);
