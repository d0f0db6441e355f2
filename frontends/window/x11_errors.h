#pragma once
// Keeps one harmless X11 error from ending the program.

// Call before SDL starts its video driver, which chains its own handler to this one and puts
// this one back when it quits.
void IgnoreEventsToVanishedWindows();
