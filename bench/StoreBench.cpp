// Saving and loading the instance data of a tree that holds 1000 ornaments: its header and
// 1000 records of 288 bytes, as the tree's destructor writes them, in a data file.
//
//   StoreSave/StoreLoad      the whole file: encoded, written, flushed and put in place; read
//                            and checked (CRC-32 included) into a store. In /dev/shm, so that
//                            the figure is the store's work and not this machine's disk
//   StoreSave/.../disk       the same save into $YW_BENCH_SCRATCH (make bench: build/bench),
//                            timed by the clock: what a save costs with a real disk's flush
//   StoreEncode/StoreDecode  the same in memory, without the file system
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "DataFile.h"
#include "DataFileStore.h"

namespace {

constexpr int kRecords = 1000;

// The entries a tree with id 7 and 1000 ornaments saves.
void FillTreeEntries(CDataFile& store) {
    const int32_t header[3] = {1, kRecords, 0};
    store.SetInstData("Yulewood 7", header, sizeof header, 3);
    for (int i = 0; i < kRecords; ++i) {
        uint8_t record[288] = {};
        const int32_t fields[6] = {i % 2, i % 5, i % 2 ? i % 3 : 0, -60 - i % 200, -100 - i % 300, 0};
        std::memcpy(record, fields, sizeof fields);
        std::strcpy(reinterpret_cast<char*>(record + 24), i % 2 ? "Star.toy" : "Bauble.toy");
        char key[64];
        std::snprintf(key, sizeof key, "Yulewood 7 Ornament %d", i);
        store.SetInstData(key, record, sizeof record, 3);
    }
}

std::string ScratchFile(const std::string& folder = "/dev/shm") {
    return folder + "/yw-store-bench-" + std::to_string(::getpid()) + ".data";
}

void SaveInto(benchmark::State& state, const std::string& path) {
    CDataFile store;
    FillTreeEntries(store);
    std::string error;
    for (auto _ : state) {
        if (!SaveDataFile(store, path, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    std::remove(path.c_str());
}

void BM_StoreSave(benchmark::State& state) { SaveInto(state, ScratchFile()); }
BENCHMARK(BM_StoreSave)->Name("StoreSave/records:1000")->Unit(benchmark::kMicrosecond);

void BM_StoreSaveOnDisk(benchmark::State& state) {
    const char* folder = std::getenv("YW_BENCH_SCRATCH");
    if (folder == nullptr || *folder == '\0') {
        state.SkipWithError("YW_BENCH_SCRATCH names no folder to save into");
        return;
    }
    SaveInto(state, ScratchFile(folder));
}
BENCHMARK(BM_StoreSaveOnDisk)->Name("StoreSave/records:1000/disk")->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_StoreLoad(benchmark::State& state) {
    CDataFile saved;
    FillTreeEntries(saved);
    const std::string path = ScratchFile();
    std::string error;
    if (!SaveDataFile(saved, path, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    CDataFile store;
    for (auto _ : state) {
        if (!LoadDataFile(store, path, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    if (DataFileKeys(store).size() != kRecords + 1) state.SkipWithError("entries went missing");
    std::remove(path.c_str());
}
BENCHMARK(BM_StoreLoad)->Name("StoreLoad/records:1000")->Unit(benchmark::kMicrosecond);

void BM_StoreEncode(benchmark::State& state) {
    CDataFile store;
    FillTreeEntries(store);
    for (auto _ : state) benchmark::DoNotOptimize(EncodeDataFile(store));
}
BENCHMARK(BM_StoreEncode)->Name("StoreEncode/records:1000")->Unit(benchmark::kMicrosecond);

void BM_StoreDecode(benchmark::State& state) {
    CDataFile saved;
    FillTreeEntries(saved);
    const std::vector<uint8_t> bytes = EncodeDataFile(saved);
    CDataFile store;
    std::string error;
    for (auto _ : state) {
        if (!DecodeDataFile(store, bytes, "memory", error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
}
BENCHMARK(BM_StoreDecode)->Name("StoreDecode/records:1000")->Unit(benchmark::kMicrosecond);

} // namespace
