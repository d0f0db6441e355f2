// Writes numbers.js, the module through which the page's scripts take the numbers they share
// with the program, from the program's own constants. Built for the page's build machine
// (emscripten's Node.js runs it, straight on the host's files) and run as the page is built.
//
//   page_numbers OUT

#include "frontends/web/page_numbers.h"
#include "frontends/web/web_page.h"
#include "platform/pc/files.h"
#include "platform/screen/screen_buffer.h"
#include "platform/whole_file/whole_file.h"

#include <cstdio>
#include <string>

namespace {

// A row gives one exported constant: its JavaScript name, its value in decimal and the comment
// above it. An empty `what` leaves the constant under the comment of the row before.
struct Number {
    const char* name;
    long long value;
    const char* what;
};

// Rows go out in this order, so the first of a group carries the comment and the others must stay
// right behind it. MaxDroppedBytes is one past the limit so that a file that is too long can be
// told from one that just fits.
const Number Numbers[] = {
    {"WaitKey", WaitKey, "How the program asks to be woken (WaitKind)"},
    {"WaitFrame", WaitFrame, ""},
    {"WaitTurn", WaitTurn, ""},
    {"WaitDelay", WaitDelay, ""},
    {"WantsKey", WebPage::WantsKey, "What the program waits for (WebPage::Wanted)"},
    {"WantsAnyKey", WebPage::WantsAnyKey, ""},
    {"WantsTypedLine", WebPage::WantsTypedLine, ""},
    {"MaxDroppedBytes", MaxTextFileBytes + 1,
     "What the page reads of a dropped file: a byte past what a pattern file may hold"},
    {"DisplayMemoryBytes", ScreenBufferBytes, "The display memory, which the page's test reads"},
    {"NoticeMs", static_cast<long long>(NoticeSeconds * 1000),
     "How long a notice (\"nothing to undo\") shows after the status, in milliseconds"},
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: page_numbers OUT\n");
        return 2;
    }
    std::string text = "// Written by page_numbers.cpp as the page is built, from the program's "
                       "constants.\n";
    for (const Number& number : Numbers) {
        if (*number.what != '\0') {
            text += std::string("\n// ") + number.what + ".\n";
        }
        text += std::string("export const ") + number.name + " = " + std::to_string(number.value) +
                ";\n";
    }
    text += "\n// The field requests by the page's names for them (PageFieldRequests).\n"
            "export const FieldRequests = Object.freeze({";
    // The number written is the entry's place in PageFieldRequests, the same index
    // vivarix_web_request_field looks up: undo: 0, redo: 1, reset: 2.
    for (std::size_t i = 0; i < std::size(PageFieldRequests); ++i) {
        text +=
            std::string(i == 0 ? "" : ", ") + PageFieldRequests[i].name + ": " + std::to_string(i);
    }
    text +=
        "});\n\n// How the hidden names of the program's files being written start (TempPrefix).\n"
        "export const TemporaryPrefix = '" +
        std::string(TempPrefix) + "';\n";
    std::FILE* out = std::fopen(argv[1], "w");
    // The tests run left to right, so a null stream is not written to. fclose is tested too,
    // because buffered text may fail to reach the disk only at that point.
    if (out == nullptr || std::fputs(text.c_str(), out) < 0 || std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
