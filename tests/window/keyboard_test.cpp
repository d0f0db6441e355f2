// The window's key table: every key the PC has, by position, to the console's codes.

#include <gtest/gtest.h>

#include "frontends/window/keyboard.h"
#include "platform/pc/console.h"

namespace {

// Checks TranslateKeyDown against a table written out by hand. A row holds the two arguments of
// one call and the kind and code that must come back; the single test below walks the rows, makes
// the call and compares both parts of the result. The test carries nothing from one row to the
// next, so rows can be added or reordered freely.
struct KeyCase {
    SDL_Scancode key;
    // Part of the input, since one key can give two results: SDL_SCANCODE_KP_8 with false must
    // give Extended and ScanCode::Up, with true None and 0. Tab must give the same result either
    // way.
    bool types_text;
    // Settles how code is to be read: a KeyCode value for Plain, a ScanCode value for Extended,
    // and 0 for None.
    KeyKind kind;
    std::uint8_t code;
};

// Tab, keypad 8 and the keypad period stand in the table twice, once for each value of types_text,
// to pin down what the flag changes.
TEST(KeyTranslation, EveryKeyOfTheTables) {
    // clang-format off
    const KeyCase cases[] = {
        // Plain keys, with or without text.
        {SDL_SCANCODE_RETURN,    false, KeyKind::Plain, KeyCode::Enter},
        {SDL_SCANCODE_KP_ENTER,  false, KeyKind::Plain, KeyCode::Enter},
        {SDL_SCANCODE_ESCAPE,    false, KeyKind::Plain, KeyCode::Esc},
        {SDL_SCANCODE_BACKSPACE, false, KeyKind::Plain, KeyCode::Backspace},
        {SDL_SCANCODE_TAB,       false, KeyKind::Plain, KeyCode::Tab},
        {SDL_SCANCODE_TAB,       true,  KeyKind::Plain, KeyCode::Tab},
        // Function and cursor keys: 0, then the scan code.
        {SDL_SCANCODE_F1,  false, KeyKind::Extended, ScanCode::F1},
        {SDL_SCANCODE_F2,  false, KeyKind::Extended, ScanCode::F2},
        {SDL_SCANCODE_F3,  false, KeyKind::Extended, ScanCode::F3},
        {SDL_SCANCODE_F4,  false, KeyKind::Extended, ScanCode::F4},
        {SDL_SCANCODE_F5,  false, KeyKind::Extended, ScanCode::F5},
        {SDL_SCANCODE_F6,  false, KeyKind::Extended, ScanCode::F6},
        {SDL_SCANCODE_F7,  false, KeyKind::Extended, ScanCode::F7},
        {SDL_SCANCODE_F8,  false, KeyKind::Extended, ScanCode::F8},
        {SDL_SCANCODE_F9,  false, KeyKind::Extended, ScanCode::F9},
        {SDL_SCANCODE_F10, false, KeyKind::Extended, ScanCode::F10},
        {SDL_SCANCODE_UP,       false, KeyKind::Extended, ScanCode::Up},
        {SDL_SCANCODE_DOWN,     false, KeyKind::Extended, ScanCode::Down},
        {SDL_SCANCODE_LEFT,     false, KeyKind::Extended, ScanCode::Left},
        {SDL_SCANCODE_RIGHT,    false, KeyKind::Extended, ScanCode::Right},
        {SDL_SCANCODE_HOME,     false, KeyKind::Extended, ScanCode::Home},
        {SDL_SCANCODE_END,      false, KeyKind::Extended, ScanCode::End},
        {SDL_SCANCODE_PAGEUP,   false, KeyKind::Extended, ScanCode::PgUp},
        {SDL_SCANCODE_PAGEDOWN, false, KeyKind::Extended, ScanCode::PgDn},
        {SDL_SCANCODE_INSERT,   false, KeyKind::Extended, ScanCode::Ins},
        {SDL_SCANCODE_DELETE,   false, KeyKind::Extended, ScanCode::Del},
        // The keypad with NumLock off: the cursor block.
        {SDL_SCANCODE_KP_8,      false, KeyKind::Extended, ScanCode::Up},
        {SDL_SCANCODE_KP_2,      false, KeyKind::Extended, ScanCode::Down},
        {SDL_SCANCODE_KP_4,      false, KeyKind::Extended, ScanCode::Left},
        {SDL_SCANCODE_KP_6,      false, KeyKind::Extended, ScanCode::Right},
        {SDL_SCANCODE_KP_7,      false, KeyKind::Extended, ScanCode::Home},
        {SDL_SCANCODE_KP_1,      false, KeyKind::Extended, ScanCode::End},
        {SDL_SCANCODE_KP_9,      false, KeyKind::Extended, ScanCode::PgUp},
        {SDL_SCANCODE_KP_3,      false, KeyKind::Extended, ScanCode::PgDn},
        {SDL_SCANCODE_KP_0,      false, KeyKind::Extended, ScanCode::Ins},
        {SDL_SCANCODE_KP_PERIOD, false, KeyKind::Extended, ScanCode::Del},
        // A keypad key that types its digit comes as that text, not as a cursor key.
        {SDL_SCANCODE_KP_8,      true,  KeyKind::None, 0},
        {SDL_SCANCODE_KP_PERIOD, true,  KeyKind::None, 0},
        // Printable keys come as text; keys the PC lacks give nothing.
        {SDL_SCANCODE_A,      true,  KeyKind::None, 0},
        {SDL_SCANCODE_SPACE,  true,  KeyKind::None, 0},
        {SDL_SCANCODE_F11,    false, KeyKind::None, 0},
        {SDL_SCANCODE_LSHIFT, false, KeyKind::None, 0},
    };
    // clang-format on
    for (const KeyCase& c : cases) {
        // The flag comes from the row, so the result wanted here does not depend on the NumLock
        // state of the machine running the test.
        const TranslatedKey translated = TranslateKeyDown(c.key, c.types_text);
        // The message gives the flag beside the key's name because the name alone would not tell
        // apart two rows for the same key.
        EXPECT_EQ(translated.kind, c.kind) << SDL_GetScancodeName(c.key) << " " << c.types_text;
        // Compared for None rows too, so an untranslated key must return code 0. EXPECT_EQ does
        // not stop the test, so a wrong kind above still lets this check and the later rows run.
        EXPECT_EQ(translated.code, c.code) << SDL_GetScancodeName(c.key) << " " << c.types_text;
    }
}

} // namespace
