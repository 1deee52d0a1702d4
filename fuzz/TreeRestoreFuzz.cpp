// The tree restored from any store entries: a header and up to 1000 record entries made from
// the input (some missing, some of the wrong size, any numbers, paths of the sample ornaments,
// of nothing, or without a terminator), then a few frames in the stand-in's scene, some user
// and host actions, the scene closed (the tree saves), and the tree restored a second time.
//
// Properties: at most 1000 records, every module path terminated; the save writes exactly the
// records the tree held; the second restore gives back exactly what was saved; every allocator
// block comes back once the scene is closed.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "AlpoSprite.h"
#include "DataFile.h"
#include "DataFileStore.h"
#include "FuzzCheck.h"
#include "LinkedToys.h"
#include "ModuleExports.h"
#include "ModuleRandom.h"
#include "Scene.h"
#include "Sprite_Yulewood_X1.h"
#include "TestHooks.h"
#include "UserHand.h"

namespace {

constexpr int kMaxFrames = 12;
constexpr const char* kModulePaths[] = {"toys/Bauble.toy", "toys/Star.toy", "toys/Yulewood.toy", "toys/Nowhere.toy",
                                        ""};

using Stored = std::vector<uint8_t>; // the 288 stored bytes of one record

void ResetStandin() {
    scene::Close();
    RestoreDefaultGlobals();
    ClearDataFile(g_DataFile);
    SoundLog().clear();
    HostCallLogging(false);
    SetTickClock(0);
    VornFailNever();
    SetUserGrab(nullptr);
    AlpoSprite::SetUserStop(nullptr);
    ModuleRandRestart();
}

std::string HeaderKey(int16_t treeId) { return "Yulewood " + std::to_string(treeId); }

std::string RecordKey(int16_t treeId, int position) {
    return "Yulewood " + std::to_string(treeId) + " Ornament " + std::to_string(position);
}

int32_t SomeNumber(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0: return in.ConsumeIntegralInRange<int32_t>(-400, 400); // an offset on a tree
    case 1: return in.ConsumeIntegralInRange<int32_t>(-2, 3);
    default: return in.ConsumeIntegral<int32_t>();
    }
}

void PutRecordEntry(FuzzedDataProvider& in, int16_t treeId, int position) {
    const int form = in.ConsumeIntegralInRange<int>(0, 9);
    if (form == 0) return; // missing
    if (form == 1) {
        const std::vector<uint8_t> wrong = in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange<size_t>(0, 300));
        g_DataFile.SetInstData(RecordKey(treeId, position).c_str(), wrong.data(), static_cast<int32_t>(wrong.size()),
                               3);
        return;
    }
    OrnamentRecord record;
    std::memset(&record, 0, sizeof record);
    record.hasVariantB = in.ConsumeBool() ? in.ConsumeIntegralInRange<int32_t>(0, 1) : SomeNumber(in);
    record.variantA = SomeNumber(in);
    record.variantB = SomeNumber(in);
    record.offsetX = SomeNumber(in);
    record.offsetY = SomeNumber(in);
    record.loadIndex = SomeNumber(in);
    if (form == 2) {
        // Any bytes, terminated or not.
        const std::vector<uint8_t> path = in.ConsumeBytes<uint8_t>(kModulePathBytes);
        if (!path.empty()) std::memcpy(record.modulePath, path.data(), path.size());
    } else {
        const char* path = kModulePaths[in.ConsumeIntegralInRange<size_t>(0, std::size(kModulePaths) - 1)];
        std::strncpy(record.modulePath, path, kModulePathBytes - 1);
    }
    g_DataFile.SetInstData(RecordKey(treeId, position).c_str(), &record, kOrnamentRecordStoredSize, 3);
}

void PutStoreEntries(FuzzedDataProvider& in, int16_t treeId) {
    TreeHeader header{1, 0, 0};
    header.version = in.ConsumeIntegralInRange<int>(0, 7) == 0 ? in.ConsumeIntegral<int32_t>() : 1;
    header.count = in.ConsumeIntegralInRange<int>(0, 7) == 0
                       ? in.ConsumeIntegral<int32_t>()
                       : in.ConsumeIntegralInRange<int32_t>(0, kMaxSavedOrnaments + 1);
    header.anchored = in.ConsumeBool() ? in.ConsumeIntegral<int32_t>() : 0;
    if (in.ConsumeIntegralInRange<int>(0, 15) != 0)
        g_DataFile.SetInstData(HeaderKey(treeId).c_str(), &header, kTreeHeaderStoredSize, 3);
    // Entries up to a few past the count, which must be left alone.
    const int32_t entries = header.count < 0 ? 0 : std::min<int32_t>(header.count, kMaxSavedOrnaments) + 2;
    for (int32_t i = 0; i < entries && in.remaining_bytes() > 0; ++i) PutRecordEntry(in, treeId, i);
}

Sprite_Yulewood_X1* PlaceTree(int16_t treeId, XPoint at) {
    LoadInfo info{};
    std::strncpy(info.m_modulePath, "toys/Yulewood.toy", sizeof info.m_modulePath - 1);
    auto* tree = static_cast<Sprite_Yulewood_X1*>(yulewood::GetSprite(info, nullptr));
    FUZZ_CHECK(tree != nullptr, "the module makes a tree");
    tree->m_rect = XRect{0, 0, 321, 464};
    FUZZ_CHECK(scene::Add(tree, scene::PlayArea(), at, treeId), "the tree takes its saved id");
    tree->InitToy(true, scene::PlayArea());
    return tree;
}

void CheckRestored(const Sprite_Yulewood_X1& tree) {
    FUZZ_CHECK(tree.m_ornaments.size() <= static_cast<size_t>(kMaxSavedOrnaments), "at most 1000 records");
    for (const OrnamentRecord& r : tree.m_ornaments) {
        FUZZ_CHECK(std::memchr(r.modulePath, 0, kModulePathBytes) != nullptr, "every module path is terminated");
        FUZZ_CHECK(r.sprite == nullptr && r.respawnFailed == 0, "restored records are unbound");
    }
}

std::vector<Stored> StoredParts(const Sprite_Yulewood_X1& tree) {
    std::vector<Stored> parts;
    for (const OrnamentRecord& r : tree.m_ornaments) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&r);
        parts.emplace_back(bytes, bytes + kOrnamentRecordStoredSize);
    }
    return parts;
}

// A few things a user or the host does between frames.
void Act(FuzzedDataProvider& in, Sprite_Yulewood_X1* tree) {
    switch (in.ConsumeIntegralInRange<int>(0, 7)) {
    case 0: scene::ShowArea(scene::LimboArea()); break;
    case 1: scene::ShowArea(scene::PlayArea()); break;
    case 2:
        if (!tree->m_onShelf) scene::Shelve(tree);
        break;
    case 3:
        if (tree->m_onShelf) scene::TakeOut(tree, XPoint{in.ConsumeIntegralInRange<int>(-50, 500), 116});
        break;
    case 4:
        tree->SetDrawPoint(
            XPoint{in.ConsumeIntegralInRange<int>(-300, 800), in.ConsumeIntegralInRange<int>(-300, 600)});
        tree->SetMoved(true);
        break;
    case 5: AdvanceTickClock(in.ConsumeIntegral<uint32_t>()); break;
    default: break;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RegisterLinkedToys();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ResetStandin();
    const size_t blocksBefore = VornLiveCount();
    FuzzedDataProvider in(data, size);
    int16_t treeId = in.ConsumeIntegral<int16_t>();
    if (treeId == 0) treeId = 1; // 0 asks the scene for the next free id
    const XPoint at{in.ConsumeIntegralInRange<int>(-100, 500), in.ConsumeIntegralInRange<int>(-100, 200)};
    const int frames = in.ConsumeIntegralInRange<int>(0, kMaxFrames);
    const int actions = in.ConsumeIntegralInRange<int>(0, 4);
    std::vector<uint8_t> actionBytes = in.ConsumeBytes<uint8_t>(16);
    PutStoreEntries(in, treeId);

    Sprite_Yulewood_X1* tree = PlaceTree(treeId, at);
    CheckRestored(*tree);

    FuzzedDataProvider act(actionBytes.data(), actionBytes.size());
    for (int f = 0; f < frames; ++f) {
        if (f < actions) Act(act, tree);
        scene::StepFrame();
    }
    const std::vector<Stored> held = StoredParts(*tree);
    const bool anchored = tree->m_anchored;

    scene::Close(); // the host saves: the tree writes its records
    TreeHeader header{};
    FUZZ_CHECK(g_DataFile.GetInstData(HeaderKey(treeId).c_str(), &header, kTreeHeaderStoredSize, 3, false),
               "the save writes a header");
    const size_t saved = std::min(held.size(), static_cast<size_t>(kMaxSavedOrnaments));
    FUZZ_CHECK(header.version == 1 && header.count == static_cast<int32_t>(saved),
               "the header counts the records saved");
    FUZZ_CHECK(header.anchored == (anchored ? 1 : 0), "the header keeps the anchoring");
    for (size_t i = 0; i < saved; ++i) {
        std::vector<uint8_t> entry;
        FUZZ_CHECK(ReadDataFileEntry(g_DataFile, RecordKey(treeId, static_cast<int>(i)), entry),
                   "every record is saved");
        FUZZ_CHECK(entry == held[i], "a saved record holds what the tree held");
    }

    Sprite_Yulewood_X1* again = PlaceTree(treeId, at);
    CheckRestored(*again);
    FUZZ_CHECK(StoredParts(*again) == std::vector<Stored>(held.begin(), held.begin() + saved),
               "the second restore gives back what was saved");
    FUZZ_CHECK(again->m_anchored == anchored, "the anchoring comes back");

    scene::Close();
    ClearDataFile(g_DataFile);
    FUZZ_CHECK(VornLiveCount() == blocksBefore, "every allocator block is back");
    return 0;
}
