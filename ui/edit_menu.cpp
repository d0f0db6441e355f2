// The Edit menu: a cell cursor over the field, cell edits, the file dialogs and single steps.

#include <algorithm>
#include <cstdint>

#include "display/overlay.h"
#include "display/text.h"
#include "engine/grid.h"
#include "patterns/file_dialog.h"
#include "patterns/pattern_dialogs.h"
#include "platform/pc/console.h"
#include "ui/program.h"

namespace {

constexpr std::uint8_t StartColumn = 80;
constexpr std::uint8_t StartRow = 50;
// The six text lines cover grid rows 0 to 23 (a tap there, while they show, is on the text,
// not the field). They hide above row 25 and come back below row 30, so that the text does not
// flicker while the cursor moves across that band.
constexpr int TextRows = 24;
constexpr int HideAboveRow = 25;
constexpr int ShowBelowRow = 30;
// Where a single step puts the cursor when it takes the text away: above row 25, where the
// text stays hidden, so that further steps run on a clean picture.
constexpr std::uint8_t StepColumn = 20;
constexpr std::uint8_t StepRow = 20;
constexpr int RandomCells = 100;
// Random cells fall in rows 2 to 95.
constexpr int RandomFirstRow = 2;
constexpr int RandomRows = 94;
constexpr int BlockReach = 2; // the cleared block is 5 x 5

struct EditState {
    std::uint8_t x;
    std::uint8_t y;
    bool menu_shown;
};

void ShowMenuText() {
    // The reference picture must not hold the text: edits and steps restore from it.
    SaveScreen();
    SetTextCursor(1, 1);
    PutLine("          -- Edit Menu --             ");
    PutHighlighted("\x18 \x19 \x1b \x1a moves box   Clears all cells");
    PutHighlighted("<INS> adds a cell   Reads a disk file ");
    PutHighlighted("<DEL> zaps a cell   Writes a disk file");
    PutHighlighted("Adds random cells   Single step  ");
    PutHighlighted("      <F1> for the main menu. ");
}

// The cursor is drawn while a key is read, so the overlay bits of the nibble are set; only
// the live bit counts.
void ToggleCell(std::uint8_t x, std::uint8_t y) {
    if (IsLiveNibble(GetCell(x, y))) {
        ClearCell(x, y);
    } else {
        SetCell(x, y);
    }
}

void ClearBlock(int x, int y) {
    for (int i = x - BlockReach; i <= x + BlockReach; ++i) {
        for (int j = y - BlockReach; j <= y + BlockReach; ++j) {
            ClearCell(static_cast<std::uint8_t>((i + GridColumns) % GridColumns),
                      static_cast<std::uint8_t>((j + GridRows) % GridRows));
        }
    }
}

void AddRandomCells() {
    for (int n = 0; n < RandomCells; ++n) {
        // The column is drawn first: the random sequence is fixed, so the order decides
        // where the cells fall.
        const int column = RandomInteger(GridColumns);
        const int row = RandomInteger(RandomRows) + RandomFirstRow;
        SetCell(static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row));
    }
}

// The dialogs draw over the whole screen; the picture comes back without the text.
void RunDialog(EditState& state, void (*dialog)()) {
    EraseCursor(state.x, state.y);
    dialog();
    RestoreScreen();
    state.menu_shown = false;
}

// The generation must see neither the cursor nor the text.
void SingleStep(EditState& state) {
    EraseCursor(state.x, state.y);
    if (state.menu_shown) {
        RestoreScreen();
        state.menu_shown = false;
        state.x = StepColumn;
        state.y = StepRow;
    }
    StepAndSave();
}

// A tap on a cell of the field moves the cursor there, as the arrow keys would; rows stay
// within 1 to 99, as theirs do.
void MoveCursorToTap(EditState& state) {
    int x = 0;
    int y = 0;
    CellAtTap(TakeTap(), x, y);
    if (state.menu_shown && y < TextRows) {
        return;
    }
    EraseCursor(state.x, state.y);
    state.x = static_cast<std::uint8_t>(x);
    state.y = static_cast<std::uint8_t>(std::max(y, 1));
}

// Acts on a plain key; false when the key leaves the menu.
bool ActOnPlainKey(std::uint8_t key, EditState& state) {
    switch (key) {
    case 'M':
    case 'm':
    case KeyCode::Esc:
        return false;
    case KeyCode::Enter:
        ToggleCell(state.x, state.y);
        return true;
    case 'C':
    case 'c':
        ClearGrid();
        state.menu_shown = false; // the text went with the rest of the screen
        return true;
    case 'D':
    case 'd':
        ClearBlock(state.x, state.y);
        return true;
    case 'R':
    case 'r':
        RunDialog(state, ReadLifeFile);
        return true;
    case 'W':
    case 'w':
        RunDialog(state, WriteLifeFile);
        return true;
    case KeyCode::Space:
    case 'S':
    case 's':
        SingleStep(state);
        return true;
    case 'A':
    case 'a':
        AddRandomCells();
        return true;
    default:
        return false;
    }
}

int Same(int coordinate) {
    return coordinate;
}

struct CursorMove {
    std::uint8_t scan_code;
    int (*column)(int);
    int (*row)(int);
};

// The diagonal keys of the numeric pad move by one column and one row at once.
// clang-format off
constexpr CursorMove CursorMoves[] = {
    {ScanCode::Right, NextColumn, Same   },
    {ScanCode::Left,  PrevColumn, Same   },
    {ScanCode::Up,    Same,       PrevRow},
    {ScanCode::Down,  Same,       NextRow},
    {ScanCode::PgUp,  NextColumn, PrevRow},
    {ScanCode::PgDn,  NextColumn, NextRow},
    {ScanCode::Home,  PrevColumn, PrevRow},
    {ScanCode::End,   PrevColumn, NextRow},
};
// clang-format on

// Acts on the scan code of an extended key; false when the key leaves the menu.
bool ActOnExtendedKey(std::uint8_t scan_code, EditState& state) {
    switch (scan_code) {
    case ScanCode::Ins:
        SetCell(state.x, state.y);
        return true;
    case ScanCode::Del:
        ClearCell(state.x, state.y);
        return true;
    case ScanCode::F3:
        ToggleCell(state.x, state.y);
        return true;
    default:
        break;
    }
    for (const CursorMove& move : CursorMoves) {
        if (move.scan_code == scan_code) {
            EraseCursor(state.x, state.y);
            state.x = static_cast<std::uint8_t>(move.column(state.x));
            state.y = static_cast<std::uint8_t>(move.row(state.y));
            return true;
        }
    }
    return false; // F1 and every unlisted extended key
}

} // namespace

void EditMenu() {
    EditState state{StartColumn, StartRow, false};
    RestoreScreen();
    bool running = true;
    while (running) {
        if (state.y < HideAboveRow && state.menu_shown) {
            RestoreScreen();
            state.menu_shown = false;
        }
        if (!state.menu_shown && state.y > ShowBelowRow) {
            ShowMenuText();
            state.menu_shown = true;
        }
        DrawCursor(state.x, state.y);
        switch (WaitForMenuInput(true)) {
        case MenuInput::Key:
            break;
        case MenuInput::Tap:
            MoveCursorToTap(state);
            continue;
        case MenuInput::Pattern:
            RunDialog(state, PlaceHandedPattern);
            continue;
        case MenuInput::FieldBack:
            // The restore shows the field without the cursor's marks and the text, which the
            // loop draws again over it.
            RestoreScreen();
            state.menu_shown = false;
            continue;
        }
        const std::uint8_t key = ReadKey();
        running = key == 0 ? ActOnExtendedKey(ReadKey(), state) : ActOnPlainKey(key, state);
    }
    EraseCursor(state.x, state.y);
}
