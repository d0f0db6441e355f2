#pragma once
// The numbers the page's scripts share with the program. page_numbers.cpp writes them, and the
// others the scripts need (what a menu waits for, the file limits, the temporary names), into
// the page's numbers.js at build time, so that the two sides cannot drift apart.

#include "platform/desktop/desktop.h"

// The page's ways of waking the program (vivarix_web_wait, library.js).
enum WaitKind {
    WaitKey = 0,   // the next key the page posts
    WaitFrame = 1, // the next animation frame, at most about 60 a second
    WaitTurn = 2,  // at once, once the browser has had its turn
    WaitDelay = 3, // after delay_ms
};

// The field requests the page asks for (vivarix_web_request_field), numbered by their places
// here and named as the page's keys name them.
struct PageFieldRequest {
    FieldRequest request;
    const char* name;
};
constexpr PageFieldRequest PageFieldRequests[] = {
    {FieldRequest::Undo, "undo"},
    {FieldRequest::Redo, "redo"},
    {FieldRequest::Reset, "reset"},
};
