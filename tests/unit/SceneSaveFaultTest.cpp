// Saving a scene over an older one with a fault at each step of the save (a full disk, no
// permission, a file-size limit, the program killed): afterwards the saved file opens as exactly
// the old scene or exactly the new one, never the old sprites with the new instance data, the
// failure says why in words, and a failed save leaves the scene open.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "DataFile.h"
#include "DataFileStore.h"
#include "FileFaults.h"
#include "FileReplace.h"
#include "Scene.h"
#include "ScratchPath.h"
#include "StandinSceneDriver.h"
#include "StandinTest.h"

namespace {

// What a scene is, for comparing: every sprite's id, module, place and area, and the store.
struct SceneImage {
    std::vector<std::string> sprites;
    std::vector<uint8_t> store;
    bool operator==(const SceneImage& other) const { return sprites == other.sprites && store == other.store; }
};

SceneImage Image(StandinSceneDriver& driver) {
    SceneImage image;
    for (const SpriteFacts& f : driver.LiveSprites())
        image.sprites.push_back("#" + std::to_string(f.instanceId) + " " + f.modulePath + " " + f.area + " " +
                                std::to_string(f.drawPoint.x) + "," + std::to_string(f.drawPoint.y));
    image.store = EncodeDataFile(g_DataFile);
    return image;
}

class SceneSaveFaultTest : public StandinTest {
protected:
    void SetUp() override {
        StandinTest::SetUp();
        m_path = ScratchPath(".saved");
    }
    void TearDown() override {
        SetFileFaultSwitch(nullptr);
        std::remove(m_path.c_str());
        std::remove(TemporaryPathFor(m_path).c_str());
        StandinTest::TearDown();
    }

    // The old scene: one bauble and a shelved star; its store says "old".
    void MakeOldScene() {
        ClearDataFile(g_DataFile);
        m_driver.CreateSprite("toys/Bauble.toy", 0, {40, 100});
        m_driver.Shelve(m_driver.CreateSprite("toys/Star.toy", 0, {200, 300}));
        g_DataFile.SetInstData("Notes", "old", 3, 3);
    }
    // The new one: two baubles and a star elsewhere, and other entries.
    void MakeNewScene() {
        ClearDataFile(g_DataFile);
        m_driver.CreateSprite("toys/Bauble.toy", 0, {500, 60});
        m_driver.CreateSprite("toys/Bauble.toy", 0, {520, 80});
        m_driver.CreateSprite("toys/Star.toy", 0, {700, 400});
        g_DataFile.SetInstData("Notes", "new!", 4, 3);
        g_DataFile.SetInstData("More notes", "x", 1, 3);
    }
    SceneImage SavedImage() {
        m_driver.OpenScene(m_path);
        SceneImage image = Image(m_driver);
        m_driver.CloseScene();
        return image;
    }

    StandinSceneDriver m_driver;
    std::string m_path;
};

TEST_F(SceneSaveFaultTest, AFaultAtAnyStepOpensAsTheOldSceneOrTheNewOneNeverAMix) {
    MakeNewScene();
    m_driver.SaveScene(m_path, {});
    const SceneImage newImage = SavedImage();
    MakeOldScene();
    m_driver.SaveScene(m_path, {});
    const SceneImage oldImage = SavedImage();
    ASSERT_FALSE(oldImage == newImage);

    // Every step a save of the new scene makes, in order.
    MakeNewScene();
    std::vector<FileStep> steps;
    SetFileFaultSwitch([&](FileStep step, const std::string&) {
        steps.push_back(step);
        return FileFault::kNone;
    });
    const std::string spare = m_path + ".spare";
    m_driver.SaveScene(spare, {});
    SetFileFaultSwitch(nullptr);
    std::remove(spare.c_str());
    ASSERT_GE(steps.size(), 6u);

    int oldSeen = 0, newSeen = 0;
    for (const FileFaultCase& f : kFileFaultCases) {
        for (std::size_t at = 0; at < steps.size(); ++at) {
            const std::string row = std::string(FileStepName(steps[at])) + " #" + std::to_string(at) + ", " + f.words;
            MakeOldScene();
            m_driver.SaveScene(m_path, {});
            std::remove(TemporaryPathFor(m_path).c_str());
            MakeNewScene();
            const SceneImage before = Image(m_driver);

            std::size_t step = 0;
            SetFileFaultSwitch([&](FileStep, const std::string&) { return step++ == at ? f.fault : FileFault::kNone; });
            std::string error;
            try {
                m_driver.SaveScene(m_path, {});
            } catch (const ScriptFailure& failure) {
                error = failure.found;
            }
            SetFileFaultSwitch(nullptr);
            if (!error.empty()) {
                EXPECT_NE(error.find(": " + std::string(f.words) + " ("), std::string::npos) << row << ": " << error;
                EXPECT_NE(error.find("the scene is still open"), std::string::npos) << row << ": " << error;
                EXPECT_EQ(Image(m_driver).sprites, before.sprites) << row << ": the failed save lost the scene";
            }
            m_driver.CloseScene();

            const SceneImage opened = SavedImage();
            const bool isOld = opened == oldImage, isNew = opened == newImage;
            EXPECT_TRUE(isOld || isNew) << row << ": the saved scene opens as a mix";
            EXPECT_EQ(isNew, error.empty() || steps[at] == FileStep::kSyncFolder) << row;
            oldSeen += isOld;
            newSeen += isNew;
        }
    }
    EXPECT_GT(oldSeen, 0);
    EXPECT_GT(newSeen, 0);
}

} // namespace
