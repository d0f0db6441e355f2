#pragma once
// The PC speaker: a square wave through SDL audio, or silence when there is no audio device.

#include <SDL.h>

#include <atomic>

class SquareWave {
  public:
    void SetFrequency(int freq_hz); // 0: silence
    void Close();

  private:
    // Opens the default audio device at the first tone, so that a program that never sounds
    // the speaker never touches the sound system; without a device the tone stays silent and
    // one line on stderr says so.
    void Open();
    bool OpenDevice();

    static void Fill(void* self, Uint8* stream, int length_bytes);

    bool opened_ = false;
    SDL_AudioDeviceID device_ = 0;
    int sample_rate_hz_ = 0;
    std::atomic<int> freq_hz_{0};
    double phase_ = 0.0; // position within the period, 0 to 1; touched by the audio thread only
};
