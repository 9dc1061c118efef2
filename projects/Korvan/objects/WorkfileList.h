#pragma once

// The pages of a workbook in tab order. The list owns its pages: a page
// that leaves the list by RemoveAt is handed to the caller, every other page
// is destroyed with the list.

#include <vector>

class workfile;

class workfileList {
public:
    explicit workfileList(int room = 20);
    // Destroys the pages, the last first.
    ~workfileList();
    workfileList(const workfileList&) = delete;
    workfileList& operator=(const workfileList&) = delete;

    int Count() const { return static_cast<int>(m_pages.size()); }
    // The page at a position (0-based); null outside the list.
    workfile* At(int index) const;
    // The position of the page, -1 when it is not in the list.
    int IndexOf(const workfile* page) const;

    // The first page, in tab order, whose name equals the text under a
    // caseless comparison of at most 128 characters. Pages that are not
    // filled yet (no sample) are passed over. `position`, when given,
    // receives the number of entries passed before the match (the count
    // when none matches).
    workfile* FindPage(const char* name, int* position = nullptr) const;

    void Append(workfile* page);
    // Takes the page at the position out of the list without destroying it;
    // null outside the list.
    workfile* RemoveAt(int index);
    // Moves the page at `from` to position `to`, the pages between closing
    // up.
    void Move(int from, int to);
    // Destroys every page, the last first.
    void DeleteAll();

private:
    std::vector<workfile*> m_pages;
};
