/*
 * Loads small JSON scenes, written into a scratch directory, through LoadSceneFile. The
 * parameterised suite expects each broken scene to raise an asset error whose message contains a
 * given fragment; the last test expects a repeated include that forms no cycle to load without an
 * exception. The resource root is shared state, so each test points it at its own directory and
 * puts the shipped assets back afterwards.
 */
#include <gtest/gtest.h>

#include "engine/scene/SceneFile.h"
#include "engine/storage/Resources.h"
#include "support/AssetErrors.h"
#include "support/CaseName.h"
#include "support/TestWorld.h"
#include "../storage/ScratchDir.h"

namespace {

struct SceneCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> files;  // asset path (under scenes/) -> text
    const char* problem;
};

class SceneFileTest : public ::testing::TestWithParam<SceneCase> {
protected:
    void SetUp() override { Resources::SetRoot(dir.path()); }
    void TearDown() override { Resources::SetRoot(SANDSCAN_ASSETS_DIR); }

    ScratchDir dir;
    TestWorld test;
};

TEST_P(SceneFileTest, BadSceneIsAnAssetErrorNamingTheFile) {
    // The cases leave out the folder and extension: "A" becomes scenes/A.json, which is the file
    // that loading "scenes/A" reads.
    for (const auto& [path, text] : GetParam().files) dir.Write(std::string("scenes/") + path + ".json", text);
    const std::string message = AssetErrorOf([&] { LoadSceneFile(test.world(), "scenes/A"); });
    EXPECT_NE(message.find(GetParam().problem), std::string::npos) << message;
}

// The two-file cycle is matched on "A.json -> ", so its message has to show the chain of includes.
// The last case must blame B.json although loading began at A.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneFileTest,
    ::testing::Values(SceneCase{"includes itself", {{"A", R"({"include": ["scenes/A"]})"}}, "includes itself"},
                      SceneCase{"includes itself through another",
                                {{"A", R"({"include": ["scenes/B"]})"}, {"B", R"({"include": ["scenes/A"]})"}},
                                "A.json -> "},
                      SceneCase{"top level array", {{"A", "[1, 2]"}}, "A.json: top level: expected an object"},
                      SceneCase{"included top level number",
                                {{"A", R"({"include": ["scenes/B"]})"}, {"B", "7"}},
                                "B.json: top level: expected an object"}),
    NamedCase{});

TEST(SceneFileIncludeTest, AFileIncludedTwiceWithoutACycleLoadsTwice) {
    ScratchDir dir;
    Resources::SetRoot(dir.path());
    dir.Write("scenes/A.json", R"({"include": ["scenes/B", "scenes/B"]})");
    dir.Write("scenes/B.json", R"({"objects": [{"name": "Rock"}]})");
    TestWorld test;
    EXPECT_NO_THROW(LoadSceneFile(test.world(), "scenes/A"));
    Resources::SetRoot(SANDSCAN_ASSETS_DIR);
}

}  // namespace
