#pragma once

// What the named objects need of the page that holds them. A workfile page
// is itself a named object and implements this interface beside its object
// chain; the objects reach their page only through it.

class nobject;

// The two lists of a page that hold named objects: the object list and the
// secondary list (in a page, its series references and auto-series).
enum class PageList { Main, Secondary };

class ObjectPage {
public:
    // The page as a named object (for its stamps and name).
    virtual nobject& PageObject() = 0;
    // The page that stands for this one: a page answers itself, a workbook
    // its current page. Objects cache this answer as their owning page.
    virtual ObjectPage* ActivePage() = 0;
    // Whether any of the page's lists holds the object.
    virtual bool ContainsObject(const nobject& object) = 0;
    // True while the page's own records are being read from a file.
    virtual bool IsLoading() const = 0;

    // The page's window list needs redrawing.
    virtual void MarkWindowForRefresh() = 0;
    // The page holds unsaved changes.
    virtual void SetChanged() = 0;
    // The set of objects changed (the window refreshes its list).
    virtual void ContentsChanged() = 0;

    // The page's sample object, coefficient vector C, residual series RESID
    // and hidden constant series; null when absent.
    virtual nobject* SampleObject() = 0;
    virtual nobject* CoefVector() = 0;
    virtual nobject* ResidSeries() = 0;
    virtual nobject* ConstSeries() = 0;

    // The object of the object list with that name (any type), or null. No
    // error is reported.
    virtual nobject* FindObject(const char* name) = 0;
    // Removes the list's entry under the object's current name when that
    // entry is this object; false when there is none.
    virtual bool RemoveEntry(nobject& object, PageList list) = 0;
    // Adds the object under its current name. The object list refuses a
    // name already present (error 8 with the name) and answers false; on
    // success the object records the page as its owning page.
    virtual bool AddEntry(nobject& object, PageList list) = 0;
    // The object is going away: every entry of it leaves the page's lists.
    virtual void DetachObject(nobject& object) = 0;

protected:
    ~ObjectPage() = default;
};

// The process-wide page state that objects consult: the current page and
// whether a workfile file is being read. The workfile code installs it;
// until then there is no current page, nothing is loading and window
// refresh is never suspended.
class PageDirectory {
public:
    virtual ObjectPage* CurrentPage() = 0;
    // True while a workfile file is being read.
    virtual bool IsLoadingWorkfile() = 0;
    // True when the object is the coefficient vector or the residual series
    // of the active page of any open workfile.
    virtual bool IsActivePageSpecial(const nobject& object) = 0;
    // True while page windows are not redrawn: deferred updates are being
    // collected outside a batch refresh.
    virtual bool IsRefreshSuspended() = 0;

protected:
    ~PageDirectory() = default;
};

void InstallPageDirectory(PageDirectory* directory);
PageDirectory* CurrentPageDirectory();

// The current page, or null without one.
ObjectPage* CurrentObjectPage();
// Whether page windows are not redrawn now (false without a directory).
bool IsPageRefreshSuspended();
