#include "ObjectHolder.h"

#include "CurrentWorkfile.h"

obHolder::obHolder(int dataSize) : viewObject(dataSize) {}

obHolder::~obHolder()
{
    CurrentWorkfileSetAside setAside;
    DestroyObjects();
    delete m_objects;
    m_objects = nullptr;
    // The secondary list does not own its objects.
    delete m_links;
    m_links = nullptr;
}

void obHolder::DestroyObjects()
{
    if (!m_objects)
        return;
    m_clearing = true;
    m_objects->DestroyAll();
    m_clearing = false;
}

void obHolder::SetObjects(objectList* list)
{
    if (list == m_objects)
        return;
    DestroyObjects();
    delete m_objects;
    m_objects = list;
}

void obHolder::SetLinks(objectList* list)
{
    if (list == m_links)
        return;
    delete m_links;
    m_links = list;
}
