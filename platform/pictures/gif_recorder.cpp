#include "platform/pictures/gif_recorder.h"

#include <gif_lib.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/pc/files.h"
#include "platform/pictures/picture.h"

namespace {

// What is being recorded. Pictures are kept as rendered and blown up to 4:3 only as they are
// written: `written` is what the GIF shows after its last frame, `pending` the picture shown
// since `pending_start_cs` whose delay is not yet known, `incoming` the one being added.
struct Recording {
    bool active = false;
    PendingFile pending_file; // named only once the GIF is whole
    std::FILE* file = nullptr;
    int write_error = 0; // the errno of the first write that failed
    CaptureNaming naming = CaptureNaming::Replace;
    GifFileType* gif = nullptr;
    std::uint64_t bytes_written = 0;
    std::uint64_t size_limit_bytes = 0;
    bool header_written = false; // the screen descriptor, with the first frame's colours
    double origin_s = 0.0;
    long long pending_start_cs = 0;
};
Recording recording;
std::string recording_path; // the recording's name, or the one it got in the end
std::string recording_problem;

IndexedPicture pictures[4];
IndexedPicture* written = &pictures[0];
IndexedPicture* pending = &pictures[1];
IndexedPicture* incoming = &pictures[2];
IndexedPicture& marked = pictures[3]; // a frame's pixels, the unchanged ones made transparent

std::uint8_t frame43[Picture43Width * Picture43Height];

GifColorType global_colors[16];
ColorMapObject global_map{0, 0, false, global_colors};
GifColorType local_colors[16];
ColorMapObject local_map{0, 0, false, local_colors};

int WriteBytes(GifFileType* gif, const GifByteType* bytes, int length) {
    const std::size_t done = std::fwrite(bytes, 1, static_cast<std::size_t>(length),
                                         static_cast<std::FILE*>(gif->UserData));
    recording.bytes_written += done;
    if (done != static_cast<std::size_t>(length) && recording.write_error == 0) {
        recording.write_error = errno;
    }
    return static_cast<int>(done);
}

// The most one frame can add: the encoder's codes are at most 12 bits for each pixel, in
// blocks of 255 bytes, after a control block, an image descriptor and a colour map.
std::uint64_t FrameBytesBound(int pixels) {
    return static_cast<std::uint64_t>(pixels) * 2 + 1024;
}

long long Centiseconds(double time_s) {
    return std::llround((time_s - recording.origin_s) * 100.0);
}

std::uint32_t ColorAt(const IndexedPicture& picture, int i) {
    return picture.colors[picture.indexes[i]];
}

bool SamePicture(const IndexedPicture& a, const IndexedPicture& b) {
    if (a.width != b.width) {
        return false;
    }
    const int count = a.width * PictureHeight;
    for (int i = 0; i < count; ++i) {
        if (ColorAt(a, i) != ColorAt(b, i)) {
            return false;
        }
    }
    return true;
}

void FillMap(ColorMapObject& map, const IndexedPicture& picture) {
    map.ColorCount = picture.color_count;
    map.BitsPerPixel = picture.color_count == 4 ? 2 : 4;
    for (int i = 0; i < picture.color_count; ++i) {
        const std::uint32_t rgb = picture.colors[i];
        map.Colors[i] = {static_cast<GifByteType>(rgb >> 16), static_cast<GifByteType>(rgb >> 8),
                         static_cast<GifByteType>(rgb)};
    }
}

// Fills the local map as well, for a frame that needs it.
bool SameAsGlobalMap(const IndexedPicture& picture) {
    FillMap(local_map, picture);
    return picture.color_count == global_map.ColorCount &&
           std::equal(local_colors, local_colors + picture.color_count, global_colors,
                      [](const GifColorType& a, const GifColorType& b) {
                          return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue;
                      });
}

bool WriteHeader(const IndexedPicture& first) {
    FillMap(global_map, first);
    // The application extension that makes browsers loop the animation for ever.
    static const GifByteType netscape[] = "NETSCAPE2.0";
    static const GifByteType loop_forever[] = {1, 0, 0};
    return EGifPutScreenDesc(recording.gif, Picture43Width, Picture43Height, 8, 0, &global_map) ==
               GIF_OK &&
           EGifPutExtensionLeader(recording.gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(recording.gif, 11, netscape) == GIF_OK &&
           EGifPutExtensionBlock(recording.gif, 3, loop_forever) == GIF_OK &&
           EGifPutExtensionTrailer(recording.gif) == GIF_OK;
}

// The rendered pixels that differ from `before`: their bounds (right and bottom exclusive)
// and the frame's first colour index that none of them takes, or -1.
struct Change {
    int left, top, right, bottom;
    int free_index;
};

Change FindChange(const IndexedPicture& before, const IndexedPicture& after) {
    Change change{after.width, PictureHeight, 0, 0, -1};
    unsigned used = 0;
    for (int y = 0; y < PictureHeight; ++y) {
        for (int x = 0; x < after.width; ++x) {
            const int i = y * after.width + x;
            if (ColorAt(before, i) != ColorAt(after, i)) {
                change.left = std::min(change.left, x);
                change.right = std::max(change.right, x + 1);
                change.top = std::min(change.top, y);
                change.bottom = std::max(change.bottom, y + 1);
                used |= 1u << after.indexes[i];
            }
        }
    }
    if (change.right == 0) {
        // Changed and changed back before it was written: one pixel keeps the frame's time,
        // marked like any other.
        change = {0, 0, 1, 1, -1};
    }
    for (int i = 0; i < after.color_count; ++i) {
        if ((used & (1u << i)) == 0) {
            change.free_index = i;
            break;
        }
    }
    for (int y = change.top; y < change.bottom; ++y) {
        for (int x = change.left; x < change.right; ++x) {
            const int i = y * after.width + x;
            const bool same = ColorAt(before, i) == ColorAt(after, i);
            marked.indexes[i] = same && change.free_index >= 0
                                    ? static_cast<std::uint8_t>(change.free_index)
                                    : after.indexes[i];
        }
    }
    marked.width = after.width;
    return change;
}

GifFrameResult WriteFrame(const IndexedPicture& frame, long long delay_cs) {
    const bool first = !recording.header_written;
    const bool comparable = !first && written->width == frame.width;
    const Change change =
        comparable ? FindChange(*written, frame) : Change{0, 0, frame.width, PictureHeight, -1};
    const int left = Column43(change.left, frame.width);
    const int top = Row43(change.top);
    const int width = Column43(change.right, frame.width) - left;
    const int height = Row43(change.bottom) - top;
    if (!first && recording.bytes_written + FrameBytesBound(width * height) + 1 >
                      recording.size_limit_bytes) {
        return GifFrameResult::LimitReached;
    }
    if (first) {
        if (!WriteHeader(frame)) {
            return GifFrameResult::WriteFailed;
        }
        recording.header_written = true;
    }
    Expand43(comparable ? marked : frame, left, top, width, height, frame43);

    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = static_cast<int>(std::min(delay_cs, 65535LL));
    control.TransparentColor = change.free_index >= 0 ? change.free_index : NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    const ColorMapObject* map = SameAsGlobalMap(frame) ? nullptr : &local_map;
    if (EGifPutExtension(recording.gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) != GIF_OK ||
        EGifPutImageDesc(recording.gif, left, top, width, height, false, map) != GIF_OK ||
        EGifPutLine(recording.gif, frame43, width * height) != GIF_OK) {
        return GifFrameResult::WriteFailed;
    }
    // giflib keeps its copy of a frame's own colours until a later frame brings its own, and
    // loses it unfreed when a later frame brings none.
    GifFreeMapObject(recording.gif->Image.ColorMap);
    recording.gif->Image.ColorMap = nullptr;
    return GifFrameResult::Recorded;
}

GifFrameResult WritePending(double time_s, long long least_delay_cs) {
    const long long now_cs = Centiseconds(time_s);
    const GifFrameResult result =
        WriteFrame(*pending, std::max(least_delay_cs, now_cs - recording.pending_start_cs));
    std::swap(written, pending);
    recording.pending_start_cs = now_cs;
    return result;
}

// Ends the file (giflib writes the trailer whatever came before) and names it when all of it
// was written, else removes it; true when it was named.
bool Close(bool whole) {
    int error = 0;
    whole = EGifCloseFile(recording.gif, &error) == GIF_OK && whole;
    if (std::fclose(recording.file) != 0 && recording.write_error == 0) {
        recording.write_error = errno;
    }
    if (recording.write_error != 0) {
        recording_problem = FileErrorReason(recording.write_error);
    } else if (!whole) {
        recording_problem = "cannot make the picture";
    } else {
        recording_problem = NameCapture(recording.pending_file, recording_path, recording.naming);
    }
    ClosePendingFile(recording.pending_file);
    recording = Recording{};
    return recording_problem.empty();
}

} // namespace

bool StartGifRecording(const std::string& path, const Picture& first, double time_s,
                       std::uint64_t size_limit_bytes, CaptureNaming naming) {
    if (recording.active) {
        StopGifRecording(time_s);
    }
    recording_path = path;
    PendingFile pending_file;
    recording_problem = OpenPendingFile(FolderOf(path), pending_file);
    if (!recording_problem.empty()) {
        return false;
    }
    // The stream has a descriptor of its own, so that closing it leaves the file to be named.
    const int stream_fd = dup(pending_file.fd);
    std::FILE* file = stream_fd >= 0 ? fdopen(stream_fd, "wb") : nullptr;
    int error = 0;
    GifFileType* gif = file != nullptr ? EGifOpen(file, WriteBytes, &error) : nullptr;
    if (gif == nullptr) {
        recording_problem = FileErrorReason(errno);
        if (file != nullptr) {
            std::fclose(file);
        } else if (stream_fd >= 0) {
            close(stream_fd);
        }
        ClosePendingFile(pending_file);
        return false;
    }
    EGifSetGifVersion(gif, true);
    recording = Recording{};
    recording.active = true;
    recording.pending_file = pending_file;
    recording.naming = naming;
    recording.file = file;
    recording.gif = gif;
    recording.size_limit_bytes = size_limit_bytes;
    recording.origin_s = time_s;
    IndexPicture(first, *pending);
    return true;
}

bool GifRecordingActive() {
    return recording.active;
}

GifFrameResult AddGifFrame(const Picture& picture, double time_s) {
    IndexPicture(picture, *incoming);
    if (SamePicture(*incoming, *pending)) {
        return GifFrameResult::Recorded;
    }
    if (Centiseconds(time_s) - recording.pending_start_cs < GifMinDelayCs) {
        std::swap(pending, incoming);
        return GifFrameResult::Recorded;
    }
    const GifFrameResult result = WritePending(time_s, 0);
    std::swap(pending, incoming);
    if (result != GifFrameResult::Recorded) {
        Close(result == GifFrameResult::LimitReached);
    }
    return result;
}

std::string StoppedRecordingNotice(GifFrameResult result, const std::string& name) {
    const std::string notice = SavedOrWhyNot(name, recording_problem);
    if (result == GifFrameResult::LimitReached) {
        return "recording stopped at " + std::to_string(GifSizeLimitBytes / 1'000'000) +
               " MB: " + notice;
    }
    return notice;
}

const std::string& GifRecordingPath() {
    return recording_path;
}

const std::string& GifRecordingProblem() {
    return recording_problem;
}

bool StopGifRecording(double time_s) {
    const GifFrameResult result = WritePending(time_s, GifMinDelayCs);
    return Close(result != GifFrameResult::WriteFailed);
}
