// Life 1.06: "#Life 1.06", then one "x y" line per live cell, blank lines aside; "#D" lines
// offer the description, "#R" names a rule, other "#" lines ("#N", "#P") are comments.
// Without its first line, as it is often copied, it starts with a cell line.

#include "patterns/formats/reading.h"

std::string ParseLife106(TextReader& reader, CellWindow& cells, std::string& description) {
    return ReadLifeLines(reader, description, [&](int line, std::string_view text) {
        if (text.starts_with('#') || Trim(text).empty()) {
            return std::string();
        }
        Coordinate at[2] = {0, 0};
        if (!ReadIntegers(text, at)) {
            return LineProblem(line, NotCellLine);
        }
        std::string reason = CoordinateProblem(line, at);
        if (reason.empty()) {
            AddCell(cells, at[0], at[1]);
        }
        return reason;
    });
}
