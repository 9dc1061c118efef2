#include "ObjectBase.h"

#include "ErrorState.h"
#include "ObjectTypes.h"
#include "ThreadState.h"

namespace {
constexpr int kErrNoWriter = 590;
}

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

vstring& object::NameString() const
{
    vstring& out = NextRingString();
    out.clear();
    return out;
}

int countedObject::AddRef()
{
    const int count = AddRefPlain();
    DependencyHook();
    return count;
}

int countedObject::Release()
{
    if (DecRef() == 0 && IsTemporary()) {
        m_flags = 0;
        delete this;
        return 1;
    }
    return 0;
}

int countedObject::DecRef()
{
    if (m_count > 0)
        --m_count;
    return m_count;
}

int countedObject::AddRefPlain()
{
    // The count is 16 bits wide; it stays at its top rather than turning
    // negative.
    if (m_count < INT16_MAX)
        ++m_count;
    return m_count;
}

int ReleaseOrDelete(countedObject* object)
{
    if (!object)
        return 0;
    if (object->IsTemporary() && object->DecRef() > 0)
        return 0;
    delete object;
    return 1;
}
