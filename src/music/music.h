// Background music: the playlist TMyMusicSet and its two players, the MP3 player for ".MP3" files and the
// media player for every other sound type. Everything here runs on the user-interface thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "store/settings.h"

namespace imagesaver::music {

class TMPEGPlayer;
class TMediaPlayer;

// The playlist: a copy of the Music list taken when the music starts.
struct TMyMusicSet {
  store::TMediaList tracks;
  bool random = false;
  bool loop = false;
  std::string current;  // the track now chosen; empty when none
  int32_t index = -1;   // position of current in tracks; -1 = none
  int32_t played = -1;  // random picks so far, counted from -1
};

TMyMusicSet& MyMusicSet();

// Starts the playlist from the settings store's Music list; called each time the saver window shows.
void StartMusic();
// The playlist step: chooses the next current track, or none.
void NextTrack();
// Advances the playlist and plays the new current track; also the end-of-track handler of both players.
// Every failure ends the music silently.
void PlayNext();
// Stops whichever player plays; errors while stopping are ignored.
void StopMusic();
// Empties the playlist, so that an end report still on its way starts nothing.
void ResetPlaylist();

// Called with each track's file name as it goes to a player (diagnostics and tests); empty: none.
void SetTrackStartedHandler(std::function<void(const std::string& file)> handler);

// Called with each track's file name as it goes to a player (diagnostics and tests); empty: none.
void SetTrackStartedHandler(std::function<void(const std::string& file)> handler);

// The players, created on first use; nullptr before that.
TMPEGPlayer* MusicMPEGPlayer();
TMediaPlayer* MusicMediaPlayer();
// Frees the MP3 player, then the media player (before the application object goes).
void FreeMusicPlayers();

}  // namespace imagesaver::music
