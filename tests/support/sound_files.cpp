// Test support: sound fixtures made by the tests.
#include "support/sound_files.h"

#include <gst/gst.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace imagesaver::test {

namespace {

void PutLittleEndian(std::ofstream& out, uint32_t value, int bytes) {
  // The low byte is written first, so 16 with 2 bytes becomes 0x10, 0x00.
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::string Quoted(const std::string& path) {
  // Single quotes make the shell take spaces and other special characters in the path literally.
  return "'" + path + "'";
}

}  // namespace

void WriteToneWav(const std::string& path, int32_t sampleCount, int32_t rate, int32_t channels) {
  // Each sample takes 2 bytes per channel, so one second of stereo at 44100 Hz is 176400 bytes.
  const uint32_t dataBytes = static_cast<uint32_t>(sampleCount) * static_cast<uint32_t>(channels) * 2;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write("RIFF", 4);
  // The RIFF size counts everything after this field: "WAVE" (4) + the fmt chunk (24) + the data
  // chunk header (8) = 36, plus the data.
  PutLittleEndian(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  PutLittleEndian(out, 16, 4);
  PutLittleEndian(out, 1, 2);  // PCM
  PutLittleEndian(out, static_cast<uint32_t>(channels), 2);
  PutLittleEndian(out, static_cast<uint32_t>(rate), 4);
  // The byte rate is rate × channels × 2 and the block align is channels × 2, so stereo gives
  // 176400 and 4.
  PutLittleEndian(out, static_cast<uint32_t>(rate * channels * 2), 4);
  PutLittleEndian(out, static_cast<uint32_t>(channels * 2), 2);
  PutLittleEndian(out, 16, 2);
  out.write("data", 4);
  PutLittleEndian(out, dataBytes, 4);
  for (int32_t i = 0; i < sampleCount; ++i) {
    for (int32_t c = 0; c < channels; ++c) {
      // Channel 0 plays 440 Hz and channel 1 plays 880 Hz, at amplitude 12000 out of 32767.
      const double pitch = 440.0 * (c + 1);
      const auto sample = static_cast<int16_t>(12000.0 * std::sin(2.0 * M_PI * pitch * i / rate));
      PutLittleEndian(out, static_cast<uint16_t>(sample), 2);
    }
  }
}

bool RunQuietly(const std::string& command) {
  // std::system returns the shell's status, which is 0 only when the command exits with 0; all
  // output is discarded.
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

bool EncodeMp3(const std::string& wavPath, const std::string& mp3Path) {
  // Encodes at a constant 128 kbit/s.
  return RunQuietly("lame --quiet -b 128 " + Quoted(wavPath) + " " + Quoted(mp3Path));
}

bool DecodeWithMpg123(const std::string& mp3Path, const std::string& rawPath) {
  // -O writes the decoded samples as raw data to the given file.
  return RunQuietly("mpg123 -q -O " + Quoted(rawPath) + " " + Quoted(mp3Path));
}

bool WriteToneOgg(const std::string& path) {
  // GStreamer must be initialised before any use; the pipeline encodes only 10 buffers of the test
  // tone.
  if (!gst_init_check(nullptr, nullptr, nullptr)) return false;
  const std::string description =
      "audiotestsrc num-buffers=10 ! audioconvert ! vorbisenc ! oggmux ! filesink location=\"" + path + "\"";
  GstElement* pipeline = gst_parse_launch(description.c_str(), nullptr);
  if (!pipeline) return false;
  gst_element_set_state(pipeline, GST_STATE_PLAYING);
  GstBus* bus = gst_element_get_bus(pipeline);
  // This blocks for up to 10 seconds for end-of-stream or an error; a timeout gives a null message
  // and so false.
  GstMessage* message = gst_bus_timed_pop_filtered(
      bus, 10 * GST_SECOND, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
  const bool ok = message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
  if (message) gst_message_unref(message);
  gst_object_unref(bus);
  // The pipeline is brought to the NULL state before its last reference is dropped.
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(pipeline);
  return ok;
}

}  // namespace imagesaver::test
