#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "data/CSVManager.h"
#include "data/PlayerPrefsManager.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"

namespace {

// Loading all ten tables as at start-up: reading the texts through the
// resources (a fresh cache each time) and parsing them.
void BM_LoadAllTables(benchmark::State& state) {
    std::size_t records = 0;
    for (auto _ : state) {
        engine::Resources resources(FENCING_SOURCE_RESOURCES);
        CSVManager data;
        data.AnalysisData();
        records = data.RecordCount();
        benchmark::DoNotOptimize(records);
    }
    state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(BM_LoadAllTables)->Unit(benchmark::kMillisecond);

// The first-run initialisation of a new player's store, and saving it to disk.
void BM_FirstRunInitialisationAndSave(benchmark::State& state) {
    engine::Resources resources(FENCING_SOURCE_RESOURCES);
    CSVManager::Instance(); // the tables are loaded once per run, before this
    std::string pattern = (std::filesystem::temp_directory_path() / "fencing-bench-XXXXXX").string();
    const std::filesystem::path folder = mkdtemp(pattern.data());
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::filesystem::path file = folder / ("prefs" + std::to_string(run++) + ".sqlite");
        {
            engine::Prefs prefs;
            prefs.open(file);
            engine::Random::seed(7);
            state.ResumeTiming();
            PlayerPrefsManager::InitiatePlayerPrefsData();
            benchmark::DoNotOptimize(prefs.save());
            state.PauseTiming();
        }
        std::filesystem::remove(file);
        state.ResumeTiming();
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_FirstRunInitialisationAndSave)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
