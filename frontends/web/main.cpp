// The program in a web page. The page's scripts mount the program's folder from the browser's
// storage before main runs, and call the exported functions below from their key and drop
// handlers.

#include "frontends/web/page_numbers.h"
#include "frontends/web/taps.h"
#include "frontends/web/web_page.h"
#include "platform/desktop/desktop.h"
#include "platform/pc/console.h"
#include "platform/pc/files.h"
#include "platform/pc/frontend.h"
#include "platform/pictures/gif_recorder.h"
#include "platform/screen/screen_buffer.h"
#include "ui/program.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <cmath>
#include <iterator>
#include <string_view>

namespace {
WebPage page;
std::optional<HandedPattern> start; // the pattern of the page's link
} // namespace

extern "C" {
void vivarix_web_ended(int exit_code); // library.js

EMSCRIPTEN_KEEPALIVE void vivarix_web_post_key(int code) {
    page.PostKey(static_cast<std::uint8_t>(code));
}

// `name` ends with a 0: a key's name as the runner's scripts give it ("F1", "Up", "Esc").
EMSCRIPTEN_KEEPALIVE void vivarix_web_post_named_key(const char* name) {
    page.PostNamedKey(name);
}

EMSCRIPTEN_KEEPALIVE void vivarix_web_change_pace(int step) {
    page.ChangePace(step);
}

// A request by the page's number for it (PageFieldRequests).
EMSCRIPTEN_KEEPALIVE void vivarix_web_request_field(int request) {
    if (request >= 0 && request < static_cast<int>(std::size(PageFieldRequests))) {
        page.AskForField(PageFieldRequests[request].request);
    }
}

// `name` ends with a 0; `bytes` are the file's first `length` bytes, in memory the page frees;
// a length of -1 for a file the page could not read.
EMSCRIPTEN_KEEPALIVE void vivarix_web_drop_file(const char* name, const char* bytes, int length) {
    if (length < 0) {
        page.DropUnreadableFile(name);
    } else {
        page.DropFile(name, std::string_view(bytes, static_cast<std::size_t>(length)));
    }
}

// Before main: the field opens on the pattern `text` (`length` bytes), as on a FILE named on the
// window's command line.
EMSCRIPTEN_KEEPALIVE void vivarix_web_start_with(const char* text, int length) {
    start = PatternFromText(std::string_view(text, static_cast<std::size_t>(length)));
}

// Pattern text from the clipboard, `length` bytes.
EMSCRIPTEN_KEEPALIVE void vivarix_web_paste(const char* text, int length) {
    page.Paste(std::string_view(text, static_cast<std::size_t>(length)));
}

EMSCRIPTEN_KEEPALIVE void vivarix_web_copy() {
    page.AskForCopy();
}

EMSCRIPTEN_KEEPALIVE void vivarix_web_picture() {
    page.SavePicture();
}

EMSCRIPTEN_KEEPALIVE void vivarix_web_record() {
    page.StartOrStopRecording();
}

EMSCRIPTEN_KEEPALIVE int vivarix_web_recording() {
    return GifRecordingActive();
}

// What the program waits for (WebPage::Wanted).
EMSCRIPTEN_KEEPALIVE int vivarix_web_wanted_input() {
    return page.wanted();
}

// Presses the key a tap at (x, y) names, fractions of the picture (KeyAtTap); where it names
// none, hands the program the tap where it takes one (the field of the Edit menu, a pattern's
// box). 0 where the tap was neither.
EMSCRIPTEN_KEEPALIVE int vivarix_web_tap(double x, double y, double reach_x, double reach_y) {
    const TappedKey key = KeyAtTap(x, y, reach_x, reach_y);
    if (key.kind == TappedKey::Extended) {
        page.PostExtended(key.code);
    } else if (key.kind == TappedKey::Plain) {
        page.PostKey(key.code);
    } else if (TakingTaps()) {
        page.PostTap({static_cast<int>(std::floor(x * TapWidth)),
                      static_cast<int>(std::floor(y * TapHeight))});
    } else {
        return 0;
    }
    return 1;
}

// The typed line the program reads, so far, for the page's text field to keep to.
EMSCRIPTEN_KEEPALIVE const char* vivarix_web_typed_line() {
    return TypedLineSoFar();
}

// For the browser test: the display memory, ScreenBufferBytes bytes.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* vivarix_web_display_memory() {
    return ScreenBuffer;
}
}

int main() {
    // Emscripten's umask starts at 0777, which would leave every file the program writes
    // unreadable, to the program too; a desktop's usual mask instead.
    umask(022);
    mkdir(WebPage::CaptureFolder, 0755);
    // Where the page's file system holds the shipped collection.
    SetCollectionFolder("/collection");
    // Start again after Quit runs main again: the front end starts anew too, at the first pace
    // and with no status line.
    page = WebPage();
    page.ShowPace();
    InstallFrontEnd(&page);
    const int exit_code = RunVivarix(start);
    page.EndRecording();
    InstallFrontEnd(nullptr);
    vivarix_web_ended(exit_code);
    return exit_code;
}
