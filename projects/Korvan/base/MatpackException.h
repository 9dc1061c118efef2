#pragma once

// The record of a numeric container failure: its MatrixErrorKind and a
// short text (at most 255 characters, empty when none was given). The
// containers themselves never throw; they report through MatrixError. This
// record is what crosses a job or thread boundary, where an exception may
// carry a failure out of a worker: the receiving side turns it back into
// the thread's error record with Report.

#include <string>

class MatpackException {
public:
    static constexpr size_t kMaxText = 255;

    MatpackException(int kind, const char* text);

    int Kind() const { return m_kind; }
    const std::string& Text() const { return m_text; }
    // Sets the calling thread's error for the kind (MatrixError).
    void Report() const;

private:
    int m_kind = 0;
    std::string m_text;
};
