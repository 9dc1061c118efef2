// Saving and opening a workfile of 100 series of 1,000,000 observations
// each (800 MB of values), beside a plain write and read of the same bytes
// in the same run. Every benchmark reports the bytes of the saved file per
// second of wall time (bytes_per_second); the save and the open should
// stay within twice the time of the plain write and read.
//
// The files go to the folder in KORVAN_BENCH_DIR, else the system's
// temporary folder; they are removed at the end.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "PageCreation.h"
#include "Series.h"
#include "Workbook.h"
#include "WorkfileOpen.h"
#include "WorkfileSave.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSeries = 100;
constexpr int kObservations = 1000000;

fs::path BenchFolder()
{
    const char* folder = std::getenv("KORVAN_BENCH_DIR");
    return folder && *folder ? fs::path(folder) : fs::temp_directory_path();
}

struct Data {
    workbook* book = nullptr;
    fs::path saved = BenchFolder() / "korvan_workfile_io_bench.kwf";
    fs::path plain = BenchFolder() / "korvan_workfile_io_bench.raw";
    int64_t bytes = 0;

    Data()
    {
        book = new workbook();
        CreateUndatedPage(book, kObservations, vstring("BIG"), vstring());
        workfile* page = book->CurrentPage();
        SetCurrentWorkfile(book);
        for (int s = 0; s < kSeries; ++s) {
            auto* x = new series(true);
            const std::string name = "S" + std::to_string(s);
            x->SetNameRaw(name.c_str());
            page->AddObject(*x);
            double* values = x->Data();
            for (int i = 0; i < kObservations; ++i)
                values[i] = s + i * 1e-3;
        }
        SaveWorkbookPages(*book, saved.string());
        bytes = static_cast<int64_t>(fs::file_size(saved));
    }
    ~Data()
    {
        SetCurrentWorkfile(nullptr);
        delete book;
        std::error_code ec;
        fs::remove(saved, ec);
        fs::remove(plain, ec);
    }
};

Data& TheData()
{
    static Data data;
    return data;
}

std::vector<char>& FileImage()
{
    static std::vector<char> image = [] {
        std::vector<char> bytes(static_cast<size_t>(TheData().bytes));
        const int fd = ::open(TheData().saved.c_str(), O_RDONLY);
        size_t done = 0;
        while (fd >= 0 && done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0)
                break;
            done += static_cast<size_t>(n);
        }
        if (fd >= 0)
            ::close(fd);
        return bytes;
    }();
    return image;
}

void BM_SaveWorkfile(benchmark::State& state)
{
    Data& data = TheData();
    for (auto _ : state) {
        ClearError();
        if (!SaveWorkbookPages(*data.book, data.saved.string()))
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(state.iterations() * data.bytes);
}

void BM_OpenWorkfile(benchmark::State& state)
{
    Data& data = TheData();
    for (auto _ : state) {
        ClearError();
        workbook* opened = CmdWfOpen(vstring(data.saved.c_str()), true, vstring(), false, false);
        if (!opened)
            state.SkipWithError("open failed");
        SetCurrentWorkfile(nullptr);
        delete opened;
    }
    state.SetBytesProcessed(state.iterations() * data.bytes);
}

// The baseline: the same bytes written by plain writes and flushed to the
// disk, as a save does.
void BM_PlainWrite(benchmark::State& state)
{
    const std::vector<char>& image = FileImage();
    for (auto _ : state) {
        const int fd = ::open(TheData().plain.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        size_t done = 0;
        while (fd >= 0 && done < image.size()) {
            const ssize_t n = ::write(fd, image.data() + done, image.size() - done);
            if (n <= 0)
                break;
            done += static_cast<size_t>(n);
        }
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(image.size()));
}

void BM_PlainRead(benchmark::State& state)
{
    const std::vector<char>& image = FileImage();
    for (auto _ : state) {
        // Into fresh memory each time, as an open reads into new objects.
        std::unique_ptr<char[]> back(new char[image.size()]);
        const int fd = ::open(TheData().plain.c_str(), O_RDONLY);
        size_t done = 0;
        while (fd >= 0 && done < image.size()) {
            const ssize_t n = ::read(fd, back.get() + done, image.size() - done);
            if (n <= 0)
                break;
            done += static_cast<size_t>(n);
        }
        if (fd >= 0)
            ::close(fd);
        benchmark::DoNotOptimize(back.get());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(image.size()));
}

// The same read into one buffer whose pages are already mapped: the bound
// of the disk cache alone, below what reading into new objects can reach.
void BM_PlainReadTouchedBuffer(benchmark::State& state)
{
    const std::vector<char>& image = FileImage();
    std::vector<char> back(image.size());
    for (auto _ : state) {
        const int fd = ::open(TheData().plain.c_str(), O_RDONLY);
        size_t done = 0;
        while (fd >= 0 && done < back.size()) {
            const ssize_t n = ::read(fd, back.data() + done, back.size() - done);
            if (n <= 0)
                break;
            done += static_cast<size_t>(n);
        }
        if (fd >= 0)
            ::close(fd);
        benchmark::DoNotOptimize(back.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(image.size()));
}

BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_SaveWorkfile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PlainReadTouchedBuffer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_OpenWorkfile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
