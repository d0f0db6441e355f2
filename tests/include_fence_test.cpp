// The include fence: every include in the sources names a header by its path from the top of
// the tree, climbs no folder, and reaches only the targets that its own target links. A quoted
// include finds the includer's own folder first, whatever the include trees of the build allow,
// so the build alone cannot hold the fence.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Headers are looked up below this folder and the walk starts here; the build supplies it as a
// macro.
const fs::path SourceRoot = VIVARIX_SOURCE_DIR;

// Holds direct links only; Fence::Reach follows them further.
struct Target {
    bool library = false;
    std::vector<std::string> links; // the project's targets only
};

// What CMake links, as the build wrote it (include_fence.txt: target, type, links, files).
struct Fence {
    // Each name in a target's `links` must also be a key here, since Reach looks it up with at(),
    // which throws otherwise. ReadFence keeps this by filtering the links.
    std::map<std::string, Target> targets;
    // Keys are paths from the top with forward slashes, such as "engine/grid.h". A file may be
    // listed by several targets, which are kept in the order of the lines read.
    std::map<std::string, std::vector<std::string>> owners; // file -> the targets listing it

    // The targets a file of `target` may reach: itself and all it links, however deep.
    std::set<std::string> Reach(const std::string& target) const {
        std::set<std::string> reached;
        std::vector<std::string> pending{target};
        while (!pending.empty()) {
            // A copy, because pop_back destroys the element it came from.
            const std::string name = pending.back();
            pending.pop_back();
            // A target met before is not expanded again, so shared dependencies cost nothing and a
            // circle of links still ends.
            if (!reached.insert(name).second) {
                continue;
            }
            for (const std::string& link : targets.at(name).links) {
                pending.push_back(link);
            }
        }
        return reached;
    }
};

// Splits a CMake list at its semicolons and drops empty items: "a;;b;" gives a and b, and an empty
// string gives no items.
std::vector<std::string> SplitList(const std::string& list) {
    std::vector<std::string> items;
    std::istringstream in(list);
    for (std::string item; std::getline(in, item, ';');) {
        if (!item.empty()) {
            items.push_back(item);
        }
    }
    return items;
}

// Works in two passes, because a line may link a target that is described only further down. A
// file that cannot be opened gives an empty fence without an error here; the test of the layers
// then fails on its first assertion.
Fence ReadFence() {
    Fence fence;
    std::ifstream in(fs::path(VIVARIX_BINARY_DIR) / "include_fence.txt");
    std::map<std::string, std::vector<std::string>> all_links;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string name, type, links, files;
        // Fields are parted by tabs, so an empty list of links still leaves the files in the
        // fourth field.
        std::getline(fields, name, '\t');
        std::getline(fields, type, '\t');
        std::getline(fields, links, '\t');
        std::getline(fields, files, '\t');
        // Everything that is not an executable counts as a library, whatever kind of library CMake
        // calls it.
        fence.targets[name].library = type != "EXECUTABLE";
        all_links[name] = SplitList(links);
        for (const std::string& file : SplitList(files)) {
            fence.owners[file].push_back(name);
        }
    }
    // Imported targets (SDL2::SDL2, GTest::gtest_main) are no part of the fence.
    for (const auto& [name, links] : all_links) {
        for (const std::string& link : links) {
            // Known only now that every line has been read; during the first pass a target further
            // down would have looked like an imported one.
            if (fence.targets.contains(link)) {
                fence.targets[name].links.push_back(link);
            }
        }
    }
    return fence;
}

// Read at the first call and then shared by the tests, which get it const and so cannot disturb
// one another.
const Fence& TheFence() {
    static const Fence fence = ReadFence();
    return fence;
}

// What follows `#include` and the blanks after it on `line`; nothing where the line is no include
// line. (Read by hand: GCC 12's optimised sanitizer build reports std::regex's own code.)
std::optional<std::string_view> AfterInclude(std::string_view line) {
    constexpr std::string_view Blanks = " \t\r\f\v";
    constexpr std::string_view Include = "include";
    std::size_t at = line.find_first_not_of(Blanks);
    if (at == std::string_view::npos || line[at] != '#') {
        return std::nullopt;
    }
    at = line.find_first_not_of(Blanks, at + 1);
    if (at == std::string_view::npos || line.substr(at, Include.size()) != Include) {
        return std::nullopt;
    }
    at = line.find_first_not_of(Blanks, at + Include.size());
    return at == std::string_view::npos ? std::string_view() : line.substr(at);
}

// Why an include line of the file `includer` (a path from the top) breaks the fence; empty
// when it holds.
std::string IncludeFault(const Fence& fence, const std::string& includer, const std::string& line) {
    const std::optional<std::string_view> rest = AfterInclude(line);
    const std::size_t end = rest ? rest->find_first_of("\">", 1) : std::string_view::npos;
    if (end == std::string_view::npos || (rest->front() != '"' && rest->front() != '<')) {
        return "names no header in quotes or angle brackets";
    }
    const bool quoted = rest->front() == '"';
    const fs::path header = rest->substr(1, end - 1);
    for (const fs::path& part : header) {
        if (part == "..") {
            return "climbs out of a folder";
        }
    }
    const bool in_tree = fs::is_regular_file(SourceRoot / header);
    if (!quoted) {
        return in_tree ? "names a header of the project in angle brackets" : "";
    }
    if (!in_tree) {
        return "does not name the header by its path from the top of the tree";
    }
    const auto includer_owners = fence.owners.find(includer);
    if (includer_owners == fence.owners.end()) {
        return ""; // no target builds the file in this configuration (the web page's)
    }
    const auto header_owners = fence.owners.find(header.generic_string());
    for (const std::string& target : includer_owners->second) {
        if (header_owners == fence.owners.end()) {
            if (fence.targets.at(target).library) {
                return "reaches a header that no library lists, from " + target;
            }
            continue;
        }
        const std::set<std::string> reach = fence.Reach(target);
        bool reached = false;
        for (const std::string& owner : header_owners->second) {
            reached = reached || reach.contains(owner);
        }
        if (!reached) {
            return "reaches " + header_owners->second.front() + " from " + target +
                   ", which does not link it";
        }
    }
    return "";
}

// The match is exact: other endings, such as .hpp or .inl, are not walked.
bool IsSourceFile(const fs::path& path) {
    return path.extension() == ".cpp" || path.extension() == ".h";
}

// The folders that hold no sources of the project: hidden ones, build trees, npm's.
bool IsSkippedFolder(const fs::path& folder) {
    // Only the last component counts, and "build" is a prefix: build-debug is skipped, and so
    // would a source folder named builders be.
    const std::string name = folder.filename().string();
    return name.starts_with('.') || name.starts_with("build") || name == "node_modules";
}

TEST(IncludeFence, TheBuildWroteTheLayers) {
    const Fence& fence = TheFence();
    ASSERT_TRUE(fence.targets.contains("vivarix_engine"));
    EXPECT_TRUE(fence.targets.at("vivarix_engine").library);
    EXPECT_EQ(fence.Reach("vivarix_engine"),
              (std::set<std::string>{"vivarix_engine", "vivarix_screen"}));
    EXPECT_TRUE(fence.Reach("vivarix_ui").contains("vivarix_dos_text"));
    EXPECT_FALSE(fence.Reach("vivarix_platform").contains("vivarix_pictures"));
    EXPECT_FALSE(fence.Reach("vivarix_platform").contains("vivarix_whole_file"));
    EXPECT_TRUE(fence.Reach("vivarix_pictures").contains("vivarix_whole_file"));
    EXPECT_TRUE(fence.Reach("vivarix_pattern_dialogs").contains("vivarix_whole_file"));
    EXPECT_EQ(fence.owners.at("engine/grid.h"), std::vector<std::string>{"vivarix_engine"});
}

// Every form of a wrong-way include, and the forms that hold.
TEST(IncludeFence, JudgesEachForm) {
    struct Case {
        const char* includer;
        const char* line;
        const char* fault; // a part of the reason; empty: the include holds
    };
    const Case cases[] = {
        {"engine/grid.cpp", R"(#include "../ui/program.h")", "climbs out of a folder"},
        {"engine/grid.cpp", R"(#include "engine/../ui/program.h")", "climbs out of a folder"},
        {"platform/pc/bios.cpp", R"(#include "png.h")", "by its path from the top"},
        {"platform/pc/bios.cpp", R"(#include "headless/script.h")", "by its path from the top"},
        {"platform/screen/screen_buffer.cpp", R"(#include "bios.h")", "by its path from the top"},
        {"patterns/read_dialog.cpp", R"(#include "formats/lif_format.h")",
         "by its path from the top"},
        {"platform/pc/bios.cpp", R"(#include "platform/pictures/png.h")",
         "reaches vivarix_pictures from vivarix_platform"},
        {"platform/screen/screen_buffer.cpp", R"(#include "platform/pc/bios.h")",
         "reaches vivarix_platform from vivarix_screen"},
        {"engine/grid.cpp", R"(#  include "ui/program.h")", "reaches vivarix_ui"},
        {"platform/pc/files.cpp", R"(#include "platform/whole_file/whole_file.h")",
         "reaches vivarix_whole_file from vivarix_platform"},
        {"platform/pc/console.cpp", R"(#include "platform/desktop/desktop.h")",
         "reaches vivarix_desktop from vivarix_platform"},
        {"platform/pc/console.cpp", R"(#include "frontends/headless/headless.h")",
         "reaches vivarix_headless from vivarix_platform"},
        {"frontends/headless/runner.cpp", R"(#include "frontends/window/window.h")",
         "reaches vivarix "},
        {"frontends/window/window.cpp", R"(#include "frontends/headless/headless.h")",
         "reaches vivarix_headless from vivarix"},
        {"engine/step_avx512.cpp", R"(#include "display/text.h")",
         "reaches vivarix_display from vivarix_engine"},
        {"engine/grid.cpp", R"(#include <ui/program.h>)", "in angle brackets"},
        {"engine/grid.cpp", R"(#include "tests/support/fields.h")",
         "no library lists, from vivarix_engine"},
        {"engine/grid.cpp", "#include GRID_HEADER", "names no header"},
        {"engine/grid.cpp", R"(#include "engine/grid.h")", ""},
        {"engine/grid.cpp", R"(#include "platform/screen/screen_buffer.h")", ""},
        {"ui/program.cpp", R"(#include "platform/dos_text/dos_text.h")", ""},
        {"platform/pictures/png.cpp", "#include <png.h>", ""},
        {"platform/pictures/png.cpp", R"(#include "platform/whole_file/whole_file.h")", ""},
        {"tests/grid_test.cpp", R"(#include "tests/support/fields.h")", ""},
        {"tests/window/keyboard_test.cpp", R"(#include "frontends/window/keyboard.h")", ""},
    };
    for (const Case& c : cases) {
        const std::string fault = IncludeFault(TheFence(), c.includer, c.line);
        if (*c.fault == '\0') {
            EXPECT_EQ(fault, "") << c.includer << ": " << c.line;
        } else {
            EXPECT_NE(fault.find(c.fault), std::string::npos)
                << c.includer << ": " << c.line << " gave \"" << fault << '"';
        }
    }
}

TEST(IncludeFence, HoldsForEveryIncludeInTheSources) {
    std::vector<std::string> faults;
    int files = 0;
    for (auto entry = fs::recursive_directory_iterator(SourceRoot);
         entry != fs::recursive_directory_iterator(); ++entry) {
        if (entry->is_directory() && IsSkippedFolder(entry->path())) {
            entry.disable_recursion_pending();
            continue;
        }
        if (!entry->is_regular_file() || !IsSourceFile(entry->path())) {
            continue;
        }
        ++files;
        const std::string includer = entry->path().lexically_relative(SourceRoot).generic_string();
        std::ifstream in(entry->path());
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            if (!AfterInclude(line)) {
                continue;
            }
            const std::string fault = IncludeFault(TheFence(), includer, line);
            if (!fault.empty()) {
                faults.push_back(includer + ":" + std::to_string(number) + ": " + line + ": " +
                                 fault);
            }
        }
    }
    EXPECT_GT(files, 100); // the walk found the tree
    for (const std::string& fault : faults) {
        ADD_FAILURE() << fault;
    }
}

} // namespace
