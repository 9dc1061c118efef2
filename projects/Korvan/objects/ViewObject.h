#pragma once

// A named object shown in a window with views, and the list view, whose
// view is a list of items in columns. Windows, panes and button bars belong
// to the user interface; a view only keeps pointers to them.

#include "NamedObject.h"

class ButtonBar;
class DeviceContext;
class TSubWindow;

class viewObject : public nobject {
public:
    explicit viewObject(int dataSize);

    // ---- virtual operations, by slot ----

    // [32] A view of another object answers for that object.
    ObjectPage* OwningPage(bool current) override;
    // [38] A view of another object is labelled as that object.
    vstring& DisplayLabel() const override;
    // [66], [70]
    int IsView() const override { return 1; }
    int Flag70() const override { return 1; }

    // [137] The pane a class draws its view in; none in the base.
    virtual TSubWindow* CreateSubWindow(TBaseWindow*) { return nullptr; }
    // [138] Takes the window's object as owner and makes the pane; none in
    // the base.
    virtual TSubWindow* AttachSubWindow(TBaseWindow*) { return nullptr; }
    // [139], [140] Keep and restore the shown flag around a container.
    virtual void SaveShownState() { m_savedShown = m_shown; }
    virtual void RestoreShownState() { m_shown = m_savedShown; }
    // [141] Graphs, value-map tables and geomaps edit themselves by code.
    virtual void AddLinesShading(int, const vstring&, TBaseWindow*) {}
    // [142] Prints the view; the base cannot and says so on the status
    // line (no error). Answers 1 when printed.
    virtual int Print();
    // [143] A frozen copy of the view; none in the base.
    virtual nobject* FrozenCopy() { return nullptr; }
    // [144] The view forgets its owner; answers 1.
    virtual int CommitEdits();
    // [145]-[148]
    virtual int Number145() const { return 8; }
    virtual void Hook146() {}
    virtual void Hook147() {}
    virtual double Number148() const { return 1.0; }
    // [149] The data object a graph or spreadsheet shows; none in the base.
    virtual nobject* ViewedObject() const { return nullptr; }
    // [150]-[157]
    virtual void Hook150() {}
    virtual void Hook151() {}
    virtual int Hook152() { return 0; }
    virtual void Hook153() {}
    virtual void Hook154() {}
    virtual void Hook155() {}
    virtual int CreateEmbeddedWindow() { return 0; }
    virtual int Hook157() { return 0; }
    // [158], [159] Sizes for embedding and printing.
    virtual int Number158() const { return 300; }
    virtual int Number159() const { return 300; }
    // [160] Width of the view embedded on a device; 0 in the base.
    virtual double EmbeddedWidth(DeviceContext*) const { return 0.0; }
    // [161]
    virtual void Hook161() {}
    // [163] The item options of a table or graph item; empty in the base.
    virtual vstring& ItemOptionsText() const;
    // [164], [165] The sample of a table or graph item.
    virtual void SetItemSample(const vstring&) {}
    virtual void ClearItemSample() {}
    // [166]
    virtual void Hook166() {}
    // [167] The item type text of tables and graphs; null in the base.
    virtual const char* ItemTypeText() const { return nullptr; }
    // [168] Takes the text it is given; the base deletes it.
    virtual void Hook168(vstring* text) { delete text; }
    // [169] Empty in the base.
    virtual vstring& Hook169() const;
    // [170]
    virtual void SetViewMode(int mode) { m_viewMode = mode; }
    // [171], [175]
    virtual void Hook171() {}
    virtual void Hook175() {}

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

    // [8] 214.
    int TypeCode() const override;
    // [176]
    virtual int Hook176() { return 0; }
    // [177] The column set of the list; null in the base.
    virtual ListColumnSet* ListColumns() { return nullptr; }
    // [178], [179] Text (empty in the base) and style word of one cell.
    virtual vstring& ItemColumnText(int item, int column);
    virtual int ItemColumnStyle(int, int) { return 0; }
};
