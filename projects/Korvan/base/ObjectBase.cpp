#include "ObjectBase.h"

#include <utility>

#include "BlockHeap.h"
#include "ErrorState.h"
#include "EstimationKeywords.h"
#include "ObjectTypes.h"
#include "ThreadState.h"

namespace {

// The root has no data members: its tables hold only the end record,
// whose token and code are 0 as in every member table.
constexpr MemberKeyword kNoMembers[] = {{nullptr, 0, 0, 0}};

} // namespace

// ---- member answers ----

void ClearObjectRef(ObjectRef& ref)
{
    ref.target = nullptr;
    ref.owned = 0;
}

void SetObjectRef(ObjectRef& ref, object* target, int owned)
{
    ref.target = target;
    ref.owned = owned;
}

void DropObjectRef(ObjectRef& ref)
{
    if (ref.owned && ref.target) {
        if (ref.target->IsBufferObject())
            ReleaseOrDelete(static_cast<bufferObject*>(ref.target));
        else
            delete ref.target;
    }
    ClearObjectRef(ref);
}

// ---- object ----

int object::WriteData(diskBuffer&)
{
    SetError(kErrNoWriter);
    return 0;
}

int object::TypeCode() const { return kTypePlainObject; }
int object::ValueKind() const { return kTypePlainObject; }

vstring& object::TypeName() const { return TypeKeyword(TypeCode(), false); }
vstring& object::TypeDescription(bool) const { return TypeKeyword(TypeCode(), false); }

const char* object::Name() const { return NameString().optr(); }

vstring& object::NameString() const { return NextRingString().clear(); }

void object::MemberValue(ObjectRef& result) { ClearObjectRef(result); }

void object::DataMember(ObjectRef& result, const vstring&, const vstring&, int)
{
    ClearObjectRef(result);
    SetError(kErrNoMethods);
}

// A pool answers the equation's vectors and matrices of an estimation
// (@COEFS, ...) besides its own members.
int object::LookupMember(const vstring& name, int& code)
{
    const MemberKeyword* tables[] = {OwnMemberTable(), ClassMemberTable(),
                                     TypeCode() == kTypePool ? EquationMemberKeywords : nullptr,
                                     CommonMemberTable()};
    for (const MemberKeyword* table : tables) {
        if (const MemberKeyword* record = FindMemberKeyword(table, name)) {
            code = record->code;
            return record->token;
        }
    }
    code = 0;
    return kTokenNoMember;
}

const MemberKeyword* object::ClassMemberTable() const { return kNoMembers; }
const MemberKeyword* object::CommonMemberTable() const { return kNoMembers; }

// ---- bufferObject ----

bufferObject::~bufferObject() { BlockHeap::Free(m_block); }

int bufferObject::AddRef()
{
    const int count = AddRefPlain();
    DependencyHook();
    return count;
}

int bufferObject::Release()
{
    if (DecRef() == 0 && IsTemporary()) {
        m_flags = 0;
        delete this;
        return 1;
    }
    return 0;
}

int bufferObject::DecRef()
{
    if (m_count > 0)
        --m_count;
    return m_count;
}

int bufferObject::AddRefPlain()
{
    // The count is 16 bits wide; it stays at its top rather than turning
    // negative.
    if (m_count < INT16_MAX)
        ++m_count;
    return m_count;
}

int bufferObject::BlockLength() const { return m_block ? BlockHeap::Length(m_block) : 0; }

void bufferObject::Adopt(void* block)
{
    m_block = block;
    m_data = block && BlockHeap::Length(block) >= kObjectHeaderBytes ? static_cast<char*>(block) + kObjectHeaderBytes
                                                                      : nullptr;
}

void* bufferObject::AllocateBuffer(int n)
{
    BlockHeap::Free(m_block);
    Adopt(n != 0 ? BlockHeap::Allocate(n) : nullptr);
    return m_block;
}

void* bufferObject::ResizeBuffer(int n)
{
    if (!m_block || n == 0)
        return AllocateBuffer(n);
    void* fresh = BlockHeap::Reallocate(m_block, n);
    if (!fresh)
        return nullptr;
    Adopt(fresh);
    return m_block;
}

void bufferObject::SwapBuffers(bufferObject& a, bufferObject& b)
{
    std::swap(a.m_block, b.m_block);
    std::swap(a.m_data, b.m_data);
}

int ReleaseOrDelete(bufferObject* object)
{
    if (!object)
        return 0;
    if (object->IsTemporary() && object->DecRef() > 0)
        return 0;
    delete object;
    return 1;
}
