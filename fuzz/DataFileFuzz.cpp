// The instance-data file decoder over any bytes: a file it refuses leaves the store untouched
// and says why; a file it takes comes out of an encode and a second decode unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "DataFile.h"
#include "DataFileStore.h"
#include "FuzzCheck.h"

namespace {

bool SameEntries(const CDataFile& a, const CDataFile& b) {
    const std::vector<std::string> keys = DataFileKeys(a);
    if (keys != DataFileKeys(b)) return false;
    for (const std::string& key : keys) {
        std::vector<uint8_t> left, right;
        int32_t leftKind = 0, rightKind = 0;
        if (!ReadDataFileEntry(a, key, left, &leftKind) || !ReadDataFileEntry(b, key, right, &rightKind)) return false;
        if (left != right || leftKind != rightKind) return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    CDataFile store;
    store.SetInstData("kept", "old", 3, 3);
    std::string error;
    if (!DecodeDataFile(store, bytes, "fuzz.data", error)) {
        FUZZ_CHECK(error.rfind("fuzz.data", 0) == 0, "a refusal names the file");
        FUZZ_CHECK(DataFileKeys(store) == std::vector<std::string>{"kept"},
                   "a refused file leaves the store as it was");
        return 0;
    }
    const std::vector<uint8_t> encoded = EncodeDataFile(store);
    CDataFile again;
    FUZZ_CHECK(DecodeDataFile(again, encoded, "again.data", error), "what was decoded encodes to a file that decodes");
    FUZZ_CHECK(SameEntries(store, again), "the second decode gives the same entries");
    FUZZ_CHECK(EncodeDataFile(again) == encoded, "encoding is the same the second time");
    return 0;
}
