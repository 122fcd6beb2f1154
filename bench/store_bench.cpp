// The settings store's calls as the program makes them, on the store it
// writes (a few hundred bytes), on the largest file it reads (just under
// 1 MiB, all blank lines) and on a 16 MB file it refuses. Reading the count
// is one open and one query; storing the seed is one create and one write.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "app/settings.h"

namespace {

const char kSection[] = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\veltrane\\qpr_saver]\n";

// A private XDG_CONFIG_HOME holding one store, removed afterwards.
class StoreFolder {
public:
    explicit StoreFolder(const std::string& text) {
        char pattern[] = "/tmp/lumo-store-bench-XXXXXX";
        home_ = mkdtemp(pattern);
        std::filesystem::create_directories(home_ + "/lumo-saver");
        std::ofstream(home_ + "/lumo-saver/user.reg", std::ios::binary) << text;
        setenv("XDG_CONFIG_HOME", home_.c_str(), 1);
        // A file changed in the current clock tick is read on every call.
        usleep(50 * 1000);
    }
    ~StoreFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }

private:
    std::string home_;
};

std::string NormalStore() {
    return std::string(kSection) + "\"LumoCount\"=dword:00000003\n\"RandomSeed\"=hex:4e,04,00,00\n";
}

std::string BlankLines(size_t bytes) { return std::string(kSection) + std::string(bytes, '\n'); }

const std::string& StoreOf(int64_t shape) {
    static const std::string normal = NormalStore();
    static const std::string nearLimit = BlankLines(1024 * 1024 - 1024);
    static const std::string refused = BlankLines(16 * 1024 * 1024);
    return shape == 0 ? normal : shape == 1 ? nearLimit : refused;
}

void SetLabel(benchmark::State& state) {
    static const char* const kLabels[] = {"normal store", "1 MiB of blank lines", "16 MB, refused"};
    state.SetLabel(kLabels[state.range(0)]);
}

void BM_ReadCount(benchmark::State& state) {
    StoreFolder folder(StoreOf(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(SettingsGetWord("LumoCount", 1));
    SetLabel(state);
}
BENCHMARK(BM_ReadCount)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// Each write is synced to disk, which dominates on a small store.
void BM_StoreSeed(benchmark::State& state) {
    StoreFolder folder(StoreOf(state.range(0)));
    const unsigned char seed[4] = {0x4e, 0x04, 0, 0};
    for (auto _ : state) benchmark::DoNotOptimize(SettingsSetBinary("RandomSeed", seed, sizeof seed));
    SetLabel(state);
}
BENCHMARK(BM_StoreSeed)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
