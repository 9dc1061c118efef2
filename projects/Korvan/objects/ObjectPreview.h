#pragma once

// The preview dialog of objects, told when an object it may show changes or
// goes away. Until the dialog exists (installs itself) nothing is told.

class nobject;

class ObjectPreview {
public:
    virtual void ObjectChanged(nobject& object) = 0;
    // The object is being destroyed: the dialog closes or moves its selection.
    virtual void ForgetObject(nobject& object) = 0;

protected:
    ~ObjectPreview() = default;
};

void InstallObjectPreview(ObjectPreview* preview);
ObjectPreview* CurrentObjectPreview();
