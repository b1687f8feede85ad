// Background music: the playlist steps and the choice of player by extension.
#include "music/music.h"

#include <exception>
#include <memory>

#include "music/media_player.h"
#include "music/mpeg_player.h"
#include "platform/debug_log.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "platform/text.h"

namespace imagesaver::music {

namespace {

// The players live until the program ends; the MP3 player goes first.
struct TMusicPlayers {
  std::unique_ptr<TMediaPlayer> media;
  std::unique_ptr<TMPEGPlayer> mpeg;
};

// A function-local static, so the handler exists on first use whatever order static objects are
// initialised in.
std::function<void(const std::string&)>& TrackStartedHandler() {
  static std::function<void(const std::string&)> handler;
  return handler;
}

TMusicPlayers& Players() {
  static TMusicPlayers players;
  return players;
}

// Creates and sets up the player on its first call. Properties are set before LoadMPEGLibrary
// because the load fixes the poll interval: UseTimer on with 1000 gives a one-second timer. A
// failed load is not retried later, since the player then already exists.
TMPEGPlayer& MPEGPlayer() {
  auto& player = Players().mpeg;
  if (!player) {
    player = std::make_unique<TMPEGPlayer>();
    player->SetSeekable(false);
    player->SetFromStream(false);
    player->SetPlayerPriority(TPlayPriority::Normal);
    player->SetUseTimer(true);
    player->SetTimerFreq(1000);
    player->SetAutoPlay(false);
    player->SetOutputDevice(TOutputDevice::wavemapper);
    player->SetStartPos(0);
    player->SetEndPos(0);
    player->SetPathToDLL("");
    player->OnPlayEnd = [](TMPEGPlayer&) { PlayNext(); };
    // Without the library the player stays unloaded, and every MP3 track fails at Open.
    try {
      player->LoadMPEGLibrary();
    } catch (const TMPEGError& error) {
      platform::LogAbsorbed("MP3 library not loaded", error.what());
    }
  }
  return *player;
}

TMediaPlayer& MediaPlayer() {
  auto& player = Players().media;
  if (!player) {
    player = std::make_unique<TMediaPlayer>();
    player->OnNotify = [](TMediaPlayer&) { PlayNext(); };
  }
  return *player;
}

// Setting a new name closes the previous stream. Open and Play throw TMPEGError, which PlayNext
// catches.
void PlayMP3(const std::string& file) {
  TMPEGPlayer& player = MPEGPlayer();
  player.SetStreamName(file);
  player.Open();
  player.Play();
}

// The media player reports failure by return value instead of throwing; the previous file is
// closed before the new name is set.
void PlayOther(const std::string& file) {
  TMediaPlayer& player = MediaPlayer();
  player.Close();
  player.SetFileName(file);
  if (!player.Open() || !player.Play()) platform::LogAbsorbed("track not played", file);
}

}  // namespace

TMyMusicSet& MyMusicSet() {
  static TMyMusicSet set;
  return set;
}

// Stops anything playing, copies the playlist from the settings and sets both counters to -1, so
// the first NextTrack starts at index 0 or takes a random pick.
void StartMusic() {
  const store::TSaverSetting& setting = store::SaverSetting();
  if (!setting.PlayMusic || setting.Music.empty()) return;
  StopMusic();
  TMyMusicSet& set = MyMusicSet();
  set.tracks = setting.Music;
  set.random = setting.RandomMusic;
  set.loop = setting.LoopMusic;
  platform::Randomize();
  set.current.clear();
  set.index = -1;
  set.played = -1;
  PlayNext();
}

// In order with three tracks, index runs -1, 0, 1, 2, then becomes 0 with loop or -1 without.
// Random mode counts picks in played: with three tracks and no loop, picks happen while played is
// 0, 1 and 2, and the fourth step gives -1.
void NextTrack() {
  TMyMusicSet& set = MyMusicSet();
  set.current.clear();
  if (set.tracks.empty()) return;
  const auto count = static_cast<int32_t>(set.tracks.size());
  if (set.random) {
    ++set.played;
    set.index = set.loop || count > set.played ? platform::Random(count) : -1;
  } else if (set.index == -1) {
    set.index = 0;
  } else if (++set.index >= count) {
    set.index = set.loop ? 0 : -1;
  }
  if (set.index != -1) {
    set.current = set.tracks[static_cast<std::size_t>(set.index)];
  } else {
    // Running out resets played, so a later call starts a new random round.
    set.played = -1;
  }
}

void PlayNext() {
  NextTrack();
  const std::string file = MyMusicSet().current;
  // A missing file ends the music: nothing plays, so no end report follows.
  if (file.empty()) return;
  if (!platform::FileExists(file)) {
    platform::LogAbsorbed("track not found", file);
    return;
  }
  // A track the player cannot open or play ends the music the same way, without a message.
  const std::string path = platform::NativePath(file);  // entries may separate folders by "\"
  // The handler hears of the track before a player is chosen, so it is called even when playback
  // then fails.
  if (TrackStartedHandler()) TrackStartedHandler()(file);
  try {
    // The extension is compared in upper case; MP3 files go to the media player only when the
    // setting asks for it.
    if (platform::UpperExtension(file) == ".MP3" && !store::SaverSetting().MediaPlayerMp3) {
      PlayMP3(path);
    } else {
      PlayOther(path);
    }
  } catch (const std::exception& error) {
    platform::LogAbsorbed("track not played", file + ": " + error.what());
  }
}

// The MP3 player is stopped only while its mode reads as playing, and a failed query, as with no
// library loaded, is swallowed. Only current is cleared; index and played stay, so a later
// PlayNext continues the playlist.
void StopMusic() {
  TMusicPlayers& players = Players();
  if (players.mpeg) {
    try {
      if (players.mpeg->GetPlayerMode() == kPlayerModePlaying) {
        players.mpeg->Stop();
        players.mpeg->Close();
      }
    } catch (const std::exception&) {
    }
  }
  if (players.media && players.media->IsPlaying()) {
    players.media->Stop();
    players.media->Close();
  }
  MyMusicSet().current.clear();
}

void ResetPlaylist() {
  TMyMusicSet& set = MyMusicSet();
  set.tracks.clear();
  set.current.clear();
  set.index = -1;
  set.played = -1;
}

void SetTrackStartedHandler(std::function<void(const std::string& file)> handler) {
  TrackStartedHandler() = std::move(handler);
}

TMPEGPlayer* MusicMPEGPlayer() {
  return Players().mpeg.get();
}

TMediaPlayer* MusicMediaPlayer() {
  return Players().media.get();
}

// The MP3 player goes first; its destructor closes any open stream through the library.
void FreeMusicPlayers() {
  Players().mpeg.reset();
  Players().media.reset();
}

}  // namespace imagesaver::music
