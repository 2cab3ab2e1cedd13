/*
 * Checks how JSON assets are loaded from disk and how their fields are read with typed accessors.
 * The loading tests write files into a scratch folder that stands in as the asset root, then load
 * them by a path without extension. The field and colour tests skip the disk and wrap JSON parsed
 * in memory. Failures are captured as message text, which must name the file or the field at fault
 * and must not leak the JSON library's own exception wording.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ScratchDir.h"
#include "engine/storage/Resources.h"
#include "support/AssetErrors.h"
#include "support/CaseName.h"

namespace {

// Redirects the global asset root for the length of one test. The root goes back to the real
// assets in TearDown, which runs before the member folder is destroyed, so it does not keep
// pointing at a deleted directory.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override { Resources::SetRoot(dir.path()); }
    void TearDown() override { Resources::SetRoot(SANDSCAN_ASSETS_DIR); }

    // Builds the full path as error messages print it, which is how tests can compare a message
    // from its first character.
    std::string File(const std::string& path) const { return (dir.path() / (path + ".json")).string(); }

    ScratchDir dir;
};

TEST_F(ResourcesTest, LoadsByPathOnceAndReadsTypedFields) {
    dir.Write("Data/Settings.json", R"({"levels": [{"capacity": 5, "price": 12.5, "name": "Small", "open": true}]})");
    const nlohmann::json& first = Resources::Load("Data/Settings");
    // Overwriting the file makes a second read from disk detectable: the same address must come
    // back, and the reads below still find the levels that the new content lacks.
    dir.Write("Data/Settings.json", "{}");
    EXPECT_EQ(&Resources::Load("Data/Settings"), &first);

    const AssetReader level = Resources::Read("Data/Settings")["levels"][0];
    EXPECT_EQ(level.Int("capacity"), 5);
    EXPECT_FLOAT_EQ(level.Float("price"), 12.5f);
    // An integer in the JSON is accepted where a float is asked for; the opposite direction is
    // refused when there is a fraction, as the "Fraction" case below shows.
    EXPECT_FLOAT_EQ(level.Float("capacity"), 5.f);
    EXPECT_EQ(level.String("name"), "Small");
    EXPECT_TRUE(level.Boolean("open"));
    EXPECT_EQ(level.Path(), "levels[0]");
    EXPECT_EQ(Resources::Read("Data/Settings")["levels"].Elements().size(), 1u);
}

TEST_F(ResourcesTest, MissingOrMalformedFileNamesTheFile) {
    EXPECT_EQ(AssetErrorOf([] { Resources::Load("Data/Missing"); }), File("Data/Missing") + ": asset not found");

    // The misspelt literal sits on the third line of the text, so the message must carry ":3:"
    // right after the file name.
    dir.Write("Data/Broken.json", "{\n  \"a\": 1,\n  \"b\": tru\n}\n");
    const std::string message = AssetErrorOf([] { Resources::Load("Data/Broken"); });
    EXPECT_TRUE(message.starts_with(File("Data/Broken") + ":3:")) << message;
    EXPECT_NE(message.find("malformed JSON"), std::string::npos) << message;
    EXPECT_EQ(message.find("json.exception"), std::string::npos) << message;
}

struct MalformedFile {
    const char* name;
    std::string text;  // empty: a folder stands where the file should be
    const char* problem;
};

class MalformedFileTest : public ResourcesTest, public ::testing::WithParamInterface<MalformedFile> {};

TEST_P(MalformedFileTest, ErrorNamesTheFile) {
    // Writing an empty file would test something else, so the empty text is taken as a signal to
    // create a directory named Odd.json.
    if (GetParam().text.empty()) {
        std::filesystem::create_directories(dir.path() / "Data" / "Odd.json");
    } else {
        dir.Write("Data/Odd.json", GetParam().text);
    }
    const std::string message = AssetErrorOf([] { Resources::Load("Data/Odd"); });
    // Only the file name and a colon are required here, because some problems have a position in
    // the text and others, such as a folder, have none.
    EXPECT_TRUE(message.starts_with(File("Data/Odd") + ":")) << message;
    EXPECT_NE(message.find(GetParam().problem), std::string::npos) << message;
    EXPECT_EQ(message.find("json.exception"), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MalformedFileTest,
    ::testing::Values(MalformedFile{"a folder", "", "asset is a folder"},
                      MalformedFile{"a number beyond double", R"({"price": 1e400})", "number overflow"},
                      // Deep enough to overflow the stack of a recursive reader in the sanitizer build.
                      MalformedFile{"arrays nested 5000 deep", std::string(5000, '[') + std::string(5000, ']'),
                                    "nested deeper than 128 levels"},
                      MalformedFile{"objects nested 200 deep in text",
                                    [] {
                                        std::string text = R"({"s": "[[[[", "x": )";
                                        for (int i = 0; i < 200; ++i) text += R"({"a": )";
                                        return text + "1" + std::string(201, '}');
                                    }(),
                                    ":1:"}),
    NamedCase{});

// One failing read: the callback receives the root reader and walks to the bad field itself, so a
// case can fail while indexing as well as while converting.
struct FieldCase {
    const char* label;
    std::function<void(const AssetReader&)> read;
    const char* message;
};

class AssetReaderTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(AssetReaderTest, ErrorNamesFileAndField) {
    // Entries 2, 3 and 4 hold a string, no capacity and a fraction, one for each failing case. The
    // value 3000000000 is a whole number but exceeds 2147483647, the largest 32-bit signed
    // integer.
    const nlohmann::json data = nlohmann::json::parse(R"({
        "backpackLevels": [{"capacity": 5}, {"capacity": 10}, {"capacity": "ten"}, {"price": 1}, {"capacity": 2.5}],
        "big": 3000000000
    })");
    // The file name is only a label for messages; the data comes from the text above.
    const AssetReader root("assets/Data/Settings.json", data);
    // The whole message is compared, so a change in wording, field path or punctuation fails the
    // case.
    EXPECT_EQ(AssetErrorOf([&] { GetParam().read(root); }), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AssetReaderTest,
    ::testing::Values(
        FieldCase{"WrongType", [](const AssetReader& r) { r["backpackLevels"][2].Int("capacity"); },
                  "assets/Data/Settings.json: field 'backpackLevels[2].capacity': expected an integer, found a string"},
        FieldCase{"MissingField", [](const AssetReader& r) { r["backpackLevels"][3].Int("capacity"); },
                  "assets/Data/Settings.json: field 'backpackLevels[3].capacity': missing"},
        FieldCase{"Fraction", [](const AssetReader& r) { r["backpackLevels"][4].Int("capacity"); },
                  "assets/Data/Settings.json: field 'backpackLevels[4].capacity': expected an integer, found a "
                  "number with a fraction"},
        FieldCase{"PastTheEnd", [](const AssetReader& r) { r["backpackLevels"][5]; },
                  "assets/Data/Settings.json: field 'backpackLevels[5]': missing (the array has 5 elements)"},
        FieldCase{"OutOfRange", [](const AssetReader& r) { r.Int("big"); },
                  "assets/Data/Settings.json: field 'big': integer out of range"},
        FieldCase{"NotAnArray", [](const AssetReader& r) { r.Size(); },
                  "assets/Data/Settings.json: top level: expected an array, found an object"},
        FieldCase{"CallerCheck", [](const AssetReader& r) { r["backpackLevels"].Fail("must hold 4 levels"); },
                  "assets/Data/Settings.json: field 'backpackLevels': must hold 4 levels"}),
    [](const auto& param) { return std::string(param.param.label); });

struct ColourCase {
    const char* name;
    const char* json;
    const char* message;
};

class MalformedColourTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(MalformedColourTest, IsRefusedNamingTheField) {
    const nlohmann::json data = nlohmann::json::parse(GetParam().json);
    // This reader is given no file name, so the check looks for the field part anywhere in the
    // message.
    const std::string message = AssetErrorOf([&] { AssetReader(data)["tint"].Colour(); });
    EXPECT_NE(message.find(std::string("field 'tint': ") + GetParam().message), std::string::npos) << message;
}

// The three text cases each have six characters after the hash, so a length check alone would let
// them through. Number parsers that accept signs or leading blanks would also read pairs such as
// "-1" or " 1". The list case uses 1e39, which fits a double but lies above the float maximum of
// about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedColourTest,
    ::testing::Values(ColourCase{"signed digits", R"({"tint": "#-1-1-1"})", "expected a colour"},
                      ColourCase{"a sign inside", R"({"tint": "#1-6C]2"})", "expected a colour"},
                      ColourCase{"blanks for digits", R"({"tint": "# 1 2 3"})", "expected a colour"},
                      ColourCase{"a channel beyond the float range", R"({"tint": [1e39, 0, 0]})",
                                 "number beyond the float range"}),
    NamedCase{});

// Hex pairs are divided by 255: 33 is 51, giving 0.2, and CC is 204, giving 0.8. The list has
// three numbers, so its alpha falls back to 1.
TEST(ColourTest, HexTextAndNumberListsAreRead) {
    const nlohmann::json data = nlohmann::json::parse(R"({"text": "#FF0033CC", "list": [0.5, 0.25, 1]})");
    const Color text = AssetReader(data)["text"].Colour();
    EXPECT_FLOAT_EQ(text.r, 1.f);
    EXPECT_FLOAT_EQ(text.g, 0.f);
    EXPECT_FLOAT_EQ(text.b, 0.2f);
    EXPECT_FLOAT_EQ(text.a, 0.8f);
    const Color list = AssetReader(data)["list"].Colour();
    EXPECT_FLOAT_EQ(list.g, 0.25f);
    EXPECT_FLOAT_EQ(list.a, 1.f);
}

}  // namespace
