// Test support: sound files made at test time (a tone as WAV, MP3 through lame, Ogg Vorbis through
// GStreamer) and mpg123's own decoding for reference.
#pragma once

#include <cstdint>
#include <string>

namespace imagesaver::test {

// A 16-bit PCM WAV file with a sine tone (a different pitch per channel).
void WriteToneWav(const std::string& path, int32_t sampleCount, int32_t rate = 44100, int32_t channels = 2);
// Encodes a WAV file to MP3 with lame; false when lame fails.
bool EncodeMp3(const std::string& wavPath, const std::string& mp3Path);
// Encodes a short tone to Ogg Vorbis with GStreamer; false when that fails.
bool WriteToneOgg(const std::string& path);
// mpg123's decoding of an MP3 file as raw 16-bit native PCM; false when mpg123 fails.
bool DecodeWithMpg123(const std::string& mp3Path, const std::string& rawPath);
// Runs a shell command quietly; true when it exits with 0.
bool RunQuietly(const std::string& command);

}  // namespace imagesaver::test
