// Test support: a short MP3 tone made once per test suite with lame, with its sample count, and the
// decoder library's exports bound for tests that call it directly.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "support/temp_folder.h"

namespace imagesaver::test {

struct Mp3Tone {
  TempFolder folder;
  std::string wav;
  std::string mp3;
  int32_t samples = 0;  // per channel, at 44100 Hz stereo
};

// Makes the tone (`seconds` long) in a fresh folder; nullptr when lame is not there.
std::unique_ptr<Mp3Tone> MakeMp3Tone(double seconds);

// The path of the real decoder library beside the programs.
inline constexpr const char* kMpegDllPath = IMAGESAVER_BIN_DIR "/libmpegdll.so";

// Stereo 16-bit PCM bytes per sample frame.
inline constexpr int32_t kPcmFrameBytes = 4;
// Samples per MPEG-1 layer III frame.
inline constexpr int32_t kMpegFrameSamples = 1152;

}  // namespace imagesaver::test
