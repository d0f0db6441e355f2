#pragma once
// The starting fields on which bench/compare_with_golly.sh times the step against Golly's
// QuickLife: the benchmarks load them into the engine, and vivarix_peer_fields writes the very
// same cells as RLE files for bgolly.

#include "tests/support/fields.h"
#include "tests/support/reference_life.h"
#include "ui/program.h"

#include <ostream>
#include <string>

namespace peer {

inline reference::Field SpeedTestField() {
    StampSpeedTestField();
    return reference::ReadScreen();
}

inline reference::Field RandomField() {
    return reference::RandomField(2024, 0.3);
}

inline reference::Field AllLiveField() {
    return reference::RandomField(1, 1.0);
}

// Blocks and blinkers in 8 x 8 tiles, far enough apart not to touch: from the first generation
// on the field only repeats itself with period 2.
inline reference::Field SettledField() {
    reference::Field field;
    for (int y = 8; y + 8 <= 96; y += 8) {
        for (int x = 8; x + 8 <= 152; x += 8) {
            if ((x / 8 + y / 8) % 2 == 0) {
                field.Set(x + 2, y + 2);
                field.Set(x + 3, y + 2);
                field.Set(x + 2, y + 3);
                field.Set(x + 3, y + 3);
            } else {
                field.Set(x + 2, y + 3);
                field.Set(x + 3, y + 3);
                field.Set(x + 4, y + 3);
            }
        }
    }
    return field;
}

inline reference::Field EmptyField() {
    return reference::Field{};
}

// Gosper's glider gun near the top left corner: a glider every 30 generations, which runs down
// to the bottom border rows.
inline reference::Field GosperGunField() {
    static constexpr const char* Rows[] = {
        "........................O...........", "......................O.O...........",
        "............OO......OO............OO", "...........O...O....OO............OO",
        "OO........O.....O...OO..............", "OO........O...O.OO....O.O...........",
        "..........O.....O.......O...........", "...........O...O....................",
        "............OO......................",
    };
    reference::Field field;
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; Rows[y][x] != '\0'; ++x) {
            if (Rows[y][x] == 'O') {
                field.Set(10 + x, 10 + y);
            }
        }
    }
    return field;
}

struct Field {
    const char* name;
    reference::Field (*make)();
};

constexpr Field Fields[] = {
    {"SpeedTest", SpeedTestField}, {"Random30", RandomField}, {"AllLive", AllLiveField},
    {"Settled", SettledField},     {"Empty", EmptyField},     {"GosperGun", GosperGunField},
};

// The field as an RLE pattern of 160 x 100 cells, (0, 0) at the top left.
inline void WriteRle(const reference::Field& field, std::ostream& out) {
    out << "x = " << reference::Columns << ", y = " << reference::Rows << ", rule = B3/S23\n";
    int line = 0;
    const auto run = [&](int count, char tag) {
        if (count == 0) {
            return;
        }
        const std::string item = (count > 1 ? std::to_string(count) : "") + tag;
        if (static_cast<std::size_t>(line) + item.size() > 70) {
            out << '\n';
            line = 0;
        }
        out << item;
        line += static_cast<int>(item.size());
    };
    int pending_rows = 0;
    for (int y = 0; y < reference::Rows; ++y) {
        int x = 0;
        bool any = false;
        while (x < reference::Columns) {
            const bool live = field.At(x, y);
            int end = x;
            while (end < reference::Columns && field.At(end, y) == live) {
                ++end;
            }
            if (end == reference::Columns && !live) {
                break; // trailing dead cells are left out
            }
            if (!any) {
                run(pending_rows, '$');
                pending_rows = 0;
                any = true;
            }
            run(end - x, live ? 'o' : 'b');
            x = end;
        }
        ++pending_rows;
    }
    out << "!\n";
}

} // namespace peer
