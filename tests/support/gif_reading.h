#pragma once
// A GIF read back with giflib, for the tests of recordings: its frames with their delays,
// rectangles and colours, and what the screen shows after each.

#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

namespace gif_reading {

struct GifFrame {
    int delay_cs;
    int left, top, width, height;
    bool local_colours;
    std::vector<std::uint32_t> colours; // of the map the frame uses
    int transparent;
    std::vector<std::uint32_t> shown; // played: the whole screen after it, 0x00RRGGBB
    std::vector<int> indexes;         // the frame's own colour indexes, row by row
};

struct Gif {
    bool whole = false;
    int width = 0;
    int height = 0;
    int loop_count = -1; // of the NETSCAPE2.0 extension: 0 loops for ever; -1 without one
    std::vector<GifFrame> frames;
};

// The loop count of a NETSCAPE2.0 application extension among `blocks`, else -1.
inline int LoopCount(const ExtensionBlock* blocks, int count) {
    for (int i = 0; i + 1 < count; ++i) {
        const ExtensionBlock& name = blocks[i];
        const ExtensionBlock& data = blocks[i + 1];
        if (name.Function == APPLICATION_EXT_FUNC_CODE && name.ByteCount == 11 &&
            std::equal(name.Bytes, name.Bytes + 11, "NETSCAPE2.0") &&
            data.Function == CONTINUE_EXT_FUNC_CODE && data.ByteCount == 3 && data.Bytes[0] == 1) {
            return data.Bytes[1] | data.Bytes[2] << 8;
        }
    }
    return -1;
}

inline std::vector<std::uint32_t> Colours(const ColorMapObject& map) {
    std::vector<std::uint32_t> colours;
    for (int i = 0; i < map.ColorCount; ++i) {
        const GifColorType& c = map.Colors[i];
        colours.push_back(static_cast<std::uint32_t>(c.Red << 16 | c.Green << 8 | c.Blue));
    }
    return colours;
}

// Reads the whole file; with `play`, also plays it: each frame drawn over the screen the frames
// before it left, its transparent pixels keeping what was there.
inline Gif ReadGif(const std::filesystem::path& path, bool play = true) {
    Gif result;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (gif == nullptr) {
        return result;
    }
    if (DGifSlurp(gif) == GIF_OK) {
        result.whole = true;
        result.width = gif->SWidth;
        result.height = gif->SHeight;
        std::vector<std::uint32_t> screen(static_cast<std::size_t>(gif->SWidth * gif->SHeight));
        for (int i = 0; i < gif->ImageCount; ++i) {
            const SavedImage& image = gif->SavedImages[i];
            GraphicsControlBlock control{};
            DGifSavedExtensionToGCB(gif, i, &control);
            const ColorMapObject* map =
                image.ImageDesc.ColorMap != nullptr ? image.ImageDesc.ColorMap : gif->SColorMap;
            GifFrame frame{control.DelayTime,
                           image.ImageDesc.Left,
                           image.ImageDesc.Top,
                           image.ImageDesc.Width,
                           image.ImageDesc.Height,
                           image.ImageDesc.ColorMap != nullptr,
                           Colours(*map),
                           control.TransparentColor,
                           {},
                           {}};
            frame.indexes.assign(image.RasterBits, image.RasterBits + frame.width * frame.height);
            if (i == 0) {
                result.loop_count = LoopCount(image.ExtensionBlocks, image.ExtensionBlockCount);
            }
            for (int y = 0; play && y < frame.height; ++y) {
                for (int x = 0; x < frame.width; ++x) {
                    const int index = image.RasterBits[y * frame.width + x];
                    if (index != frame.transparent) {
                        screen[static_cast<std::size_t>((frame.top + y) * gif->SWidth + frame.left +
                                                        x)] =
                            frame.colours[static_cast<std::size_t>(index)];
                    }
                }
            }
            if (play) {
                frame.shown = screen;
            }
            result.frames.push_back(std::move(frame));
        }
    }
    DGifCloseFile(gif, &error);
    return result;
}

} // namespace gif_reading
