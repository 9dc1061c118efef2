#pragma once

// The view object that holds objects: the common base of every object
// container (workfile pages, view containers, spools, database objects). It
// owns an object list and a secondary list; both are made by the holder's
// maker and destroyed with the holder.

#include "PageObjectList.h"
#include "ViewObject.h"

class obHolder : public viewObject {
public:
    explicit obHolder(int dataSize);
    // Empties the object list (with clearing set and the current workfile
    // set aside meanwhile) and destroys both lists.
    ~obHolder() override;

    objectList* Objects() const { return m_objects; }
    objectList* Links() const { return m_links; }
    // Takes ownership of the list; a list already held is destroyed with
    // its objects.
    void SetObjects(objectList* list);
    void SetLinks(objectList* list);
    // True while the holder empties its object list: objects that remove
    // themselves from their page skip the removal.
    bool IsClearing() const { return m_clearing; }

protected:
    // Destroys the objects of the object list from the last to the first
    // with clearing set; the list stays.
    void DestroyObjects();

    objectList* m_objects = nullptr;
    objectList* m_links = nullptr;
    bool m_clearing = false;
};
