// TMPEGPlayer's own logic against stand-in libraries: loading and binding, the calls it makes in each
// state, error codes and messages, polling and the stream callbacks' defaults.
#include "music/mpeg_player.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <string>

#include "platform/shared_library.h"
#include "support/qt_application.h"
#include "support/temp_folder.h"

namespace imagesaver::music {
namespace {

// Adjacent string literals join the build-supplied folder macro and "/stub" into one path.
const std::string kStubDir = IMAGESAVER_TEST_MPEGDLL_DIR "/stub";

// The stand-in's test controls, bound from the same library the player loads.
class StubControls {
 public:
  // Each control is looked up by name in the same libmpegdll.so file that the fixture's player
  // loads through SetPathToDLL(kStubDir).
  StubControls() {
    library_.Load(kStubDir + "/libmpegdll.so");
    callLog = library_.FunctionNamed<const char* (*)()>("StubCallLog");
    streamReport = library_.FunctionNamed<const char* (*)()>("StubStreamReport");
    reset = library_.FunctionNamed<void (*)()>("StubReset");
    failCall = library_.FunctionNamed<void (*)(const char*, int32_t)>("StubFailCall");
    setPlayResult = library_.FunctionNamed<void (*)(int32_t)>("StubSetPlayResult");
    setPosition = library_.FunctionNamed<void (*)(int32_t, int32_t)>("StubSetPosition");
    endStream = library_.FunctionNamed<void (*)()>("StubEndStream");
  }
  // Copies the stub's call log. Each entry ends with a space, which is why the expected logs below
  // end with one.
  std::string Calls() const { return callLog(); }

  const char* (*callLog)() = nullptr;
  const char* (*streamReport)() = nullptr;
  void (*reset)() = nullptr;
  void (*failCall)(const char*, int32_t) = nullptr;
  void (*setPlayResult)(int32_t) = nullptr;
  void (*setPosition)(int32_t, int32_t) = nullptr;
  void (*endStream)() = nullptr;

 private:
  platform::SharedLibrary library_;
};

// stub_ is declared before player_, so the stub's library is loaded before the player loads it and
// is destroyed only after the player.
class MPEGPlayerStubTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureQtApplication();
    // Stops the test here if StubReset was not found, instead of calling through a null pointer.
    ASSERT_NE(stub_.reset, nullptr);
    stub_.reset();
    player_.SetPathToDLL(kStubDir);
    player_.SetUseTimer(true);
    // The timer is switched on, but these tests mostly drive polls by calling DoTimer themselves
    // and only check PollTimer()->isActive().
    player_.SetTimerFreq(1000);
    player_.SetStreamName("song.mp3");
    player_.LoadMPEGLibrary();
    player_.OnPlayEnd = [this](TMPEGPlayer&) { ++ends_; };
    stub_.reset();  // the calls of the set-up do not count
  }

  StubControls stub_;
  TMPEGPlayer player_;
  int ends_ = 0;
};

TEST_F(MPEGPlayerStubTest, PlaysWithPriorityOutputAndEndFlag) {
  player_.SetOutFilename("/tmp/out.pcm");
  player_.SetOutputDevice(TOutputDevice::pcmfile);
  player_.SetStartPos(5);
  player_.SetEndPos(9);
  player_.Open();
  player_.Play();
  // Open sends the name with flag 0, then asks for the length. Play sends the priority (Normal is
  // 0), the output device with pcmfile as 2 and the file name, and the start and end positions. It
  // then polls the position once at once.
  EXPECT_EQ(
      stub_.Calls(),
      "Open(song.mp3,0) GetLength SetPriority(0) SetOutputDevice(2,/tmp/out.pcm) Play(5,9) GetCurrentPos ");
  // One Open and one Play leave PlayedXTimes at 2.
  EXPECT_EQ(player_.PlayedXTimes(), 2);
  EXPECT_TRUE(player_.PollTimer()->isActive());

  stub_.reset();
  player_.Play();  // already playing: nothing
  EXPECT_EQ(stub_.Calls(), "");
}

TEST_F(MPEGPlayerStubTest, EndIsReportedOnceByThePollAndPlayThenRestarts) {
  player_.Open();
  player_.Play();
  stub_.endStream();
  player_.DoTimer();
  // The second poll after the end must not report the end again.
  player_.DoTimer();
  EXPECT_EQ(ends_, 1);
  EXPECT_FALSE(player_.PollTimer()->isActive());

  stub_.reset();
  player_.Play();
  // After the end, Play restarts the stream through Restart instead of a new Open and Play, then
  // polls the position as usual.
  EXPECT_EQ(stub_.Calls(), "Restart GetCurrentPos ");
  EXPECT_EQ(player_.PlayedXTimes(), 3);
}

// The end flag set inside the library is seen by Stop with no DoTimer in between, so Stop already
// raises code 2.
TEST_F(MPEGPlayerStubTest, StopAfterTheEndIsAnIncorrectModeEvenBeforeThePoll) {
  player_.Open();
  player_.Play();
  stub_.endStream();
  try {
    player_.Stop();
    FAIL() << "Stop after the end must raise";
  } catch (const TMPEGError& error) {
    EXPECT_EQ(error.Code(), 2);
    EXPECT_STREQ(error.what(), "Incorrect mode");
  }
}

// A position past the length is reported as 0. Here the first update comes from the poll inside
// Play (500 of 300 becomes 0) and the second from DoTimer (200 of 300 passes through).
TEST_F(MPEGPlayerStubTest, PositionBeyondTheLengthIsReportedAsZero) {
  stub_.setPosition(500, 300);
  player_.Open();
  std::vector<std::pair<int32_t, int32_t>> updates;
  player_.OnPosUpdate = [&](TMPEGPlayer&, int32_t pos, int32_t len) { updates.emplace_back(pos, len); };
  player_.Play();
  stub_.setPosition(200, 300);
  player_.DoTimer();
  ASSERT_EQ(updates.size(), 2u);
  EXPECT_EQ(updates[0], std::make_pair(0, 300));
  EXPECT_EQ(updates[1], std::make_pair(200, 300));
}

TEST_F(MPEGPlayerStubTest, PollTimerReportsTheEndOnTheEventLoop) {
  // Uses its own player with a short timer period so the real QTimer fires on the event loop, not
  // through DoTimer calls.
  TMPEGPlayer player;
  player.SetPathToDLL(kStubDir);
  player.SetUseTimer(true);
  player.SetTimerFreq(10);
  player.LoadMPEGLibrary();
  player.SetStreamName("song.mp3");
  int ends = 0;
  player.OnPlayEnd = [&](TMPEGPlayer&) { ++ends; };
  player.Open();
  player.Play();
  stub_.endStream();
  EXPECT_TRUE(test::ProcessEventsUntil([&] { return ends == 1; }, 5000));
  // Extra event processing after the first report, so a duplicate end would be counted.
  test::ProcessEventsFor(50);
  EXPECT_EQ(ends, 1);
}

TEST_F(MPEGPlayerStubTest, TimerFreqZeroTurnsPollingOff) {
  TMPEGPlayer player;
  player.SetPathToDLL(kStubDir);
  player.SetUseTimer(true);
  // A frequency of 0 also clears UseTimer, as the next check shows.
  player.SetTimerFreq(0);
  EXPECT_FALSE(player.UseTimer());
  player.LoadMPEGLibrary();
  player.SetStreamName("song.mp3");
  int ends = 0;
  player.OnPlayEnd = [&](TMPEGPlayer&) { ++ends; };
  player.Open();
  stub_.reset();
  player.Play();
  // With polling off, Play skips even the immediate position poll.
  EXPECT_EQ(stub_.Calls().find("GetCurrentPos"), std::string::npos);
  EXPECT_FALSE(player.PollTimer()->isActive());
  stub_.endStream();
  test::ProcessEventsFor(30);
  // No poll means no end report, even though the library has ended the stream.
  EXPECT_EQ(ends, 0);
}

TEST_F(MPEGPlayerStubTest, PauseResumesThroughPlayAndNeedsPlaying) {
  try {
    // Pause(true) needs a playing stream and otherwise raises code 2, while Pause(false) on a
    // stopped player does nothing.
    player_.Pause(true);
    FAIL() << "Pause while not playing must raise";
  } catch (const TMPEGError& error) {
    EXPECT_EQ(error.Code(), 2);
  }
  player_.Pause(false);  // resuming what does not play is quietly nothing
  player_.Open();
  player_.Play();
  stub_.reset();
  player_.Pause(true);
  player_.Play();
  // The log shows the library's Pause taking 0 when the player pauses and 1 when Play resumes a
  // paused stream.
  EXPECT_EQ(stub_.Calls(), "Pause(0) Pause(1) ");
}

TEST_F(MPEGPlayerStubTest, LibraryFailuresBecomeErrorsWithTheirMessages) {
  struct Case {
    int32_t code;
    const char* message;
  };
  // Known codes map to fixed messages; an unknown code such as 9 gets a generic message that
  // carries the number.
  const Case cases[] = {{1, "Internal decoder error"},
                        {3, "Input stream error"},
                        {4, "Input stream is non-seekable"},
                        {5, "Output device failure"},
                        {9, "MPEG library error 9"}};
  for (const Case& c : cases) {
    // Arms a failure for the next library Open before every case.
    stub_.failCall("Open", c.code);
    try {
      player_.Open();
      ADD_FAILURE() << "code " << c.code << " must raise";
    } catch (const TMPEGError& error) {
      EXPECT_EQ(error.Code(), c.code);
      EXPECT_STREQ(error.what(), c.message);
      // The failing code is also kept as LastErrorCode after the raise.
      EXPECT_EQ(player_.LastErrorCode(), c.code);
    }
  }
}

TEST_F(MPEGPlayerStubTest, PlayThatDoesNotStartRaisesAndLeavesThePlayerStopped) {
  player_.Open();
  struct Case {
    const char* failingCall;
    int32_t code;
    int32_t playResult;
    int expectedCode;
  };
  // Each case is the call to fail, the code it fails with, the stub's play result and the code
  // expected on the error. The last case fails no call, but a play result of 1 still makes Play
  // raise, with code 0.
  const Case cases[] = {{"SetOutputDevice", 5, 0, 5}, {"Play", 5, 0, 5}, {"Play", 0, 1, 0}};
  for (const Case& c : cases) {
    // A zero code arms no failure, so only the play result makes that case fail.
    if (c.code) stub_.failCall(c.failingCall, c.code);
    stub_.setPlayResult(c.playResult);
    try {
      player_.Play();
      ADD_FAILURE() << c.failingCall << " must make Play raise";
    } catch (const TMPEGError& error) {
      EXPECT_EQ(error.Code(), c.expectedCode) << c.failingCall;
    }
    // A failed start keeps the count at 1 (opened, not playing), and no poll timer is left
    // running.
    EXPECT_EQ(player_.PlayedXTimes(), 1);
    EXPECT_FALSE(player_.PollTimer()->isActive());
  }
  // Puts the play result back before the log is cleared so that the next Play can start.
  stub_.setPlayResult(0);
  stub_.reset();
  player_.Play();  // a later Play starts as the first would
  // The default output device goes out as 0 with an empty file name, and unset positions go out as
  // 0,0.
  EXPECT_EQ(stub_.Calls(), "SetPriority(0) SetOutputDevice(0,) Play(0,0) GetCurrentPos ");
}

TEST_F(MPEGPlayerStubTest, PriorityGoesToTheLoadedLibraryAtOnce) {
  // With the library loaded, the priority is sent at once (Idle is -15). Setting the same value
  // again sends nothing.
  player_.SetPlayerPriority(TPlayPriority::Idle);
  player_.SetPlayerPriority(TPlayPriority::Idle);  // unchanged: nothing
  EXPECT_EQ(stub_.Calls(), "SetPriority(-15) ");
}

TEST_F(MPEGPlayerStubTest, OpenWithoutANameRaisesCode254) {
  player_.SetStreamName("");
  try {
    player_.Open();
    FAIL() << "Open without a name must raise";
  } catch (const TMPEGError& error) {
    EXPECT_EQ(error.Code(), 254);
    EXPECT_STREQ(error.what(), "Can't play non-specified stream");
  }
}

TEST_F(MPEGPlayerStubTest, SettingAnotherStreamNameClosesTheOpenStream) {
  player_.Open();
  stub_.reset();
  // Setting the same name does nothing. A different name closes the open stream and drops
  // PlayedXTimes to 0.
  player_.SetStreamName("song.mp3");  // unchanged: nothing
  player_.SetStreamName("other.mp3");
  EXPECT_EQ(stub_.Calls(), "Close ");
  EXPECT_EQ(player_.PlayedXTimes(), 0);
}

TEST_F(MPEGPlayerStubTest, StreamCallbacksGiveTheirDefaultsWithoutEvents) {
  player_.SetFromStream(true);
  player_.Open();
  // With SetFromStream on and no stream events set, the stub records what the player's callbacks
  // hand back: a null context, false flags and -1 for seek and size.
  EXPECT_EQ(std::string(stub_.streamReport()),
            "stream=(nil) nonseekable=0 restart=0 read=0,0 seek=-1 size=-1");
}

// Each event fills in its out parameters, and the stub's report shows them passed through. The
// context set by OnOpenStream reaches every later callback, and OnReadStream returns three bytes
// fewer than wanted.
TEST_F(MPEGPlayerStubTest, StreamCallbacksForwardToTheEvents) {
  int marker = 0;
  std::string calls;
  player_.SetFromStream(true);
  player_.OnOpenStream = [&](TMPEGPlayer& sender, bool& nonseekable, void*& context) {
    EXPECT_EQ(&sender, &player_);
    nonseekable = true;
    context = &marker;
    calls += "open ";
  };
  player_.OnRestartStream = [&](TMPEGPlayer&, void* context, bool& res) {
    EXPECT_EQ(context, &marker);
    res = true;
  };
  player_.OnReadStream = [&](TMPEGPlayer&, void* context, void* buffer, int32_t wanted, int32_t& read,
                             bool& res) {
    EXPECT_EQ(context, &marker);
    EXPECT_NE(buffer, nullptr);
    read = wanted - 3;
    res = true;
  };
  player_.OnSeekStream = [&](TMPEGPlayer&, void*, int32_t bytes, int32_t method, int32_t& res) {
    res = bytes * 10 + method;
  };
  player_.OnGetStreamSize = [&](TMPEGPlayer&, void*, int32_t& res) { res = 1234; };
  player_.OnCloseStream = [&](TMPEGPlayer&, void* context) {
    EXPECT_EQ(context, &marker);
    calls += "close";
  };
  player_.Open();
  // Both the open and the close events run during Open.
  EXPECT_EQ(calls, "open close");
  const std::string report = stub_.streamReport();
  EXPECT_NE(report.find("nonseekable=1 restart=1 read=1,5 seek=100 size=1234"), std::string::npos) << report;
  // Opening from a stream passes no name and flag 1 to the library.
  EXPECT_EQ(stub_.Calls(), "Open(null,1) GetLength ");
}

TEST(MPEGPlayerPropertiesTest, OutputDeviceNeedsAnOutputFile) {
  TMPEGPlayer player;
  player.SetOutputDevice(TOutputDevice::pcmfile);
  // Choosing pcmfile with no output file name is ignored, and the device stays wavemapper.
  EXPECT_EQ(player.OutputDevice(), TOutputDevice::wavemapper);
  player.SetOutFilename("out.pcm");
  player.SetOutputDevice(TOutputDevice::pcmfile);
  EXPECT_EQ(player.OutputDevice(), TOutputDevice::pcmfile);
}

TEST(MPEGPlayerPropertiesTest, PriorityValuesMapBothWays) {
  const std::pair<TPlayPriority, int32_t> cases[] = {
      {TPlayPriority::Idle, -15},       {TPlayPriority::Lowest, -2},     {TPlayPriority::BelowNormal, -1},
      {TPlayPriority::Normal, 0},       {TPlayPriority::AboveNormal, 1}, {TPlayPriority::Highest, 2},
      {TPlayPriority::TimeCritical, 15}};
  for (const auto& [priority, value] : cases) {
    EXPECT_EQ(PriorityValue(priority), value);
    EXPECT_EQ(PriorityFromValue(value), priority);
  }
  // A value not in the table maps back to Normal.
  EXPECT_EQ(PriorityFromValue(7), TPlayPriority::Normal);
  TMPEGPlayer player;
  player.SetPlayerPriority(TPlayPriority::Highest);  // no library yet: only stored
  EXPECT_EQ(player.PlayerPriority(), TPlayPriority::Highest);
}

TEST(MPEGPlayerLoadingTest, EveryOperationNeedsTheLibrary) {
  TMPEGPlayer player;
  player.SetStreamName("song.mp3");
  // Every operation, even the mode and position queries, raises code 0 with the same message while
  // no library is loaded.
  const std::function<void()> operations[] = {
      [&] { player.Open(); },          [&] { player.Play(); },     [&] { player.Pause(true); },
      [&] { player.Restart(); },       [&] { player.Close(); },    [&] { player.GetPlayerMode(); },
      [&] { player.GetCurrentPos(); }, [&] { player.GetLength(); }};
  for (const auto& operation : operations) {
    try {
      operation();
      ADD_FAILURE() << "an operation without the library must raise";
    } catch (const TMPEGError& error) {
      EXPECT_EQ(error.Code(), 0);
      EXPECT_STREQ(error.what(), "MPEG library not loaded");
    }
  }
}

TEST(MPEGPlayerLoadingTest, RefusesMissingLibrariesExportsAndFailedInit) {
  test::TempFolder empty;
  struct Case {
    std::string folder;
    const char* message;
    int code;
  };
  // Each case is a folder to load from, with the expected message and code. An empty folder gives
  // "can't load". A library missing an export counts as not loaded. A library whose init fails
  // gives that failure's code and message.
  const Case cases[] = {
      {empty.Path().string(), "Can't load MPEG library", 0},
      {IMAGESAVER_TEST_MPEGDLL_DIR "/without-seek", "MPEG library not loaded", 0},
      {IMAGESAVER_TEST_MPEGDLL_DIR "/init-fails", "Internal decoder error", 1},
  };
  for (const Case& c : cases) {
    TMPEGPlayer player;
    player.SetPathToDLL(c.folder);
    try {
      player.LoadMPEGLibrary();
      ADD_FAILURE() << c.folder << " must be refused";
    } catch (const TMPEGError& error) {
      EXPECT_STREQ(error.what(), c.message) << c.folder;
      EXPECT_EQ(error.Code(), c.code) << c.folder;
    }
    EXPECT_FALSE(player.IsLibraryLoaded());
    player.SetStreamName("song.mp3");
    // A refused load leaves the player unusable, so Open raises too.
    EXPECT_THROW(player.Open(), TMPEGError);
  }
}

TEST(MPEGPlayerLoadingTest, PathToDLLTakesEitherSeparator) {
  // The folder works with no trailing separator, with "/" or with "\\".
  for (const std::string& folder : {kStubDir, kStubDir + "/", kStubDir + "\\"}) {
    TMPEGPlayer player;
    player.SetPathToDLL(folder);
    EXPECT_NO_THROW(player.LoadMPEGLibrary()) << folder;
    EXPECT_TRUE(player.IsLibraryLoaded());
  }
}

}  // namespace
}  // namespace imagesaver::music
