// The fuzz target's checks over its stored corpus and the shipped collection, in every build.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/lif_checks.h"

namespace fs = std::filesystem;

namespace {

// `check` gets each file's name and content.
template <typename Check> void CheckFolder(const fs::path& folder, Check check) {
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        EXPECT_EQ(check(entry.path().filename().string(), content.str()), "") << entry.path();
        ++files;
    }
    EXPECT_GT(files, 0) << folder << " holds no inputs";
}

TEST(LifCorpus, StoredInputs) {
    CheckFolder(fs::path(VIVARIX_SOURCE_DIR) / "fuzz/corpus",
                [](const std::string&, const std::string& input) { return CheckFuzzInput(input); });
}

TEST(LifCorpus, Collection) {
    CheckFolder(fs::path(VIVARIX_SOURCE_DIR) / "patterns/collection", CheckPatternReading);
}

} // namespace
