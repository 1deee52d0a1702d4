// The load check of a toy module. What it checks: see SmokeCheck.h.
#include "SmokeCheck.h"

#include <cstdio>
#include <vector>

#include "AlpoSprite.h"
#include "TestHooks.h"
#include "ToyModule.h"

namespace {
// Prints one line per check and counts the failures. Check hands its verdict back, so that a
// caller can stop where later steps depend on the result, while the count alone decides the exit
// status.
class Checks {
public:
    explicit Checks(std::ostream& out) : m_out(out) {}
    bool Check(bool passed, const std::string& what) {
        m_out << (passed ? "ok      " : "FAILED  ") << what << "\n";
        if (!passed) ++m_failures;
        return passed;
    }
    int Failures() const { return m_failures; }

private:
    std::ostream& m_out;
    int m_failures = 0;
};

// The text is at most "0x", eight digits and the terminator, 11 of the 16 bytes.
std::string HexWord(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}
} // namespace

int RunSmokeCheck(const std::string& modulePath, std::ostream& out) {
    Checks checks(out);
    std::string error;
    std::unique_ptr<ToyModule> module = ToyModule::Open(modulePath, error);
    // The one check that ends the run early, because everything below goes through the module.
    if (!checks.Check(module != nullptr, "load " + modulePath + " and find GetDLLVersion, "
                                         "GetFilmstrip, GetLoadInfo, GetSprite by name" +
                                         (module ? "" : ": " + error)))
        return 1;
    const ToyModuleExports& e = module->Exports();

    const uint32_t version = e.getDLLVersion();
    checks.Check(version == kToyDllVersion, "GetDLLVersion answers " + HexWord(version) +
                                                " (expected " + HexWord(kToyDllVersion) + ")");

    // Taken once the module is open, so that blocks claimed while opening it are not counted
    // against the objects.
    const std::size_t blocksBefore = VornLiveCount();
    std::vector<XDownload*> made;
    for (int32_t index = 0; index <= 5; ++index) {
        LoadInfo info = module->InfoFor(index);
        XDownload* object = e.getSprite(info, module->Libraries());
        const auto* sprite = dynamic_cast<AlpoSprite*>(object);
        const std::string what = "GetSprite(load index " + std::to_string(index) + ") ";
        if (index == 0)
            checks.Check(sprite != nullptr && sprite->GetIsToyz(), what + "makes a toy sprite");
        else if (index <= 4)
            checks.Check(object != nullptr && sprite == nullptr, what + "makes a download record");
        else
            checks.Check(object == nullptr, what + "makes nothing");
        // An index that makes nothing adds nothing here, so the block count below is held against
        // real objects only.
        if (object) made.push_back(object);
    }
    checks.Check(VornLiveCount() == blocksBefore + made.size(),
                 "every object made holds one allocator block (" +
                     std::to_string(VornLiveCount() - blocksBefore) + " for " +
                     std::to_string(made.size()) + ")");

    VornFailFrom(1);
    LoadInfo info = module->InfoFor(0);
    XDownload* starved = e.getSprite(info, module->Libraries());
    // Allocation is restored before the result is judged, so that nothing after this call meets
    // the forced failure.
    VornFailNever();
    checks.Check(starved == nullptr, "GetSprite makes nothing when the allocator fails");
    // Does nothing for the expected null. An object made all the same is destroyed here, or its
    // block would also upset the count at the end.
    delete starved;

    for (XDownload* object : made) delete object;
    checks.Check(VornLiveCount() == blocksBefore,
                 "destroying them gives every block back (" + std::to_string(VornLiveCount()) +
                     " live, " + std::to_string(blocksBefore) + " before)");

    out << (checks.Failures() == 0 ? "smoke check passed" : "smoke check FAILED") << "\n";
    return checks.Failures() == 0 ? 0 : 1;
}
