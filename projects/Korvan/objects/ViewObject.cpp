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

vstring& viewObject::DisplayLabel() const
{
    if (m_owner && m_owner != this)
        return m_owner->DisplayLabel();
    return nobject::DisplayLabel();
}

int viewObject::Print()
{
    StatusNote("This object does not print.");
    return 0;
}

int viewObject::CommitEdits()
{
    m_owner = nullptr;
    return 1;
}

vstring& viewObject::ItemOptionsText() const { return NextRingString().clear(); }
vstring& viewObject::Hook169() const { return NextRingString().clear(); }

int listViewObject::TypeCode() const { return kTypeListView; }

vstring& listViewObject::ItemColumnText(int, int) { return NextRingString().clear(); }
