// Every committed input of every fuzz target (the seeds and the inputs that once found a fault) runs through the
// target's own function in the normal suite.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/FuzzTargets.h"
#include "support/CaseName.h"

namespace fs = std::filesystem;

namespace {

class FuzzCorpusTest : public ::testing::TestWithParam<Fuzz::Target> {};

TEST_P(FuzzCorpusTest, EveryCommittedInputRunsWithoutAFault) {
    const fs::path folder = fs::path(SANDSCAN_FUZZ_CORPUS) / GetParam().name;
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    ASSERT_FALSE(files.empty()) << folder << " holds no inputs";
    for (const fs::path& file : files) {
        std::ifstream stream(file, std::ios::binary);
        const std::vector<uint8_t> input{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
        EXPECT_NO_THROW(GetParam().run(input)) << file;
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpusTest, ::testing::ValuesIn(Fuzz::Targets().begin(), Fuzz::Targets().end()),
                         NamedCase{});

}  // namespace
