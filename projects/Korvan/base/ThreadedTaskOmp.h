#pragma once

// Long numeric loops split into parts that run on OpenMP threads. A task
// collects parts in a table, runs them in one parallel region, gives each
// part a cleared error record of its own and afterwards folds the parts'
// errors into the record of the thread that ran the task: the first error
// to finish wins, except that a user break (code 1) from any part replaces
// whatever is there; after a break the remaining parts are skipped.
//
// The thread count lives in the one ThreadSettings instance (1 to 8). Until
// it exists, tasks run on the calling thread alone.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "ErrorState.h"

// Most threads of a task, and so most parts of a sample-divided task.
constexpr int kMaxTaskThreads = 8;

class ThreadSettings {
public:
    // Team size and part count n (1 to 8); the task depth starts at 0.
    explicit ThreadSettings(int n);
    ThreadSettings(const ThreadSettings&) = delete;
    ThreadSettings& operator=(const ThreadSettings&) = delete;

    // The instance made at start-up, or null.
    static ThreadSettings* Instance();

    // n = 0 means the processor count; n is clamped to 1..8. Threads whose
    // team number is no longer used give their state back.
    void SetThreadCount(int n);
    int TeamSize() const { return m_teamSize; }
    int PartCount() const { return m_partCount; }

    // Held by the user-interface thread while it handles events during a
    // running task, and by task bodies around additions into shared totals.
    std::recursive_mutex& Lock() { return m_lock; }

    // Gives back the state of every thread but the caller's and the worker
    // records.
    void Shutdown();

private:
    int m_teamSize;
    int m_partCount;
    std::recursive_mutex m_lock;
};

// The thread count for a setting: the setting when it lies in 1..8, else
// the processor count capped at 8 (1 below 2 processors).
int ThreadCountForSetting(int setting, int processors);
// The part count of the instance; before it exists 1 when the machine
// lists no second processor, else the processor count (not capped).
int GetThreadCount();
// Start-up: makes the instance for the thread-count setting (replacing an
// existing one) and sets OpenMP's team size to match.
void StartThreadSettings(int setting);
// Shutdown of the instance, if any, and its deletion.
void StopThreadSettings();
// When the thread-count setting changes: SetThreadCount on the instance.
void SetThreadCountSetting(int n);

// Number of task runs in progress, nested ones included.
int TaskDepth();
// Writes a user break into every worker record that holds no error.
void BreakRunningParts();
// Pumps the user interface (on its thread) and answers non-zero when a user
// break is pending on the calling thread.
int ThreadBreakCheck();

class ThreadedTaskOmp {
public:
    ThreadedTaskOmp();
    ThreadedTaskOmp(const ThreadedTaskOmp&) = delete;
    ThreadedTaskOmp& operator=(const ThreadedTaskOmp&) = delete;
    virtual ~ThreadedTaskOmp();

    // Starts a run: the task depth goes up and the part table is emptied.
    void Begin();
    // Appends a part; when the table cannot grow, error 4 and the part is
    // dropped.
    void AddPart(int index, int64_t datum);
    // Runs every part (in one parallel region, or on the calling thread
    // when called from inside a parallel region or while another region of
    // tasks is running), folds their errors in and ends the run.
    bool RunParts();

    int TablePartCount() const { return static_cast<int>(m_parts.size()); }

protected:
    // The work of one part.
    virtual void RunPart(int index, int64_t datum) = 0;
    // Called on the running thread just before RunPart.
    virtual void BeginPart(int index, int64_t datum);

private:
    struct Part {
        int index;
        int64_t datum;
    };

    void RunInRegion(ErrorState& master);
    void RunInline(ErrorState& master);
    void RunOne(const Part& part, ErrorState& record, ErrorState& master);
    void EndRun();

    std::vector<Part> m_parts;
    bool m_begun = false;
};

// The observations a sample-divided task covers: first to last, or, for a
// listed sample, the `count` observation numbers of `list` in order. A
// listed sample whose list could not be had has `listed` set and `list`
// null.
struct SampleSpan {
    int first = 0;
    int last = -1;
    bool listed = false;
    const int* list = nullptr;
    int count = 0;
};

// A task over a sample, divided into contiguous parts. Part i covers the
// observations from PartStart(i) up to but not including PartStart(i + 1);
// for a listed sample ListPosition(i) is the place of its first observation
// in the list.
class SampleDivideThreadedTask : public ThreadedTaskOmp {
public:
    // Divides `sample` when one is given. `grain` is the least number of
    // observations per part (200 when 0 or less, never below 10);
    // `mostParts` caps the parts when positive.
    SampleDivideThreadedTask(const SampleSpan* sample, int grain, int mostParts);

    // At most as many parts as threads (one inside another task), as the
    // grain allows. Error 520 for a listed sample without its list.
    void Divide(const SampleSpan& sample, int grain, int mostParts);

    // One part runs directly on the calling thread, reporting into its own
    // record; more run as a task.
    void Run();
    // Run, then the sum of the part results in part order.
    double RunSum();

    int DividedParts() const { return m_parts; }
    int PartStart(int i) const { return m_start[i]; }
    int ListPosition(int i) const { return m_listPosition[i]; }

protected:
    // Where each part puts its number for RunSum.
    double m_results[kMaxTaskThreads] = {};

private:
    int m_parts = 0;
    int m_start[kMaxTaskThreads + 1] = {};
    int m_listPosition[kMaxTaskThreads + 1] = {};
};

// For parallel regions opened outside the task framework: one guard on the
// stack of the region body. Each thread reports into a record of the guard
// while the body runs; at the end the thread's error goes to `master` when
// that holds none, in a critical section, the thread's previous record is
// restored, and a ring of temporaries the body made is freed again.
class ThreadContextGuard {
public:
    explicit ThreadContextGuard(ErrorState& master);
    ThreadContextGuard(const ThreadContextGuard&) = delete;
    ThreadContextGuard& operator=(const ThreadContextGuard&) = delete;
    ~ThreadContextGuard();

private:
    ErrorState& m_master;
    ErrorState m_record;
    ErrorState* m_previous = nullptr;
    bool m_madeRing = false;
};
