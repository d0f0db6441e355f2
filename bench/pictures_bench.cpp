// What recording and screenshots cost a frame of the window (16.7 ms at 60 frames a second):
// "Record" adds the picture of a running random field to a GIF after every three generations,
// as the window does at 1x, the run's own generations included; "Shot43" writes the 4:3 PNG.

#include "engine/generation.h"
#include "platform/pc/bios.h"
#include "platform/pc/render.h"
#include "platform/pictures/gif_recorder.h"
#include "platform/pictures/png.h"
#include "tests/support/fields.h"
#include "tests/support/reference_life.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

constexpr int GenerationsPerFrame = 3;
constexpr int FramesPerSeed = 300; // a random field still changes all over by then

Picture picture;

void SeedField() {
    static const reference::Field field = reference::RandomField(2024, 0.3);
    Registers regs{};
    regs.AX = 0x0004;
    CallInterrupt(0x10, regs);
    fields::LoadField(field);
}

std::string ScratchName(const char* name) {
    return std::string(P_tmpdir) + "/vivarix-bench-" + name;
}

void BM_Record(benchmark::State& state) {
    fields::BuildTables();
    SeedField();
    const std::string path = ScratchName("record.gif");
    RenderPicture(picture);
    if (!StartGifRecording(path, picture, 0.0)) {
        state.SkipWithError(("cannot write " + path).c_str());
        return;
    }
    int frames = 0;
    for (auto _ : state) {
        for (int i = 0; i < GenerationsPerFrame; ++i) {
            RunGeneration(StepVariant::Buffered);
        }
        RenderPicture(picture);
        const GifFrameResult result = AddGifFrame(picture, ++frames / 60.0);
        // A long run reaches the size limit, which stops the recording: a new one goes on.
        if (result == GifFrameResult::LimitReached) {
            state.PauseTiming();
            const bool started = StartGifRecording(path, picture, frames / 60.0);
            state.ResumeTiming();
            if (!started) {
                state.SkipWithError(("cannot write " + path).c_str());
                break;
            }
        } else if (result == GifFrameResult::WriteFailed) {
            state.SkipWithError(("cannot write " + path).c_str());
            break;
        }
        if (frames % FramesPerSeed == 0) {
            state.PauseTiming();
            SeedField();
            state.ResumeTiming();
        }
    }
    if (GifRecordingActive()) {
        StopGifRecording(frames / 60.0 + 1.0);
    }
    std::remove(path.c_str());
    state.counters["frames_per_s"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Record)->Unit(benchmark::kMillisecond);

void BM_Shot43(benchmark::State& state) {
    fields::BuildTables();
    SeedField();
    RenderPicture(picture);
    const std::string path = ScratchName("shot.png");
    for (auto _ : state) {
        WritePicture43Png(picture, path);
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_Shot43)->Unit(benchmark::kMillisecond);

} // namespace
