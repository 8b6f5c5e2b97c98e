// The per-tick and per-minute work of the recording, and the retention over a
// crowded folder. Heap allocations are counted by replacing the global
// operator new of this benchmark binary.
#include "core/data_folder.h"
#include "platform/headless/headless.h"
#include "recording/minute_accumulator.h"
#include "recording/retention.h"
#include "recording/uptime.h"
#include "recording/usage_files.h"
#include "session/recording_session.h"
#include "tests/support/headless_support.h"
#include "tests/support/temp_folder.h"
#include "ui/main_window.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace {

std::atomic<long long> heapAllocations{0};

} // namespace

// Kept out of line: inlined, the compiler would see free() meet operator new.
[[gnu::noinline]] void* operator new(std::size_t size) {
    heapAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace lumidor {
namespace {

namespace fs = std::filesystem;

void ReportAllocations(benchmark::State& state, long long before, const char* name) {
    const long long made = heapAllocations.load(std::memory_order_relaxed) - before;
    state.counters[name] =
        benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
}

void TickInViewingMode(benchmark::State& state) {
    headless::Reset();
    App app;
    BuildMainWindow(app);
    // An uptime of about 117 days: every field shows a number of its own.
    headless::SetPerformanceCounter(true, 101'234'567LL * 10'000'000, 10'000'000);
    const long long before = heapAllocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
        OnTimerTick(app.start, app.recorder);
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before, "allocations_per_tick");
    headless::Reset();
}
BENCHMARK(TickInViewingMode);

// A recording run with its window and its data folders in the folder, at
// noon of a Wednesday.
void PrepareRecordingRun(App& app, const testing::TempFolder& temp) {
    headless::Reset();
    BuildMainWindow(app);
    app.start.DataFolder = temp / "Data" / "";
    app.start.recordingMode = true;
    FinishStart(app.phase, app.notices);
    CreateDataFolders(app.start.DataFolder);
    testing::SetNow(DateFromFields(2011, 10, 19, 12, 0, 30));
}

// A tick of a recording run that counts no minute: the uptime, the wall
// clock, and the watch for a gap on the monotonic clock. It must stay well
// under 2 us and touch no heap.
void TickWhileRecording(benchmark::State& state) {
    testing::TempFolder temp;
    App app;
    PrepareRecordingRun(app, temp);
    headless::SetPerformanceCounter(true, 101'234'567LL * 10'000'000, 10'000'000);
    app.session.current.switchOn = DateFromFields(2011, 10, 19, 8, 0, 0);
    app.session.lastTick = app.session.current.switchOn;
    app.session.lastTickUptime = 101'234'567;
    const long long before = heapAllocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
        app.recorder.TickCounter = 0;
        OnSessionTick(app.session, app.start, app.recorder);
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before, "allocations_per_tick");
    headless::Reset();
}
BENCHMARK(TickWhileRecording);

// One counted minute on real files. The argument 0 counts it as a run without a
// running session on disk did: two durable replaces, the week and the year
// file. The argument 1 counts it as a recording run does now: the running
// session's file is the third.
void CountedMinuteOnRealFiles(benchmark::State& state) {
    testing::TempFolder temp;
    App app;
    PrepareRecordingRun(app, temp);
    // Without a switch-on there is no running session to store.
    if (state.range(0) != 0)
        app.session.current.switchOn = DateFromFields(2011, 10, 19, 8, 0, 0);
    app.session.lastTick = testing::Now();
    app.session.lastTickUptime = MonotonicSeconds();
    const long long before = heapAllocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
        app.recorder.TickCounter = TicksPerMinute - 1;
        if (state.range(0) != 0)
            OnSessionTick(app.session, app.start, app.recorder);
        else
            OnTimerTick(app.start, app.recorder);
    }
    ReportAllocations(state, before, "allocations_per_minute");
    benchmark::DoNotOptimize(app.recorder.CurrentWeekRecord.Minutes[2]);
    headless::Reset();
}
BENCHMARK(CountedMinuteOnRealFiles)->ArgName("running_session")->Arg(0)->Arg(1)->UseRealTime();

// 10,000 entries in "Weeks": every week file a DateValue can name (3,657 of
// them, 1970-1 .. 2038-53) and foreign files for the rest. The argument is the
// week limit; the deleted files are made again between iterations, untimed.
void PruneTenThousandEntries(benchmark::State& state) {
    headless::Reset();
    testing::TempFolder temp;
    const fs::path data = temp / "Data" / "";
    CreateDataFolders(data);
    std::vector<std::string> weekFiles;
    for (int year = 1970; year <= 2038; ++year)
        for (int week = 1; week <= 53; ++week)
            weekFiles.push_back(WeekFileName(year, week));
    for (int foreign = static_cast<int>(weekFiles.size()); foreign < 10'000; ++foreign)
        testing::WriteFileText(data / "Weeks" / ("Notiz " + std::to_string(foreign) + ".txt"), "");
    const auto weekLimit = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        for (const std::string& name : weekFiles)
            if (!fs::exists(data / "Weeks" / name))
                testing::WriteFileText(data / "Weeks" / name, "");
        state.ResumeTiming();
        PruneUsageFiles(data, DateFromFields(2011, 10, 19, 12, 0, 0), weekLimit, 4);
    }
    state.counters["deleted_per_run"] =
        static_cast<double>(weekFiles.size()) -
        static_cast<double>(std::min<std::size_t>(weekFiles.size(), weekLimit));
    headless::Reset();
}
BENCHMARK(PruneTenThousandEntries)->Arg(8)->Arg(10'000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace lumidor
