#include "frontends/window/keyboard.h"

#include "platform/pc/console.h"

namespace {

struct KeyEntry {
    SDL_Scancode key;
    std::uint8_t code;
};

// Keys matched by position, so that the keyboard layout does not move them.
// clang-format off
constexpr KeyEntry PlainKeys[] = {
    {SDL_SCANCODE_RETURN,    KeyCode::Enter},
    {SDL_SCANCODE_KP_ENTER,  KeyCode::Enter},
    {SDL_SCANCODE_ESCAPE,    KeyCode::Esc},
    {SDL_SCANCODE_BACKSPACE, KeyCode::Backspace},
    {SDL_SCANCODE_TAB,       KeyCode::Tab},
};

constexpr KeyEntry ExtendedKeys[] = {
    {SDL_SCANCODE_F1,  ScanCode::F1},  {SDL_SCANCODE_F2,  ScanCode::F2},
    {SDL_SCANCODE_F3,  ScanCode::F3},  {SDL_SCANCODE_F4,  ScanCode::F4},
    {SDL_SCANCODE_F5,  ScanCode::F5},  {SDL_SCANCODE_F6,  ScanCode::F6},
    {SDL_SCANCODE_F7,  ScanCode::F7},  {SDL_SCANCODE_F8,  ScanCode::F8},
    {SDL_SCANCODE_F9,  ScanCode::F9},  {SDL_SCANCODE_F10, ScanCode::F10},
    {SDL_SCANCODE_UP,       ScanCode::Up},   {SDL_SCANCODE_DOWN,     ScanCode::Down},
    {SDL_SCANCODE_LEFT,     ScanCode::Left}, {SDL_SCANCODE_RIGHT,    ScanCode::Right},
    {SDL_SCANCODE_HOME,     ScanCode::Home}, {SDL_SCANCODE_END,      ScanCode::End},
    {SDL_SCANCODE_PAGEUP,   ScanCode::PgUp}, {SDL_SCANCODE_PAGEDOWN, ScanCode::PgDn},
    {SDL_SCANCODE_INSERT,   ScanCode::Ins},  {SDL_SCANCODE_DELETE,   ScanCode::Del},
};

// A keypad key that types no digit (NumLock off) is the PC's cursor block. The typed text
// decides rather than the NumLock modifier, whose state can lag behind the keyboard's.
constexpr KeyEntry KeypadKeys[] = {
    {SDL_SCANCODE_KP_8, ScanCode::Up},   {SDL_SCANCODE_KP_2, ScanCode::Down},
    {SDL_SCANCODE_KP_4, ScanCode::Left}, {SDL_SCANCODE_KP_6, ScanCode::Right},
    {SDL_SCANCODE_KP_7, ScanCode::Home}, {SDL_SCANCODE_KP_1, ScanCode::End},
    {SDL_SCANCODE_KP_9, ScanCode::PgUp}, {SDL_SCANCODE_KP_3, ScanCode::PgDn},
    {SDL_SCANCODE_KP_0, ScanCode::Ins},  {SDL_SCANCODE_KP_PERIOD, ScanCode::Del},
};
// clang-format on

template <std::size_t N>
bool FindKey(const KeyEntry (&table)[N], SDL_Scancode key, std::uint8_t& code) {
    for (const KeyEntry& entry : table) {
        if (entry.key == key) {
            code = entry.code;
            return true;
        }
    }
    return false;
}

} // namespace

TranslatedKey TranslateKeyDown(SDL_Scancode key, bool types_text) {
    std::uint8_t code = 0;
    if (FindKey(PlainKeys, key, code)) {
        return {KeyKind::Plain, code};
    }
    if (FindKey(ExtendedKeys, key, code)) {
        return {KeyKind::Extended, code};
    }
    if (!types_text && FindKey(KeypadKeys, key, code)) {
        return {KeyKind::Extended, code};
    }
    return {KeyKind::None, 0};
}
