// gif_info FILE.gif: reads an animated GIF with giflib and prints its screen size and frame
// count, then one line per frame (delay in centiseconds, rectangle, colours), for the scripts
// that test recordings:
//
//   1280 960 3
//   frame 0 delay 2 at 0 0 size 1280 960 colors 4 transparent -1

#include <cstdio>

#include "tests/support/gif_reading.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gif_info FILE.gif\n");
        return 2;
    }
    const gif_reading::Gif gif = gif_reading::ReadGif(argv[1], false);
    if (!gif.whole) {
        std::fprintf(stderr, "gif_info: %s is not a whole GIF\n", argv[1]);
        return 1;
    }
    std::printf("%d %d %zu\n", gif.width, gif.height, gif.frames.size());
    for (std::size_t i = 0; i < gif.frames.size(); ++i) {
        const gif_reading::GifFrame& frame = gif.frames[i];
        std::printf("frame %zu delay %d at %d %d size %d %d colors %zu transparent %d\n", i,
                    frame.delay_cs, frame.left, frame.top, frame.width, frame.height,
                    frame.colours.size(), frame.transparent);
    }
    return 0;
}
