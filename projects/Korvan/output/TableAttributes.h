#pragma once

// Keyed attribute lists. Every table cell may own one LinkList of optional
// items (a comment, prefix and suffix string slots, the values that drive
// colour rules, the choice list of a drop-down cell); table windows keep
// sorted lists of (first, last) range pairs in the same list type.
//
// The list is intrusive and doubly linked; it owns its elements and deletes
// them when it is emptied or destroyed. No operation reports errors: a null
// element, or an element that is not in the list, leaves the list as it was.

#include <cstdint>

#include "vstring.h"

// Keys of the elements in a cell's attribute list.
constexpr int8_t kAttrComment = 1;
constexpr int8_t kAttrPrefix = 14;
constexpr int8_t kAttrSuffix = 15;
constexpr int8_t kAttrRangePair = 16;
constexpr int8_t kAttrTextColorValue = 18;
constexpr int8_t kAttrBackColorValue = 19;
constexpr int8_t kAttrChoiceList = 20;

class LinkListElem {
public:
    explicit LinkListElem(int8_t key) : m_key(key) {}
    LinkListElem(const LinkListElem&) = delete;
    LinkListElem& operator=(const LinkListElem&) = delete;
    virtual ~LinkListElem() = default;

    // A new, unlinked element of the same class with the same key and value.
    virtual LinkListElem* Clone() const = 0;
    // Same value (elements of the same class are compared).
    virtual bool Equals(const LinkListElem& other) const = 0;
    // This value orders before the other's; sorted lists use it.
    virtual bool Less(const LinkListElem&) const { return false; }

    int8_t Key() const { return m_key; }
    LinkListElem* Next() const { return m_next; }
    LinkListElem* Previous() const { return m_previous; }

private:
    friend class LinkList;

    LinkListElem* m_next = nullptr;
    LinkListElem* m_previous = nullptr;
    int8_t m_key;
};

class LinkList {
public:
    explicit LinkList(uint32_t mode = 0) : m_mode(mode) {}
    // An empty list with that mode word, then a clone of every element of
    // the source in order: the copy has its own elements.
    LinkList(const LinkList& source, uint32_t mode);
    LinkList(const LinkList&) = delete;
    LinkList& operator=(const LinkList&) = delete;
    ~LinkList() { DeleteAll(); }

    LinkListElem* First() const { return m_first; }
    int Count() const { return m_count; }
    uint32_t Mode() const { return m_mode; }

    // DeleteAll, then a clone of each source element in order.
    void Assign(const LinkList& source);
    // The first element with the key, or null.
    LinkListElem* Find(int8_t key) const;
    // The first element with the element's key for which Equals holds.
    LinkListElem* FindEqual(const LinkListElem& element) const;
    // Links the element in front of `before`, or at the tail when `before`
    // is null; nothing when `before` is not in the list.
    void InsertBefore(LinkListElem* element, LinkListElem* before);
    // Links the element behind `after` (a null `after` appends); nothing on
    // an empty list or when `after` is not in the list.
    void InsertAfter(LinkListElem* element, LinkListElem* after);
    // Unlinks the element (when it is in the list) and destroys it when
    // `destroy` is set.
    void Remove(LinkListElem* element, bool destroy);
    // Destroys every element; the list becomes empty.
    void DeleteAll();

    bool Contains(const LinkListElem* element) const;

private:
    LinkListElem* Last() const;

    LinkListElem* m_first = nullptr;
    uint32_t m_mode;
    int m_count = 0;
};

// A text (the comment of a cell, key 1).
class vstringElem : public LinkListElem {
public:
    vstringElem(int8_t key, const vstring& text) : LinkListElem(key), m_text(text) {}
    LinkListElem* Clone() const override { return new vstringElem(Key(), m_text); }
    bool Equals(const LinkListElem& other) const override;
    const vstring& Text() const { return m_text; }

private:
    vstring m_text;
};

// Two integers; the first identifies the element (prefix and suffix string
// slots, keys 14 and 15).
class IntBoolElem : public LinkListElem {
public:
    IntBoolElem(int8_t key, int32_t first, int32_t second) : LinkListElem(key), m_first(first), m_second(second) {}
    LinkListElem* Clone() const override { return new IntBoolElem(Key(), m_first, m_second); }
    bool Equals(const LinkListElem& other) const override;
    bool Less(const LinkListElem& other) const override;
    int32_t FirstValue() const { return m_first; }
    int32_t SecondValue() const { return m_second; }
    void SetFirstValue(int32_t value) { m_first = value; }

private:
    int32_t m_first;
    int32_t m_second;
};

// One number (values driving the colour rules, keys 18 and 19). A NaN
// equals nothing, itself included.
class DoubleElem : public LinkListElem {
public:
    DoubleElem(int8_t key, double value) : LinkListElem(key), m_value(value) {}
    LinkListElem* Clone() const override { return new DoubleElem(Key(), m_value); }
    bool Equals(const LinkListElem& other) const override;
    bool Less(const LinkListElem& other) const override;
    double Value() const { return m_value; }

private:
    double m_value;
};

// A range (first, last) of a table window's sorted range lists (key 16).
class IntegerPairElem : public LinkListElem {
public:
    IntegerPairElem(int8_t key, int first, int last) : LinkListElem(key), m_first(first), m_last(last) {}
    LinkListElem* Clone() const override { return new IntegerPairElem(Key(), m_first, m_last); }
    bool Equals(const LinkListElem& other) const override;
    bool Less(const LinkListElem& other) const override;
    int FirstValue() const { return m_first; }
    int LastValue() const { return m_last; }

private:
    int m_first;
    int m_last;
};
