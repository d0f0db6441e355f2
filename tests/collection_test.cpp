// Every pattern of the shipped collection is in the file format, loads through the reader,
// and does on the field what its name claims.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <unordered_map>

#include "engine/generation.h"
#include "patterns/formats/lif_format.h"
#include "patterns/pattern_dialogs.h"
#include "platform/pc/files.h"
#include "tests/support/fields.h"
#include "tests/support/lif_dialog_fixture.h"

using namespace lif_test;

namespace {

const fs::path Collection = fs::path(VIVARIX_SOURCE_DIR) / "patterns/collection";

enum class Claim { StillLife, Oscillator, Spaceship, Gun, Methuselah, Growth };

struct ShippedPattern {
    const char* name; // without ".LIF"
    Claim claim;
    int period = 0;     // oscillators, spaceships, the gun
    int dx = 0, dy = 0; // a spaceship's move in one period
    int dies_at = 0;    // a methuselah that dies out: the first empty generation
};

// clang-format off
const ShippedPattern Patterns[] = {
    {"BLOCK",    Claim::StillLife},
    {"BEEHIVE",  Claim::StillLife},
    {"LOAF",     Claim::StillLife},
    {"BOAT",     Claim::StillLife},
    {"SHIP",     Claim::StillLife},
    {"TUB",      Claim::StillLife},
    {"BLINKER",  Claim::Oscillator, 2},
    {"TOAD",     Claim::Oscillator, 2},
    {"BEACON",   Claim::Oscillator, 2},
    {"PULSAR",   Claim::Oscillator, 3},
    {"FIGURE8",  Claim::Oscillator, 8},
    {"GALAXY",   Claim::Oscillator, 8},
    {"PENTADEC", Claim::Oscillator, 15},
    {"QUEENBEE", Claim::Oscillator, 30},
    {"GLIDER",   Claim::Spaceship,  4,  1, 1},
    {"LWSS",     Claim::Spaceship,  4, -2, 0},
    {"MWSS",     Claim::Spaceship,  4, -2, 0},
    {"HWSS",     Claim::Spaceship,  4, -2, 0},
    {"GOSPER",   Claim::Gun,        30},
    {"RPENTO",   Claim::Methuselah},
    {"ACORN",    Claim::Methuselah},
    {"BHEPTO",   Claim::Methuselah},
    {"PIHEPTO",  Claim::Methuselah},
    {"DIEHARD",  Claim::Methuselah, 0, 0, 0, 130},
    {"GROW10",   Claim::Growth},
    {"GROW5X5",  Claim::Growth},
};
// clang-format on

void PrintTo(const ShippedPattern& pattern, std::ostream* out) {
    *out << pattern.name;
}

// The shape without its place: moved so that its bounding box starts at (0, 0).
CellSet Shape(const CellSet& cells) {
    if (cells.empty()) {
        return cells;
    }
    int x = cells.begin()->x;
    int y = cells.begin()->y;
    for (Cell c : cells) {
        x = std::min(x, c.x);
        y = std::min(y, c.y);
    }
    return Shifted(cells, -x, -y);
}

// Life on an unbounded plane, for comparison with the field.
CellSet NextOnPlane(const CellSet& live) {
    auto key = [](int x, int y) {
        return (static_cast<std::int64_t>(x) << 32) | static_cast<std::uint32_t>(y);
    };
    std::unordered_map<std::int64_t, int> counts; // neighbours times 2, plus 1 if live
    counts.reserve(live.size() * 9);
    for (Cell c : live) {
        counts[key(c.x, c.y)] += 1;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx != 0 || dy != 0) {
                    counts[key(c.x + dx, c.y + dy)] += 2;
                }
            }
        }
    }
    CellSet next;
    for (const auto& [k, count] : counts) {
        // born with three neighbours (6), survives with two or three (5, 7)
        if (count == 6 || count == 5 || count == 7) {
            next.insert(
                {static_cast<int>(k >> 32), static_cast<int>(static_cast<std::int32_t>(k))});
        }
    }
    return next;
}

// Far enough from the border rows and the row ends that the next generation on the field is
// the next generation on the plane.
bool AwayFromTheEdges(const CellSet& cells) {
    return std::all_of(cells.begin(), cells.end(),
                       [](Cell c) { return c.x >= 1 && c.x <= 158 && c.y >= 2 && c.y <= 95; });
}

CellSet Field() {
    return LiveCells(WorkGrid);
}

class CollectionTest : public testing::TestWithParam<ShippedPattern> {
  protected:
    static void SetUpTestSuite() { fields::BuildTables(); }

    // Loads the pattern as a user would: its name typed in lower case, from the collection,
    // with the box left where the dialog puts it.
    void SetUp() override {
        const ShippedPattern& p = GetParam();
        std::string text = FileText(Collection / (std::string(p.name) + ".LIF"));
        ASSERT_EQ(ParseLif(text, pattern_), "");
        std::string typed = p.name;
        std::transform(typed.begin(), typed.end(), typed.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        SetCollectionFolder(Collection.string());
        DialogRun run = RunDialog(ReadLifeFile, {}, typed + "{Enter} ", folder_.path());
        SetCollectionFolder("");
        ASSERT_EQ(run.exit_status, 0);
        start_ = Field();
    }

    CellSet Expected() const {
        CellSet cells;
        for (int dy = 0; dy <= pattern_.height; ++dy) {
            for (int dx = 0; dx <= pattern_.width; ++dx) {
                if (IsLive(pattern_, dx, dy)) {
                    cells.insert({80 - pattern_.width / 2 + dx, 50 - pattern_.height / 2 + dy});
                }
            }
        }
        return cells;
    }

    // Steps the field and the plane together while the plane's pattern keeps away from the
    // edges; returns the number of generations compared.
    int CompareWithPlane(int limit, std::vector<int>* populations = nullptr) {
        CellSet plane = start_;
        int generation = 0;
        while (generation < limit && AwayFromTheEdges(plane)) {
            StepBuffered();
            plane = NextOnPlane(plane);
            ++generation;
            EXPECT_EQ(Field(), plane) << "generation " << generation;
            if (Field() != plane) {
                break;
            }
            if (populations != nullptr) {
                populations->push_back(static_cast<int>(plane.size()));
            }
        }
        return generation;
    }

    ScratchFolder folder_;
    Pattern pattern_;
    CellSet start_;
};

TEST(Collection, EveryFileIsListedAndInTheFormat) {
    std::vector<std::string> listed;
    for (const ShippedPattern& p : Patterns) {
        listed.push_back(std::string(p.name) + ".LIF");
    }
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(FolderNames(Collection), listed);

    for (const std::string& name : FolderNames(Collection)) {
        std::string stem = name.substr(0, name.find('.'));
        EXPECT_LE(stem.size(), 8u) << name;
        EXPECT_TRUE(std::all_of(stem.begin(), stem.end(), [](unsigned char c) {
            return std::isupper(c) || std::isdigit(c);
        })) << name;
        EXPECT_EQ(name.substr(stem.size()), ".LIF") << name;

        std::string text = FileText(Collection / name);
        Pattern pattern;
        ASSERT_EQ(ParseLif(text, pattern), "") << name;
        EXPECT_FALSE(pattern.description.empty()) << name;
        // The writer's own text: CR LF line ends, sorted cell lines, fewest digits.
        EXPECT_EQ(FormatLif(pattern), text) << name;
        bool column_0 = false;
        bool row_0 = false;
        for (int dy = 0; dy < LifRows; ++dy) {
            for (int dx = 0; dx < LifColumns; ++dx) {
                column_0 |= dx == 0 && IsLive(pattern, dx, dy);
                row_0 |= dy == 0 && IsLive(pattern, dx, dy);
            }
        }
        EXPECT_TRUE(column_0 && row_0) << name << ": offsets not from the bounding box";
    }
}

TEST_P(CollectionTest, DoesWhatItsNameClaims) {
    const ShippedPattern& p = GetParam();
    ASSERT_EQ(start_, Expected()) << "not placed where the dialog places it";

    switch (p.claim) {
    case Claim::StillLife:
        for (int generation = 1; generation <= 10; ++generation) {
            StepBuffered();
            ASSERT_EQ(Field(), start_) << "generation " << generation;
        }
        break;
    case Claim::Oscillator:
        for (int generation = 1; generation < p.period; ++generation) {
            StepBuffered();
            ASSERT_NE(Field(), start_) << "back already at generation " << generation;
        }
        StepBuffered();
        EXPECT_EQ(Field(), start_) << "not back after " << p.period;
        break;
    case Claim::Spaceship:
        for (int k = 1; k <= 10; ++k) {
            for (int generation = 1; generation < p.period; ++generation) {
                StepBuffered();
                ASSERT_NE(Shape(Field()), Shape(start_)) << "period " << k;
            }
            StepBuffered();
            ASSERT_EQ(Field(), Shifted(start_, k * p.dx, k * p.dy)) << "period " << k;
        }
        break;
    case Claim::Gun: {
        std::vector<int> populations{static_cast<int>(start_.size())};
        int compared = CompareWithPlane(1000, &populations);
        ASSERT_GT(compared, 4 * p.period);
        // One more glider, five cells, in every period.
        for (std::size_t t = 0; t + 30 < populations.size(); ++t) {
            ASSERT_EQ(populations[t + 30], populations[t] + 5) << "generation " << t;
        }
        break;
    }
    case Claim::Methuselah:
        if (p.dies_at > 0) {
            ASSERT_EQ(CompareWithPlane(p.dies_at - 1), p.dies_at - 1);
            EXPECT_FALSE(Field().empty()) << "dead before generation " << p.dies_at;
            StepBuffered();
            EXPECT_TRUE(Field().empty()) << "alive at generation " << p.dies_at;
        } else {
            EXPECT_GE(CompareWithPlane(1000), 100);
        }
        break;
    case Claim::Growth: {
        EXPECT_GE(CompareWithPlane(10000), 300);
        // On the plane the population keeps rising once the growth has set in.
        CellSet plane = start_;
        std::vector<std::size_t> populations;
        for (int generation = 1; generation <= 2000; ++generation) {
            plane = NextOnPlane(plane);
            if (generation % 500 == 0) {
                populations.push_back(plane.size());
            }
        }
        EXPECT_LT(populations[1], populations[2]);
        EXPECT_LT(populations[2], populations[3]);
        break;
    }
    }
}

INSTANTIATE_TEST_SUITE_P(Patterns, CollectionTest, testing::ValuesIn(Patterns),
                         [](const testing::TestParamInfo<ShippedPattern>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
