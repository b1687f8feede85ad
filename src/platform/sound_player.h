// SoundPlayer: plays one sound file of any type the system's media framework can decode (the decoder is
// chosen by the file's content), without blocking, and reports how each playback ended.
//
// The audio output is the desktop's default; the environment variable IMAGESAVER_AUDIO_SINK may name
// another output as a pipeline description (for example "fakesink" where there is no sound card).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace imagesaver::platform {

enum class SoundEnd { Finished, Aborted, Failed };

class SoundPlayer {
 public:
  // Called once per playback started by Play: on a thread of the media framework when the sound played
  // to its end or failed, on the caller's thread when Stop or Close cut it short. `session` is the value
  // of Session() at the time that file was opened.
  using EndHandler = std::function<void(uint64_t session, SoundEnd end)>;

  explicit SoundPlayer(EndHandler onEnd);
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  // Opens a file and waits until it is ready to play; false when no decoder or no output takes it.
  bool Open(const std::string& path);
  // Starts playing and returns at once; false when nothing is open or the output refuses.
  bool Play();
  bool IsOpen() const { return pipeline_ != nullptr; }
  bool IsPlaying() const { return playing_.load(); }
  // Stops, waiting until the output has stopped. A playback still running ends as Aborted.
  void Stop();
  // Stops and releases the file and the output.
  void Close();
  // Counts the files opened; tells the end of an earlier file from the end of the current one.
  uint64_t Session() const { return session_.load(); }

 private:
  friend struct SoundPlayerBus;  // the framework's message handler
  void ReportEnd(SoundEnd end);

  EndHandler onEnd_;
  void* pipeline_ = nullptr;  // the framework's player element
  std::atomic<bool> playing_{false};
  std::atomic<uint64_t> session_{0};
};

// The audio output description from IMAGESAVER_AUDIO_SINK; empty for the desktop's default.
std::string AudioSinkDescription();

}  // namespace imagesaver::platform
