#include "TableAttributes.h"

LinkList::LinkList(const LinkList& source, uint32_t mode) : m_mode(mode)
{
    for (LinkListElem* e = source.m_first; e; e = e->m_next)
        InsertBefore(e->Clone(), nullptr);
}

void LinkList::Assign(const LinkList& source)
{
    if (&source == this)
        return;
    DeleteAll();
    for (LinkListElem* e = source.m_first; e; e = e->m_next)
        InsertBefore(e->Clone(), nullptr);
}

LinkListElem* LinkList::Find(int8_t key) const
{
    for (LinkListElem* e = m_first; e; e = e->m_next) {
        if (e->Key() == key)
            return e;
    }
    return nullptr;
}

LinkListElem* LinkList::FindEqual(const LinkListElem& element) const
{
    for (LinkListElem* e = m_first; e; e = e->m_next) {
        if (e->Key() == element.Key() && e->Equals(element))
            return e;
    }
    return nullptr;
}

bool LinkList::Contains(const LinkListElem* element) const
{
    for (LinkListElem* e = m_first; e; e = e->m_next) {
        if (e == element)
            return true;
    }
    return false;
}

LinkListElem* LinkList::Last() const
{
    LinkListElem* e = m_first;
    while (e && e->m_next)
        e = e->m_next;
    return e;
}

void LinkList::InsertBefore(LinkListElem* element, LinkListElem* before)
{
    if (!element)
        return;
    if (!before) {
        LinkListElem* last = Last();
        element->m_previous = last;
        element->m_next = nullptr;
        if (last)
            last->m_next = element;
        else
            m_first = element;
        ++m_count;
        return;
    }
    if (!Contains(before))
        return;
    element->m_next = before;
    element->m_previous = before->m_previous;
    if (before->m_previous)
        before->m_previous->m_next = element;
    else
        m_first = element;
    before->m_previous = element;
    ++m_count;
}

void LinkList::InsertAfter(LinkListElem* element, LinkListElem* after)
{
    if (!element || !m_first)
        return;
    if (!after) {
        InsertBefore(element, nullptr);
        return;
    }
    if (!Contains(after))
        return;
    element->m_previous = after;
    element->m_next = after->m_next;
    if (after->m_next)
        after->m_next->m_previous = element;
    after->m_next = element;
    ++m_count;
}

void LinkList::Remove(LinkListElem* element, bool destroy)
{
    if (!element || !m_first || !Contains(element))
        return;
    if (element->m_previous)
        element->m_previous->m_next = element->m_next;
    else
        m_first = element->m_next;
    if (element->m_next)
        element->m_next->m_previous = element->m_previous;
    element->m_next = nullptr;
    element->m_previous = nullptr;
    --m_count;
    if (destroy)
        delete element;
}

void LinkList::DeleteAll()
{
    LinkListElem* e = m_first;
    while (e) {
        LinkListElem* next = e->m_next;
        delete e;
        e = next;
    }
    m_first = nullptr;
    m_count = 0;
}

bool vstringElem::Equals(const LinkListElem& other) const
{
    const auto* o = dynamic_cast<const vstringElem*>(&other);
    return o && m_text.compare(o->m_text) == 0;
}

bool IntBoolElem::Equals(const LinkListElem& other) const
{
    const auto* o = dynamic_cast<const IntBoolElem*>(&other);
    return o && m_first == o->m_first;
}

bool IntBoolElem::Less(const LinkListElem& other) const
{
    const auto* o = dynamic_cast<const IntBoolElem*>(&other);
    return o && m_first < o->m_first;
}

bool DoubleElem::Equals(const LinkListElem& other) const
{
    const auto* o = dynamic_cast<const DoubleElem*>(&other);
    return o && m_value == o->m_value;
}

bool DoubleElem::Less(const LinkListElem& other) const
{
    const auto* o = dynamic_cast<const DoubleElem*>(&other);
    return o && m_value < o->m_value;
}

bool IntegerPairElem::Equals(const LinkListElem& other) const
{
    const auto* o = dynamic_cast<const IntegerPairElem*>(&other);
    return o && m_first == o->m_first && m_last == o->m_last;
}

bool IntegerPairElem::Less(const LinkListElem& other) const
{
    const auto* o = dynamic_cast<const IntegerPairElem*>(&other);
    return o && m_first < o->m_first && m_last < o->m_last;
}
