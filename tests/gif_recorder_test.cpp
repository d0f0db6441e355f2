// GIF recordings read back with giflib: frames and their delays, what each frame shows, the
// colours, the size limit, and {record} ... {stop} in the headless runner.

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "frontends/headless/headless.h"
#include "platform/pc/bios.h"
#include "platform/pc/console.h"
#include "platform/pc/render.h"
#include "platform/pictures/gif_recorder.h"
#include "platform/pictures/picture.h"
#include "platform/screen/screen_buffer.h"
#include "tests/support/gif_reading.h"
#include "tests/support/scratch_files.h"

namespace {

using gif_reading::Gif;
using gif_reading::GifFrame;
using gif_reading::ReadGif;
using scratch_files::ScratchFolder;

// The 4:3 picture of `picture` by the plain rule: pixel (x, y) shows rendered row
// y * 200 / 960 and column x * width / 1280.
std::vector<std::uint32_t> Expected43(const Picture& picture) {
    std::vector<std::uint32_t> out;
    for (int y = 0; y < 960; ++y) {
        for (int x = 0; x < 1280; ++x) {
            out.push_back(picture.pixels[y * 200 / 960 * picture.width + x * picture.width / 1280]);
        }
    }
    return out;
}

// Pictures as the adapter renders them, in the default colours of mode 4 (white background,
// palette 1) or in text mode, background but for a few pixels of colour 2 (green in text).
Picture pictures[5];

// Picture `n`, `width` wide, all in the first of its colours but for the pixels `lit` in the
// third.
Picture& FlatPicture(int n, int width, const std::uint32_t* colours, int colour_count,
                     const std::vector<std::pair<int, int>>& lit) {
    Picture& picture = pictures[n];
    picture.width = width;
    picture.height = 200;
    picture.color_count = colour_count;
    std::copy(colours, colours + colour_count, picture.colors);
    picture.border = colours[0];
    std::fill(picture.pixels, picture.pixels + width * 200, colours[0]);
    for (const auto& [x, y] : lit) {
        picture.pixels[y * width + x] = colours[2];
    }
    return picture;
}

Picture& Mode4Picture(int n, const std::vector<std::pair<int, int>>& lit) {
    const std::uint32_t colours[4] = {CgaColors[15], CgaColors[3], CgaColors[5], CgaColors[7]};
    return FlatPicture(n, 320, colours, 4, lit);
}

Picture& TextPicture(int n) {
    return FlatPicture(n, 640, CgaColors, 16, {{5, 3}});
}

struct Shown {
    const Picture* picture;
    double time_s;
};

TEST(GifRecorder, FramesKeepTheTimeEachPictureWasShown) {
    const Picture& a = Mode4Picture(0, {{10, 10}});
    const Picture& b = Mode4Picture(1, {{20, 20}});
    const Picture& c = Mode4Picture(2, {{30, 30}});
    const Picture& t = FlatPicture(3, 640, CgaColors, 16, {{0, 0}});
    const Picture& u = FlatPicture(4, 640, CgaColors, 16, {{1, 0}});
    struct Case {
        const char* name;
        std::vector<Shown> shown; // the first starts the recording
        double stop_s;
        std::vector<int> delays_cs;
        std::vector<const Picture*> frames;
    };
    const Case cases[] = {
        {"each picture for its own time",
         {{&a, 0}, {&b, 0.05}, {&c, 0.10}},
         0.15,
         {5, 5, 5},
         {&a, &b, &c}},
        {"a picture shown under 2 cs gives way to the next one",
         {{&a, 0}, {&b, 0.005}, {&c, 0.05}},
         0.10,
         {5, 5},
         {&b, &c}},
        {"an unchanged picture adds nothing",
         {{&a, 0}, {&a, 0.05}, {&b, 0.10}},
         0.20,
         {10, 10},
         {&a, &b}},
        {"the last picture shows for 2 cs at least",
         {{&a, 0}, {&b, 0.10}},
         0.10,
         {10, 2},
         {&a, &b}},
        {"changed and changed back before it was written",
         {{&a, 0}, {&b, 0.10}, {&a, 0.105}},
         0.20,
         {10, 10},
         {&a, &a}},
        // Nothing marked for the frame yet: the marks of the last text page must not show.
        {"changed and changed back after frames of another width",
         {{&t, 0}, {&u, 0.10}, {&a, 0.20}, {&b, 0.30}, {&a, 0.305}},
         0.40,
         {10, 10, 10, 10},
         {&t, &u, &a, &a}},
        {"the clock need not start at 0", {{&a, 100}, {&b, 100.05}}, 100.10, {5, 5}, {&a, &b}},
        {"delays add up to the time of the run, rounded once: 1/60 s each",
         {{&a, 0}, {&b, 1 / 60.0}, {&c, 2 / 60.0}, {&a, 3 / 60.0}},
         4 / 60.0,
         {2, 3, 2},
         {&a, &c, &a}},
    };
    for (const Case& k : cases) {
        const ScratchFolder dir;
        ASSERT_TRUE(StartGifRecording(dir / "run.gif", *k.shown[0].picture, k.shown[0].time_s));
        for (std::size_t i = 1; i < k.shown.size(); ++i) {
            ASSERT_EQ(AddGifFrame(*k.shown[i].picture, k.shown[i].time_s), GifFrameResult::Recorded)
                << k.name;
        }
        ASSERT_TRUE(StopGifRecording(k.stop_s)) << k.name;
        EXPECT_FALSE(GifRecordingActive()) << k.name;

        const Gif gif = ReadGif(dir / "run.gif");
        ASSERT_TRUE(gif.whole) << k.name;
        EXPECT_EQ(gif.width, 1280) << k.name;
        EXPECT_EQ(gif.height, 960) << k.name;
        ASSERT_EQ(gif.frames.size(), k.frames.size()) << k.name;
        for (std::size_t i = 0; i < gif.frames.size(); ++i) {
            EXPECT_EQ(gif.frames[i].delay_cs, k.delays_cs[i]) << k.name << ", frame " << i;
            EXPECT_TRUE(gif.frames[i].shown == Expected43(*k.frames[i]))
                << k.name << ", frame " << i;
        }
    }
}

TEST(GifRecorder, LaterFramesHoldOnlyWhatChangedAndLeaveTheRestTransparent) {
    const ScratchFolder dir;
    ASSERT_TRUE(StartGifRecording(dir / "run.gif", Mode4Picture(0, {{10, 10}}), 0));
    ASSERT_EQ(AddGifFrame(Mode4Picture(1, {{20, 20}, {11, 15}}), 0.1), GifFrameResult::Recorded);
    ASSERT_TRUE(StopGifRecording(0.2));
    const Gif gif = ReadGif(dir / "run.gif");
    ASSERT_EQ(gif.frames.size(), 2u);
    const GifFrame& first = gif.frames[0];
    EXPECT_EQ(std::vector<int>({first.left, first.top, first.width, first.height}),
              std::vector<int>({0, 0, 1280, 960}));
    EXPECT_EQ(first.transparent, NO_TRANSPARENT_COLOR);
    // Rendered columns and rows 10 to 20 changed, each 4 columns and 4.8 rows of the 4:3 picture.
    const GifFrame& second = gif.frames[1];
    EXPECT_EQ(std::vector<int>({second.left, second.top, second.width, second.height}),
              std::vector<int>({40, Row43(10), 44, Row43(21) - Row43(10)}));
    // Pixels turned to the background and to colour 2: the first index neither takes, 1,
    // stands for "unchanged".
    EXPECT_EQ(second.transparent, 1);
    EXPECT_TRUE(second.shown == Expected43(pictures[1]));
    // Inside the rectangle, each pixel that kept its colour holds that index, each other one
    // the index of its new colour.
    const std::vector<std::uint32_t> before = Expected43(pictures[0]);
    const std::vector<std::uint32_t> after = Expected43(pictures[1]);
    int unchanged = 0;
    for (int y = 0; y < second.height; ++y) {
        for (int x = 0; x < second.width; ++x) {
            const auto at = static_cast<std::size_t>((second.top + y) * 1280 + second.left + x);
            const int index = second.indexes[static_cast<std::size_t>(y * second.width + x)];
            if (before[at] == after[at]) {
                ++unchanged;
                ASSERT_EQ(index, second.transparent) << x << ", " << y;
            } else {
                ASSERT_NE(index, second.transparent) << x << ", " << y;
                ASSERT_EQ(second.colours[static_cast<std::size_t>(index)], after[at]);
            }
        }
    }
    EXPECT_GT(unchanged, second.width * second.height / 2);
}

TEST(GifRecorder, TheRecordingLoopsForEver) {
    const ScratchFolder dir;
    ASSERT_TRUE(StartGifRecording(dir / "run.gif", Mode4Picture(0, {{10, 10}}), 0));
    ASSERT_EQ(AddGifFrame(Mode4Picture(1, {{20, 20}}), 0.1), GifFrameResult::Recorded);
    ASSERT_TRUE(StopGifRecording(0.2));
    const Gif gif = ReadGif(dir / "run.gif", false);
    ASSERT_TRUE(gif.whole);
    EXPECT_EQ(gif.loop_count, 0);
}

TEST(GifRecorder, EachFrameHasTheColoursOfItsScreen) {
    const ScratchFolder dir;
    const Picture& graphics = Mode4Picture(0, {{1, 1}});
    ASSERT_TRUE(StartGifRecording(dir / "run.gif", graphics, 0));
    ASSERT_EQ(AddGifFrame(TextPicture(1), 0.1), GifFrameResult::Recorded);
    ASSERT_EQ(AddGifFrame(graphics, 0.2), GifFrameResult::Recorded);
    ASSERT_TRUE(StopGifRecording(0.3));
    const Gif gif = ReadGif(dir / "run.gif");
    ASSERT_EQ(gif.frames.size(), 3u);
    const std::vector<std::uint32_t> four(graphics.colors, graphics.colors + 4);
    const std::vector<std::uint32_t> sixteen(CgaColors, CgaColors + 16);
    // The file's own colours are the first screen's; a frame with others brings its own.
    EXPECT_FALSE(gif.frames[0].local_colours);
    EXPECT_EQ(gif.frames[0].colours, four);
    EXPECT_TRUE(gif.frames[1].local_colours);
    EXPECT_EQ(gif.frames[1].colours, sixteen);
    EXPECT_FALSE(gif.frames[2].local_colours);
    EXPECT_EQ(gif.frames[2].colours, four);
    for (std::size_t i = 0; i < 3; ++i) {
        // A change of the picture's width redraws the whole screen.
        EXPECT_EQ(gif.frames[i].width * gif.frames[i].height, 1280 * 960) << i;
    }
    EXPECT_TRUE(gif.frames[1].shown == Expected43(pictures[1]));
    EXPECT_TRUE(gif.frames[2].shown == Expected43(graphics));
}

TEST(GifRecorder, StopsWholeBeforeTheSizeLimit) {
    // Noise compresses badly: a few full frames reach a limit of 6 MB.
    constexpr std::uint64_t Limit = 6'000'000;
    std::mt19937 random(13);
    auto noise = [&random](int n) -> Picture& {
        Picture& picture = Mode4Picture(n, {});
        for (int i = 0; i < 320 * 200; ++i) {
            picture.pixels[i] = picture.colors[random() % 4];
        }
        return picture;
    };
    const ScratchFolder dir;
    ASSERT_TRUE(StartGifRecording(dir / "run.gif", noise(0), 0, Limit));
    GifFrameResult result = GifFrameResult::Recorded;
    int added = 0;
    while (result == GifFrameResult::Recorded && added < 100) {
        ++added;
        result = AddGifFrame(noise(added % 2), 0.05 * added);
    }
    ASSERT_EQ(result, GifFrameResult::LimitReached);
    EXPECT_FALSE(GifRecordingActive());
    EXPECT_LE(std::filesystem::file_size(dir / "run.gif"), Limit);
    const Gif gif = ReadGif(dir / "run.gif");
    ASSERT_TRUE(gif.whole);
    EXPECT_GT(gif.frames.size(), 1u);
    EXPECT_LT(gif.frames.size(), static_cast<std::size_t>(added));
}

TEST(GifRecorder, UnwritableFileStartsNoRecording) {
    EXPECT_FALSE(StartGifRecording("/nonexistent/dir/run.gif", Mode4Picture(0, {}), 0));
    EXPECT_FALSE(GifRecordingActive());
}

// A field in small: each group of generations lights one more byte of the top line, with a
// key test after each group, until a key waits.
void LightOneByteAGroup() {
    Registers regs{};
    regs.AX = 0x0004;
    CallInterrupt(0x10, regs);
    std::size_t next = 0;
    do {
        ScreenBuffer[next++ % 80] ^= 0xFF;
    } while (!KeyPressed());
}

TEST(HeadlessRecording, EveryKeyTestIsAFrameAtOneSixtiethOfASecond) {
    const ScratchFolder dir;
    HeadlessOptions options;
    options.keys = "{record " + (dir / "run.gif").string() + "}{wait 9}{stop}x";
    EXPECT_EQ(RunHeadless(options, LightOneByteAGroup).exit_status, 0);
    // Ten key tests, each with a new picture, 1/60 s apart, then the stop: one picture in three
    // would show for under 2 cs and gives way to the next, and the delays add up to 17 cs.
    const Gif gif = ReadGif(dir / "run.gif");
    ASSERT_TRUE(gif.whole);
    EXPECT_EQ(gif.width, 1280);
    EXPECT_EQ(gif.height, 960);
    std::vector<int> delays;
    for (const GifFrame& frame : gif.frames) {
        delays.push_back(frame.delay_cs);
    }
    EXPECT_EQ(delays, (std::vector<int>{2, 3, 2, 3, 2, 3, 2}));
    // The colours of the mode-4 screen; the last frame shows the tenth group, bytes 0 to 9 lit.
    static Picture last;
    RenderPicture(last);
    EXPECT_EQ(gif.frames[0].colours, std::vector<std::uint32_t>(last.colors, last.colors + 4));
    EXPECT_TRUE(gif.frames.back().shown == Expected43(last));
}

TEST(HeadlessRecording, TheEndOfTheRunEndsTheRecording) {
    const ScratchFolder dir;
    HeadlessOptions options;
    options.keys = "{record " + (dir / "run.gif").string() + "}{wait 4}";
    EXPECT_EQ(RunHeadless(options, LightOneByteAGroup).exit_status, 3);
    EXPECT_FALSE(GifRecordingActive());
    const Gif gif = ReadGif(dir / "run.gif");
    ASSERT_TRUE(gif.whole);
    EXPECT_EQ(gif.frames.size(), 4u); // 5 key tests: the third, under 2 cs, gives way
}

TEST(HeadlessRecording, SizeLimitStopsTheRecordingAndSaysSo) {
    const ScratchFolder dir;
    HeadlessOptions options;
    options.keys = "{record " + (dir / "run.gif").string() + "}{wait 20}x";
    options.gif_size_limit_bytes = 1; // nothing past the first frame fits
    const HeadlessResult result = RunHeadless(options, LightOneByteAGroup);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.notices, std::vector<std::string>{"recording stopped at the size limit: " +
                                                       (dir / "run.gif").string()});
    const Gif gif = ReadGif(dir / "run.gif");
    ASSERT_TRUE(gif.whole);
    EXPECT_EQ(gif.frames.size(), 1u);
}

TEST(HeadlessRecording, UnwritableRecordingFailsTheRun) {
    HeadlessOptions options;
    options.keys = "{record /nonexistent/dir/run.gif}x";
    EXPECT_THROW(RunHeadless(options, LightOneByteAGroup), std::runtime_error);
    EXPECT_FALSE(GifRecordingActive());
}

} // namespace
