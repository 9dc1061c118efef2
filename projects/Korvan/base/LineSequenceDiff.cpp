#include "LineSequenceDiff.h"

#include <algorithm>

LineDiffEngine::LineDiffEngine(const std::vector<vstring>& first, const std::vector<vstring>& second,
                               ILineDiffRecorder* recorder, const LineDiffOptions& options, LineEqual equal)
    : a_(&first), b_(&second), recorder_(recorder), options_(options), equal_(std::move(equal))
{
    if (first.size() > second.size()) {
        std::swap(a_, b_);
        swapped_ = true;
    }
    if (recorder_ == nullptr)
        options_.distanceOnly = true;
    if (options_.pathLimit < 1)
        options_.pathLimit = 1;
    if (options_.reserve && !options_.distanceOnly)
        path_.reserve(static_cast<size_t>(options_.pathLimit));
    Reset(0, 0);
}

void LineDiffEngine::Reset(int64_t aBase, int64_t bBase)
{
    aBase_ = aBase;
    bBase_ = bBase;
    m_ = static_cast<int64_t>(a_->size()) - aBase;
    n_ = static_cast<int64_t>(b_->size()) - bBase;
    delta_ = n_ - m_;
    offset_ = m_ + 1;
    fp_.assign(static_cast<size_t>(m_ + n_ + 3), -1);
    pathIndex_.assign(static_cast<size_t>(m_ + n_ + 3), -1);
    path_.clear();
}

bool LineDiffEngine::Equal(int64_t x, int64_t y) const
{
    const vstring& lineA = LineA(x);
    const vstring& lineB = LineB(y);
    const vstring& firstLine = swapped_ ? lineB : lineA;
    const vstring& secondLine = swapped_ ? lineA : lineB;
    if (equal_)
        return equal_(firstLine, secondLine);
    return firstLine.compare(secondLine) == 0;
}

int64_t LineDiffEngine::Snake(int64_t k, int64_t fromBelow, int64_t fromAbove)
{
    int64_t y = std::max(fromBelow, fromAbove);
    const int64_t previous = fromAbove >= fromBelow ? pathIndex_[static_cast<size_t>(offset_ + k + 1)]
                                                    : pathIndex_[static_cast<size_t>(offset_ + k - 1)];
    int64_t x = y - k;
    while (x < m_ && y < n_ && Equal(x, y)) {
        ++x;
        ++y;
    }
    pathIndex_[static_cast<size_t>(offset_ + k)] = static_cast<int64_t>(path_.size());
    if (!options_.distanceOnly)
        path_.push_back(PathRecord{x, y, previous});
    return y;
}

int64_t LineDiffEngine::Run()
{
    for (;;) {
        auto fp = [this](int64_t k) -> int64_t& { return fp_[static_cast<size_t>(offset_ + k)]; };
        int64_t p = -1;
        do {
            ++p;
            for (int64_t k = -p; k <= delta_ - 1; ++k)
                fp(k) = Snake(k, fp(k - 1) + 1, fp(k + 1));
            for (int64_t k = delta_ + p; k >= delta_ + 1; --k)
                fp(k) = Snake(k, fp(k - 1) + 1, fp(k + 1));
            fp(delta_) = Snake(delta_, fp(delta_ - 1) + 1, fp(delta_ + 1));
            // A cut needs one full round past the first, so that every cut
            // path moves the search forward.
        } while (fp(delta_) != n_ && (p == 0 || static_cast<int64_t>(path_.size()) < options_.pathLimit));
        distance_ += delta_ + 2 * p;
        if (options_.distanceOnly)
            return distance_;
        std::vector<PathPoint> points;
        for (int64_t r = pathIndex_[static_cast<size_t>(offset_ + delta_)]; r >= 0;
             r = path_[static_cast<size_t>(r)].previous)
            points.push_back(PathPoint{path_[static_cast<size_t>(r)].x, path_[static_cast<size_t>(r)].y});
        if (BuildScript(points))
            return distance_;
    }
}

void LineDiffEngine::RecordInsertion(int64_t y)
{
    if (swapped_)
        recorder_->AddEdit(LineB(y), AbsB(y), 0, -1);
    else
        recorder_->AddEdit(LineB(y), 0, AbsB(y), 1);
}

void LineDiffEngine::RecordDeletion(int64_t x)
{
    if (swapped_)
        recorder_->AddEdit(LineA(x), 0, AbsA(x), 1);
    else
        recorder_->AddEdit(LineA(x), AbsA(x), 0, -1);
}

void LineDiffEngine::RecordCommon(int64_t x, int64_t y)
{
    const vstring& line = swapped_ ? LineB(y) : LineA(x);
    recorder_->AddCommonLine(line);
    if (swapped_)
        recorder_->AddEdit(line, AbsB(y), AbsA(x), 0);
    else
        recorder_->AddEdit(line, AbsA(x), AbsB(y), 0);
}

bool LineDiffEngine::BuildScript(const std::vector<PathPoint>& points)
{
    int64_t x = 0;
    int64_t y = 0;
    for (auto point = points.rbegin(); point != points.rend();) {
        if (x >= point->x && y >= point->y) {
            ++point;
            continue;
        }
        const int64_t diagonal = y - x;
        const int64_t target = point->y - point->x;
        if (diagonal < target) {
            RecordInsertion(y++);
        } else if (diagonal > target) {
            RecordDeletion(x++);
        } else {
            RecordCommon(x++, y++);
        }
    }
    if (x >= m_ && y >= n_)
        return true;
    if (!options_.giveUp) {
        Reset(aBase_ + x, bBase_ + y);
        return false;
    }
    const int kindA = swapped_ ? 1 : -1;
    if (x < m_)
        EmitRun(AbsA(x), AbsA(m_ - 1), &LineA(x), kindA);
    if (y < n_)
        EmitRun(AbsB(y), AbsB(n_ - 1), &LineB(y), -kindA);
    return true;
}

void LineDiffEngine::EmitRun(int64_t first, int64_t last, const vstring* lines, int kind)
{
    for (int64_t i = first; i <= last; ++i) {
        const int position = static_cast<int>(i);
        if (kind < 0)
            recorder_->AddEdit(lines[i - first], position, 0, kind);
        else
            recorder_->AddEdit(lines[i - first], 0, position, kind);
        ++distance_;
    }
}
