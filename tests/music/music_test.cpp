// Background music: the playlist steps, the player chosen by extension, and whole playlists played through
// both players with outputs that need no sound card.
#include "music/music.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "music/media_player.h"
#include "music/mpeg_player.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "support/mp3_fixture.h"
#include "support/qt_application.h"
#include "support/sound_files.h"
#include "support/temp_folder.h"

namespace imagesaver::music {
namespace {

using Tracks = std::vector<std::string>;

// Runs NextTrack `steps` times and lists the tracks it chose ("" for none).
Tracks Steps(const Tracks& tracks, bool random, bool loop, int steps) {
  // Replaces the whole shared playlist state with a fresh one for these tracks, so each call
  // starts from no current track whatever ran before.
  MyMusicSet() = TMyMusicSet{tracks, random, loop, "", -1, -1};
  Tracks chosen;
  for (int i = 0; i < steps; ++i) {
    NextTrack();
    // NextTrack leaves its choice in MyMusicSet().current, and an empty string means it chose
    // nothing.
    chosen.push_back(MyMusicSet().current);
  }
  return chosen;
}

TEST(NextTrackTest, InOrderStopsAfterTheLastTrackOrLoops) {
  const Tracks tracks = {"1", "2", "3"};
  // Without loop, the fourth step after three tracks chooses nothing and puts the index back to
  // -1.
  EXPECT_EQ(Steps(tracks, false, false, 4), (Tracks{"1", "2", "3", ""}));
  EXPECT_EQ(MyMusicSet().index, -1);
  EXPECT_EQ(Steps(tracks, false, true, 7), (Tracks{"1", "2", "3", "1", "2", "3", "1"}));
  // An empty list chooses nothing even with loop on.
  EXPECT_EQ(Steps({}, false, true, 2), (Tracks{"", ""}));
}

TEST(NextTrackTest, RandomWithoutLoopMakesExactlyOnePickPerTrack) {
  // A fixed seed makes the random picks the same on every run.
  platform::RandomSeed(7);
  for (int round = 0; round < 20; ++round) {
    const Tracks chosen = Steps({"1", "2", "3"}, true, false, 4);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(chosen[i] == "1" || chosen[i] == "2" || chosen[i] == "3");
    EXPECT_EQ(chosen[3], "");
    // Once the picks run out, played goes back to -1.
    EXPECT_EQ(MyMusicSet().played, -1);
  }
}

TEST(NextTrackTest, RandomWithLoopGoesOnOverEveryTrack) {
  platform::RandomSeed(11);
  const Tracks chosen = Steps({"1", "2", "3"}, true, true, 300);
  int counts[3] = {};
  for (const std::string& track : chosen) {
    ASSERT_FALSE(track.empty());
    // Maps the track names "1" to "3" to the counter slots 0 to 2.
    ++counts[track[0] - '1'];
  }
  // 300 picks over three tracks averages 100 each, so more than 50 for each track shows that none
  // is starved.
  for (int count : counts) EXPECT_GT(count, 50);
}

class MusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureQtApplication();
    MyMusicSet() = TMyMusicSet{};
    // Saves the global settings so that TearDown can restore them after this test changes them.
    saved_ = store::SaverSetting();
    store::TSaverSetting& setting = store::SaverSetting();
    setting.PlayMusic = true;
    setting.RandomMusic = false;
    setting.LoopMusic = false;
    setting.MediaPlayerMp3 = false;
  }
  void TearDown() override {
    // Removes the handler before anything else, since it may capture locals of a finished Play
    // call. The playlist is then emptied before StopMusic, so a report from the stopped track
    // finds nothing to move on to.
    SetTrackStartedHandler(nullptr);
    ResetPlaylist();
    StopMusic();
    FreeMusicPlayers();
    MyMusicSet() = TMyMusicSet{};
    store::SaverSetting() = saved_;
  }

  std::string Wav(const std::string& name, double seconds = 0.25) {
    const std::string path = folder_ / name;
    // Takes the length as a sample count at 44100 Hz; the default 0.25 s is 11025 samples.
    test::WriteToneWav(path, static_cast<int32_t>(seconds * 44100));
    return path;
  }
  std::string Mp3(const std::string& name) {
    const std::string path = folder_ / name;
    // Encodes a 0.3 s WAV made beside the target. An empty path means encoding failed, which tests
    // check with ASSERT_FALSE(mp3.empty()).
    return test::EncodeMp3(Wav(name + ".wav", 0.3), path) ? path : "";
  }

  // Starts the music and lists the tracks in the order they went to a player, until `count` are there (or
  // the time is up); without loop it then watches a little longer for any track that should not come.
  Tracks Play(const Tracks& tracks, std::size_t count) {
    store::SaverSetting().Music = tracks;
    Tracks started;
    SetTrackStartedHandler([&](const std::string& file) { started.push_back(file); });
    StartMusic();
    if (test::ProcessEventsUntil([&] { return started.size() >= count; }) && !store::SaverSetting().LoopMusic)
      test::ProcessEventsFor(400);
    // Removed before returning because the handler holds `started`, a local of this function, by
    // reference.
    SetTrackStartedHandler(nullptr);
    return started;
  }

  test::TempFolder folder_;
  store::TSaverSetting saved_;
  // Outputs that need no sound card; the GStreamer sink keeps real time so that every track is seen.
  test::ScopedEnv sink_{"IMAGESAVER_AUDIO_SINK", "fakesink sync=true"};
  test::ScopedEnv mp3Output_{"MPEGDLL_OUTPUT", "test"};
};

TEST_F(MusicTest, NothingStartsWithoutMusicOrWithPlayMusicOff) {
  store::SaverSetting().Music.clear();
  StartMusic();
  // The second StartMusic has a track but PlayMusic is off, so it too must start nothing.
  store::SaverSetting().Music = {Wav("a.wav")};
  store::SaverSetting().PlayMusic = false;
  StartMusic();
  EXPECT_TRUE(MyMusicSet().tracks.empty());
  EXPECT_EQ(MusicMediaPlayer(), nullptr);
  EXPECT_EQ(MusicMPEGPlayer(), nullptr);
}

TEST_F(MusicTest, PlaysEveryTrackInOrderThroughItsPlayerThenFallsSilent) {
  const std::string ogg = folder_ / "c.ogg";
  ASSERT_TRUE(test::WriteToneOgg(ogg));
  const std::string mp3 = Mp3("b.mp3");
  ASSERT_FALSE(mp3.empty());
  const Tracks tracks = {Wav("a.wav"), mp3, ogg};
  // WAV and OGG go to the media player and the MP3 goes to the MPEG player; all three start in
  // list order.
  EXPECT_EQ(Play(tracks, 3), tracks);
  // Without loop, after the last track there is no current track, while the MPEG player still
  // holds the last MP3 it played.
  EXPECT_TRUE(MyMusicSet().current.empty());
  ASSERT_NE(MusicMPEGPlayer(), nullptr);
  EXPECT_EQ(MusicMPEGPlayer()->StreamName(), mp3);
  EXPECT_FALSE(MusicMediaPlayer()->IsPlaying());
}

TEST_F(MusicTest, LoopStartsOverAfterTheLastTrack) {
  store::SaverSetting().LoopMusic = true;
  const Tracks tracks = {Wav("a.wav"), Wav("b.wav"), Wav("c.wav")};
  // Loop goes back to the first track after the third; the test stops after five starts.
  EXPECT_EQ(Play(tracks, 5), (Tracks{tracks[0], tracks[1], tracks[2], tracks[0], tracks[1]}));
}

TEST_F(MusicTest, AMissingOrUnplayableTrackEndsTheMusic) {
  const std::string text = folder_ / "notes.wav";
  test::WriteFile(text, "not a sound at all\n");
  const std::string missing = folder_ / "gone.wav";
  for (const std::string& bad : {missing, text}) {
    const Tracks tracks = {Wav("a.wav"), bad, Wav("c.wav")};
    // A missing file goes to no player; the text file goes to one, which cannot open it.
    const Tracks expected = bad == missing ? Tracks{tracks[0]} : Tracks{tracks[0], bad};
    EXPECT_EQ(Play(tracks, expected.size()), expected);
    // The failed track stays current after the music has ended.
    EXPECT_EQ(MyMusicSet().current, bad);
    EXPECT_FALSE(MusicMediaPlayer()->IsPlaying());
  }
}

TEST_F(MusicTest, ExtensionAndMediaPlayerMp3ChooseThePlayer) {
  const std::string lower = Mp3("song.mp3");
  const std::string upper = Mp3("LOUD.MP3");
  ASSERT_FALSE(lower.empty());
  struct Case {
    std::string file;
    bool mediaPlayerMp3;
    bool expectMp3Player;
  };
  std::string backslashed = Wav("b.wav");
  // Turns every "/" in the path into "\\" to show that such a path still reaches the media player
  // as platform::NativePath makes it.
  std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
  // Each case is a file, the MediaPlayerMp3 setting, and whether the MPEG player should get it.
  // The extension check ignores case, and MediaPlayerMp3 sends MP3 files to the media player
  // instead.
  const Case cases[] = {{lower, false, true},
                        {upper, false, true},
                        {lower, true, false},
                        {Wav("a.wav"), false, false},
                        {backslashed, false, false}};
  for (const Case& c : cases) {
    // Frees both players at the start of each case, so the null checks see only the player this
    // case made.
    FreeMusicPlayers();
    store::SaverSetting().MediaPlayerMp3 = c.mediaPlayerMp3;
    store::SaverSetting().Music = {c.file};
    StartMusic();
    if (c.expectMp3Player) {
      ASSERT_NE(MusicMPEGPlayer(), nullptr) << c.file;
      EXPECT_EQ(MusicMPEGPlayer()->PlayedXTimes(), 2) << c.file;  // opened and playing
      EXPECT_EQ(MusicMediaPlayer(), nullptr) << c.file;
    } else {
      EXPECT_EQ(MusicMPEGPlayer(), nullptr) << c.file;
      ASSERT_NE(MusicMediaPlayer(), nullptr) << c.file;
      EXPECT_EQ(MusicMediaPlayer()->FileName(), platform::NativePath(c.file));
      EXPECT_TRUE(MusicMediaPlayer()->IsPlaying()) << c.file;
    }
    ResetPlaylist();
    StopMusic();
  }
}

TEST_F(MusicTest, ClosingStopsTheMusicAndNothingFollows) {
  store::SaverSetting().LoopMusic = true;
  // The first track lasts a full second, so it is still playing when the music is closed.
  store::SaverSetting().Music = {Wav("a.wav", 1.0), Wav("b.wav")};
  StartMusic();
  ASSERT_TRUE(MusicMediaPlayer()->IsPlaying());
  ResetPlaylist();
  StopMusic();
  EXPECT_FALSE(MusicMediaPlayer()->IsPlaying());
  test::ProcessEventsFor(100);  // the stopped track's report finds an empty playlist
  EXPECT_TRUE(MyMusicSet().current.empty());
  EXPECT_FALSE(MusicMediaPlayer()->IsPlaying());
}

TEST_F(MusicTest, StoppingIsNoTrackEndEvenWithThePlaylistStillThere) {
  store::SaverSetting().LoopMusic = true;
  const Tracks tracks = {Wav("a.wav", 1.0), Wav("b.wav")};
  store::SaverSetting().Music = tracks;
  StartMusic();
  ASSERT_TRUE(MusicMediaPlayer()->IsPlaying());
  int ends = 0;
  // Replaces the player's notify handler, so only track-end reports made after this point are
  // counted.
  MusicMediaPlayer()->OnNotify = [&](TMediaPlayer&) { ++ends; };
  // Stopping the media player directly must not count as the track ending, even with a looping
  // playlist still loaded.
  MusicMediaPlayer()->Stop();
  test::ProcessEventsFor(150);
  EXPECT_EQ(ends, 0);
  EXPECT_FALSE(MusicMediaPlayer()->IsPlaying());
}

TEST_F(MusicTest, StartingAgainBeginsWithTheFirstTrack) {
  store::SaverSetting().LoopMusic = true;
  const Tracks tracks = {Wav("a.wav", 0.5), Wav("b.wav", 0.5)};
  store::SaverSetting().Music = tracks;
  StartMusic();
  // Waits until the second track is current, then restarts the music.
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return MyMusicSet().current == tracks[1]; }));
  StartMusic();  // the report of the stopped track must not move the new playlist on
  test::ProcessEventsFor(150);
  // After the restart the first track is current again, and the stopped track's late report has
  // not moved it on.
  EXPECT_EQ(MyMusicSet().current, tracks[0]);
  EXPECT_TRUE(MusicMediaPlayer()->IsPlaying());
}

}  // namespace
}  // namespace imagesaver::music
