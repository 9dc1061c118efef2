#pragma once

// A named object shown in a window with views, and the list view, whose
// view is a list of items in columns. Windows, panes and button bars belong
// to the user interface; a view only keeps pointers to them.

#include "NamedObject.h"

class TSubWindow;
class ButtonBar;

class viewObject : public nobject {
public:
    explicit viewObject(int dataSize);

    int IsView() const override { return 1; }
    int Flag70() const override { return 1; }
    // A view of another object answers for that object.
    ObjectPage* OwningPage(bool current) override;

    virtual void SaveShownState() { m_savedShown = m_shown; }
    virtual void RestoreShownState() { m_shown = m_savedShown; }
    virtual void SetViewMode(int mode) { m_viewMode = mode; }

    // The object whose view this is; null when the view stands for itself.
    nobject* Owner() const { return m_owner; }
    void SetOwner(nobject* owner) { m_owner = owner; }
    int IsShown() const { return m_shown; }
    void SetShown(int shown) { m_shown = shown; }
    int ViewMode() const { return m_viewMode; }
    int IsDisplayCopy() const { return m_displayCopy; }
    void SetDisplayCopy(int displayCopy) { m_displayCopy = displayCopy; }
    int ViewId() const { return m_viewId; }
    void SetViewId(int viewId) { m_viewId = viewId; }

protected:
    ButtonBar* m_defaultBar = nullptr;
    int m_viewId = 0;
    int m_secondViewId = 0;
    // Kind of the owner, recorded when the view is copied to the clipboard.
    int m_ownerKind = 0;
    TBaseWindow* m_window = nullptr;
    TSubWindow* m_pane = nullptr;
    TSubWindow* m_secondPane = nullptr;
    void* m_extraA = nullptr;
    void* m_extraB = nullptr;

private:
    nobject* m_owner = nullptr;
    // 0 while the view is a hidden member of a view container.
    int m_shown = 1;
    int m_savedShown = 0;
    // 1 on a view made for display by the DISPLAY command.
    int m_displayCopy = 0;
    int m_viewMode = 1;
};

class ListColumnSet;

class listViewObject : public viewObject {
public:
    explicit listViewObject(int dataSize) : viewObject(dataSize) {}

    int TypeCode() const override;
    virtual int Hook176() { return 0; }
    // The column set of the list; null in the base.
    virtual ListColumnSet* ListColumns() { return nullptr; }
    // Text and style word of one cell.
    virtual vstring& ItemColumnText(int item, int column);
    virtual int ItemColumnStyle(int, int) { return 0; }
};
