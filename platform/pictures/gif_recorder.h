#pragma once
// Records what a front end shows as an animated GIF of the 4:3 picture
// (platform/pictures/picture.h).
//
// Each picture that differs from the one before becomes a GIF frame shown for as long as the
// picture was: its delay runs to the time the next changed picture came, in the centiseconds
// of the format. Browsers show a frame of less than 2 centiseconds for 10, so a picture that
// was shown for less is left out and the next one takes its place and its time: the GIF keeps
// the speed of the run at up to 50 frames a second. A frame holds only the rectangle that
// changed, with the colours of its own picture (4, or 16 on a text page); inside it, pixels
// that stayed as they were are transparent when a colour index is free for that, which keeps
// the file small. The GIF loops.
//
// One recording at a time; the front end gives the times, on any clock in seconds.

#include <cstdint>
#include <string>

#include "platform/pc/render.h"
#include "platform/pictures/capture_files.h"

constexpr std::uint64_t GifSizeLimitBytes = 200'000'000; // "200 MB"
constexpr int GifMinDelayCs = 2;

// Starts a recording for `path` with `first` shown from `time_s` on. The file gets that name
// (platform/pictures/capture_files.h) only once the recording ends whole; one that fails is
// removed. False, and no recording, when the file cannot be created. Once it holds its first frame,
// the file stays within `size_limit_bytes`.
bool StartGifRecording(const std::string& path, const Picture& first, double time_s,
                       std::uint64_t size_limit_bytes = GifSizeLimitBytes,
                       CaptureNaming naming = CaptureNaming::Replace);

// The path of the recording going on, or the name the last one got.
const std::string& GifRecordingPath();

// Why the last recording could not be started or saved; empty when it was.
const std::string& GifRecordingProblem();

// AddGifFrame and StopGifRecording serve an active recording only; one that reached its limit
// or failed has stopped by itself.
bool GifRecordingActive();

enum class GifFrameResult {
    Recorded,     // the recording goes on
    LimitReached, // the next frame might not have fitted: the recording is stopped and saved
    WriteFailed,  // the recording is stopped, and nothing saved
};

// `picture`, shown from `time_s` on; an unchanged picture adds nothing.
GifFrameResult AddGifFrame(const Picture& picture, double time_s);

// What a front end says when AddGifFrame's `result` stopped the recording, which it names `name`
// (SavedOrWhyNot, platform/pictures/capture_files.h, with the limit reached before it).
std::string StoppedRecordingNotice(GifFrameResult result, const std::string& name);

// Ends the recording with the last picture shown until `time_s`; false when the file could
// not be written whole and saved.
bool StopGifRecording(double time_s);
