#pragma once
// Runs the pattern dialogs headless on a field that the test sets up, in a scratch folder,
// and reads back what they printed and what they left in the field.

#include <stdlib.h>

#include <algorithm>
#include <compare>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "display/video.h"
#include "engine/grid.h"
#include "patterns/lif_format.h"
#include "platform/headless/headless.h"

namespace lif_test {

namespace fs = std::filesystem;

struct Cell {
    int x;
    int y;
    auto operator<=>(const Cell&) const = default;
};

class ScratchFolder {
  public:
    ScratchFolder() {
        char name[] = "/tmp/vivarix-lif-XXXXXX";
        path_ = mkdtemp(name);
    }
    ~ScratchFolder() { fs::remove_all(path_); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& path() const { return path_; }
    fs::path operator/(std::string_view name) const { return path_ / name; }

  private:
    fs::path path_;
};

inline void WriteFile(const fs::path& path, std::string_view content) {
    std::ofstream out(path, std::ios::binary);
    out << content;
}

inline std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<std::string> FolderNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

inline std::string Repeat(std::string_view key, int times) {
    std::string keys;
    for (int i = 0; i < times; ++i) {
        keys += key;
    }
    return keys;
}

inline bool RowMajor(Cell a, Cell b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
}

inline std::vector<Cell> Shifted(std::vector<Cell> cells, int x, int y) {
    for (Cell& c : cells) {
        c.x += x;
        c.y += y;
    }
    return cells;
}

// The live cells of a pattern read from a file, sorted by row, then column.
inline std::vector<Cell> PatternCells(const LifPattern& pattern) {
    std::vector<Cell> cells;
    for (int dy = 0; dy < LifRows; ++dy) {
        for (int dx = 0; dx < LifColumns; ++dx) {
            if (IsLive(pattern, dx, dy)) {
                cells.push_back({dx, dy});
            }
        }
    }
    return cells;
}

// The nibble of (x, y) in one of the 4000-word copies of the field.
inline int Nibble(const std::uint16_t* words, int x, int y) {
    static constexpr int Shift[4] = {4, 0, 12, 8};
    return (words[40 * y + x / 4] >> Shift[x % 4]) & 15;
}

// The live cells of a copy of the field, sorted by row, then column.
inline std::vector<Cell> LiveCells(const std::uint16_t* words) {
    std::vector<Cell> cells;
    for (int y = 0; y < GridRows; ++y) {
        for (int x = 0; x < GridColumns; ++x) {
            if (Nibble(words, x, y) & 8) {
                cells.push_back({x, y});
            }
        }
    }
    std::sort(cells.begin(), cells.end(), RowMajor);
    return cells;
}

// No mark and no stray bit left in the reference picture, and WorkGrid agrees with it.
inline bool FieldIsClean() {
    for (int k = 0; k < GridWords; ++k) {
        if ((SavedScreen[k] & 0x7777) != 0 || WorkGrid[k] != SavedScreen[k]) {
            return false;
        }
    }
    return true;
}

struct DialogRun {
    int exit_status;
    std::string printed; // every character the teletype drew, in order
};

namespace detail {
inline void (*dialog)();
inline std::vector<Cell> cells;
inline std::uint16_t field_before[GridWords];

inline void Entry() {
    SetVideoMode(4);
    ClearGrid();
    for (Cell c : cells) {
        SetCell(static_cast<std::uint8_t>(c.x), static_cast<std::uint8_t>(c.y));
    }
    std::copy(SavedScreen, SavedScreen + GridWords, field_before);
    dialog();
}

// The character of a traced teletype call, "int 10h AX=0Exx ...", or -1.
inline int TeletypeChar(const std::string& line) {
    constexpr std::string_view Prefix = "int 10h AX=0E";
    if (line.compare(0, Prefix.size(), Prefix) != 0) {
        return -1;
    }
    return std::stoi(line.substr(Prefix.size(), 2), nullptr, 16);
}
} // namespace detail

// The field as the dialog found it.
inline bool FieldUnchanged() {
    return std::equal(SavedScreen, SavedScreen + GridWords, detail::field_before);
}

// Runs `dialog` over a field holding `cells`, typing `keys`, with `folder` as the current one.
inline DialogRun RunDialog(void (*dialog)(), std::vector<Cell> cells, const std::string& keys,
                           const fs::path& folder,
                           std::function<void(std::string_view)> on_check = {}) {
    detail::dialog = dialog;
    detail::cells = std::move(cells);
    HeadlessOptions options;
    options.keys = keys;
    options.dir = folder.string();
    options.keep_trace = true;
    options.on_check = std::move(on_check);
    HeadlessResult result = RunHeadless(options, detail::Entry);
    DialogRun run{result.exit_status, {}};
    for (const std::string& line : result.trace) {
        int c = detail::TeletypeChar(line);
        if (c >= 0) {
            run.printed += static_cast<char>(c);
        }
    }
    return run;
}

} // namespace lif_test
