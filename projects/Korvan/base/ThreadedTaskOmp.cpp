#include "ThreadedTaskOmp.h"

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <new>

#include "Registry.h"
#include "ThreadedRange.h"
#include "ThreadState.h"
#include "UiHost.h"

namespace {

std::atomic<int> g_taskDepth{0};
// Set while a region of task parts runs; the worker records belong to it.
std::atomic<bool> g_regionBusy{false};
std::unique_ptr<ThreadSettings> g_settings;

// The worker records, indexed by team number, each made on first use by
// the thread with that number. They are freed only when the team shrinks or
// the framework shuts down, never while a task runs.
struct WorkerRecords {
    std::atomic<ErrorState*> slot[kMaxTaskThreads] = {};

    ErrorState& At(int team)
    {
        ErrorState* record = slot[team].load(std::memory_order_acquire);
        if (!record) {
            record = new ErrorState;
            slot[team].store(record, std::memory_order_release);
        }
        return *record;
    }
    void FreeFrom(int team)
    {
        for (int t = team; t < kMaxTaskThreads; ++t)
            delete slot[t].exchange(nullptr);
    }
    ~WorkerRecords() { FreeFrom(0); }
};

WorkerRecords g_workers;

int ClampThreads(int n) { return std::clamp(n, 1, kMaxTaskThreads); }

bool SecondProcessorListed()
{
    HKEY key = nullptr;
    if (RegistryOpenKey(HKEY_LOCAL_MACHINE, "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\1", KEY_READ, &key) !=
        RegStatus::Ok)
        return false;
    RegistryCloseKey(key);
    return true;
}

// A region of `team` threads in which every thread whose team number is at
// least `from` gives back its per-thread state.
void FreeTeamStateFrom(int team, int from)
{
#pragma omp parallel num_threads(team)
    {
        if (omp_get_thread_num() >= from)
            FreeThreadState();
    }
}

} // namespace

// ---- thread settings ----

ThreadSettings::ThreadSettings(int n) : m_teamSize(ClampThreads(n)), m_partCount(m_teamSize) { g_taskDepth = 0; }

ThreadSettings* ThreadSettings::Instance() { return g_settings.get(); }

void ThreadSettings::SetThreadCount(int n)
{
    if (n == 0)
        n = omp_get_num_procs();
    n = ClampThreads(n);
    if (n == m_teamSize)
        return;
    if (n < m_teamSize) {
        FreeTeamStateFrom(m_teamSize, n);
        g_workers.FreeFrom(n);
    }
    m_teamSize = n;
    m_partCount = n;
    SetOmpThreads(n);
}

void ThreadSettings::Shutdown()
{
    FreeTeamStateFrom(m_teamSize, 1);
    g_workers.FreeFrom(0);
}

int ThreadCountForSetting(int setting, int processors)
{
    if (setting >= 1 && setting <= kMaxTaskThreads)
        return setting;
    return processors < 2 ? 1 : std::min(processors, kMaxTaskThreads);
}

int GetThreadCount()
{
    if (g_settings)
        return g_settings->PartCount();
    return SecondProcessorListed() ? omp_get_num_procs() : 1;
}

void StartThreadSettings(int setting)
{
    const int n = ThreadCountForSetting(setting, GetThreadCount());
    StopThreadSettings();
    // The kernels fork their own regions only when more than one thread runs.
    SetOmpThreads(n);
    InitThreadState();
    g_settings = std::make_unique<ThreadSettings>(n);
}

void StopThreadSettings()
{
    if (!g_settings)
        return;
    g_settings->Shutdown();
    g_settings.reset();
}

void SetThreadCountSetting(int n)
{
    if (g_settings)
        g_settings->SetThreadCount(n);
}

int TaskDepth() { return g_taskDepth.load(); }

void BreakRunningParts()
{
    for (auto& slot : g_workers.slot) {
        if (ErrorState* record = slot.load(std::memory_order_acquire)) {
            int none = 0;
            record->code.compare_exchange_strong(none, kErrUserBreak);
        }
    }
}

int ThreadBreakCheck()
{
    PumpMessages();
    return ErrorCode() == kErrUserBreak ? 1 : 0;
}

// ---- tasks ----

ThreadedTaskOmp::ThreadedTaskOmp()
{
    try {
        m_parts.reserve(100);
    } catch (const std::bad_alloc&) {
        // The table starts empty and AddPart reports what cannot be had.
    }
}

ThreadedTaskOmp::~ThreadedTaskOmp() { EndRun(); }

void ThreadedTaskOmp::BeginPart(int, int64_t) {}

void ThreadedTaskOmp::Begin()
{
    if (!m_begun) {
        m_begun = true;
        ++g_taskDepth;
    }
    m_parts.clear();
}

void ThreadedTaskOmp::AddPart(int index, int64_t datum)
{
    if (m_parts.size() == m_parts.capacity()) {
        try {
            m_parts.reserve(m_parts.capacity() ? m_parts.capacity() * 2 : 100);
        } catch (const std::bad_alloc&) {
            SetError(kErrOutOfMemory);
            return;
        }
    }
    m_parts.push_back({index, datum});
}

bool ThreadedTaskOmp::RunParts()
{
    ErrorState& master = CurrentError();
    if (!m_parts.empty()) {
        bool idle = false;
        if (!omp_in_parallel() && g_regionBusy.compare_exchange_strong(idle, true)) {
            RunInRegion(master);
            g_regionBusy = false;
        } else {
            RunInline(master);
        }
    }
    EndRun();
    return true;
}

void ThreadedTaskOmp::EndRun()
{
    if (m_begun) {
        m_begun = false;
        --g_taskDepth;
    }
}

void ThreadedTaskOmp::RunInRegion(ErrorState& master)
{
    const int count = static_cast<int>(m_parts.size());
    const int team = g_settings ? g_settings->TeamSize() : 1;
#pragma omp parallel num_threads(team)
    {
        InitThreadState();
        ThreadState& state = CurrentThreadState();
        ErrorState* own = state.error;
        ErrorState& record = g_workers.At(omp_get_thread_num());
        state.error = &record;
#pragma omp for schedule(static)
        for (int i = 0; i < count; ++i)
            RunOne(m_parts[static_cast<size_t>(i)], record, master);
        state.error = own;
    }
}

// Inside another parallel region, or while another thread runs a region
// of parts: every part on this thread with a record of its own.
void ThreadedTaskOmp::RunInline(ErrorState& master)
{
    ThreadState& state = CurrentThreadState();
    ErrorState* own = state.error;
    ErrorState record;
    state.error = &record;
    for (const Part& part : m_parts)
        RunOne(part, record, master);
    state.error = own;
}

void ThreadedTaskOmp::RunOne(const Part& part, ErrorState& record, ErrorState& master)
{
    if (master.code == kErrUserBreak)
        return;
    ResetErrorRecord(record);
    // A part is a thread boundary: nothing may unwind out of it.
    try {
        BeginPart(part.index, part.datum);
        RunPart(part.index, part.datum);
    } catch (const std::bad_alloc&) {
        StoreError(record, kErrOutOfMemory, vstring(), vstring());
    } catch (...) {
        StoreError(record, kErrInternal, vstring(), vstring());
    }
    const int code = record.code;
    if (code == 0)
        return;
    if (master.code == 0 || code == kErrUserBreak) {
#pragma omp critical(KorvanTaskErrors)
        {
            if (master.code == 0 || code == kErrUserBreak)
                StoreError(master, code, record.prefix, record.suffix);
        }
    }
    ResetErrorRecord(record);
}

// ---- sample-divided tasks ----

SampleDivideThreadedTask::SampleDivideThreadedTask(const SampleSpan* sample, int grain, int mostParts)
{
    if (sample)
        Divide(*sample, grain, mostParts);
}

void SampleDivideThreadedTask::Divide(const SampleSpan& sample, int grain, int mostParts)
{
    int parts = g_settings ? g_settings->PartCount() : 1;
    const int n = sample.listed ? sample.count : sample.last - sample.first + 1;
    if (TaskDepth() != 0)
        parts = 1;
    if (parts == 1) {
        m_parts = 1;
        m_start[0] = sample.first;
        m_listPosition[0] = 0;
        m_start[1] = sample.last + 1;
        m_listPosition[1] = n;
        return;
    }
    if (mostParts > 0 && mostParts < parts)
        parts = mostParts;
    const int g = std::max(grain > 0 ? grain : 200, 10);
    const int q = n / g;
    if (q < parts)
        parts = std::max(q, 1);
    m_parts = parts;
    const int d = n / parts;
    if (sample.listed) {
        if (!sample.list) {
            SetError(520);
            return;
        }
        for (int i = 0; i < parts; ++i) {
            m_start[i] = n > 0 ? sample.list[i * d] : sample.first;
            m_listPosition[i] = i * d;
        }
    } else {
        m_start[0] = sample.first;
        for (int i = 0; i < parts; ++i)
            m_start[i + 1] = m_start[i] + d;
    }
    m_start[parts] = sample.last + 1;
    m_listPosition[parts] = n;
}

void SampleDivideThreadedTask::Run()
{
    if (m_parts == 1) {
        RunPart(0, 0);
        return;
    }
    Begin();
    for (int i = 0; i < m_parts; ++i)
        AddPart(i, 0);
    RunParts();
}

double SampleDivideThreadedTask::RunSum()
{
    Run();
    double sum = 0;
    for (int i = 0; i < m_parts; ++i)
        sum += m_results[i];
    return sum;
}

// ---- regions opened outside the framework ----

ThreadContextGuard::ThreadContextGuard(ErrorState& master) : m_master(master)
{
    ThreadState& state = CurrentThreadState();
    m_madeRing = !state.ring;
    m_previous = state.error;
    state.error = &m_record;
}

ThreadContextGuard::~ThreadContextGuard()
{
    ThreadState& state = CurrentThreadState();
    state.error = m_previous;
    if (m_madeRing) {
        state.ring.reset();
        state.ringIndex = 0;
    }
    if (m_record.code != 0) {
#pragma omp critical(KorvanThreadContext)
        {
            if (m_master.code == 0)
                StoreError(m_master, m_record.code, m_record.prefix, m_record.suffix);
        }
    }
}
