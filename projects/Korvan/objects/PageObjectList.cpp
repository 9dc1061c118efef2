#include "PageObjectList.h"

#include <cstring>

#include "ErrorState.h"
#include "NamedObject.h"
#include "ObjectNames.h"
#include "ObjectTypes.h"

namespace {

constexpr int kErrNotDefined = 6;
constexpr int kErrAlreadyExists = 8;
constexpr int kErrCannotRename = 11;

constexpr int kKindMatrixFamily = 36;

bool InFoldRange(unsigned char c) { return c >= '[' && c <= '`'; }
unsigned char AsciiLower(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }

const char* NameOf(const nobject& object)
{
    const char* name = object.Name();
    return name ? name : "";
}

} // namespace

int CompareObjectNames(const char* a, const char* b)
{
    const auto* x = reinterpret_cast<const unsigned char*>(a ? a : "");
    const auto* y = reinterpret_cast<const unsigned char*>(b ? b : "");
    while (*x && *x == *y) {
        ++x;
        ++y;
    }
    unsigned char cx = *x;
    unsigned char cy = *y;
    if (cx != cy && (InFoldRange(cx) || InFoldRange(cy))) {
        cx = AsciiLower(cx);
        cy = AsciiLower(cy);
    }
    return static_cast<int>(cx) - static_cast<int>(cy);
}

bool KindAdmitsType(int kind, int type)
{
    if (kind == kTypeAll || kind == type)
        return true;
    if (kind == kKindMatrixFamily)
        return type >= 37 && type <= 45;
    if (kind == kTypePool)
        return type == kTypeSeries || type == kTypeGroup;
    return false;
}

objectList::objectList(bool sorted, int room) : m_sorted(sorted)
{
    if (room > 0)
        m_items.reserve(static_cast<size_t>(room));
}

nobject* objectList::At(int i) const { return i >= 0 && i < Count() ? m_items[static_cast<size_t>(i)] : nullptr; }

int objectList::LowerBound(const char* name) const
{
    int low = 0;
    int high = Count();
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (CompareObjectNames(NameOf(*m_items[static_cast<size_t>(mid)]), name) < 0)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

int objectList::IndexOfName(const char* name) const
{
    if (!name || !*name)
        return -1;
    if (m_sorted) {
        const int at = LowerBound(name);
        return at < Count() && std::strcmp(NameOf(*m_items[static_cast<size_t>(at)]), name) == 0 ? at : -1;
    }
    for (int i = 0; i < Count(); ++i)
        if (std::strcmp(NameOf(*m_items[static_cast<size_t>(i)]), name) == 0)
            return i;
    return -1;
}

nobject** objectList::FindSlot(const char* name, int kind, bool report)
{
    const int at = IndexOfName(name);
    if (at >= 0 && KindAdmitsType(kind, m_items[static_cast<size_t>(at)]->TypeCode()))
        return &m_items[static_cast<size_t>(at)];
    if (report)
        SetErrorText(kErrNotDefined, name ? name : "", "");
    return nullptr;
}

nobject* objectList::Find(const char* name, int kind, bool report)
{
    nobject** slot = FindSlot(name, kind, report);
    return slot ? *slot : nullptr;
}

nobject** objectList::FindPointer(const nobject& object, bool report)
{
    // A named object of a sorted list sits under its name; unnamed entries
    // and unsorted lists are searched entry by entry.
    if (m_sorted && object.Name() && *object.Name()) {
        const int at = IndexOfName(object.Name());
        if (at >= 0 && m_items[static_cast<size_t>(at)] == &object)
            return &m_items[static_cast<size_t>(at)];
    } else {
        for (nobject*& item : m_items)
            if (item == &object)
                return &item;
    }
    if (report)
        SetErrorText(kErrNotDefined, "Object", "");
    return nullptr;
}

bool objectList::Contains(const nobject& object) const
{
    return const_cast<objectList*>(this)->FindPointer(object, false) != nullptr;
}

bool objectList::Add(nobject& object)
{
    const char* name = NameOf(object);
    if (IndexOfName(name) >= 0) {
        SetErrorText(kErrAlreadyExists, name, "");
        return false;
    }
    const auto at = m_sorted ? m_items.begin() + LowerBound(name) : m_items.end();
    m_items.insert(at, &object);
    return true;
}

bool objectList::Remove(const nobject& object)
{
    nobject** slot = FindPointer(object, false);
    if (!slot)
        return false;
    m_items.erase(m_items.begin() + (slot - m_items.data()));
    return true;
}

bool objectList::Delete(const char* name, int kind, bool report)
{
    nobject** slot = FindSlot(name, kind, report);
    if (!slot)
        return false;
    nobject* object = *slot;
    if (object->IsPageSpecial()) {
        SetErrorText(kErrCannotRename, NameOf(*object), "");
        return false;
    }
    m_items.erase(m_items.begin() + (slot - m_items.data()));
    delete object;
    return true;
}

void objectList::DestroyAll()
{
    while (!m_items.empty()) {
        nobject* object = m_items.back();
        m_items.pop_back();
        delete object;
    }
}

vstring objectList::UniqueName(const vstring& prefix, int* counter)
{
    return UniqueNumberedName(prefix, counter, [this](const char* name) { return IndexOfName(name) >= 0; });
}
