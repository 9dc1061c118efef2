#pragma once

// Growable lists over Array<T>: List<T> adds the count of elements in use
// (from the start of the block), PtrList<T> is a list of pointers to T that
// may own its items and then deletes them when they are removed or the list
// is destroyed. Capacity grows by at least 31 places and then by a third,
// and never shrinks. A bad index in RemoveAt or Remove sets error 500 and
// changes nothing; when the block cannot grow, error 4 is set and the list
// is left as it was.

#include <type_traits>

#include "Array.h"
#include "ErrorState.h"

template <class T>
class List : public Array<T> {
public:
    List() = default;

    // Elements in use; the capacity is the array's element count.
    int Count() const { return m_count; }
    int Capacity() const { return Array<T>::Count(); }

    // Removes the element at index, moving the later ones down and zeroing
    // the place freed at the end.
    virtual void RemoveAt(int index)
    {
        if (index < 0 || index >= m_count) {
            SetError(kErrInternal);
            return;
        }
        T* items = this->Items();
        for (int i = index; i + 1 < m_count; ++i)
            items[i] = items[i + 1];
        --m_count;
        items[m_count] = T();
    }

protected:
    // Makes room for one more element and raises the count; false (count
    // unchanged, error 4) when the block cannot grow.
    bool GrowByOne()
    {
        const int wanted = m_count + 1;
        if (Capacity() < wanted) {
            const int grown = m_count + 31 > (4 * m_count + 4) / 3 ? m_count + 31 : (4 * m_count + 4) / 3;
            if (!this->Resize(grown)) {
                SetError(kErrOutOfMemory);
                return false;
            }
        }
        m_count = wanted;
        return true;
    }

    int m_count = 0;
};

template <class T>
class PtrList : public List<void*> {
public:
    // Room for max(size, capacity) pointers, all null; the list starts
    // empty.
    explicit PtrList(int size = 0, int capacity = 0, int ownsItems = 0) : m_ownsItems(ownsItems)
    {
        Allocate(size > capacity ? size : capacity);
    }
    ~PtrList() override
    {
        if (m_ownsItems)
            DeleteAll();
    }

    T* At(int index) const { return static_cast<T*>(Items()[index]); }
    T* operator[](int index) const { return At(index); }
    int OwnsItems() const { return m_ownsItems; }

    // Deletes the item when owned and not null, then closes the gap.
    void RemoveAt(int index) override
    {
        if (index >= 0 && index < m_count && m_ownsItems)
            DeleteItem(Items()[index]);
        List<void*>::RemoveAt(index);
    }
    // Adds the item at the end; its index, or -1 when the list cannot grow.
    virtual int Append(T* item)
    {
        if (!GrowByOne())
            return -1;
        Items()[m_count - 1] = item;
        return m_count - 1;
    }
    // Inserts the item at index (0 to the count; -1 or the count append);
    // the index used, or -1 when the list cannot grow.
    virtual int InsertAt(T* item, int index)
    {
        if (index == -1 || index == m_count)
            return Append(item);
        if (!GrowByOne())
            return -1;
        void** items = Items();
        for (int i = m_count - 1; i > index; --i)
            items[i] = items[i - 1];
        items[index] = item;
        return index;
    }
    // Forgets every item (none is deleted) and keeps the capacity.
    virtual void Clear()
    {
        void** items = Items();
        for (int i = 0; i < Capacity(); ++i)
            items[i] = nullptr;
        m_count = 0;
    }
    // RemoveAt of the first place holding the item.
    virtual void Remove(T* item) { RemoveAt(IndexOf(item)); }
    // Deletes every item, last first, whether the list owns them or not.
    virtual void DeleteAll()
    {
        void** items = Items();
        for (int i = m_count - 1; i >= 0; --i) {
            DeleteItem(items[i]);
            items[i] = nullptr;
        }
        m_count = 0;
    }
    // Deletes the item when owned; the place becomes null and the count
    // stays.
    virtual void DeleteAt(int index)
    {
        if (m_ownsItems)
            DeleteItem(Items()[index]);
        Items()[index] = nullptr;
    }

    // DeleteAll when the list owns its items, else Clear.
    static void Clear(PtrList& list)
    {
        if (list.m_ownsItems)
            list.DeleteAll();
        else
            list.Clear();
    }

    // The first place holding the item, -1 when none.
    int IndexOf(const T* item) const
    {
        for (int i = 0; i < m_count; ++i) {
            if (Items()[i] == item)
                return i;
        }
        return -1;
    }

private:
    static void DeleteItem(void* item)
    {
        if constexpr (std::is_void_v<T>)
            ::operator delete(item);
        else
            delete static_cast<T*>(item);
    }

    int m_ownsItems;
};
