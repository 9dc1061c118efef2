#include <gtest/gtest.h>

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <vector>

#include "ErrorState.h"
#include "ThreadState.h"
#include "ThreadedTaskOmp.h"
#include "RecordingUiHost.h"

namespace {

// A task whose parts run a function of their index.
class FunctionTask : public ThreadedTaskOmp {
public:
    explicit FunctionTask(std::function<void(int)> body) : m_body(std::move(body)) {}
    std::atomic<int> runs{0};

protected:
    void RunPart(int index, int64_t) override
    {
        ++runs;
        m_body(index);
    }

private:
    std::function<void(int)> m_body;
};

// Squares the observations of its part into `out` and sums them.
class SquareTask : public SampleDivideThreadedTask {
public:
    SquareTask(const SampleSpan& span, std::vector<double>& out) : SampleDivideThreadedTask(&span, 0, 0), m_out(out) {}

protected:
    void RunPart(int part, int64_t) override
    {
        double sum = 0;
        for (int obs = PartStart(part); obs < PartStart(part + 1); ++obs) {
            m_out[static_cast<size_t>(obs)] = static_cast<double>(obs) * obs;
            sum += m_out[static_cast<size_t>(obs)];
        }
        m_results[part] = sum;
    }

private:
    std::vector<double>& m_out;
};

// A sample-divided task whose parts do nothing: for looking at the division.
class DivisionOnly : public SampleDivideThreadedTask {
public:
    using SampleDivideThreadedTask::SampleDivideThreadedTask;

protected:
    void RunPart(int, int64_t) override {}
};

// One run of `task` over parts 0 to count - 1.
void RunParts(ThreadedTaskOmp& task, int count)
{
    task.Begin();
    for (int i = 0; i < count; ++i)
        task.AddPart(i, 0);
    task.RunParts();
}

class ThreadedTaskTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedThreads = omp_get_max_threads();
        ResetErrorRecord(CurrentError());
    }
    void TearDown() override
    {
        StopThreadSettings();
        omp_set_num_threads(m_savedThreads);
        ResetErrorRecord(CurrentError());
        CurrentThreadState().mayShowErrors = 0;
    }

private:
    int m_savedThreads = 1;
};

TEST_F(ThreadedTaskTest, ThreadCountFromSetting)
{
    struct {
        int setting, processors, expected;
    } const cases[] = {{0, 4, 4}, {9, 4, 4}, {3, 16, 3}, {8, 2, 8}, {0, 16, 8}, {-1, 1, 1}, {0, 0, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(ThreadCountForSetting(c.setting, c.processors), c.expected) << c.setting << " " << c.processors;

    StartThreadSettings(3);
    EXPECT_EQ(GetThreadCount(), 3);
    ThreadSettings* settings = ThreadSettings::Instance();
    ASSERT_NE(settings, nullptr);
    settings->SetThreadCount(12);
    EXPECT_EQ(settings->PartCount(), 8);
    settings->SetThreadCount(2);
    EXPECT_EQ(settings->TeamSize(), 2);
    SetThreadCountSetting(0);
    EXPECT_EQ(settings->PartCount(), std::min(omp_get_num_procs(), 8));
}

struct DivideCase {
    const char* name;
    int threads;
    int observations;
    int grain;
    int mostParts;
    std::vector<int> starts; // every part start and the end
};

TEST_F(ThreadedTaskTest, SampleDivision)
{
    const DivideCase cases[] = {
        {"default grain", 8, 1000, 0, 0, {0, 200, 400, 600, 800, 1000}},
        {"remainder in the last part", 8, 1999, 0, 0, {0, 249, 498, 747, 996, 1245, 1494, 1743, 1999}},
        {"grain below 10 counts as 10", 8, 50, 5, 0, {0, 10, 20, 30, 40, 50}},
        {"too few for two parts", 8, 150, 0, 0, {0, 150}},
        {"caller's part limit", 8, 1000, 0, 3, {0, 333, 666, 1000}},
        {"one thread", 1, 5000, 0, 0, {0, 5000}},
        {"empty sample", 8, 0, 0, 0, {0, 0}},
    };
    for (const DivideCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartThreadSettings(c.threads);
        SampleSpan span;
        span.first = 0;
        span.last = c.observations - 1;
        DivisionOnly task(&span, c.grain, c.mostParts);
        ASSERT_EQ(task.DividedParts() + 1, static_cast<int>(c.starts.size()));
        for (int i = 0; i <= task.DividedParts(); ++i)
            EXPECT_EQ(task.PartStart(i), c.starts[static_cast<size_t>(i)]) << i;
    }
}

TEST_F(ThreadedTaskTest, ListedSampleDivision)
{
    StartThreadSettings(8);
    std::vector<int> list;
    for (int i = 0; i < 1000; ++i)
        list.push_back(10 + 2 * i);
    SampleSpan span{10, 2008, true, list.data(), 1000};
    DivisionOnly task(&span, 0, 0);
    ASSERT_EQ(task.DividedParts(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(task.ListPosition(i), 200 * i);
        EXPECT_EQ(task.PartStart(i), list[static_cast<size_t>(200 * i)]);
    }
    EXPECT_EQ(task.PartStart(5), 2009);
    EXPECT_EQ(task.ListPosition(5), 1000);
    EXPECT_EQ(ErrorCode(), 0);

    span.list = nullptr;
    DivisionOnly missing(&span, 0, 0);
    EXPECT_EQ(ErrorCode(), 520);
}

TEST_F(ThreadedTaskTest, ResultsDoNotDependOnTheThreadCount)
{
    const int n = 4001;
    SampleSpan span;
    span.first = 0;
    span.last = n - 1;
    std::vector<double> reference;
    double referenceSum = 0;
    for (int threads : {1, 2, 3, 8}) {
        SCOPED_TRACE(threads);
        StartThreadSettings(threads);
        std::vector<double> out(n, -1.0);
        SquareTask task(span, out);
        const double sum = task.RunSum();
        EXPECT_EQ(ErrorCode(), 0);
        if (reference.empty()) {
            reference = out;
            referenceSum = sum;
        }
        EXPECT_EQ(out, reference);
        EXPECT_EQ(sum, referenceSum); // integers below 2^53: exact whatever the split
    }
    EXPECT_EQ(reference[4000], 16000000.0);
}

TEST_F(ThreadedTaskTest, FirstPartErrorReachesTheCallerAndBreakWins)
{
    struct {
        const char* name;
        std::vector<int> codes; // error of each part, in part order; 0 for none
        int expected;
        int runs; // parts that run on one thread
    } const cases[] = {
        {"no error", {0, 0, 0}, 0, 3},
        {"first to finish wins", {5, 7, 0}, 5, 3},
        {"a later break replaces it", {5, 7, 1, 0, 0}, 1, 3},
        {"parts after a break are skipped", {1, 0, 0, 0}, 1, 1},
    };
    for (int threads : {1, 4, 8}) {
        StartThreadSettings(threads);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << threads << " threads");
            ResetErrorRecord(CurrentError());
            FunctionTask task([&](int index) {
                const int code = c.codes[static_cast<size_t>(index)];
                if (code != 0)
                    SetErrorText(code, vstring("part"), vstring());
            });
            task.Begin();
            for (size_t i = 0; i < c.codes.size(); ++i)
                task.AddPart(static_cast<int>(i), 0);
            EXPECT_EQ(TaskDepth(), 1);
            EXPECT_TRUE(task.RunParts());
            EXPECT_EQ(TaskDepth(), 0);
            const int code = ErrorCode();
            if (threads == 1) {
                EXPECT_EQ(code, c.expected);
                EXPECT_EQ(task.runs, c.runs);
            } else if (c.expected == 1 || c.expected == 0) {
                EXPECT_EQ(code, c.expected);
            } else {
                EXPECT_TRUE(code == 5 || code == 7) << code;
            }
            if (code != 0) {
                EXPECT_EQ(CurrentError().prefix, "part");
            }
        }
    }
}

TEST_F(ThreadedTaskTest, PartsStartWithACleanRecordOfTheirOwn)
{
    StartThreadSettings(4);
    SetError(15); // pending in the caller's record before the run
    std::atomic<int> sawError{0};
    FunctionTask task([&](int) {
        if (ErrorCode() != 0)
            ++sawError;
    });
    RunParts(task, 16);
    EXPECT_EQ(sawError, 0);
    EXPECT_EQ(ErrorCode(), 15) << "the caller's record is its own again";
}

TEST_F(ThreadedTaskTest, BreakFromTheInterfaceStopsTheParts)
{
    RecordingUiHost host;
    host.breakWhen = [] { return true; };
    ScopedUiHost installed(&host);
    CurrentThreadState().mayShowErrors = 1;

    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        StartThreadSettings(threads);
        ResetErrorRecord(CurrentError());
        std::atomic<int> stopped{0};
        FunctionTask task([&](int) {
            if (ThreadBreakCheck())
                ++stopped;
        });
        RunParts(task, 64);
        EXPECT_EQ(ErrorCode(), kErrUserBreak);
        EXPECT_GE(stopped, 1);
        if (threads == 1) {
            EXPECT_EQ(task.runs, 1) << "the remaining parts are skipped";
        }
    }
}

TEST_F(ThreadedTaskTest, TaskInsideAPartRunsAsOnePart)
{
    StartThreadSettings(4);
    SampleSpan span;
    span.first = 1;
    span.last = 1000;
    std::atomic<int> innerParts{0};
    std::atomic<int> innerErrors{0};
    FunctionTask outer([&](int index) {
        DivisionOnly inner(&span, 0, 0);
        innerParts += inner.DividedParts();
        FunctionTask nested([&](int) {
            if (index == 2)
                SetError(30);
        });
        RunParts(nested, 2);
        if (ErrorCode() != 0)
            ++innerErrors;
    });
    RunParts(outer, 4);
    EXPECT_EQ(innerParts, 4);
    EXPECT_EQ(innerErrors, 1) << "a nested task reports into the part's record";
    EXPECT_EQ(ErrorCode(), 30);
    EXPECT_EQ(TaskDepth(), 0);
}

TEST_F(ThreadedTaskTest, AbandonedRunDoesNotLeaveTheDepthRaised)
{
    {
        FunctionTask task([](int) {});
        task.Begin();
        task.AddPart(0, 0);
        EXPECT_EQ(TaskDepth(), 1);
    }
    EXPECT_EQ(TaskDepth(), 0);
}

TEST_F(ThreadedTaskTest, GuardedRegionHandsItsFirstErrorToTheMaster)
{
    ErrorState& master = CurrentError();
    std::atomic<int> failed{0};
#pragma omp parallel num_threads(4)
    {
        ThreadContextGuard guard(master);
        if (omp_get_thread_num() == 1) {
            SetErrorText(16, vstring(), vstring("in thread"));
            ++failed;
        }
        NextRingString() = "scratch";
    }
    EXPECT_EQ(&CurrentError(), &master);
    if (failed) {
        EXPECT_EQ(master.code, 16);
        EXPECT_EQ(master.suffix, "in thread");
    }
}

} // namespace
