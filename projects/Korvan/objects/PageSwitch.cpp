#include "PageSwitch.h"

#include "CurrentWorkfile.h"
#include "ObjectPage.h"
#include "Workbook.h"

workfile* ActivePageOf(ObjectPage* page)
{
    return page ? dynamic_cast<workfile*>(page->ActivePage()) : nullptr;
}

workfile* CurrentActivePage() { return ActivePageOf(CurrentObjectPage()); }

CurrentPageSwitch::CurrentPageSwitch(workfile* page) : m_savedCurrent(CurrentWorkfile())
{
    if (!page)
        return;
    auto* book = dynamic_cast<workbook*>(page->Workbook());
    if (book && book != page) {
        m_book = book;
        m_savedBookPage = book->CurrentPage();
        if (m_savedBookPage != page)
            book->SetCurrentPageQuiet(page);
        SetCurrentWorkfile(book);
        return;
    }
    SetCurrentWorkfile(page);
}

CurrentPageSwitch::~CurrentPageSwitch()
{
    if (auto* book = dynamic_cast<workbook*>(m_book); book && m_savedBookPage && book->CurrentPage() != m_savedBookPage)
        book->SetCurrentPageQuiet(m_savedBookPage);
    SetCurrentWorkfile(m_savedCurrent);
}
