// TMediaPlayer: the player for every sound file that is not played as MP3. It opens a file by name with a
// decoder chosen by the file's type, plays without blocking, and reports the end of each playback (played
// to the end, or failed) as one OnNotify event on the user-interface thread. A deliberate Stop or Close is
// not reported: it would start the next track.
#pragma once

#include <QObject>
#include <functional>
#include <string>

#include "platform/sound_player.h"

namespace imagesaver::music {

class TMediaPlayer : public QObject {
  Q_OBJECT

 public:
  using TNotifyEvent = std::function<void(TMediaPlayer& sender)>;

  explicit TMediaPlayer(QObject* owner = nullptr);
  ~TMediaPlayer() override;

  const std::string& FileName() const { return fileName_; }
  void SetFileName(const std::string& value) { fileName_ = value; }
  // Opens FileName and waits until it is ready; false when it cannot be played.
  bool Open();
  // Starts playing with a notification at its end; returns at once.
  bool Play();
  bool IsOpen() const { return sound_.IsOpen(); }
  bool IsPlaying() const { return sound_.IsPlaying(); }
  void Stop();
  void Close();

  TNotifyEvent OnNotify;

 private:
  // Runs on the user-interface thread. The end of a file opened before the current one is dropped (a
  // new Open has superseded it), and so is the end of a playback that Stop or Close cut short.
  void Notify(uint64_t session);

  std::string fileName_;
  platform::SoundPlayer sound_;
};

}  // namespace imagesaver::music
