#pragma once
// The program's main sequence and the menus it opens.

#include "engine/generation.h"
#include "platform/desktop/desktop.h"

#include <functional>
#include <optional>

void VivarixMain(); // start-up, run loop, shutdown; ends the program

// Runs `entry` on the emulated PC from its power-on state, nothing handed in by the desktop yet,
// the field opening on `start` in place of its seeds when there is one; returns the exit code
// the program ended with.
int RunVivarix(const std::optional<HandedPattern>& start,
               const std::function<void()>& entry = VivarixMain);
void ShowTitle();

bool MainMenu(); // true when the user chose Quit
void EditMenu();
void ColorMenu();
void SpeedMenu();
void SpeedTest(StepVariant variant);
// Clears the grid and stamps the field the speed test times: four arches and an R-pentomino.
void StampSpeedTestField();
void ShowAbout();

// What a menu that takes what the desktop hands in finds when it waits for a key.
enum class MenuInput {
    Key,       // a key is waiting, unread
    Pattern,   // a handed pattern is waiting instead
    FieldBack, // an undo, redo or reset has put another field into SavedScreen
    Tap,       // a tap on the picture is waiting (TakeTap), where the menu takes taps
};

// Waits for a key in such a menu, the main or the Edit menu, over the field that SavedScreen
// holds: takes the field into its history first, puts it on the clipboard at each copy request,
// and acts on field requests until one changes the field. Given `take_taps`, a tap on the
// picture counts as input too.
MenuInput WaitForMenuInput(bool take_taps = false);

// One generation of the variant that BufferedMode selects now, then SaveScreen, so that the
// new generation becomes the reference picture.
void StepAndSave();

// The speed test's clock, in seconds.
double ReadTicks();
