#pragma once

// A link index maps the observations of one page onto those of another
// through matching identifier series, so that link objects can fetch values
// across pages. Building one is costly, so a workbook keeps the link indexes
// between its pages once built; an index must go when a page it was built
// on changes its observations or goes away, or when a series it uses is
// destroyed. The series code builds the indexes; the workbook only keeps
// them and drops them on those events.

class nobject;
class workfile;

class LinkIndex {
public:
    virtual ~LinkIndex() = default;
    // True when the index was built on the page (as source or destination).
    virtual bool UsesPage(const workfile& page) const = 0;
    // True when the index matches through the series.
    virtual bool UsesSeries(const nobject& series) const = 0;
};
