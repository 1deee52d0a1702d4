// Wumple.exe --check over the modules linked into the tests: the two sample ornaments pass,
// and each broken module of the table is named by its problem. The broken ones borrow the
// bauble's resources and load-info record, so only the fault of their row differs.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <sstream>
#include <string>

#include "Allocator.h"
#include "SampleOrnaments.h"
#include "ModuleLibrary.h"
#include "ModuleLoader.h"
#include "StandinTest.h"
#include "TestOrnament.h"
#include "ToyCheck.h"
#include "ToyModule.h"

namespace {

using ToyCheckTest = StandinTest;

// A toy of an ornament kind that is not built on OrnamentToy.
class ToyWithoutContract : public ToySprite {
public:
    ToyWithoutContract() { SetAdjValue(kAdjKindCode, kKindBauble); }
};

template <class T, class... Args>
XDownload* Make(LoadInfo& info, XLibraryList* libraries, Args... args) {
    void* storage = VornNew(sizeof(T));
    if (storage == nullptr) return nullptr;
    XDownload* made = new (storage) T(args...);
    made->DoInitDownload(info, libraries);
    return made;
}

XDownload* MakeKind65(LoadInfo& info, XLibraryList* libraries) {
    return Make<TestOrnament>(info, libraries, 65, 10, 10);
}

XDownload* MakeWithoutContract(LoadInfo& info, XLibraryList* libraries) {
    return Make<ToyWithoutContract>(info, libraries);
}

XDownload* CrashInGetSprite(LoadInfo&, XLibraryList*) {
    static volatile uintptr_t nowhere = 16; // read at run time, so the compiler cannot see it
    *reinterpret_cast<volatile int*>(nowhere) = 1;
    return nullptr;
}

uint32_t OldVersion() { return 0x10000000; }

struct BrokenRow {
    const char* name;
    uint32_t (*version)();
    GetSpriteFn sprite; // null: no GetSprite export
    const char* says;
};

const BrokenRow kBroken[] = {
    // #0: a toy of a kind the tree never hangs
    {"kind65.toy", kBaubleExports.getDLLVersion, &MakeKind65, "kind 65: the tree never hangs it"},
    // #1: an ornament kind without the variant operations
    {"nocontract.toy", kBaubleExports.getDLLVersion, &MakeWithoutContract, "not built on the ornament contract"},
    // #2: GetSprite not exported
    {"noexport.toy", kBaubleExports.getDLLVersion, nullptr, "missing export GetSprite"},
    // #3: a crash inside the toy's GetSprite
    {"crash.toy", kBaubleExports.getDLLVersion, &CrashInGetSprite, "crashed in GetSprite (an access violation"},
    // #4: a module built for another version of the host
    {"old.toy", &OldVersion, kBaubleExports.getSprite, "version 0x10000000 is not 0x11000000"},
};

class ToyCheckRun {
public:
    int Check(const std::string& path) {
        m_status = RunToyCheck({path}, m_out);
        return m_status;
    }
    std::string Text() const { return m_out.str(); }
    bool Says(const std::string& text) const { return Text().find(text) != std::string::npos; }

private:
    std::ostringstream m_out;
    int m_status = -1;
};

TEST_F(ToyCheckTest, TheSampleOrnamentsHaveNoProblem) {
    const struct {
        const char* path;
        const char* says[4];
    } rows[] = {
        {"toys/Bauble.toy",
         {"kind 62: an ornament with one variant value", "variant A: 6 different looks", "has \"HangingA\"",
          "banner: \"A glass bauble for the tree\""}},
        {"toys/Star.toy",
         {"kind 64: an ornament with two variant values", "variant B: 3 different looks", "has \"HungA\"",
          "toys/Star.toy: no problems"}},
    };
    for (const auto& row : rows) {
        ToyCheckRun run;
        EXPECT_EQ(run.Check(row.path), 0) << run.Text();
        for (const char* text : row.says)
            EXPECT_TRUE(run.Says(text)) << row.path << ": expected \"" << text << "\" in\n" << run.Text();
        EXPECT_FALSE(run.Says("problem:")) << run.Text();
    }
}

TEST_F(ToyCheckTest, EachBrokenModuleIsNamedByItsProblem) {
    std::string error;
    ToyModule* bauble = LoadedToyModule("toys/Bauble.toy", error);
    ASSERT_NE(bauble, nullptr) << error;
    for (size_t i = 0; i < sizeof kBroken / sizeof kBroken[0]; ++i) {
        const BrokenRow& row = kBroken[i];
        const ToyExportTable exports = {row.version, kBaubleExports.getLoadInfo, kBaubleExports.getFilmstrip,
                                        row.sprite};
        RegisterNativeModule(row.name, exports, bauble->Libraries()->m_module);
        ToyCheckRun run;
        EXPECT_EQ(run.Check(row.name), 1) << "#" << i << " " << row.name << "\n" << run.Text();
        EXPECT_TRUE(run.Says(row.says)) << "#" << i << " " << row.name << ": expected \"" << row.says << "\" in\n"
                                        << run.Text();
        UnregisterNativeModule(row.name);
    }
}

TEST_F(ToyCheckTest, AModuleThatIsNotThereIsReportedInWords) {
    ToyCheckRun run;
    EXPECT_EQ(run.Check("nowhere.toy"), 1);
    EXPECT_TRUE(run.Says("nowhere.toy: cannot be loaded: ")) << run.Text();
}

} // namespace
