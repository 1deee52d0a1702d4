// The two sample ornament toys: the contract the tree relies on, their modules' functions,
// their strips, and that the pictures show the variant values.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Allocator.h"
#include "BaubleModule.h"
#include "BaubleSprite.h"
#include "Filmstrip.h"
#include "ModuleLoader.h"
#include "OrnamentScene.h"
#include "OrnamentStrip.h"
#include "StarModule.h"
#include "StarSprite.h"
#include "TestHooks.h"
#include "ToyExports.h"
#include "ToyModule.h"
#include "ToyResourcesNative.h"

namespace {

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
};

const ModuleRow kModules[] = {
    {"bauble", kBaublePath, "Sprite_Bauble_X1", kBaubleExports.getDLLVersion,
     kBaubleExports.getLoadInfo, kBaubleExports.getFilmstrip, kBaubleExports.getSprite,
     kKindBauble, 25, 31},
    {"star", kStarPath, "Sprite_Star_X1", kStarExports.getDLLVersion, kStarExports.getLoadInfo,
     kStarExports.getFilmstrip, kStarExports.getSprite, kKindStar, 31, 35},
};

// The resources of a module as the stand-in loaded them.
const ModuleResources* ResourcesOf(const char* path)
{
    std::string error;
    ToyModule* module = LoadedToyModule(path, error);
    EXPECT_NE(module, nullptr) << error;
    return module ? module->Libraries()->m_module : nullptr;
}

// A library list that tells when it is deleted.
class WatchedList : public XLibraryList {
public:
    WatchedList(bool* deleted, const ModuleResources* resources)
        : XLibraryList(resources, "toys/Some.toy"), m_deleted(deleted) {}
    ~WatchedList() override { *m_deleted = true; }
    bool* m_deleted;
};

TEST_F(OrnamentToysTest, ModulesListOneObjectAndMakeItOnlyForLoadIndexZero)
{
    for (const ModuleRow& row : kModules) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.version(), kToyDllVersion);

        const ModuleResources* resources = ResourcesOf(row.path);
        ASSERT_NE(resources, nullptr);
        pfvector<LoadInfo> listed;
        bool deleted = false;
        EXPECT_TRUE(row.loadInfo(listed, kLoadFromScene, "", new WatchedList(&deleted, resources)));
        EXPECT_TRUE(deleted) << "GetLoadInfo owns the list it is given";
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_STREQ(listed[0].m_className, row.className);
        EXPECT_STREQ(listed[0].m_displayName, row.name[0] == 'b' ? "Bauble" : "Star");
        EXPECT_EQ(listed[0].m_loadIndex, 0);
        EXPECT_STREQ(listed[0].m_modulePath, "toys/Some.toy");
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
        const std::size_t blocks = VornLiveCount();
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

        for (int32_t index : {1, 4, -1}) {
            LoadInfo other = info;
            other.m_loadIndex = index;
            EXPECT_EQ(row.sprite(other, nullptr), nullptr) << index;
            EXPECT_EQ(row.filmstrip(other, &libraries), nullptr) << index;
        }
        VornFailFrom(1);
        EXPECT_EQ(row.sprite(info, nullptr), nullptr) << "no storage, no ornament";
        VornFailNever();
    }
}

TEST_F(OrnamentToysTest, VariantValuesComeBackUnchanged)
{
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

TEST_F(OrnamentToysTest, StripsHoldARestGroupAndAShortSwing)
{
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
        ASSERT_EQ(strip->m_pictures.size(), 9u);
        std::set<std::vector<uint8_t>> distinct;
        for (const FilmPicture& picture : strip->m_pictures) {
            ASSERT_EQ(picture.m_width, row.width);
            ASSERT_EQ(picture.m_height, row.height);
            ASSERT_EQ(picture.m_pixels.size(), static_cast<size_t>(row.width * row.height));
            // The hook stays put in every picture: the top row holds only the string.
            for (int x = 0; x < row.width; ++x)
                EXPECT_EQ(picture.m_pixels[x] != kOrnamentTransparent, x == row.width / 2) << x;
            EXPECT_EQ(picture.m_pixels.back(), kOrnamentTransparent);
            distinct.insert(picture.m_pixels);
        }
        // Rest, two leans each way and the straight frame that closes the swing.
        EXPECT_EQ(distinct.size(), 5u);
        EXPECT_EQ(toy->m_rect.Width(), row.width);
        EXPECT_EQ(toy->m_rect.Height(), row.height);
    }
}

// The palette indices of the rest picture that are not transparent.
std::set<int> SlotsOf(const Filmstrip* strip)
{
    std::set<int> slots;
    for (uint8_t p : strip->m_pictures[0].m_pixels)
        if (p != kOrnamentTransparent)
            slots.insert(p);
    return slots;
}

bool UsesRamp(const std::set<int>& slots, int colour)
{
    for (int shade = 0; shade < kRampShades; ++shade)
        if (slots.count(RampSlot(colour, shade)))
            return true;
    return false;
}

TEST_F(OrnamentToysTest, VariantAPicksTheColourOfBoth)
{
    struct Row {
        int32_t variantA;
        int colour;
    };
    const Row rows[] = {{0, 0}, {1, 1}, {5, 5}, {6, 0}, {-1, 5}, {13, 1}};
    for (const ModuleRow& module : kModules) {
        OrnamentToy* toy = MakeOrnament(module.path, XPoint{0, 0});
        for (const Row& row : rows) {
            toy->SetVariantA(row.variantA);
            const std::set<int> slots = SlotsOf(toy->m_filmstrip);
            for (int colour = 0; colour < kRampCount; ++colour)
                EXPECT_EQ(UsesRamp(slots, colour), colour == row.colour)
                    << module.name << " variant " << row.variantA << " colour " << colour;
        }
    }
}

TEST_F(OrnamentToysTest, VariantBOfTheBaubleChangesNothingItShows)
{
    OrnamentToy* bauble = MakeOrnament(kBaublePath, XPoint{0, 0});
    bauble->SetVariantA(2);
    const std::vector<uint8_t> before = bauble->m_filmstrip->m_pictures[0].m_pixels;
    bauble->SetVariantB(2);
    EXPECT_EQ(bauble->m_filmstrip->m_pictures[0].m_pixels, before);
}

int OpaqueCount(const FilmPicture& picture)
{
    int count = 0;
    for (uint8_t p : picture.m_pixels)
        count += p != kOrnamentTransparent;
    return count;
}

TEST_F(OrnamentToysTest, VariantBPicksTheStarsForm)
{
    OrnamentToy* toy = MakeOrnament(kStarPath, XPoint{0, 0});
    std::set<std::vector<uint8_t>> forms;
    int opaque[kStarFormCount] = {};
    for (int32_t b = 0; b < kStarFormCount; ++b) {
        toy->SetVariantB(b);
        forms.insert(toy->m_filmstrip->m_pictures[0].m_pixels);
        opaque[b] = OpaqueCount(toy->m_filmstrip->m_pictures[0]);
    }
    EXPECT_EQ(forms.size(), 3u) << "three forms, three pictures";
    // Fuller stars have more points and shallower notches.
    EXPECT_LT(opaque[kStarFivePoints], opaque[kStarSixPoints]);
    EXPECT_LT(opaque[kStarSixPoints], opaque[kStarEightPoints]);
    // Any value names a form: 4 is the same form as 1.
    toy->SetVariantB(kStarFormCount + 1);
    const std::vector<uint8_t> four = toy->m_filmstrip->m_pictures[0].m_pixels;
    toy->SetVariantB(1);
    EXPECT_EQ(four, toy->m_filmstrip->m_pictures[0].m_pixels);
}

TEST_F(OrnamentToysTest, TheCoinFlipMirrorsTheStar)
{
    for (int32_t form = 0; form < kStarFormCount; ++form) {
        SCOPED_TRACE(form);
        OrnamentToy* toy = MakeOrnament(kStarPath, XPoint{0, 0});
        toy->SetVariantA(3);
        toy->SetVariantB(form);
        const FilmPicture upright = toy->m_filmstrip->m_pictures[0];
        // The tree writes the coin behind the star's back; the star shows it by the next frame.
        toy->m_coinFlip = -1;
        toy->FixRects(false);
        const FilmPicture& mirrored = toy->m_filmstrip->m_pictures[0];
        ASSERT_NE(mirrored.m_pixels, upright.m_pixels);
        int differing = 0;
        for (int y = 0; y < upright.m_height; ++y)
            for (int x = 0; x < upright.m_width; ++x)
                differing += mirrored.m_pixels[y * upright.m_width + x] !=
                             upright.m_pixels[y * upright.m_width + (upright.m_width - 1 - x)];
        EXPECT_EQ(differing, 0) << "the mirrored star is the upright one flipped left to right";
        toy->m_coinFlip = 0;
        toy->FixRects(false);
        EXPECT_EQ(toy->m_filmstrip->m_pictures[0].m_pixels, upright.m_pixels);
        ResetScene();
    }
}

TEST_F(OrnamentToysTest, TheResourcesHoldWhatThePainterPaints)
{
    const BaubleLook baubleLook{0};
    const StarLook starLook{0, kStarFivePoints, false};
    struct Row {
        const char* name;
        const char* path;
        const OrnamentShape* shape;
        const void* look;
        Filmstrip* (*filmstrip)(LoadInfo&, XLibraryList*);
    };
    const Row rows[] = {
        {"bauble", kBaublePath, &kBaubleShape, &baubleLook, kBaubleExports.getFilmstrip},
        {"star", kStarPath, &kStarShape, &starLook, kStarExports.getFilmstrip},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        XLibraryList libraries(ResourcesOf(row.path), row.path);
        LoadInfo info{};
        Filmstrip* carried = row.filmstrip(info, &libraries);
        ASSERT_NE(carried, nullptr);
        Filmstrip* painted = BuildOrnamentStrip(*row.shape, row.look);
        EXPECT_EQ(carried->m_palette, painted->m_palette);
        ASSERT_EQ(carried->m_entries.size(), painted->m_entries.size());
        for (size_t e = 0; e < carried->m_entries.size(); ++e) {
            EXPECT_STREQ(carried->m_entries[e].m_name, painted->m_entries[e].m_name) << e;
            EXPECT_EQ(carried->m_entries[e].m_firstPicture, painted->m_entries[e].m_firstPicture);
            EXPECT_EQ(carried->m_entries[e].m_pictureCount, painted->m_entries[e].m_pictureCount);
            EXPECT_EQ(carried->m_entries[e].m_rect.Width(), row.shape->width);
            EXPECT_EQ(carried->m_entries[e].m_rect.Height(), row.shape->height);
        }
        ASSERT_EQ(carried->m_pictures.size(), painted->m_pictures.size());
        for (size_t p = 0; p < carried->m_pictures.size(); ++p)
            EXPECT_EQ(carried->m_pictures[p].m_pixels, painted->m_pictures[p].m_pixels)
                << "picture " << p;
        delete carried;
        delete painted;
    }
}

} // namespace
