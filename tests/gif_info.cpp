// gif_info FILE.gif: reads an animated GIF with giflib and prints its screen size and frame
// count, then one line per frame (delay in centiseconds, rectangle, colours), for the scripts
// that test recordings:
//
//   1280 960 3
//   frame 0 delay 2 at 0 0 size 1280 960 colors 4 transparent -1

#include <gif_lib.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gif_info FILE.gif\n");
        return 2;
    }
    int error = 0;
    GifFileType* gif = DGifOpenFileName(argv[1], &error);
    if (gif == nullptr || DGifSlurp(gif) != GIF_OK) {
        std::fprintf(stderr, "gif_info: %s is not a whole GIF: %s\n", argv[1],
                     GifErrorString(gif != nullptr ? gif->Error : error));
        return 1;
    }
    std::printf("%d %d %d\n", gif->SWidth, gif->SHeight, gif->ImageCount);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        GraphicsControlBlock control{};
        DGifSavedExtensionToGCB(gif, i, &control);
        const ColorMapObject* map =
            image.ImageDesc.ColorMap != nullptr ? image.ImageDesc.ColorMap : gif->SColorMap;
        std::printf("frame %d delay %d at %d %d size %d %d colors %d transparent %d\n", i,
                    control.DelayTime, image.ImageDesc.Left, image.ImageDesc.Top,
                    image.ImageDesc.Width, image.ImageDesc.Height,
                    map != nullptr ? map->ColorCount : 0, control.TransparentColor);
    }
    DGifCloseFile(gif, &error);
    return 0;
}
