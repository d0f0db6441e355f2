#pragma once
// Which console key codes an SDL key press stands for.

#include <SDL.h>

#include <cstdint>

enum class KeyKind {
    None,     // no code: a printable key (it comes as text input) or a key the PC lacks
    Plain,    // one character code
    Extended, // 0, then the scan code
};

struct TranslatedKey {
    KeyKind kind;
    std::uint8_t code;
};

// Translates a key press that is not a printable character. `types_text` tells whether the
// press also typed a character (which comes as text input).
TranslatedKey TranslateKeyDown(SDL_Scancode key, bool types_text);
