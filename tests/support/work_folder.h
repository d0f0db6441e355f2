#pragma once
// The fixture of the tests of the host's files, read and written whole.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/pc/files.h"
#include "tests/support/scratch_files.h"

// A scratch folder that is the current folder while a test runs, with a pattern collection
// of its own beside it.
class WorkFolderTest : public testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(root_ / "work");
        std::filesystem::create_directories(root_ / "collection");
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(root_ / "work");
        SetCollectionFolder((root_ / "collection").string());
    }
    void TearDown() override {
        SetCollectionFolder("");
        std::filesystem::current_path(previous_);
    }

    // The files in the current folder, by name.
    std::vector<std::string> WorkFiles() const {
        return scratch_files::FolderNames(root_ / "work");
    }

    scratch_files::ScratchFolder root_;
    std::filesystem::path previous_;
};
