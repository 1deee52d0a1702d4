// The scene-script parser over any text: it takes the script or refuses it with a message
// that names the file and the line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "SceneScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Script script;
    ScriptError error;
    if (ParseScript("fuzz.scene", text, script, error)) {
        for (const ScriptLine& line : script.lines) {
            FUZZ_CHECK(line.command != nullptr, "every line taken has its command");
            FUZZ_CHECK(line.numbers.size() == line.words.size(), "every argument has its number slot");
        }
        return 0;
    }
    FUZZ_CHECK(error.line >= 1, "a refusal names a line");
    FUZZ_CHECK(error.Message().rfind("fuzz.scene:", 0) == 0, "a refusal names the file");
    return 0;
}
