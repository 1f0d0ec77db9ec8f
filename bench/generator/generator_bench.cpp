// Engine runs on the benchmark site: a full run into empty output folders and a second run
// with nothing changed, for the 9x9 and the 9x9x9 tree. Counters: pages written and pages
// left as they were.

#include "bench_site.h"

#include "common/folder_test_support.h"
#include "generator/engine/tarnmill.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

// Tallies one engine run from its messages; written is -1 when the run failed.
struct RunCount {
    int written = 0;
    int unchanged = 0;
};

RunCount generate(const std::string& site) {
    RunCount count;
    // The callback holds a reference to count, which therefore has to outlive run.
    twk::engine::Tarnmill run([&count](const std::string& message) {
        if (message.find(" modified - overwriting") != std::string::npos) {
            ++count.written;
        } else if (message.find(" not modified") != std::string::npos) {
            ++count.unchanged;
        }
    });
    if (run.processFile(site + "/kvtw_def.ini") != 0) {
        // Replaces whatever was counted so far, so a failed run shows up in the report as -1.
        count.written = -1;
    }
    return count;
}

// Clears just the generated folders; the description and page texts that the next run reads stay.
void emptyOutput(const std::string& site) {
    for (const char* folder : {"/html/_twg", "/html/_twt"}) {
        std::filesystem::remove_all(site + folder);
        std::filesystem::create_directories(site + folder);
    }
}

void report(benchmark::State& state, const RunCount& count) {
    state.counters["written"] = count.written;
    state.counters["unchanged"] = count.unchanged;
    // Items of the deepest layer alone, 81 or 729. The menus above them have pages too, so the
    // page counters need not match this number.
    state.counters["items"] = state.range(0) == 2 ? 9 * 9 : 9 * 9 * 9;
}

void fullRun(benchmark::State& state) {
    twk::TestDir dir;
    std::string site = dir.path().string();
    twk::bench::makeBenchSite(site, static_cast<int>(state.range(0)));
    RunCount count;
    for (auto _ : state) {
        // Emptying the folders must stay outside the measured time, yet has to happen before each
        // run.
        state.PauseTiming();
        emptyOutput(site);
        state.ResumeTiming();
        count = generate(site);
    }
    report(state, count);
}

void secondRun(benchmark::State& state) {
    twk::TestDir dir;
    std::string site = dir.path().string();
    twk::bench::makeBenchSite(site, static_cast<int>(state.range(0)));
    // Fills the output once, untimed, so that the loop meets existing pages from its first
    // iteration.
    generate(site);
    RunCount count;
    for (auto _ : state) {
        count = generate(site);
    }
    report(state, count);
}

} // namespace

BENCHMARK(fullRun)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(secondRun)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
