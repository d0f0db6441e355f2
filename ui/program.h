#pragma once
// The program's main sequence and the menus it opens.

extern bool QuitRequested;

void VivarixMain(); // start-up, run loop, shutdown; ends the program
void ShowTitle();

void MainMenu();
void EditMenu();
void ColorMenu();
void SpeedMenu();
void SpeedTest(char kind); // 'E', 'C' or 'P'
void ShowAbout();

// One generation of the variant that BufferedMode selects now, then SaveScreen, so that the
// new generation becomes the reference picture.
void StepAndSave();

// The speed test's clock, in seconds.
double ReadTicks();
