// The two sample ornament toys, made from their folders (ornaments/Bauble, ornaments/Star):
// the contract the tree relies on, their modules' functions, their strips, and that the
// pictures show the variant values.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Allocator.h"
#include "DataOrnament.h"
#include "Filmstrip.h"
#include "ModuleLoader.h"
#include "OrnamentScene.h"
#include "SampleOrnaments.h"
#include "TestHooks.h"
#include "ToyExports.h"
#include "ToyModule.h"
#include "ToyResourcesNative.h"

namespace {

constexpr uint8_t kTransparent = 253;
// Both samples' palettes begin with six colour ramps of four shades, darkest first: red, gold,
// blue, green, silver, purple (their manifests).
constexpr int kRampCount = 6;
// Ramps sit back to back from slot 0, so six ramps of four shades fill slots 0 to 23.
constexpr int kRampShades = 4;
constexpr int kStarForms = 3; // five, six and eight points

// Colour 1 (gold), shade 0 gives 1 * 4 + 0 = 4, and colour 5, shade 3 gives 23, the last ramp
// slot. Nothing is range-checked, so callers stay within kRampCount and kRampShades.
int RampSlot(int colour, int shade) { return colour * kRampShades + shade; }

class OrnamentToysTest : public OrnamentSceneTest {};

// The functions of one module, as its DLL exports them.
struct ModuleRow {
    const char* name;
    const char* path;
    const char* className;
    uint32_t (*version)();
    bool (*loadInfo)(pfvector<LoadInfo>&, ELoadType, const char*, XLibraryList*);
    Filmstrip* (*filmstrip)(LoadInfo&, XLibraryList*);
    XDownload* (*sprite)(LoadInfo&, XLibraryList*);
    int32_t kind;
    int width;
    int height;
    // The bauble has one look. The star has six, its three forms times the two sides of the coin.
    // The strip test turns this into a picture count of 9 * (1 + looks): 18 for the bauble, 63 for
    // the star.
    int looks; // the pictures its variant B and the coin flip choose among
};

const ModuleRow kModules[] = {
    {"bauble", kBaublePath, "Sprite_Bauble_X1", kBaubleExports.getDLLVersion, kBaubleExports.getLoadInfo,
     kBaubleExports.getFilmstrip, kBaubleExports.getSprite, kKindBauble, 25, 31, 1},
    {"star", kStarPath, "Sprite_Star_X1", kStarExports.getDLLVersion, kStarExports.getLoadInfo,
     kStarExports.getFilmstrip, kStarExports.getSprite, kKindStar, 31, 35, 6},
};

// The resources of a module as the stand-in loaded them.
const ModuleResources* ResourcesOf(const char* path) {
    // The check below is an EXPECT because gtest's ASSERT macros need a function returning void. A
    // failed load therefore comes back as null, and the caller has to stop on it.
    std::string error;
    ToyModule* module = LoadedToyModule(path, error);
    EXPECT_NE(module, nullptr) << error;
    return module ? module->Libraries()->m_module : nullptr;
}

// A library list that tells when it is deleted.
class WatchedList : public XLibraryList {
public:
    WatchedList(bool* deleted, const ModuleResources* resources)
        : XLibraryList(resources, "toys/Some.toy"),
          m_deleted(deleted) {}
    // The flag is written through a pointer during destruction, so the bool has to outlive the
    // list. The callee deletes through an XLibraryList pointer and still arrives here because the
    // destructor is virtual.
    ~WatchedList() override { *m_deleted = true; }
    bool* m_deleted;
};

TEST_F(OrnamentToysTest, ModulesListOneObjectAndMakeItOnlyForLoadIndexZero) {
    for (const ModuleRow& row : kModules) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.version(), kToyDllVersion);

        const ModuleResources* resources = ResourcesOf(row.path);
        ASSERT_NE(resources, nullptr);
        pfvector<LoadInfo> listed;
        bool deleted = false;
        // The list is handed over with a bare new and must not be deleted here as well, since the
        // callee deletes it whether or not it lists anything.
        EXPECT_TRUE(row.loadInfo(listed, kLoadFromScene, "", new WatchedList(&deleted, resources)));
        EXPECT_TRUE(deleted) << "GetLoadInfo owns the list it is given";
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_STREQ(listed[0].m_className, row.className);
        EXPECT_STREQ(listed[0].m_displayName, row.name[0] == 'b' ? "Bauble" : "Star");
        EXPECT_EQ(listed[0].m_loadIndex, 0);
        EXPECT_STREQ(listed[0].m_modulePath, "toys/Some.toy");
        // Without this reset the flag would still be true from the first call, and the second
        // deletion would go unproved.
        deleted = false;
        pfvector<LoadInfo> none;
        EXPECT_FALSE(row.loadInfo(none, kLoadFromScene, "", new WatchedList(&deleted, nullptr)))
            << "no resources, nothing listed";
        EXPECT_TRUE(deleted) << "deleted also when nothing was listed";
        EXPECT_TRUE(none.empty());

        LoadInfo info = listed[0];
        XLibraryList libraries(resources, "toys/Some.toy");
        Filmstrip* strip = row.filmstrip(info, &libraries);
        ASSERT_NE(strip, nullptr);
        delete strip;
        EXPECT_EQ(row.filmstrip(info, nullptr), nullptr) << "no resources, no strip";
        // Counted after the strip is gone, so the difference below belongs to the ornament alone:
        // exactly one host block more while it lives, and none left over once it is deleted.
        const std::size_t blocks = VornLiveCount();
        // Unlike the strip, the ornament is made without a library list; its module path then has
        // to come from the LoadInfo.
        XDownload* object = row.sprite(info, nullptr);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(VornLiveCount(), blocks + 1) << "storage from the host allocator";
        EXPECT_STREQ(object->m_modulePath, "toys/Some.toy");
        auto* toy = dynamic_cast<OrnamentToy*>(object);
        ASSERT_NE(toy, nullptr);
        EXPECT_TRUE(toy->GetIsToyz());
        EXPECT_EQ(toy->GetAdjValue(kAdjKindCode), row.kind);
        delete object;
        EXPECT_EQ(VornLiveCount(), blocks);

        // Index 0 is the only object, so the tries cover the next index, one further off and a
        // negative one. Both factories must answer null for them.
        for (int32_t index : {1, 4, -1}) {
            LoadInfo other = info;
            other.m_loadIndex = index;
            EXPECT_EQ(row.sprite(other, nullptr), nullptr) << index;
            EXPECT_EQ(row.filmstrip(other, &libraries), nullptr) << index;
        }
        // The host allocator is made to fail from its first request on. The check after it is an
        // EXPECT, not an ASSERT, so that VornFailNever is still reached and the failure does not
        // leak into the next module's round.
        VornFailFrom(1);
        EXPECT_EQ(row.sprite(info, nullptr), nullptr) << "no storage, no ornament";
        VornFailNever();
    }
}

TEST_F(OrnamentToysTest, VariantValuesComeBackUnchanged) {
    // The ends of the int32 range and negatives are here because the pictures use a value reduced
    // to a colour or form, while the getters must return the raw one: 6 shows the same colour as 0
    // but has to read back as 6. All 64 pairs are tried, so one setter cannot disturb the other's
    // value.
    const int32_t values[] = {0, 1, 5, 6, -1, -6, INT32_MIN, INT32_MAX};
    for (const ModuleRow& row : kModules) {
        OrnamentToy* toy = MakeOrnament(row.path, XPoint{0, 0});
        ASSERT_NE(toy, nullptr);
        EXPECT_EQ(toy->GetAdjValue(kAdjKindCode), row.kind) << row.name;
        for (int32_t a : values) {
            for (int32_t b : values) {
                toy->SetVariantA(a);
                toy->SetVariantB(b);
                ASSERT_EQ(toy->GetVariantA(), a) << row.name << " " << a << "," << b;
                ASSERT_EQ(toy->GetVariantB(), b) << row.name << " " << a << "," << b;
            }
        }
    }
}

TEST_F(OrnamentToysTest, StripsHoldARestGroupAndAShortSwing) {
    for (const ModuleRow& row : kModules) {
        SCOPED_TRACE(row.name);
        OrnamentToy* toy = MakeOrnament(row.path, XPoint{0, 0});
        const Filmstrip* strip = toy->m_filmstrip;
        ASSERT_NE(strip, nullptr);
        const int16_t hung = strip->GetCommentIndex("HungA");
        const int16_t hanging = strip->GetCommentIndex("HangingA");
        ASSERT_GE(hung, 0);
        ASSERT_GE(hanging, 0);
        EXPECT_EQ(hung, 0) << "an idle strip shows the rest picture";
        EXPECT_EQ(strip->m_entries[hung].m_pictureCount, 1);
        EXPECT_EQ(strip->m_entries[hanging].m_pictureCount, 8);
        EXPECT_EQ(strip->m_palette.size(), 768u);
        // The nine pictures the host plays, then nine for every look it can show.
        ASSERT_EQ(strip->m_pictures.size(), 9u * (1 + row.looks));
        std::set<std::vector<uint8_t>> distinct;
        for (size_t i = 0; i < 9; ++i) {
            const FilmPicture& picture = strip->m_pictures[i];
            ASSERT_EQ(picture.m_width, row.width);
            ASSERT_EQ(picture.m_height, row.height);
            ASSERT_EQ(picture.m_pixels.size(), static_cast<size_t>(row.width * row.height));
            // The hook stays put in every picture: the top row holds only the string.
            for (int x = 0; x < row.width; ++x) EXPECT_EQ(picture.m_pixels[x] != kTransparent, x == row.width / 2) << x;
            EXPECT_EQ(picture.m_pixels.back(), kTransparent);
            distinct.insert({picture.m_pixels.begin(), picture.m_pixels.end()});
        }
        // Rest, two leans each way and the straight frame that closes the swing.
        EXPECT_EQ(distinct.size(), 5u);
        EXPECT_EQ(toy->m_rect.Width(), row.width);
        EXPECT_EQ(toy->m_rect.Height(), row.height);
    }
}

// The palette indices of the rest picture that are not transparent.
std::set<int> SlotsOf(const Filmstrip* strip) {
    std::set<int> slots;
    for (uint8_t p : strip->m_pictures[0].m_pixels)
        if (p != kTransparent) slots.insert(p);
    return slots;
}

// One shade is enough to count as using the ramp, since a small picture need not contain all four.
// Gold, colour 1, is found by any of slots 4 to 7.
bool UsesRamp(const std::set<int>& slots, int colour) {
    for (int shade = 0; shade < kRampShades; ++shade)
        if (slots.count(RampSlot(colour, shade))) return true;
    return false;
}

TEST_F(OrnamentToysTest, VariantAPicksTheColourOfBoth) {
    struct Row {
        int32_t variantA;
        int colour;
    };
    // The colour is the variant value wrapped into 0 to 5: 6 gives 0 and 13 gives 13 - 12 = 1.
    // Negatives wrap upwards, so -1 gives 5, where a plain C++ remainder would give -1.
    const Row rows[] = {{0, 0}, {1, 1}, {5, 5}, {6, 0}, {-1, 5}, {13, 1}};
    for (const ModuleRow& module : kModules) {
        OrnamentToy* toy = MakeOrnament(module.path, XPoint{0, 0});
        // One ornament goes through all rows, so a new value must fully replace the previous
        // colour. The other five ramps have to be absent, which also means the string may not
        // borrow a shade from them.
        for (const Row& row : rows) {
            toy->SetVariantA(row.variantA);
            const std::set<int> slots = SlotsOf(toy->m_filmstrip);
            for (int colour = 0; colour < kRampCount; ++colour)
                EXPECT_EQ(UsesRamp(slots, colour), colour == row.colour)
                    << module.name << " variant " << row.variantA << " colour " << colour;
        }
    }
}

TEST_F(OrnamentToysTest, VariantBOfTheBaubleChangesNothingItShows) {
    OrnamentToy* bauble = MakeOrnament(kBaublePath, XPoint{0, 0});
    bauble->SetVariantA(2);
    const SharedBytes before = bauble->m_filmstrip->m_pictures[0].m_pixels; // keeps what it shows now
    bauble->SetVariantB(2);
    EXPECT_EQ(bauble->m_filmstrip->m_pictures[0].m_pixels, before);
}

int OpaqueCount(const FilmPicture& picture) {
    int count = 0;
    for (uint8_t p : picture.m_pixels) count += p != kTransparent;
    return count;
}

TEST_F(OrnamentToysTest, VariantBPicksTheStarsForm) {
    OrnamentToy* toy = MakeOrnament(kStarPath, XPoint{0, 0});
    std::set<std::vector<uint8_t>> forms;
    int opaque[kStarForms] = {};
    for (int32_t b = 0; b < kStarForms; ++b) {
        toy->SetVariantB(b);
        const SharedBytes& shown = toy->m_filmstrip->m_pictures[0].m_pixels;
        forms.insert({shown.begin(), shown.end()});
        opaque[b] = OpaqueCount(toy->m_filmstrip->m_pictures[0]);
    }
    EXPECT_EQ(forms.size(), 3u) << "three forms, three pictures";
    // Fuller stars have more points and shallower notches.
    EXPECT_LT(opaque[0], opaque[1]);
    EXPECT_LT(opaque[1], opaque[2]);
    // Any value names a form: 4 is the same form as 1.
    toy->SetVariantB(kStarForms + 1);
    const SharedBytes four = toy->m_filmstrip->m_pictures[0].m_pixels;
    toy->SetVariantB(1);
    EXPECT_EQ(four, toy->m_filmstrip->m_pictures[0].m_pixels);
}

TEST_F(OrnamentToysTest, TheCoinFlipMirrorsTheStar) {
    for (int32_t form = 0; form < kStarForms; ++form) {
        SCOPED_TRACE(form);
        OrnamentToy* toy = MakeOrnament(kStarPath, XPoint{0, 0});
        toy->SetVariantA(3);
        toy->SetVariantB(form);
        // Held by value so that it survives the redraw; the mirrored picture can be a reference,
        // as nothing redraws while it is in use.
        const FilmPicture upright = toy->m_filmstrip->m_pictures[0];
        // The tree writes the coin behind the star's back; the star shows it by the next frame.
        toy->m_coinFlip = -1;
        // Writing m_coinFlip does not redraw anything by itself; FixRects is the call that notices
        // the new side and changes the picture.
        toy->FixRects(false);
        const FilmPicture& mirrored = toy->m_filmstrip->m_pictures[0];
        // This guards the comparison below: a form that equalled its own mirror image would pass
        // it without any flip having happened.
        ASSERT_NE(mirrored.m_pixels, upright.m_pixels);
        // Mismatches are summed so that a wrong flip gives one failure and not one per pixel. In a
        // 31-wide row, x = 0 is compared with 30 and x = 15 with itself.
        int differing = 0;
        for (int y = 0; y < upright.m_height; ++y)
            for (int x = 0; x < upright.m_width; ++x)
                differing += mirrored.m_pixels[y * upright.m_width + x] !=
                             upright.m_pixels[y * upright.m_width + (upright.m_width - 1 - x)];
        EXPECT_EQ(differing, 0) << "the mirrored star is the upright one flipped left to right";
        toy->m_coinFlip = 0;
        toy->FixRects(false);
        EXPECT_EQ(toy->m_filmstrip->m_pictures[0].m_pixels, upright.m_pixels);
        // The next form starts in an empty scene with a new star; the pointer from this round is
        // not used after the reset.
        ResetScene();
    }
}

} // namespace

namespace {

// How many of the shown pictures (the first nine) of `a` and `b` are the very same bytes.
int SharedShown(const OrnamentToy* a, const OrnamentToy* b) {
    int shared = 0;
    for (size_t i = 0; i < 9; ++i)
        shared += a->m_filmstrip->m_pictures[i].m_pixels.SharesWith(b->m_filmstrip->m_pictures[i].m_pixels);
    return shared;
}

TEST_F(OrnamentToysTest, OrnamentsOfOneToyShareItsPicturesUntilOneShowsAnotherLook) {
    for (const ModuleRow& row : kModules) {
        SCOPED_TRACE(row.name);
        OrnamentToy* one = MakeOrnament(row.path, XPoint{0, 0});
        OrnamentToy* other = MakeOrnament(row.path, XPoint{100, 0});
        ASSERT_TRUE(one && other && one->m_filmstrip && other->m_filmstrip);
        ASSERT_NE(one->m_filmstrip, other->m_filmstrip) << "each plays a strip of its own";
        EXPECT_EQ(SharedShown(one, other), 9);
        const std::vector<FilmPicture> shownBefore(other->m_filmstrip->m_pictures.begin(),
                                                   other->m_filmstrip->m_pictures.begin() + 9);
        // Another colour: the one ornament shows its own pictures, the other what it showed.
        one->SetVariantA(2);
        EXPECT_EQ(SharedShown(one, other), 0);
        for (size_t i = 0; i < 9; ++i) {
            EXPECT_NE(one->m_filmstrip->m_pictures[i].m_pixels, shownBefore[i].m_pixels) << i;
            EXPECT_EQ(other->m_filmstrip->m_pictures[i].m_pixels, shownBefore[i].m_pixels) << i;
        }
        // The looks themselves stay shared, and an ornament made now shows the toy's own colours.
        const size_t pictures = one->m_filmstrip->m_pictures.size();
        for (size_t i = 9; i < pictures; ++i)
            EXPECT_TRUE(one->m_filmstrip->m_pictures[i].m_pixels.SharesWith(other->m_filmstrip->m_pictures[i].m_pixels))
                << i;
        OrnamentToy* later = MakeOrnament(row.path, XPoint{200, 0});
        EXPECT_EQ(SharedShown(later, other), 9);
        // Back in its own colours it shares again: nothing of its own is left.
        one->SetVariantA(0);
        EXPECT_EQ(SharedShown(one, other), 9);
        // A mirrored star shows the mirrored look, and only while it is mirrored.
        if (row.looks > 1) {
            other->m_coinFlip = -1;
            other->FixRects(false);
            EXPECT_EQ(SharedShown(one, other), 0);
            EXPECT_EQ(SharedShown(one, later), 9);
            other->m_coinFlip = 0;
            other->FixRects(false);
            EXPECT_EQ(SharedShown(one, other), 9);
        }
        ResetScene();
    }
}

TEST_F(OrnamentToysTest, AHundredOrnamentsInTheToysColoursHoldOneSetOfPicturesAndOnePalette) {
    std::vector<OrnamentToy*> made;
    for (int i = 0; i < 100; ++i) made.push_back(MakeOrnament(kBaublePath, XPoint{i, 0}));
    for (const OrnamentToy* toy : made) ASSERT_TRUE(toy && toy->m_filmstrip);
    // The rest picture in the toy's colours is one block, held by the strip the host loaded
    // (as its first look) and by every ornament twice: as its look and as what it shows.
    const SharedBytes& rest = made[0]->m_filmstrip->m_pictures[0].m_pixels;
    for (const OrnamentToy* toy : made) {
        EXPECT_TRUE(toy->m_filmstrip->m_pictures[0].m_pixels.SharesWith(rest));
        EXPECT_TRUE(toy->m_filmstrip->m_palette.SharesWith(made[0]->m_filmstrip->m_palette));
    }
    EXPECT_EQ(rest.Holders(), 1u + 2u * made.size());
}

} // namespace
