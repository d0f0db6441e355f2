// The fuzz target's checks over its stored corpus and the shipped collection, in every build.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/lif_checks.h"

namespace fs = std::filesystem;

namespace {

void CheckFolder(const fs::path& folder) {
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        EXPECT_EQ(CheckLifReading(content.str()), "") << entry.path();
        ++files;
    }
    EXPECT_GT(files, 0) << folder << " holds no inputs";
}

TEST(LifCorpus, StoredInputs) {
    CheckFolder(fs::path(VIVARIX_SOURCE_DIR) / "fuzz/corpus");
}

TEST(LifCorpus, Collection) {
    CheckFolder(fs::path(VIVARIX_SOURCE_DIR) / "patterns/collection");
}

} // namespace
