#pragma once

// Work that belongs to one page (recomputing a formula, passing a change on
// to dependants) runs with that page current, whatever page the user looks
// at, and puts the previous current page back afterwards. A page of a
// workbook is made current by making it the workbook's current page and the
// workbook the current workfile.

class ObjectPage;
class workfile;

// The page that stands for an object page: a page itself, a workbook's
// current page. Null for null.
workfile* ActivePageOf(ObjectPage* page);
// The active page of the current workfile, or null.
workfile* CurrentActivePage();

// Makes `page` current for the scope's lifetime (nothing for null).
class CurrentPageSwitch {
public:
    explicit CurrentPageSwitch(workfile* page);
    ~CurrentPageSwitch();
    CurrentPageSwitch(const CurrentPageSwitch&) = delete;
    CurrentPageSwitch& operator=(const CurrentPageSwitch&) = delete;

private:
    workfile* m_savedCurrent;
    workfile* m_book = nullptr;
    workfile* m_savedBookPage = nullptr;
};
