#pragma once

// What a named object asks of the user interface for its own window:
// open it, redraw it, close it. The desktop host installs the windows;
// without them (the console program) there are no object windows: opening
// counts as done, and there is nothing to redraw or close.

class nobject;

class ObjectWindows {
public:
    // Shows the object in its window (made when it has none); false when
    // no window could be opened.
    virtual bool Open(nobject& object) = 0;
    virtual void Refresh(nobject& object) = 0;
    // Closes and destroys the object's window.
    virtual void Close(nobject& object) = 0;

protected:
    ~ObjectWindows() = default;
};

void InstallObjectWindows(ObjectWindows* windows);
ObjectWindows* CurrentObjectWindows();
