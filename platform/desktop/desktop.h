#pragma once
// What the desktop hands the program besides keys: a pattern file named on the command line or
// dropped on the window, pattern text pasted from the clipboard, the request to copy the field
// to the clipboard, and undo, redo and reset of the field. The front end posts them here; the
// program takes them where it waits for input and gives the copied text, and where the field
// stands, back through the front end.

#include <cstdint>
#include <string>
#include <string_view>

struct HandedPattern {
    std::string path;   // the host path of a file; empty for pasted text
    std::string text;   // the file's whole text, or the pasted text
    std::string reason; // why the file could not be read; empty when it was
};

// Reads the file at a host path now, as the read dialog reads a file.
HandedPattern PatternFromFile(const std::string& path);

// A file the host has read already, by its name and its bytes, refused as the read dialog
// refuses a file larger than a pattern file may be (a host that reads one byte more than that
// tells a larger file).
HandedPattern PatternFromBytes(const std::string& path, std::string_view bytes);

// Pasted text of any length: more than a pattern file may hold is refused when taken, as a file
// that large would be, so only that much more is kept.
HandedPattern PatternFromText(std::string_view text);

// Power-on state (RunVivarix calls it): nothing waiting, no start pattern, FieldGeneration 0.
void ResetDesktop();

// The pattern the field opens on in place of its seeds; taking it clears it.
void SetStartPattern(HandedPattern pattern);
bool TakeStartPattern(HandedPattern& pattern);

// Patterns waiting for the program, oldest first; one handed in when all slots are taken is
// dropped.
constexpr int HandedPatternSlots = 8;
void HandPattern(HandedPattern pattern);
bool PatternWaiting();
HandedPattern TakeHandedPattern();

// A request to put the field on the clipboard; several before the program takes one are one.
void RequestFieldCopy();
bool TakeCopyRequest();

// The program's answer to a copy request, for the front end to put on the clipboard.
void PutOnClipboard(std::string_view text);

// A tap on the picture where the program takes one for a place on the field: a pixel of the
// mode-4 picture, TapWidth x TapHeight. A front end without a keyboard posts it while the
// program waits where it takes one (TakingTaps); the latest one waits until it is taken.
struct PictureTap {
    int x = 0;
    int y = 0;
};
constexpr int TapWidth = 320;
constexpr int TapHeight = 200;
bool TakingTaps();
void PostTap(PictureTap tap); // ignored unless TakingTaps; clamped to the picture
PictureTap TakeTap();         // only while one is waiting

// What WaitForInput found waiting.
enum class WaitingInput { Key, Pattern, CopyRequest, FieldRequest, Tap };

// Waits, as ReadKey does, until a key, a handed pattern, a copy request or a field request is
// waiting, and says which; given `take_taps`, a tap counts too, and comes first. Then a key,
// then a copy request, then a field request, which acts on what was done before the pattern
// came. Takes nothing: the caller reads the key or takes the pattern, the request or the tap.
WaitingInput WaitForInput(bool take_taps = false);

// Waits, as ReadKey does, until a key or a tap is waiting: true for a tap. Takes nothing.
bool WaitForKeyOrTap();

// Undo, redo and reset of the field, taken where the main or the Edit menu waits for a key,
// oldest first; one asked for when all slots are taken is dropped.
enum class FieldRequest { Undo, Redo, Reset };
constexpr int FieldRequestSlots = 64;
void RequestField(FieldRequest request);
bool FieldRequestWaiting();
FieldRequest TakeFieldRequest();

// The generation the field stands at, counted from the pattern its runs started from: the
// program counts it up as the field runs and sets it where a menu waits for a key.
extern std::int64_t FieldGeneration;

// The period of the running field: the whole field comes back every FieldPeriod generations (a
// field at rest has period 1; a glider still on its way has none). The run loop sets it once it
// has found the cycle; 0 while it has not, and once the run ends.
extern int FieldPeriod;

// Where the field stands, which the program gives where a menu waits for a key: FieldGeneration
// and the live cells, for the front end to show.
void ShowFieldStatus(int cells);
// Why a request did nothing ("nothing to undo"), for the front end to show for NoticeSeconds.
void ShowFieldNotice(const char* text);
constexpr double NoticeSeconds = 4.0;

// What a front end shows of where the field stands ("generation 180, 42 cells", and once the
// running field is found to repeat itself "generation 1104, 222 cells, period 2"): the
// program's figures where a menu waits, and while the field runs the generation it has counted,
// the cells on the screen, which then holds the field alone, and FieldPeriod.
class FieldStatusLine {
  public:
    // `count_cells` counts the cells on the screen by the grid's layout, which is the engine's
    // (LiveCellsOnScreen, engine/grid.h): the desktop, below the engine, is handed it.
    explicit FieldStatusLine(int (*count_cells)()) : count_cells_(count_cells) {}

    // True when the text changed. `period` 0: none is known.
    bool Set(std::int64_t generation, int cells, int period = 0);
    // True when the text changed: the field ran since the text was made, and FollowSeconds
    // have passed since the last follow, so that a title is not rewritten at every frame.
    bool Follow(double now_s);
    // As Follow, but at once: for the moment the program comes to rest, which would otherwise
    // leave the last generations out of the title until the next key.
    bool CatchUp();
    const char* Text() const { return text_; } // empty before the field is first shown

    static constexpr double FollowSeconds = 0.25;

  private:
    int (*count_cells_)();
    std::int64_t generation_ = -1;
    double followed_s_ = 0.0;
    char text_[64] = "";
};
