#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <utility>

#include "frontends/headless/headless.h"
#include "frontends/headless/script.h"
#include "platform/desktop/desktop.h"
#include "platform/pc/bios.h"
#include "platform/pc/console.h"
#include "platform/pc/frontend.h"
#include "platform/pc/render.h"
#include "platform/pictures/gif_recorder.h"
#include "platform/pictures/png.h"
#include "platform/screen/screen_buffer.h"
#include "platform/whole_file/whole_file.h"
#include "ui/program.h"

namespace {

constexpr int ScriptRanOut = 3;

Picture shot_picture; // too large for the stack

void WriteDump(const std::string& path) {
    WriteOutputFile(
        path, std::string_view(reinterpret_cast<const char*>(ScreenBuffer), ScreenBufferBytes));
}

// "cannot write PATH: REASON" for the recording.
std::runtime_error RecordingFailure() {
    return std::runtime_error(CannotWrite(GifRecordingPath(), GifRecordingProblem()));
}

// Types the script's keys at the moments the program waits for one and records the trace.
class ScriptFrontEnd final : public FrontEnd {
  public:
    ScriptFrontEnd(const HeadlessOptions& options, std::vector<ScriptStep> steps)
        : options_(options), steps_(std::move(steps)), start_(std::chrono::steady_clock::now()) {
        if (!options.trace_path.empty()) {
            trace_file_.open(options.trace_path);
            if (!trace_file_) {
                throw std::invalid_argument("cannot write the trace " + options.trace_path);
            }
        }
        tracing_ = trace_file_.is_open() || options.keep_trace;
    }

    ~ScriptFrontEnd() override {
        if (GifRecordingActive()) {
            StopGifRecording(record_clock_s_); // the run failed: the file matters no more
        }
    }

    void KeyTestFoundNone(int empty_tests) override {
        if (std::exchange(menu_drains_, false)) {
            Moment(false);
            return;
        }
        const ScriptStep& step = steps_[next_];
        const bool typing = empty_tests > step.wait;
        Moment(typing);
        // While the field runs, a pattern or a field request opens the main menu, which tests
        // for a key to drain: that test must not type what comes next, or the drain eats it.
        menu_drains_ = typing && (step.handed == ScriptHandedKind::Drop ||
                                  step.handed == ScriptHandedKind::Paste ||
                                  step.handed == ScriptHandedKind::Field);
    }

    void WaitForKey() override { Moment(true); }
    void KeyTaken() override {}
    void Delay(int) override {} // nobody watches: the run goes on at once

    void Tone(int freq_hz) override {
        if (tracing_) {
            Trace(freq_hz == 0 ? std::string("tone off") : "tone " + std::to_string(freq_hz));
        }
    }

    double ClockSeconds() override {
        if (options_.clock) {
            return options_.clock();
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

    void Interrupt(std::uint8_t number, std::uint16_t ax, std::uint16_t bx) override {
        if (tracing_) {
            char line[40];
            std::snprintf(line, sizeof line, "int %02Xh AX=%04X BX=%04X", number, ax, bx);
            Trace(line);
        }
    }

    void ConsoleLine(const char* text, int length) override {
        if (tracing_) {
            Trace("write \"" + std::string(text, static_cast<std::size_t>(length)) + "\"");
        }
    }

    // The answer to the last {copy FILE}.
    void ClipboardText(const char* text, int length) override {
        WriteOutputFile(copy_path_, std::string_view(text, static_cast<std::size_t>(length)));
    }

    std::vector<std::string> TakeTrace() { return std::move(kept_trace_); }
    std::vector<std::string> TakeNotices() { return std::move(notices_); }

    // A recording that the script did not stop ends with the run.
    void StopRecording() {
        if (GifRecordingActive() && !StopGifRecording(record_clock_s_)) {
            throw RecordingFailure();
        }
    }

    // The trace file is written as the run goes; a write that failed on the way (a full disk)
    // shows only here.
    void CloseTraceFile() {
        if (trace_file_.is_open()) {
            trace_file_.close();
            if (!trace_file_) {
                throw std::runtime_error("cannot write the trace " + options_.trace_path);
            }
        }
    }

  private:
    // The program waits: the recording's frame, then, if it is time, the next key.
    void Moment(bool typing) {
        ScriptStep& step = steps_[next_];
        if (!step.record.empty()) {
            StartRecording(step.record);
            step.record.clear();
        } else if (GifRecordingActive()) {
            RenderPicture(shot_picture);
            Check(AddGifFrame(shot_picture, record_clock_s_));
            record_clock_s_ += FrameSeconds;
        }
        if (typing) {
            TypeNext();
        }
    }

    void StartRecording(const std::string& path) {
        RenderPicture(shot_picture);
        if (!StartGifRecording(path, shot_picture, 0.0, options_.gif_size_limit_bytes)) {
            throw RecordingFailure();
        }
        record_clock_s_ = FrameSeconds;
    }

    void Check(GifFrameResult result) {
        if (result == GifFrameResult::WriteFailed ||
            (result == GifFrameResult::LimitReached && !GifRecordingProblem().empty())) {
            throw RecordingFailure();
        }
        if (result == GifFrameResult::LimitReached) {
            notices_.push_back("recording stopped at the size limit: " + GifRecordingPath());
        }
    }

    // The moment a person would type: first what the script wants captured, then the key.
    void TypeNext() {
        ScriptStep& step = steps_[next_];
        for (const ScriptCommand& command : step.commands) {
            CarryOut(command);
        }
        step.commands.clear();
        if (step.handed != ScriptHandedKind::None) {
            HandToProgram(step);
        } else if (step.code_count == 0) {
            EndProgram(ScriptRanOut);
        } else if (step.code_count == 2) {
            PostExtendedKey(step.codes[1]);
        } else {
            PostKeyCode(step.codes[0]);
        }
        ++next_;
    }

    void HandToProgram(const ScriptStep& step) {
        switch (step.handed) {
        case ScriptHandedKind::Drop:
            HandPattern(PatternFromFile(step.handed_argument));
            break;
        case ScriptHandedKind::Paste:
            HandPattern(PatternFromText(step.handed_argument));
            break;
        case ScriptHandedKind::Copy:
            copy_path_ = step.handed_argument;
            RequestFieldCopy();
            break;
        case ScriptHandedKind::Field:
            RequestField(step.field_request);
            break;
        case ScriptHandedKind::None:
            break;
        }
    }

    void CarryOut(const ScriptCommand& command) {
        switch (command.kind) {
        case ScriptCommandKind::Shot:
            RenderPicture(shot_picture);
            WritePicturePng(shot_picture, command.argument);
            break;
        case ScriptCommandKind::Shot43:
            RenderPicture(shot_picture);
            WritePicture43Png(shot_picture, command.argument);
            break;
        case ScriptCommandKind::StopRecording:
            StopRecording();
            break;
        case ScriptCommandKind::Dump:
            WriteDump(command.argument);
            break;
        case ScriptCommandKind::Check:
            if (options_.on_check) {
                options_.on_check(command.argument);
            }
            break;
        }
    }

    void Trace(std::string line) {
        if (trace_file_.is_open()) {
            trace_file_ << line << '\n';
        }
        if (options_.keep_trace) {
            kept_trace_.push_back(std::move(line));
        }
    }

    const HeadlessOptions& options_;
    std::vector<ScriptStep> steps_;
    std::size_t next_ = 0;
    bool menu_drains_ = false; // the next key test is a drain's, which types nothing
    std::chrono::steady_clock::time_point start_;
    std::ofstream trace_file_;
    bool tracing_ = false;
    std::vector<std::string> kept_trace_;
    std::string copy_path_;
    double record_clock_s_ = 0.0; // the recording's time: a tick for every moment
    std::vector<std::string> notices_;
};

// Whatever way the run ends, the process is left as it was found.
class RunScope {
  public:
    explicit RunScope(FrontEnd& front_end) : directory_(std::filesystem::current_path()) {
        InstallFrontEnd(&front_end);
    }
    ~RunScope() {
        InstallFrontEnd(nullptr);
        SetModelByte(0xFC);
        std::error_code ignored;
        std::filesystem::current_path(directory_, ignored);
    }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

  private:
    std::filesystem::path directory_;
};

} // namespace

HeadlessResult RunHeadless(const HeadlessOptions& options, const std::function<void()>& entry) {
    ScriptFrontEnd front_end(options, ParseScript(options.keys));
    RunScope scope(front_end);
    if (!options.dir.empty()) {
        std::error_code error;
        std::filesystem::current_path(options.dir, error);
        if (error) {
            throw std::invalid_argument("cannot enter the directory " + options.dir);
        }
    }
    SetModelByte(options.model_byte);
    HeadlessResult result;
    result.exit_status = RunVivarix(options.start_pattern, entry ? entry : VivarixMain);
    front_end.StopRecording();
    front_end.CloseTraceFile();
    result.trace = front_end.TakeTrace();
    result.notices = front_end.TakeNotices();
    return result;
}
