// TMediaPlayer: the sound player's end reports, carried over to the user-interface thread.
#include "music/media_player.h"

#include <QMetaObject>

namespace imagesaver::music {

TMediaPlayer::TMediaPlayer(QObject* owner)
    : QObject(owner), sound_([this](uint64_t session, platform::SoundEnd end) {
        // A playback cut short on purpose (Stop or Close) is no track ending: reporting it would start the
        // next track.
        if (end == platform::SoundEnd::Aborted) return;
        // Called on a media thread or on this thread; the event always runs queued on the object's thread.
        QMetaObject::invokeMethod(
            this, [this, session] { Notify(session); }, Qt::QueuedConnection);
      }) {}

TMediaPlayer::~TMediaPlayer() {
  // Closing first stops the media threads, so no report is posted while the object goes away; reports
  // already queued are discarded with it.
  sound_.Close();
}

bool TMediaPlayer::Open() {
  return sound_.Open(fileName_);
}

bool TMediaPlayer::Play() {
  return sound_.Play();
}

void TMediaPlayer::Stop() {
  sound_.Stop();
}

void TMediaPlayer::Close() {
  sound_.Close();
}

void TMediaPlayer::Notify(uint64_t session) {
  if (session != sound_.Session()) return;
  if (OnNotify) OnNotify(*this);
}

}  // namespace imagesaver::music
