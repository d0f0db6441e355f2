// The console: the key queue and its extended-key protocol, console lines, typed lines,
// random numbers and RunProgram's power-on state.

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/pc/bios.h"
#include "platform/pc/console.h"
#include "platform/pc/font.h"
#include "platform/pc/frontend.h"
#include "platform/screen/screen_buffer.h"
#include "tests/support/fake_front_end.h"

namespace {

// Each test starts from a reset BIOS and a reset console, so no key, cursor or count is carried
// over. The front end is a member and so exists before SetUp runs; the tests read what reached it
// from its recorded fields.
class Console : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetBios();
        ResetConsole();
    }
    FakeFrontEnd front_end;
};

// Posts one plain code per character, without translation: "\b" goes in as code 8, the backspace
// the typed-line tests rely on.
void PostText(std::string_view text) {
    for (char c : text) {
        PostKeyCode(static_cast<std::uint8_t>(c));
    }
}

// The characters of a text-mode row, from column 1.
std::string TextRow(int row, int length) {
    std::string text;
    for (int column = 0; column < length; ++column) {
        // A text cell takes two bytes, the character and then its attribute, in rows of 80 cells.
        // Row 1, column 0 is therefore byte 160, and ScreenBuffer[1] in the tests below is the
        // attribute of the top left cell.
        text.push_back(static_cast<char>(ScreenBuffer[2 * (80 * row + column)]));
    }
    return text;
}

// True when the mode-4 cell shows the glyph in `value` on pixel value 0.
bool CellShows(int column, int row, char code, int value) {
    for (int i = 0; i < 8; ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            // Bit 7 of a font row is its leftmost pixel, hence the shift by 7 - bit.
            const bool lit = (Font8x8[static_cast<std::uint8_t>(code)][i] >> (7 - bit)) & 1;
            // Unlit pixels must be 0, so remains of an earlier glyph fail the check too. With a
            // blank as `code` this is how a test proves that a cell was erased. Column 39, bit 7
            // gives x = 319, the last pixel of a mode-4 line.
            if (PixelAt(ScreenBuffer, 8 * column + bit, 8 * row + i) != (lit ? value : 0)) {
                return false;
            }
        }
    }
    return true;
}

// The names the runner's scripts and the web page give the keys, in any letter case.
TEST(NamedKeys, EachNameGivesItsCode) {
    // The flag tells whether the code is a scan code that follows a zero, or a plain key code as
    // for Enter and Tab.
    const std::pair<const char*, NamedKey> names[] = {
        {"F1", {ScanCode::F1, true}},
        {"f10", {ScanCode::F10, true}},
        {"Up", {ScanCode::Up, true}},
        {"DOWN", {ScanCode::Down, true}},
        {"Left", {ScanCode::Left, true}},
        {"right", {ScanCode::Right, true}},
        {"Home", {ScanCode::Home, true}},
        {"End", {ScanCode::End, true}},
        {"PgUp", {ScanCode::PgUp, true}},
        {"pgdn", {ScanCode::PgDn, true}},
        {"Ins", {ScanCode::Ins, true}},
        {"Del", {ScanCode::Del, true}},
        {"Enter", {KeyCode::Enter, false}},
        {"esc", {KeyCode::Esc, false}},
        {"Tab", {KeyCode::Tab, false}},
        {"Space", {KeyCode::Space, false}},
        {"Backspace", {KeyCode::Backspace, false}},
    };
    for (const auto& [name, expected] : names) {
        const std::optional<NamedKey> key = FindNamedKey(name);
        ASSERT_TRUE(key.has_value()) << name;
        EXPECT_EQ(key->code, expected.code) << name;
        EXPECT_EQ(key->extended, expected.extended) << name;
    }
    // Near misses: a name must match as a whole, so a trailing blank, a longer spelling or a
    // single character finds nothing.
    for (const char* other : {"", "F11", "Escape", "ArrowUp", "Up ", "x"}) {
        EXPECT_FALSE(FindNamedKey(other).has_value()) << '"' << other << '"';
    }
}

TEST_F(Console, ExtendedKeyArrivesAsZeroThenItsScanCode) {
    PostExtendedKey(ScanCode::F1);
    EXPECT_TRUE(KeyPressed());
    EXPECT_EQ(ReadKey(), 0);
    EXPECT_TRUE(KeyPressed()); // the scan code waits too
    EXPECT_EQ(ReadKey(), ScanCode::F1);
    EXPECT_FALSE(KeyPressed());
}

TEST_F(Console, KeyTestNeverConsumes) {
    PostKeyCode('a');
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(KeyPressed());
    }
    EXPECT_EQ(ReadKey(), 'a');
    EXPECT_FALSE(KeyPressed());
}

TEST_F(Console, KeysPostedBetweenTwoPollsAllArriveInOrder) {
    PostText("ab");
    PostExtendedKey(ScanCode::Up);
    PostKeyCode('c');
    const std::uint8_t expected[] = {'a', 'b', 0, ScanCode::Up, 'c'};
    for (std::uint8_t code : expected) {
        EXPECT_EQ(ReadKey(), code);
    }
    // The count is of codes, not of keys: four keys were posted, but Up takes two reads.
    EXPECT_EQ(front_end.keys_taken, 5);
}

TEST_F(Console, FullQueueDropsNewCodesAndNeverSplitsAnExtendedKey) {
    // Leaves exactly one free place, the only state in which an extended key could be cut in half.
    for (int i = 0; i < KeyQueueCodes - 1; ++i) {
        PostKeyCode(static_cast<std::uint8_t>('A' + i % 26));
    }
    PostExtendedKey(ScanCode::Down); // needs two places, one is left
    PostKeyCode('z');                // takes the last place
    PostKeyCode('!');                // dropped
    for (int i = 0; i < KeyQueueCodes - 1; ++i) {
        ASSERT_EQ(ReadKey(), 'A' + i % 26) << i;
    }
    // Had the zero of the Down key been queued alone, it would have taken the last place and be
    // read here instead of 'z'.
    EXPECT_EQ(ReadKey(), 'z');
    EXPECT_FALSE(KeyPressed());
}

TEST_F(Console, QueueWrapsAroundItsEnd) {
    // At most two codes wait at a time while 6 * KeyQueueCodes pass through, so the queue has to
    // reuse its places several times without ever being full. The casts let the codes run through
    // all byte values, zero included.
    for (int round = 0; round < 3 * KeyQueueCodes; ++round) {
        PostKeyCode(static_cast<std::uint8_t>(round));
        PostKeyCode(static_cast<std::uint8_t>(round + 1));
        ASSERT_EQ(ReadKey(), static_cast<std::uint8_t>(round)) << round;
        ASSERT_EQ(ReadKey(), static_cast<std::uint8_t>(round + 1)) << round;
    }
}

TEST_F(Console, EmptyKeyTestsAreCountedUntilAKeyIsRead) {
    KeyPressed();
    KeyPressed();
    PostKeyCode('a');
    KeyPressed(); // finds the key: not counted
    ReadKey();
    KeyPressed(); // ends the drain: not counted either
    KeyPressed();
    PostKeyCode('b');
    ReadKey(); // read without a test that found it
    KeyPressed();
    // The first two tests report 1 and 2. The test right after 'a' was found and read is left out,
    // and the one after it starts again at 1. No test had found 'b', so the first test after
    // reading it counts at once, again as 1.
    EXPECT_EQ(front_end.empty_test_counts, (std::vector<int>{1, 2, 1, 1}));
}

TEST_F(Console, DrainOfAnExtendedKeyEndsWithOneUncountedTest) {
    PostExtendedKey(ScanCode::F1);
    // Three tests run here: one finds the zero, one the scan code, and the last finds nothing and
    // ends the loop without being counted.
    while (KeyPressed()) {
        ReadKey();
    }
    EXPECT_TRUE(front_end.empty_test_counts.empty());
    // A key read at once after a drained key, then a test: that test counts.
    PostKeyCode('a');
    PostKeyCode('b');
    // This test exempts only the read that follows it. The second read had no test of its own, so
    // the empty test at the end is reported as 1.
    KeyPressed();
    ReadKey();
    ReadKey();
    KeyPressed();
    EXPECT_EQ(front_end.empty_test_counts, (std::vector<int>{1}));
}

TEST_F(Console, ConsoleLineInTextModeIsLightGreyAndEndsTheLine) {
    Interrupt(0x10, 0x0003);
    // An attribute other than light grey, so that the check for 0x07 shows that the line writes
    // its own attribute and does not keep the one in the cell.
    ScreenBuffer[1] = 0x1E;
    WriteConsoleLine("Hello");
    EXPECT_EQ(TextRow(0, 6), "Hello ");
    EXPECT_EQ(ScreenBuffer[1], 0x07);
    EXPECT_EQ(CurrentVideoState().cursor_column, 0);
    EXPECT_EQ(CurrentVideoState().cursor_row, 1);
    EXPECT_EQ(front_end.console_lines, (std::vector<std::string>{"Hello"}));
    EXPECT_EQ(front_end.interrupts.size(), 1u); // the mode set only: the line is no interrupt
}

TEST_F(Console, ConsoleLineInMode4GoesThroughTheTeletype) {
    Interrupt(0x10, 0x0004);
    SetTextCursor(1, 1);
    WriteConsoleLine("Ok");
    EXPECT_TRUE(CellShows(0, 0, 'O', 3));
    EXPECT_TRUE(CellShows(1, 0, 'k', 3));
    EXPECT_EQ(CurrentVideoState().cursor_row, 1);
}

TEST_F(Console, SetTextCursorCountsFromOne) {
    SetTextCursor(1, 1);
    EXPECT_EQ(CurrentVideoState().cursor_column, 0);
    EXPECT_EQ(CurrentVideoState().cursor_row, 0);
    SetTextCursor(12, 7);
    EXPECT_EQ(CurrentVideoState().cursor_column, 11);
    EXPECT_EQ(CurrentVideoState().cursor_row, 6);
}

TEST_F(Console, ClearTextScreenBlanksAndHomes) {
    Interrupt(0x10, 0x0003);
    // Leaves text in row 0 and the cursor in row 1, so both the blanking and the homing have
    // something to undo.
    WriteConsoleLine("text");
    ClearTextScreen();
    EXPECT_EQ(TextRow(0, 4), "    ");
    EXPECT_EQ(ScreenBuffer[1], 0x07);
    EXPECT_EQ(CurrentVideoState().cursor_row, 0);
}

TEST_F(Console, TypedLines) {
    // `result` and `row` can differ: the bound of 3 cuts the returned line to "abc", while the
    // echo still shows "abcde". Rows are compared over six columns, so the blanks at the end prove
    // that erased characters are gone from the screen.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> keys; // ending with Enter
        int bound;
        std::string result;
        std::string row; // the echo on the screen
    };
    // The scan code has to be swallowed together with its zero. That of F3, 61, is also the code
    // of '=' and would otherwise turn up in the line.
    const std::uint8_t F3[] = {0, ScanCode::F3};
    const Case cases[] = {
        {"plain", {'a', 'b', 'c', 13}, 40, "abc", "abc   "},
        {"backspace erases", {'a', 'b', 8, 'c', 13}, 40, "ac", "ac    "},
        {"backspace at the end", {'a', 'b', 8, 13}, 40, "a", "a     "},
        {"backspace on an empty line", {8, 8, 'x', 13}, 40, "x", "x     "},
        {"bound keeps the first n", {'a', 'b', 'c', 'd', 'e', 13}, 3, "abc", "abcde "},
        {"extended keys ignored", {'a', F3[0], F3[1], 'b', 13}, 40, "ab", "ab    "},
        {"control codes ignored", {'a', 1, 9, 'b', 13}, 40, "ab", "ab    "},
        {"empty line", {13}, 12, "", "      "},
    };
    for (const Case& c : cases) {
        // Setting the mode clears the screen and homes the cursor, so each case echoes into an
        // empty row 0.
        Interrupt(0x10, 0x0003);
        for (std::uint8_t key : c.keys) {
            PostKeyCode(key);
        }
        EXPECT_EQ(ReadTypedLine(c.bound), c.result) << c.name;
        EXPECT_EQ(TextRow(0, 6), c.row) << c.name;
        EXPECT_EQ(CurrentVideoState().cursor_column, 0) << c.name;
        EXPECT_EQ(CurrentVideoState().cursor_row, 1) << c.name;
        EXPECT_FALSE(KeyPressed()) << c.name;
    }
}

// A front end sees a typed line only while its keys are read, ended by Enter or by Esc.
TEST_F(Console, ReadingTypedLineHoldsOnlyWhileTheLineIsRead) {
    for (const std::uint8_t end : {KeyCode::Enter, KeyCode::Esc}) {
        Interrupt(0x10, 0x0003);
        std::vector<bool> seen;
        // Called when ReadTypedLine has run out of keys: the first wait gets 'a', the second the
        // ending key, which gives the two entries in `seen`. The handler refers to this round's
        // `seen`, so a new one must be set before any key is awaited in the next round.
        front_end.on_wait = [&] {
            seen.push_back(ReadingTypedLine());
            PostKeyCode(seen.size() < 2 ? 'a' : end);
        };
        EXPECT_FALSE(ReadingTypedLine());
        ReadTypedLine(40);
        EXPECT_EQ(seen, (std::vector<bool>{true, true})) << int{end};
        EXPECT_FALSE(ReadingTypedLine()) << int{end};
        // The same probe during a plain ReadKey, outside any typed line, must see false.
        front_end.on_wait = [&] {
            seen.push_back(ReadingTypedLine());
            PostKeyCode('k');
        };
        ReadKey();
        EXPECT_FALSE(seen.back()) << int{end};
    }
}

TEST_F(Console, EscAbandonsATypedLine) {
    Interrupt(0x10, 0x0003);
    PostText("ab\bc");
    PostKeyCode(KeyCode::Esc);
    PostText("z");
    // Esc gives nullopt, which a caller can tell from the empty string of a line ended by Enter
    // alone. The echo stays on the screen and the cursor stays behind it in the same row.
    EXPECT_EQ(ReadTypedLine(40), std::nullopt);
    EXPECT_EQ(TextRow(0, 4), "ac  ");
    EXPECT_EQ(CurrentVideoState().cursor_column, 2);
    EXPECT_EQ(CurrentVideoState().cursor_row, 0);
    EXPECT_TRUE(KeyPressed()); // the keys after Esc are left for the caller
}

TEST_F(Console, TypedLineInMode4EchoesInPixelValue3AndErasesAcrossTheWrap) {
    Interrupt(0x10, 0x0004);
    // Column 39 counted from one is cell 38, so 'a' and 'b' fill the row and 'c' lands in cell 0
    // of the next. The two backspaces then have to step back over the row end to reach 'b'.
    SetTextCursor(39, 1);
    PostText("abc\b\b");
    PostKeyCode(KeyCode::Enter);
    EXPECT_EQ(ReadTypedLine(40), "a");
    EXPECT_TRUE(CellShows(38, 0, 'a', 3));
    EXPECT_TRUE(CellShows(39, 0, ' ', 3)); // 'b', before the wrap
    EXPECT_TRUE(CellShows(0, 1, ' ', 3));  // 'c', after it
    // Enter moved on from the cell where 'b' stood, the last character left on screen.
    EXPECT_EQ(CurrentVideoState().cursor_column, 0);
    EXPECT_EQ(CurrentVideoState().cursor_row, 1);
}

TEST_F(Console, TypedLineTakesNoMoreThanItsBuffer) {
    Interrupt(0x10, 0x0003);
    int posted = 0;
    front_end.on_wait = [&posted] {
        // Keys are supplied one per wait, five more than the buffer holds and then Enter, so the
        // size of the key queue plays no part. The bound of 1000 is beyond the buffer, which
        // leaves the buffer as the limit.
        PostKeyCode(posted++ < TypedLineChars + 5 ? 'x' : KeyCode::Enter);
    };
    EXPECT_EQ(ReadTypedLine(1000), std::string(TypedLineChars, 'x'));
    // Beyond the buffer nothing more is echoed: the echo ends in row 2, column 48.
    EXPECT_EQ(TextRow(1, 48), std::string(47, 'x') + ' ');
}

TEST_F(Console, ToneAndDelayReachTheFrontEnd) {
    ToneOn(220);
    Delay(100);
    ToneOff();
    // Switching the tone off arrives as a tone of 0 Hz.
    EXPECT_EQ(front_end.tones_hz, (std::vector<int>{220, 0}));
    EXPECT_EQ(front_end.delays_ms, (std::vector<int>{100}));
}

TEST_F(Console, ClockComesFromTheFrontEnd) {
    front_end.clock_seconds = 12.25;
    EXPECT_EQ(ReadClockSeconds(), 12.25);
}

TEST_F(Console, RandomIntegersRepeatAtEveryProgramStartAndStayInRange) {
    std::vector<int> drawn;
    const auto draw_random_integers = [&drawn] {
        for (int i = 0; i < 200; ++i) {
            // Alternates between two ranges, so that both limits are tested in one sequence. Draws
            // are appended, which is why `drawn` is emptied before the second run.
            drawn.push_back(RandomInteger(i % 2 == 0 ? 160 : 94));
        }
    };
    ASSERT_EQ(RunProgram(draw_random_integers), 0);
    const std::vector<int> first = drawn;
    drawn.clear();
    RandomInteger(10); // the state left behind must not leak into the next run
    ASSERT_EQ(RunProgram(draw_random_integers), 0);
    EXPECT_EQ(drawn, first);
    int distinct = 0;
    // 160 places serve both ranges, since values below 94 fit as well. The range assertions come
    // first in the loop and keep the index inside the vector.
    std::vector<bool> seen(160);
    for (std::size_t i = 0; i < first.size(); ++i) {
        const int n = i % 2 == 0 ? 160 : 94;
        ASSERT_GE(first[i], 0) << i;
        ASSERT_LT(first[i], n) << i;
        if (!seen[static_cast<std::size_t>(first[i])]) {
            seen[static_cast<std::size_t>(first[i])] = true;
            ++distinct;
        }
    }
    EXPECT_GT(distinct, 60); // spread over the range, not stuck
}

// Every default is the opposite of what the test expects or a value it rejects, so a probe that
// never ran cannot pass.
struct PowerOn {
    int mode = -1;
    bool memory_clear = false;
    int cursor_column = -1, cursor_row = -1;
    bool key_waiting = true;
    bool registers_zero = false;
};

PowerOn LookAtThePc() {
    PowerOn seen;
    const VideoState& video = CurrentVideoState();
    seen.mode = video.mode;
    seen.cursor_column = video.cursor_column;
    seen.cursor_row = video.cursor_row;
    seen.memory_clear = true;
    for (std::uint8_t byte : ScreenBuffer) {
        // One nonzero byte anywhere turns the flag false for good.
        seen.memory_clear = seen.memory_clear && byte == 0;
    }
    const Registers zero{};
    seen.registers_zero = std::memcmp(&BiosRegisters, &zero, sizeof zero) == 0;
    seen.key_waiting = KeyPressed();
    return seen;
}

TEST_F(Console, RunProgramStartsFromPowerOn) {
    // Each line up to the run spoils one thing that is checked afterwards. The mode has to be set
    // first, because setting it would clear the 0x5A bytes and home the cursor again.
    Interrupt(0x10, 0x0004);
    std::memset(ScreenBuffer, 0x5A, ScreenBufferBytes);
    SetBiosCursor(7, 9);
    PostKeyCode('k');
    BiosRegisters.CX = 0x1234;
    PowerOn seen_at_start;
    EXPECT_EQ(RunProgram([&] { seen_at_start = LookAtThePc(); }), 0); // returned normally
    EXPECT_EQ(seen_at_start.mode, 3);
    EXPECT_TRUE(seen_at_start.memory_clear);
    EXPECT_EQ(seen_at_start.cursor_column, 0);
    EXPECT_EQ(seen_at_start.cursor_row, 0);
    EXPECT_FALSE(seen_at_start.key_waiting);
    EXPECT_TRUE(seen_at_start.registers_zero);
}

void EndWith7() {
    EndProgram(7);
}

TEST_F(Console, RunProgramReturnsTheExitCode) {
    // A program that merely returns gives 0, so 7 can only have come through EndProgram.
    EXPECT_EQ(RunProgram(EndWith7), 7);
}

void ReadOneKey() {
    ReadKey();
}

// A plain TEST without the fixture, so there is no fake front end to supply a key. RunProgram
// starts with an empty queue, whatever earlier tests left, and ReadKey ends the program with exit
// code 3 instead of waiting forever.
TEST(ConsoleWithoutFrontEnd, ReadingAKeyThatNeverComesEndsTheProgram) {
    EXPECT_EQ(RunProgram(ReadOneKey), 3);
}

} // namespace
