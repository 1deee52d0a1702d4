// The scene-file reader over any text: a refusal says on which line and what was expected; a
// file it takes is written again, read back to the same scene, and written the same way.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "SceneFile.h"

namespace {

bool SameSprite(const SavedSprite& a, const SavedSprite& b) {
    return a.instanceId == b.instanceId && a.area == b.area && a.drawPoint == b.drawPoint &&
           a.loadIndex == b.loadIndex && a.flags == b.flags && a.physical == b.physical && a.saveable == b.saveable &&
           a.grabable == b.grabable && a.shelved == b.shelved && a.label == b.label && a.modulePath == b.modulePath;
}

bool SameScene(const SavedScene& a, const SavedScene& b) {
    if (a.shownArea != b.shownArea || a.sprites.size() != b.sprites.size()) return false;
    for (std::size_t i = 0; i < a.sprites.size(); ++i) {
        if (!SameSprite(a.sprites[i], b.sprites[i])) return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    SavedScene scene;
    SceneFileError error;
    if (!ParseSceneFile(text, scene, error)) {
        FUZZ_CHECK(error.line >= 1, "a refusal names a line");
        FUZZ_CHECK(!error.expected.empty(), "a refusal says what was expected");
        return 0;
    }
    const std::string written = FormatSceneFile(scene);
    SavedScene again;
    FUZZ_CHECK(ParseSceneFile(written, again, error), "a scene that was read is written so that it reads back");
    FUZZ_CHECK(SameScene(scene, again), "reading it back gives the same scene");
    FUZZ_CHECK(FormatSceneFile(again) == written, "writing it again gives the same text");
    return 0;
}
