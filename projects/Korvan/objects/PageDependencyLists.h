#pragma once

// What a page keeps for dependency tracking besides its objects: the
// phantoms that hold names referred to but not defined, and the unnamed
// formula objects that must still receive updates. The lists are made
// on first use and dropped again when they empty; they do not own their
// objects (a phantom deletes itself when nothing waits on it any more, an
// unnamed formula object leaves its list when it goes away).
//
// Used on the user-interface thread only.

#include <vector>

class nobject;
class phantomDep;
class workfile;

struct PageDependencyLists {
    std::vector<phantomDep*> phantoms;
    std::vector<nobject*> unnamedFormulas;
};

// The page's lists, or null while it has none.
PageDependencyLists* FindPageDependencyLists(const workfile* page);
// The page's lists, made when missing.
PageDependencyLists& PageDependencyListsOf(const workfile* page);
// Drops the page's lists when both are empty.
void DropEmptyPageDependencyLists(const workfile* page);

// The unnamed formula objects of a page.
void AddUnnamedFormula(const workfile* page, nobject& object);
void RemoveUnnamedFormula(const workfile* page, const nobject& object);
