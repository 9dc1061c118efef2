#pragma once

// Line-by-line comparison of two texts by the O(NP) sequence comparison
// algorithm (S. Wu, U. Manber, G. Myers, W. Miller, "An O(NP) sequence
// comparison algorithm", Information Processing Letters 35, 1990).
//
// With A the shorter sequence (m lines) and B the longer (n lines), delta =
// n - m, diagonal k = y - x. Round p extends the furthest-reaching paths on
// the diagonals -p .. delta - 1 upwards, delta + p .. delta + 1 downwards,
// then delta; the search ends when diagonal delta reaches row n, and the
// edit distance (lines inserted plus lines deleted) is delta + 2p. Every
// snake end is kept as a path record {x, y, previous record}, so the path
// to (m, n) can be followed back and turned into edit steps.
//
// The path records are capped (2,000,000 by default). A search that hits
// the cap is cut: the path found to the furthest point of diagonal delta
// is reported, and either the search restarts on the remaining lines or,
// with `giveUp`, the remaining lines are reported as plain deletions and
// insertions.
//
// Edit steps always refer to the caller's texts, whichever of them was the
// shorter: kind 0 a line in both (positions in the first and the second
// text), -1 a line only in the first text (position, 0), +1 a line only in
// the second (0, position). Positions count from 1.

#include <cstdint>
#include <functional>
#include <vector>

#include "vstring.h"

// Where the comparison reports its steps.
class ILineDiffRecorder {
public:
    virtual ~ILineDiffRecorder() = default;
    virtual void AddEdit(const vstring& line, int firstPosition, int secondPosition, int kind) = 0;
    // A line found in both texts (the first text's copy).
    virtual void AddCommonLine(const vstring& line) = 0;
};

struct LineDiffOptions {
    bool reserve = false;      // reserve room for the whole path-record cap at the start
    bool giveUp = false;       // after a cut search report the rest as deletions and insertions
    bool distanceOnly = false; // count the distance only: no path records, no steps
    int64_t pathLimit = 2000000;
};

class LineDiffEngine {
public:
    // Lines equal when this says so; it receives the first text's line first.
    using LineEqual = std::function<bool(const vstring& firstLine, const vstring& secondLine)>;

    // The texts are referred to, not copied, and must outlive the engine.
    // Without `equal` lines compare byte for byte. `recorder` may be null
    // with distanceOnly.
    LineDiffEngine(const std::vector<vstring>& first, const std::vector<vstring>& second,
                   ILineDiffRecorder* recorder, const LineDiffOptions& options, LineEqual equal = {});

    // Runs the comparison, reporting the steps to the recorder; returns
    // the distance (lines inserted plus lines deleted, minimal unless a
    // search was cut).
    int64_t Run();
    int64_t Distance() const { return distance_; }
    bool Swapped() const { return swapped_; }

private:
    struct PathRecord {
        int64_t x;
        int64_t y;
        int64_t previous;
    };
    struct PathPoint {
        int64_t x;
        int64_t y;
    };

    // Works on A[aBase ..] and B[bBase ..]: fresh diagonals, no records.
    void Reset(int64_t aBase, int64_t bBase);
    // The furthest row on diagonal k from the candidates of diagonals k - 1
    // (already plus one) and k + 1, after following equal lines.
    int64_t Snake(int64_t k, int64_t fromBelow, int64_t fromAbove);
    // Turns the found path (its last point first) into steps; false when
    // the engine was reset to the remaining lines and must search again.
    bool BuildScript(const std::vector<PathPoint>& points);
    // Records lines first .. last (caller positions; `lines` holds line
    // `first`) with the kind, each adding one to the distance.
    void EmitRun(int64_t first, int64_t last, const vstring* lines, int kind);

    const vstring& LineA(int64_t x) const { return (*a_)[static_cast<size_t>(aBase_ + x)]; }
    const vstring& LineB(int64_t y) const { return (*b_)[static_cast<size_t>(bBase_ + y)]; }
    bool Equal(int64_t x, int64_t y) const;
    // Caller position of line x of A or y of B (1-based).
    int AbsA(int64_t x) const { return static_cast<int>(aBase_ + x + 1); }
    int AbsB(int64_t y) const { return static_cast<int>(bBase_ + y + 1); }
    void RecordInsertion(int64_t y);
    void RecordDeletion(int64_t x);
    void RecordCommon(int64_t x, int64_t y);

    const std::vector<vstring>* a_;
    const std::vector<vstring>* b_;
    bool swapped_ = false;
    int64_t aBase_ = 0;
    int64_t bBase_ = 0;
    int64_t m_ = 0;
    int64_t n_ = 0;
    int64_t delta_ = 0;
    int64_t offset_ = 0;
    std::vector<int64_t> fp_;
    std::vector<int64_t> pathIndex_;
    std::vector<PathRecord> path_;
    int64_t distance_ = 0;
    ILineDiffRecorder* recorder_;
    LineDiffOptions options_;
    LineEqual equal_;
};
