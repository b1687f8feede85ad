// Test support: the MP3 tone.
#include "support/mp3_fixture.h"

#include "support/sound_files.h"

namespace imagesaver::test {

std::unique_ptr<Mp3Tone> MakeMp3Tone(double seconds) {
  auto tone = std::make_unique<Mp3Tone>();
  tone->wav = tone->folder / "tone.wav";
  tone->mp3 = tone->folder / "tone.mp3";
  // The count is truncated to whole samples per channel, so 0.5 seconds gives 22050.
  tone->samples = static_cast<int32_t>(seconds * 44100);
  WriteToneWav(tone->wav, tone->samples);
  // On failure the tone is destroyed here, and its folder is removed with it.
  if (!EncodeMp3(tone->wav, tone->mp3)) return nullptr;
  return tone;
}

}  // namespace imagesaver::test
