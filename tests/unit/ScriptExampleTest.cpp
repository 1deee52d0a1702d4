// The example at the top of SceneScript.h, read from the header as it stands, parses and runs
// on the stand-in with the linked toys: the documentation cannot drift from the commands.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "SceneScript.h"
#include "StandinSceneDriver.h"
#include "StandinTest.h"

namespace {

// The first block of comment lines indented by three blanks, without the comment marks.
std::string ExampleOf(const std::string& header) {
    std::ifstream in(header);
    std::string line, example;
    bool inside = false;
    while (std::getline(in, line)) {
        const bool exampleLine = line.rfind("//   ", 0) == 0;
        if (exampleLine)
            example += line.substr(5) + "\n";
        else if (inside)
            break;
        inside = exampleLine;
    }
    return example;
}

class ScriptExampleTest : public StandinTest {
protected:
    StandinSceneDriver driver;
};

TEST_F(ScriptExampleTest, TheHeadersExampleRuns) {
    const std::string example = ExampleOf(std::string(YW_SOURCE_DIR) + "/standin/script/SceneScript.h");
    ASSERT_NE(example.find("create fir toys/Yulewood.toy"), std::string::npos) << example;
    Script script;
    ScriptError error;
    ASSERT_TRUE(ParseScript("SceneScript.h", example, script, error)) << error.Message();
    std::ostringstream notes;
    ScriptContext context{driver, {}, {0, 0}, &notes};
    EXPECT_TRUE(RunScript(script, context, error)) << error.Message() << "\n" << example;
}

} // namespace
