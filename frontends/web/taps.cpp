/*
 * Finds the key a tap names by reading the display memory back as text. KeyAtTap turns the tap and
 * its reach, both fractions of the picture, into a range of rows, has ReadRow read them and picks
 * the character nearest to the tap. KeyOfCharacter then chooses among the key names that
 * FindTokens sees in that row: the one tapped, else one in the same word, else one in the same
 * entry. Nothing is kept between calls, so the answer depends on what the screen shows at that
 * moment.
 */
#include "frontends/web/taps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/pc/bios.h"
#include "platform/pc/console.h"
#include "platform/pc/font.h"
#include "platform/screen/screen_buffer.h"

namespace {

constexpr int MaxColumns = 80;
constexpr std::uint8_t GraphicsMode = 4;
constexpr unsigned HighlightValue = 3;
constexpr std::size_t TextRowBytes = 2 * MaxColumns;
// Tokens do not overlap and take at least one column, so a full row cannot overrun the array.
constexpr int MaxTokens = MaxColumns;

// One text row as display memory shows it.
struct TextRow {
    int columns = 0;
    std::array<char, MaxColumns> chars{}; // ' ' for a blank cell, 0 for one that is no glyph
    std::array<bool, MaxColumns> highlighted{};
    // Highlighted characters name keys: a menu line of mode 4, not console text, which draws
    // everything in the highlight's value.
    bool marks_keys = false;
};

// Both columns are inclusive, and a name in angle brackets counts its brackets: <F1> at column 4
// has first 4 and last 7.
struct Token {
    int first = 0;
    int last = 0;
    TappedKey key;
};

// The glyph of printable ASCII or the arrows that a mode-4 cell shows, all its lit pixels of
// one value; ' ' when none is lit, 0 when the cell shows no glyph (cells of the field).
char GlyphAt(int column, int row, bool& highlighted) {
    std::array<std::uint8_t, 8> ink{};
    unsigned values = 0; // bit v: some pixel has value v
    for (std::size_t i = 0; i < ink.size(); ++i) {
        const std::size_t at = ScanLineAddress(8u * static_cast<std::size_t>(row) + i) +
                               2u * static_cast<std::size_t>(column);
        // The first byte goes on top, so the leftmost pixel sits in bits 15 and 14: k = 0 shifts
        // by 14, k = 7 by 0.
        const unsigned pixels = static_cast<unsigned>(ScreenBuffer[at] << 8 | ScreenBuffer[at + 1]);
        for (unsigned k = 0; k < 8; ++k) {
            const unsigned value = pixels >> (14 - 2 * k) & 3u;
            if (value != 0) {
                ink[i] = static_cast<std::uint8_t>(ink[i] | 0x80u >> k);
                values |= 1u << value;
            }
        }
    }
    if (values == 0) {
        return ' ';
    }
    // Clearing the lowest set bit leaves something when two values or more occur. Values 1 and 3
    // give 1010 & 1001 = 1000 in binary, so the cell is no glyph.
    if ((values & (values - 1)) != 0) {
        return 0;
    }
    // The earlier returns leave the flag untouched; it relies on the caller having set it to
    // false.
    highlighted = values == 1u << HighlightValue;
    for (unsigned code = 0x18; code < 0x7F; ++code) {
        // Takes the arrows, 0x18 to 0x1B, and 0x21 to 0x7E. The space is left out because a cell
        // without lit pixels has returned already.
        const bool candidate = code <= 0x1B || code > 0x20;
        if (candidate && std::memcmp(Font8x8[code], ink.data(), ink.size()) == 0) {
            return static_cast<char>(code);
        }
    }
    return 0;
}

TextRow ReadRow(int row) {
    TextRow text;
    text.columns = TextColumns();
    const bool graphics = CurrentVideoState().mode == GraphicsMode;
    bool console_text = false;
    for (int c = 0; c < text.columns; ++c) {
        const auto at = static_cast<std::size_t>(c);
        if (graphics) {
            text.chars[at] = GlyphAt(c, row, text.highlighted[at]);
            // One highlighted small letter marks the whole row as console text, since the keys
            // marked by highlight alone are capitals, digits and arrows.
            console_text = console_text ||
                           (text.highlighted[at] && text.chars[at] >= 'a' && text.chars[at] <= 'z');
        } else {
            const char code = static_cast<char>(
                ScreenBuffer[TextRowBytes * static_cast<std::size_t>(row) + 2 * at]);
            text.chars[at] = code == 0 ? ' ' : code;
        }
    }
    // Outside mode 4 the highlight flags stay false, so this must be false too, or FindTokens
    // would reject every bracketed name.
    text.marks_keys = graphics && !console_text;
    return text;
}

TappedKey Plain(std::uint8_t code) {
    return {TappedKey::Plain, code};
}

TappedKey Extended(std::uint8_t scan_code) {
    return {TappedKey::Extended, scan_code};
}

// The key of a name in angle brackets, as the menus print them.
TappedKey NamedKey(std::string_view name) {
    struct Named {
        std::string_view name;
        TappedKey key;
    };
    static constexpr std::array<Named, 5> Names = {{
        {"INS", {TappedKey::Extended, ScanCode::Ins}},
        {"DEL", {TappedKey::Extended, ScanCode::Del}},
        {"SPACE", {TappedKey::Plain, KeyCode::Space}},
        {"ENTER", {TappedKey::Plain, KeyCode::Enter}},
        {"ESC", {TappedKey::Plain, KeyCode::Esc}},
    }};
    for (const Named& named : Names) {
        if (named.name == name) {
            return named.key;
        }
    }
    // F1 to F10 count up from ScanCode::F1, so "F10" gives F1 + 9. "F0" and "F11" pass the length
    // test but fall out of the range and name no key.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        int number = 0;
        for (const char digit : name.substr(1)) {
            if (digit < '0' || digit > '9') {
                return {};
            }
            number = 10 * number + (digit - '0');
        }
        if (number >= 1 && number <= 10) {
            return Extended(static_cast<std::uint8_t>(ScanCode::F1 + number - 1));
        }
    }
    return {};
}

// A highlighted character that names a key on its own.
TappedKey CharacterKey(char ch) {
    switch (ch) {
    case '\x18':
        return Extended(ScanCode::Up);
    case '\x19':
        return Extended(ScanCode::Down);
    case '\x1B':
        return Extended(ScanCode::Left);
    case '\x1A':
        return Extended(ScanCode::Right);
    default:
        break;
    }
    if ((ch >= 'A' && ch <= 'Z') || (ch >= '1' && ch <= '9')) {
        return Plain(static_cast<std::uint8_t>(ch));
    }
    return {};
}

bool AllHighlighted(const TextRow& text, int first, int last) {
    for (int c = first; c <= last; ++c) {
        if (!text.highlighted[static_cast<std::size_t>(c)]) {
            return false;
        }
    }
    return true;
}

// The key names of a row, left to right.
int FindTokens(const TextRow& text, std::array<Token, MaxTokens>& tokens) {
    constexpr int LongestName = 5;
    int count = 0;
    for (int c = 0; c < text.columns; ++c) {
        const char ch = text.chars[static_cast<std::size_t>(c)];
        if (ch == '<') {
            const auto begin = text.chars.begin() + c + 1;
            // The end is exclusive and leaves room for a five-letter name and its bracket: with
            // '<' at column 0, the '>' of <SPACE> is at 6 and the search stops before 7. The row's
            // width cuts it shorter.
            const auto end = text.chars.begin() + std::min(text.columns, c + 2 + LongestName);
            const auto close = std::find(begin, end, '>');
            if (close != end) {
                const int last = static_cast<int>(close - text.chars.begin());
                const TappedKey key =
                    NamedKey(std::string_view(&*begin, static_cast<std::size_t>(close - begin)));
                if (key.kind != TappedKey::None &&
                    (!text.marks_keys || AllHighlighted(text, c, last))) {
                    tokens[static_cast<std::size_t>(count++)] = {c, last, key};
                    // Goes on after the closing bracket, so that the F and the 1 of a highlighted
                    // <F1> do not become keys of their own.
                    c = last;
                    continue;
                }
            }
        }
        if (text.marks_keys && text.highlighted[static_cast<std::size_t>(c)]) {
            const TappedKey key = CharacterKey(ch);
            if (key.kind != TappedKey::None) {
                tokens[static_cast<std::size_t>(count++)] = {c, c, key};
            }
        }
    }
    return count;
}

// Columns off the row count as no text, which is what stops WordStart and WordEnd at the edges and
// lets KeyOfCharacter probe two columns away.
bool IsText(const TextRow& text, int c) {
    if (c < 0 || c >= text.columns) {
        return false;
    }
    const char ch = text.chars[static_cast<std::size_t>(c)];
    return ch != ' ' && ch != 0;
}

int WordStart(const TextRow& text, int c) {
    while (IsText(text, c - 1)) {
        --c;
    }
    return c;
}

int WordEnd(const TextRow& text, int c) {
    while (IsText(text, c + 1)) {
        ++c;
    }
    return c;
}

// The key of the character at `column`, by the word and the entry it is part of.
TappedKey KeyOfCharacter(const TextRow& text, int column) {
    std::array<Token, MaxTokens> tokens;
    const int count = FindTokens(text, tokens);
    const int word_start = WordStart(text, column);
    const int word_end = WordEnd(text, column);
    int entry_start = word_start;
    // Words one cell apart belong to one entry; a wider gap ends it. From a word starting at
    // column 3, column 1 is tested: text there joins the word before, a blank there stops the
    // walk.
    while (IsText(text, entry_start - 2)) {
        entry_start = WordStart(text, entry_start - 2);
    }
    int entry_end = word_end;
    while (IsText(text, entry_end + 2)) {
        entry_end = WordEnd(text, entry_end + 2);
    }
    const Token* word_key = nullptr;  // the first key of the tapped word
    const Token* entry_key = nullptr; // the first key of the entry's one word that has keys
    int key_words = 0;
    int last_key_word = -1;
    for (int i = 0; i < count; ++i) {
        const Token& token = tokens[static_cast<std::size_t>(i)];
        if (column >= token.first && column <= token.last) {
            return token.key;
        }
        if (token.first >= word_start && token.last <= word_end && word_key == nullptr) {
            word_key = &token;
        }
        if (token.first >= entry_start && token.last <= entry_end) {
            const int word = WordStart(text, token.first);
            // Several keys in one word, such as two arrows side by side, count as one key word,
            // and entry_key stays on the first of them.
            if (word != last_key_word) {
                last_key_word = word;
                ++key_words;
                entry_key = &token;
            }
        }
    }
    if (word_key != nullptr) {
        return word_key->key;
    }
    // With two key words or more the tap would be ambiguous, so it names no key. With none,
    // entry_key is null and is not read.
    return key_words == 1 ? entry_key->key : TappedKey{};
}

} // namespace

TappedKey KeyAtTap(double x, double y, double reach_x, double reach_y) {
    const double min_reach = 1e-6;
    // Keeps the divisions below from dividing by zero when the reach is 0; such a tap still finds
    // the character it lies on.
    reach_x = std::max(reach_x, min_reach);
    reach_y = std::max(reach_y, min_reach);
    // Rows are clamped to the screen. A tap far above or below it leaves first_row past last_row,
    // so the loop does not run and no key is found.
    const int first_row = std::max(0, static_cast<int>(std::floor((y - reach_y) * TextRows)));
    const int last_row =
        std::min(TextRows - 1, static_cast<int>(std::floor((y + reach_y) * TextRows)));
    double nearest = 1.0;
    int nearest_row = -1;
    int nearest_column = -1;
    TextRow nearest_text;
    for (int row = first_row; row <= last_row; ++row) {
        const TextRow text = ReadRow(row);
        const double top = static_cast<double>(row) / TextRows;
        const double bottom = static_cast<double>(row + 1) / TextRows;
        // Zero inside the row, otherwise the gap to its nearer edge in units of the reach. With dx
        // alike, gaps of 0.3 and 0.4 of the reach make a distance of 0.5, and more than 1 is out
        // of reach.
        const double dy = std::max({0.0, top - y, y - bottom}) / reach_y;
        for (int c = 0; c < text.columns; ++c) {
            if (!IsText(text, c)) {
                continue;
            }
            const double left = static_cast<double>(c) / text.columns;
            const double right = static_cast<double>(c + 1) / text.columns;
            const double dx = std::max({0.0, left - x, x - right}) / reach_x;
            const double distance = std::hypot(dx, dy);
            // The first character may lie exactly at the reach; later ones must be strictly
            // nearer, so a tie keeps the upper or left one. The nearest character decides even if
            // it turns out to name no key.
            if (distance <= nearest && (nearest_row < 0 || distance < nearest)) {
                nearest = distance;
                nearest_row = row;
                nearest_column = c;
                nearest_text = text;
            }
        }
    }
    if (nearest_row < 0) {
        return {};
    }
    return KeyOfCharacter(nearest_text, nearest_column);
}
