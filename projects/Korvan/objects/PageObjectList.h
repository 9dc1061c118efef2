#pragma once

// The list of named objects that a page (or any object holder) keeps. A
// sorted list holds its objects in ascending order of their names under the
// name collation below and finds them by binary search; an unsorted list
// (a page's series references, its link objects) keeps them in the order
// they came. Lookups compare names exactly: names are stored upper-case and
// callers upper-case typed names before they look them up. No two objects
// of one list share a name.

#include <vector>

#include "vstring.h"

class nobject;

// The name collation of object lists: bytes compare as unsigned values,
// except that at the first differing byte, when either byte lies in "[" to
// "`", the other is compared in lower case (so "_" sorts after the digits
// and before the letters). Negative, 0 or positive; 0 only for equal texts.
int CompareObjectNames(const char* a, const char* b);

// Whether a lookup of the kind admits an object of the type: kind 0 admits
// every type, kind 36 the types 37 to 45, kind 12 also series (44) and
// groups (38); otherwise the type must equal the kind.
bool KindAdmitsType(int kind, int type);

class objectList {
public:
    explicit objectList(bool sorted = true, int room = 0);
    ~objectList() = default;
    objectList(const objectList&) = delete;
    objectList& operator=(const objectList&) = delete;

    bool IsSorted() const { return m_sorted; }
    int Count() const { return static_cast<int>(m_items.size()); }
    // The i-th object (0-based, in list order); null outside the list.
    nobject* At(int i) const;

    // The entry of the object of that name admitted by the kind, or null.
    // With report, a miss sets error 6 with the name before "is not defined"
    // (also when the name is there under a type the kind does not admit).
    nobject** FindSlot(const char* name, int kind, bool report);
    nobject* Find(const char* name, int kind = 0, bool report = false);
    // The entry holding this very object, or null; with report a miss sets
    // error 6 with "Object" before "is not defined".
    nobject** FindPointer(const nobject& object, bool report);
    bool Contains(const nobject& object) const;

    // Adds the object under its name (a sorted list at its place in name
    // order). A name already present sets error 8 with the name before
    // "already exists" and answers false; the caller still owns the object.
    // The list is not first searched for the object itself.
    bool Add(nobject& object);
    // Takes the object out of the list without destroying it; false when
    // the list does not hold it.
    bool Remove(const nobject& object);
    // Takes the named object out of the list and destroys it. An object
    // fixed to its page (IsPageSpecial) is refused with error 11, the name
    // before "cannot be renamed or deleted". With report a miss sets error 6.
    // True when an object was deleted.
    bool Delete(const char* name, int kind, bool report);
    // Destroys every object, from the last entry to the first; each entry
    // leaves the list before its object is destroyed.
    void DestroyAll();
    // Forgets every entry without destroying the objects.
    void Clear() { m_items.clear(); }

    // The first free name made of the prefix (upper-cased; "VAR" when
    // empty) and a counter of at least two digits ("01" to "99", then "100"
    // and up), trying counters from *counter (1 when counter is null or not
    // positive) upwards. The counter receives the number used.
    vstring UniqueName(const vstring& prefix, int* counter = nullptr);

private:
    // The position of the first entry not below the name (sorted lists), or
    // the position of the equal name (unsorted lists; Count when absent).
    int LowerBound(const char* name) const;
    int IndexOfName(const char* name) const;

    std::vector<nobject*> m_items;
    bool m_sorted;
};
