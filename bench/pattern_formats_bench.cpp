// The pattern readers on the largest pattern that fits: every other cell of the 160 x 99
// area live, in each format, also under names that do not tell it and as copied from a page,
// and a hostile file that the RLE reader must give up on early.

#include <benchmark/benchmark.h>

#include <string>

#include "patterns/formats/format_choice.h"
#include "patterns/formats/lif_format.h"

namespace {

bool Live(int x, int y) {
    return (x + y) % 2 == 0;
}

std::string FullLif() {
    std::string text = "Checkerboard\r\n";
    for (int y = 0; y < LifRows; ++y) {
        for (int x = 0; x < LifColumns; ++x) {
            if (Live(x, y)) {
                text += std::to_string(x) + "  " + std::to_string(y) + "\r\n";
            }
        }
    }
    return text;
}

std::string FullLife106() {
    std::string text = "#Life 1.06\r\n";
    for (int y = 0; y < LifRows; ++y) {
        for (int x = 0; x < LifColumns; ++x) {
            if (Live(x, y)) {
                text += std::to_string(x - 80) + " " + std::to_string(y - 50) + "\r\n";
            }
        }
    }
    return text;
}

// Rows of `dead` and `live` characters, after `head`.
std::string FullPicture(std::string_view head, char dead, char live) {
    std::string text(head);
    for (int y = 0; y < LifRows; ++y) {
        for (int x = 0; x < LifColumns; ++x) {
            text += Live(x, y) ? live : dead;
        }
        text += "\r\n";
    }
    return text;
}

std::string FullRle() {
    std::string text = "#N Checkerboard\r\nx = 160, y = 99, rule = B3/S23\r\n";
    for (int y = 0; y < LifRows; ++y) {
        for (int x = 0; x < LifColumns; ++x) {
            text += Live(x, y) ? 'o' : 'b';
        }
        text += y + 1 < LifRows ? "$\r\n" : "!\r\n";
    }
    return text;
}

void BM_Read(benchmark::State& state, const char* name, const std::string& text) {
    Pattern pattern;
    for (auto _ : state) {
        std::string reason = ParsePatternFile(name, text, pattern);
        benchmark::DoNotOptimize(reason);
        benchmark::DoNotOptimize(pattern.live);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

const std::string LifText = FullLif();
const std::string RleText = FullRle();
const std::string PlaintextText = FullPicture("!Name: Checkerboard\r\n", '.', 'O');
const std::string Life105Text = FullPicture("#Life 1.05\r\n#P -80 -50\r\n", '.', '*');
const std::string Life106Text = FullLife106();
const std::string CopiedPlaintextText = FullPicture("!Name:\xC2\xA0"
                                                    "Checkerboard\xC2\xA0\r\n",
                                                    '.', 'O');
const std::string HostileRle = "x = 0, y = 0\r\n" + std::string(10000, '9') + "o!";

BENCHMARK_CAPTURE(BM_Read, Lif, "FULL.LIF", LifText);
BENCHMARK_CAPTURE(BM_Read, Rle, "FULL.RLE", RleText);
BENCHMARK_CAPTURE(BM_Read, Plaintext, "FULL.CELLS", PlaintextText);
BENCHMARK_CAPTURE(BM_Read, Life105, "FULL.LIF", Life105Text);
BENCHMARK_CAPTURE(BM_Read, Life106, "FULL.LIF", Life106Text);
BENCHMARK_CAPTURE(BM_Read, HostileRleCount, "HOSTILE.RLE", HostileRle);
// The content tells the format whatever the name; copied text has its no-break spaces.
BENCHMARK_CAPTURE(BM_Read, RleNamedTxt, "FULL.TXT", RleText);
BENCHMARK_CAPTURE(BM_Read, Life106Bare, "FULL.TXT", Life106Text.substr(Life106Text.find('\n') + 1));
BENCHMARK_CAPTURE(BM_Read, CopiedPlaintext, "", CopiedPlaintextText);

} // namespace
