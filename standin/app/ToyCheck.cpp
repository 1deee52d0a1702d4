// The check of a toy module. What it reports: see ToyCheck.h.
#include "ToyCheck.h"

#include <cstdio>
#include <set>
#include <vector>

#include "AlpoSprite.h"
#include "CallGuard.h"
#include "Filmstrip.h"
#include "ModuleLoader.h"
#include "OrnamentToy.h"
#include "TestHooks.h"
#include "ToyModule.h"
#include "ToyResources.h"
#include "ToySprite.h"

namespace {

// Variant values tried when counting looks: enough to see a cycle of up to eight looks twice.
constexpr int32_t kVariantValuesTried = 16;

// Writes the report and counts its problems. Only Problem raises the count, which decides the exit
// status and whether the allocator's blocks are compared at the end.
class Report {
public:
    explicit Report(std::ostream& out) : m_out(out) {}
    void Line(const std::string& text) { m_out << text << "\n"; }
    void Problem(const std::string& text) {
        m_out << "  problem: " << text << "\n";
        ++m_problems;
    }
    int Problems() const { return m_problems; }

private:
    std::ostream& m_out;
    int m_problems = 0;
};

// Eight digits with leading zeros, so that versions line up: 1 gives 0x00000001.
std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

// Calls into the toy; false, with the problem reported, when the call crashed.
template <class Call>
bool Guard(Report& report, const char* operation, Call&& call) {
    // The call's results come back through what the lambda captures by reference. After a crash
    // those variables may still hold their starting values, so callers set them to something
    // harmless first.
    std::string crash;
    if (CallGuarded(call, crash)) return true;
    report.Problem(std::string("crashed in ") + operation + " (" + crash +
                   "); run the toy's code in a debugger from this call");
    return false;
}

// A sprite that is no toy is reported as such and its kind code is not looked at, since the tree
// turns it down before the kind matters.
void ReportKind(Report& report, bool isToy, int32_t kind) {
    if (!isToy) {
        report.Problem("not a toy (GetIsToyz answers false): the tree takes only toys; derive "
                       "the sprite from ToySprite");
        return;
    }
    switch (kind) {
    case kKindBauble: report.Line("  kind 62: an ornament with one variant value; the tree hangs it"); return;
    case kKindStar: report.Line("  kind 64: an ornament with two variant values; the tree hangs it"); return;
    case kKindTree: report.Line("  kind 63: a tree; ornaments hang on it, it is never hung itself"); return;
    default:
        report.Problem("kind " + std::to_string(kind) +
                       ": the tree never hangs it, it hangs only kinds 62 (one variant value) "
                       "and 64 (two); set adjective 2 to 62 or 64");
    }
}

// Every picture the strip shows, as one string, to tell looks apart.
std::string PicturesOf(const Filmstrip* strip) {
    // Only pixels are joined, not sizes or palettes, so two looks that differ in their palette
    // alone count as one. A null strip gives the empty string, which counts as one look of its
    // own.
    std::string all;
    if (strip == nullptr) return all;
    for (const FilmPicture& picture : strip->m_pictures) all.append(picture.m_pixels.begin(), picture.m_pixels.end());
    return all;
}

// Sets variant A (or B) to 0 .. kVariantValuesTried - 1, checks each comes back from the
// getter and counts the different looks; leaves the variant at 0.
void ReportVariant(Report& report, OrnamentToy* toy, bool second) {
    const char* name = second ? "B" : "A";
    // Equal pictures fall together in the set, so its size is the number of looks. A toy that
    // cycles through three looks fills it with 3 strings, however many values are tried.
    std::set<std::string> looks;
    for (int32_t value = 0; value < kVariantValuesTried; ++value) {
        int32_t answered = 0;
        std::string pictures;
        // Setting, reading back and copying the pictures share one guarded call, because the
        // setter may change the strip the pictures are read from.
        const bool ran = Guard(report, second ? "SetVariantB" : "SetVariantA", [&] {
            if (second) {
                toy->SetVariantB(value);
                answered = toy->GetVariantB();
            } else {
                toy->SetVariantA(value);
                answered = toy->GetVariantA();
            }
            pictures = PicturesOf(toy->m_filmstrip);
        });
        if (!ran) return;
        // One wrong answer ends the test of this variant, so the same fault is not reported again
        // for each further value.
        if (answered != value) {
            report.Problem(std::string("SetVariant") + name + "(" + std::to_string(value) + ") then GetVariant" + name +
                           "() answers " + std::to_string(answered) +
                           ": the tree saves what the getter answers, so the look would be lost");
            return;
        }
        looks.insert(pictures);
    }
    // Back to look 0 before ReportStrip describes the strip, so that the report does not depend on
    // the last value tried.
    Guard(report, second ? "SetVariantB" : "SetVariantA", [&] { second ? toy->SetVariantB(0) : toy->SetVariantA(0); });
    report.Line(std::string("  variant ") + name + ": " + std::to_string(looks.size()) +
                (looks.size() == 1 ? " look" : " different looks") + " among the values 0 to " +
                std::to_string(kVariantValuesTried - 1));
}

// The kind code alone does not prove that the variant methods exist, so the class is tested with a
// cast before any of them is called. Kinds that are not hung are passed over in silence, since
// ReportKind has already spoken of them.
void ReportContract(Report& report, AlpoSprite* sprite, int32_t kind) {
    if (kind != kKindBauble && kind != kKindStar) return;
    OrnamentToy* toy = dynamic_cast<OrnamentToy*>(sprite);
    if (toy == nullptr) {
        report.Problem("not built on the ornament contract: the tree would call SetVariantA, "
                       "GetVariantA, SetVariantB and GetVariantB, which it does not have; "
                       "derive the sprite from OrnamentToy");
        return;
    }
    report.Line("  built on the ornament contract (OrnamentToy)");
    ReportVariant(report, toy, false);
    // Only a star has a second value for the tree to save, so B is not tried on a bauble.
    if (kind == kKindStar) ReportVariant(report, toy, true);
}

// Describes the strip of any sprite, but asks for the two swing groups only when the kind is one
// that hangs. CheckObject passes kind 0 for a sprite that is no toy, which leaves that part out.
void ReportStrip(Report& report, const Filmstrip* strip, const std::string& base, int32_t kind) {
    if (strip == nullptr) {
        report.Problem("no strip: the module has no FLH and FLM resources named " + base +
                       " (or they are malformed, see toyinspect), so the host draws nothing");
        return;
    }
    std::string groups;
    // Builds a list such as "HungA (1 picture), HangingA (8 pictures)".
    for (const FilmstripEntry& entry : strip->m_entries)
        groups += std::string(groups.empty() ? "" : ", ") + entry.m_name + " (" + std::to_string(entry.m_pictureCount) +
                  (entry.m_pictureCount == 1 ? " picture)" : " pictures)");
    // The size reported is that of the first picture alone. A strip with no pictures is said to
    // have none, and its groups are still listed.
    const FilmPicture* first = strip->m_pictures.empty() ? nullptr : &strip->m_pictures[0];
    report.Line("  strip " + base + ": " +
                (first ? std::to_string(first->m_width) + " x " + std::to_string(first->m_height)
                       : std::string("no pictures")) +
                ", " + std::to_string(strip->m_pictures.size()) + " pictures; groups " + groups);
    if (kind != kKindBauble && kind != kKindStar) return;
    const struct {
        const char* name;
        const char* when;
    } wanted[] = {
        {"HungA", "the tree plays it when the tree moves"},
        {"HangingA", "the tree starts this swing when the ornament is hung"},
    };
    for (const auto& group : wanted) {
        // A negative index means that the strip has no group of this name, and 0 is a valid find.
        if (strip->GetCommentIndex(group.name) >= 0)
            report.Line(std::string("  has \"") + group.name + "\"");
        else
            report.Problem(std::string("no group \"") + group.name + "\": " + group.when + "; add it to the strip");
    }
}

// A crash while reading is already reported by Guard, so the function leaves without adding a
// second problem about a missing banner.
void ReportBanner(Report& report, AlpoSprite* sprite, const LoadInfo& info, XLibraryList* libraries,
                  const std::string& base) {
    pfvector<Banner> banners;
    bool found = false;
    if (!Guard(report, "GetBannerDataFromFile",
               [&] { found = sprite->GetBannerDataFromFile(banners, info.m_className, libraries); }))
        return;
    // An answer of true with an empty list counts as no banner too, and the test keeps banners[0]
    // below within range.
    if (!found || banners.empty()) {
        report.Problem("no banner: the module has no readable TXT resource BEVENT_" + base +
                       ", so the host shows no text for it");
        return;
    }
    report.Line(std::string("  banner: \"") + banners[0].m_text + "\"");
}

// Makes, looks at and destroys object `info` of the module; false when GetSprite crashed.
bool CheckObject(Report& report, ToyModule& module, LoadInfo info) {
    const ToyExportTable& e = module.Exports();
    const std::string base = ToyResourceBaseName(info.m_className);
    report.Line("object " + std::to_string(info.m_loadIndex) + ": " + info.m_className + " \"" + info.m_displayName +
                "\"");

    Filmstrip* strip = nullptr;
    // A crash here does not end the check of the object. It goes on without a strip, and the
    // sprite may still bring its own.
    if (!Guard(report, "GetFilmstrip", [&] { strip = e.getFilmstrip(info, module.Libraries()); })) strip = nullptr;
    XDownload* object = nullptr;
    // The only failure that answers false. CheckOneToy then leaves out the test with a failing
    // allocator, which would call the same GetSprite again. The strip has no owner yet and is
    // deleted here.
    if (!Guard(report, "GetSprite", [&] { object = e.getSprite(info, module.Libraries()); })) {
        delete strip;
        return false;
    }
    // The cast gives null both for a null object and for one that is no sprite. The two differ
    // only in the words of the problem, and deleting a null object below does nothing.
    auto* sprite = dynamic_cast<AlpoSprite*>(object);
    if (sprite == nullptr) {
        report.Problem(object ? "GetSprite made an object that is not a sprite"
                              : "GetSprite made nothing for this listed object");
        delete strip;
        Guard(report, "the object's destructor", [&] { delete object; });
        return true;
    }
    // A sprite that already has a strip keeps it, and the one fetched above is deleted. When the
    // sprite takes the fetched one, the local pointer is cleared so that the delete below does not
    // free it under the sprite.
    if (sprite->m_filmstrip == nullptr) {
        sprite->m_filmstrip = strip; // the sprite owns it from now on, as in the host
        strip = nullptr;
    }
    delete strip;

    bool isToy = false;
    int32_t kind = 0;
    // A sprite not derived from ToySprite has no InitToy to call and passes this step as
    // initialised.
    const bool initialised = Guard(report, "InitToy", [&] {
        if (auto* toy = dynamic_cast<ToySprite*>(sprite)) toy->InitToy(true, nullptr);
    });
    // Asked only after InitToy came through. If either call crashes, the kind and contract reports
    // are left out, but the strip and banner are still looked at.
    if (initialised && Guard(report, "GetAdjValue", [&] {
            isToy = sprite->GetIsToyz();
            kind = sprite->GetAdjValue(kAdjKindCode);
        })) {
        ReportKind(report, isToy, kind);
        if (isToy) ReportContract(report, sprite, kind);
    }
    // Reads the strip the sprite owns, so it has to come before the sprite is destroyed.
    ReportStrip(report, sprite->m_filmstrip, base, isToy ? kind : 0);
    ReportBanner(report, sprite, info, module.Libraries(), base);
    Guard(report, "the sprite's destructor", [&] { delete sprite; });
    return true;
}

// Copies the listed records into a vector of their own. After a crash the list is empty, which
// CheckOneToy takes as nothing to check.
std::vector<LoadInfo> ListObjects(Report& report, ToyModule& module) {
    pfvector<LoadInfo> listed;
    bool answered = false;
    // Not deleted here, because GetLoadInfo deletes the list it is given.
    auto* libraries = new XLibraryList(module.Libraries()->m_module, module.Path().c_str());
    if (!Guard(report, "GetLoadInfo", [&] {
            answered = module.Exports().getLoadInfo(listed, kLoadFromScene, module.Path().c_str(), libraries);
        }))
        return {};
    // Reported but not fatal: records that were filled in despite a false answer are still copied
    // and checked.
    if (!answered || listed.empty())
        report.Problem("GetLoadInfo lists no object: the module's load-info record (RCDATA "
                       "1003) is missing or malformed; see toyinspect");
    std::vector<LoadInfo> objects;
    for (LoadInfo info : listed) {
        // The calls made later with this record should find a module path in it, so an empty one
        // is filled in. snprintf cuts a path that is too long to the size of the field and ends it
        // with a null.
        if (info.m_modulePath[0] == '\0')
            std::snprintf(info.m_modulePath, sizeof info.m_modulePath, "%s", module.Path().c_str());
        objects.push_back(info);
    }
    return objects;
}

// GetSprite with an empty allocator must make nothing, and crash nowhere.
void CheckStarvedAllocator(Report& report, ToyModule& module, LoadInfo info) {
    XDownload* starved = nullptr;
    VornFailFrom(1);
    const bool ran = Guard(report, "GetSprite with no memory left",
                           [&] { starved = module.Exports().getSprite(info, module.Libraries()); });
    // Reached after a crash as well, because Guard returns instead of throwing. Without it the
    // failure would spread to all allocations that follow, including those of the next module.
    VornFailNever();
    // A null answer is the right one and is passed over in silence. An object that was made is
    // reported and then destroyed.
    if (ran && starved != nullptr) {
        report.Problem("GetSprite made an object although VornNew answered null; return null "
                       "when the allocator has nothing left");
        Guard(report, "the sprite's destructor", [&] { delete starved; });
    }
}

} // namespace

namespace {

// Runs the steps from loading to the count of blocks, each building on the one before. Problems
// are gathered in one report for this module, so its closing line does not include those of other
// modules.
int CheckOneToy(const std::string& modulePath, std::ostream& out) {
    Report report(out);
    std::string error;
    ToyModule* module = LoadedToyModule(modulePath, error); // as DLLNew opens it
    // The loader's words stand as they are, without the "problem" lead, so the report's own count
    // stays 0 and the closing line says 1 itself.
    if (!module) {
        report.Line(error);
        report.Line(modulePath + ": 1 problem");
        return 1;
    }
    uint32_t version = 0;
    // A wrong version is a problem but does not stop the check. If the call crashes, the version
    // stays 0 and is printed as 0x00000000.
    if (Guard(report, "GetDLLVersion", [&] { version = module->Exports().getDLLVersion(); })) {
        if (version != kToyDllVersion)
            report.Problem("version " + Hex(version) + " is not " + Hex(kToyDllVersion) +
                           ": the host loads only toys of its own version");
    }
    // Counted before GetLoadInfo is called, so that blocks left behind by the listing show up as
    // well as those of the objects.
    const size_t blocksBefore = VornLiveCount();
    const std::vector<LoadInfo> objects = ListObjects(report, *module);
    report.Line(modulePath + ": version " + Hex(version) + ", " + std::to_string(objects.size()) +
                (objects.size() == 1 ? " object" : " objects"));
    bool made = !objects.empty();
    // CheckObject stands before the && on purpose, so each object is checked even after an earlier
    // one failed. With the operands swapped, the first failure would skip all the rest.
    for (const LoadInfo& info : objects) made = CheckObject(report, *module, info) && made;
    // made is true only when the list is not empty, so objects[0] exists.
    if (made) CheckStarvedAllocator(report, *module, objects[0]);
    // Compared only when nothing else went wrong, since a crashed call may leave blocks behind
    // that say nothing new about the toy.
    if (report.Problems() == 0 && VornLiveCount() != blocksBefore)
        report.Problem("destroying what the module made leaves " + std::to_string(VornLiveCount() - blocksBefore) +
                       " allocator blocks behind: give them back with VornDelete");
    const int problems = report.Problems();
    report.Line(modulePath + ": " +
                (problems == 0 ? std::string("no problems")
                               : std::to_string(problems) + (problems == 1 ? " problem" : " problems")));
    return problems == 0 ? 0 : 1;
}

} // namespace

int RunToyCheck(const std::vector<std::string>& modulePaths, std::ostream& out) {
    int status = 0;
    // The |= does not cut the loop short, so each module gets its report, and a single 1 among
    // them makes the status 1.
    for (const std::string& path : modulePaths) status |= CheckOneToy(path, out);
    return status;
}
