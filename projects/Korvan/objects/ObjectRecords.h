#pragma once

// The records a named object owns besides its storage block: its label
// record, its dependency (formula, link or import that keeps it up to date)
// with the text of that dependency, its graph attributes, and the link to an
// embedding in another program. Their classes build on these bases; the
// object deletes what it owns through the virtual destructors.

class TBaseWindow;

class LabelRecordBase {
public:
    virtual ~LabelRecordBase() = default;
};

class DependencyRecord {
public:
    virtual ~DependencyRecord() = default;
    // The dependency kind (2 formula, 4 page link, 5 database link,
    // 6 dataset link and the model kinds).
    virtual int Kind() const = 0;
    // Told when a holder takes a reference to the object; its answer is the
    // object's answer to the reference hook.
    virtual void* OnAddRef() = 0;
};

class GraphAttributeRecord {
public:
    virtual ~GraphAttributeRecord() = default;
};

// An embedding or link of the object in another program. It does not belong
// to the object: the object only cuts it loose when it goes away.
class OleLinkRecord {
public:
    // Cuts both links of the embedding, to the object and to its window.
    virtual void Detach() = 0;

protected:
    ~OleLinkRecord() = default;
};
