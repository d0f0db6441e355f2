// Life 1.05: "#Life 1.05", then "#D" description lines, "#N" for Life's own rule, "#R" for a
// rule in the survival/birth digits, and "#P x y" blocks of rows of "." and "*", each row one
// below the last, all blocks placed from one common origin (rows before the first "#P" start
// at 0 0); other "#" lines are comments.

#include "patterns/formats/reading.h"

std::string ParseLife105(TextReader& reader, CellWindow& cells, std::string& description) {
    Coordinate block_x = 0;
    Coordinate row_y = 0;
    return ReadLifeLines(reader, description, [&](int line, std::string_view text) {
        if (!text.starts_with('#')) {
            return ReadPictureRow(text, '.', "*", ". or *", line, block_x, row_y++, cells);
        }
        TaggedLine tagged = SplitTag(text);
        if (tagged.tag != 'P') {
            return std::string();
        }
        // A "#P" without coordinates is read as "#P 0 0", as other Life programs do.
        Coordinate at[2] = {0, 0};
        if (!Trim(tagged.text).empty() && !ReadIntegers(tagged.text, at)) {
            return LineProblem(line, ": bad #P line");
        }
        block_x = at[0];
        row_y = at[1];
        return CoordinateProblem(line, at);
    });
}
