/*
 * Produces a square-wave tone through SDL audio. The first nonzero frequency opens the device, and
 * later calls store the frequency and pause or resume playback. SDL's audio thread pulls samples
 * through Fill, which reads the frequency atomically and carries the wave's phase from one buffer
 * to the next.
 */
#include "frontends/window/square_wave.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

namespace {
constexpr int RequestedRateHz = 48000;
constexpr Uint16 BufferSamples = 512; // about 10 ms: a tone starts and stops without lag
constexpr std::int16_t Amplitude = 3000;

// The sound libraries under SDL write their own complaints to stderr while they look for a
// device (ALSA eight lines when there is none); the program says it in one line of its own.
class QuietStderr {
  public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Redirects only when the old stderr was saved, since the destructor could not restore it
        // otherwise.
        if (saved_ >= 0 && null >= 0) {
            dup2(null, STDERR_FILENO);
        }
        if (null >= 0) {
            close(null);
        }
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};

} // namespace

void SquareWave::Open() {
    // Set before the attempt, so a failed open is neither retried nor reported again at the next
    // tone.
    opened_ = true;
    bool opened = false;
    {
        // The inner scope restores stderr before the message below is printed.
        const QuietStderr quiet;
        opened = OpenDevice();
    }
    if (!opened) {
        std::fprintf(stderr, "vivarix: no sound device (%s); the speaker stays silent.\n",
                     SDL_GetError());
    }
}

bool SquareWave::OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = RequestedRateHz;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = BufferSamples;
    wanted.callback = &SquareWave::Fill;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // Only the rate may differ from the request; SDL converts the rest, so Fill can count on mono
    // 16-bit samples. The device starts paused, so the rate is stored before Fill needs it.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        // Balances the init here, because Close does nothing while device_ is 0.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    sample_rate_hz_ = obtained.freq;
    return true;
}

void SquareWave::Close() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        device_ = 0;
    }
}

void SquareWave::SetFrequency(int freq_hz) {
    if (!opened_ && freq_hz != 0) {
        Open();
    }
    if (device_ == 0) {
        return;
    }
    freq_hz_ = freq_hz;
    // A paused device costs nothing while the speaker is silent.
    SDL_PauseAudioDevice(device_, freq_hz == 0 ? 1 : 0);
}

void SquareWave::Fill(void* self, Uint8* stream, int length_bytes) {
    auto& wave = *static_cast<SquareWave*>(self);
    // Fraction of a period per sample: 1000 Hz at 48000 Hz gives 1/48, about 24 samples high and
    // 24 low.
    const double step = static_cast<double>(wave.freq_hz_.load()) / wave.sample_rate_hz_;
    auto* samples = reinterpret_cast<std::int16_t*>(stream);
    const int count = length_bytes / static_cast<int>(sizeof(std::int16_t));
    for (int i = 0; i < count; ++i) {
        samples[i] = wave.phase_ < 0.5 ? Amplitude : static_cast<std::int16_t>(-Amplitude);
        wave.phase_ += step;
        if (wave.phase_ >= 1.0) {
            // Keeps the fraction past the period's end, so the pitch does not drift.
            wave.phase_ -= 1.0;
        }
    }
}
