#pragma once

// The status text of a long save or load: "Saving Page 2 - 40% ..." or
// "Loading Page 1 - 75% ...", shown only when the whole percentage changed
// and more than 500 ms passed since the last text. User-interface events
// are handled at every step, so that a user break stops the work.

#include <chrono>

class WorkfileProgress {
public:
    // `verb` is "Saving" or "Loading"; a page number of 0 or less shows
    // nothing.
    WorkfileProgress(const char* verb, int pageNumber, int total);
    // Cleared status text.
    ~WorkfileProgress();
    WorkfileProgress(const WorkfileProgress&) = delete;
    WorkfileProgress& operator=(const WorkfileProgress&) = delete;

    // After `done` of the total; answers the pending error code (1 after
    // a user break).
    int Step(int done);

private:
    const char* m_verb;
    int m_page;
    int m_total;
    int m_lastPercent = -1;
    bool m_shown = false;
    std::chrono::steady_clock::time_point m_last;
};
