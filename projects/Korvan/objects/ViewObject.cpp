#include "ViewObject.h"

#include "ObjectTypes.h"
#include "ThreadState.h"

viewObject::viewObject(int dataSize) : nobject(dataSize) { m_viewWord = 0; }

ObjectPage* viewObject::OwningPage(bool current)
{
    if (m_owner && m_owner != this)
        return m_owner->OwningPage(current);
    return nobject::OwningPage(current);
}

int listViewObject::TypeCode() const { return kTypeListView; }

vstring& listViewObject::ItemColumnText(int, int)
{
    vstring& out = NextRingString();
    out.clear();
    return out;
}
