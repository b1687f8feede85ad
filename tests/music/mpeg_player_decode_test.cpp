// TMPEGPlayer with the real decoder library in PCM-file mode: the decoded sound, the end report, playing
// again after the end, and broken files.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "music/mpeg_player.h"
#include "support/mp3_fixture.h"
#include "support/qt_application.h"
#include "support/sound_files.h"
#include "support/temp_folder.h"

namespace imagesaver::music {
namespace {

using test::kMpegFrameSamples;
using test::kPcmFrameBytes;

class MPEGPlayerDecodeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { tone_ = test::MakeMp3Tone(1.5).release(); }
  static void TearDownTestSuite() {
    delete tone_;
    tone_ = nullptr;
  }

  void SetUp() override {
    ASSERT_NE(tone_, nullptr) << "lame could not make the MP3 fixture";
    test::EnsureQtApplication();
    player_ = std::make_unique<TMPEGPlayer>();
    player_->SetUseTimer(true);
    player_->SetTimerFreq(10);
    player_->LoadMPEGLibrary();  // "mpegdll.dll" found beside the test program
    player_->SetOutFilename(pcm_);
    player_->SetOutputDevice(TOutputDevice::pcmfile);
    player_->SetStreamName(tone_->mp3);
    player_->OnPlayEnd = [this](TMPEGPlayer&) { ++ends_; };
  }

  // Spins the Qt event loop until OnPlayEnd has fired `count` times in total. The result is false
  // if the helper's wait runs out first, so callers wrap it in ASSERT_TRUE.
  bool WaitForEnds(int count) {
    return test::ProcessEventsUntil([&] { return ends_ >= count; });
  }
  // Counts whole PCM frames in the output file: its byte size divided by kPcmFrameBytes, with any
  // leftover bytes dropped.
  int64_t PcmFrames() const {
    return static_cast<int64_t>(std::filesystem::file_size(pcm_)) / kPcmFrameBytes;
  }

  // Made once in SetUpTestSuite and shared by every test. It stays null when the encoder gave no
  // fixture, and SetUp then stops each test at its first assert.
  static test::Mp3Tone* tone_;
  test::TempFolder folder_;
  // Built from folder_, so folder_ must stay declared above this member; members are constructed
  // in declaration order.
  std::string pcm_ = folder_ / "out.pcm";
  std::unique_ptr<TMPEGPlayer> player_;
  int ends_ = 0;
};

test::Mp3Tone* MPEGPlayerDecodeTest::tone_ = nullptr;

TEST_F(MPEGPlayerDecodeTest, DecodesTheWholeStreamAsMpg123DoesAndReportsTheEndOnce) {
  player_->Open();
  // GetLength is in milliseconds here. The tolerance is the length of one MPEG frame at 44100 Hz,
  // so the 1.5 s tone may be off by up to one frame.
  EXPECT_NEAR(player_->GetLength(), 1500, 1000.0 * kMpegFrameSamples / 44100);
  player_->Play();
  ASSERT_TRUE(WaitForEnds(1));
  // Gives the poll timer more time after the first end, so a second end report would show up in
  // ends_.
  test::ProcessEventsFor(50);
  EXPECT_EQ(ends_, 1);

  // The decoded frame count may differ from the encoded sample count by up to one MPEG frame.
  EXPECT_NEAR(static_cast<double>(PcmFrames()), tone_->samples, kMpegFrameSamples);
  const std::string reference = folder_ / "reference.pcm";
  ASSERT_TRUE(test::DecodeWithMpg123(tone_->mp3, reference));
  // Compares the PCM output byte for byte with mpg123's decoding of the same file.
  EXPECT_TRUE(test::ReadFile(pcm_) == test::ReadFile(reference)) << "differs from mpg123's decoding";
  EXPECT_NE(player_->GetPlayerMode(), kPlayerModePlaying);
}

TEST_F(MPEGPlayerDecodeTest, PlayAfterTheEndPlaysTheStreamAgain) {
  player_->Play();  // opens on its own
  ASSERT_TRUE(WaitForEnds(1));
  const int64_t once = PcmFrames();
  player_->Play();
  // With no explicit Open, the first Play leaves the count at 2, and a Play after the end raises
  // it to 3.
  EXPECT_EQ(player_->PlayedXTimes(), 3);
  ASSERT_TRUE(WaitForEnds(2));
  EXPECT_EQ(PcmFrames(), 2 * once);  // the replay follows the first pass in the same output
}

TEST_F(MPEGPlayerDecodeTest, StopAfterTheEndIsAnIncorrectMode) {
  player_->Play();
  ASSERT_TRUE(WaitForEnds(1));
  try {
    player_->Stop();
    FAIL() << "Stop after the end must raise";
  } catch (const TMPEGError& error) {
    EXPECT_EQ(error.Code(), 2);
    EXPECT_STREQ(error.what(), "Incorrect mode");
  }
}

TEST_F(MPEGPlayerDecodeTest, OpenWithoutANameIsRefused) {
  player_->SetStreamName("");
  try {
    player_->Open();
    FAIL() << "Open without a name must raise";
  } catch (const TMPEGError& error) {
    EXPECT_EQ(error.Code(), 254);
    EXPECT_STREQ(error.what(), "Can't play non-specified stream");
  }
}

TEST_F(MPEGPlayerDecodeTest, FilesThatAreNoMp3AreRefusedAtOpen) {
  const std::string text = folder_ / "notes.mp3";
  test::WriteFile(text, std::string(4000, 'x') + "\nThis is a text file.\n");
  const std::string empty = folder_ / "empty.mp3";
  test::WriteFile(empty, "");
  // Three kinds of bad input: text with a .mp3 name, an empty file and a path that does not exist.
  // Each must give code 3 and leave PlayedXTimes at 0.
  for (const std::string& file : {text, empty, folder_ / "missing.mp3"}) {
    player_->SetStreamName(file);
    try {
      player_->Open();
      ADD_FAILURE() << file << " must be refused";
    } catch (const TMPEGError& error) {
      EXPECT_EQ(error.Code(), 3) << file;
    }
    EXPECT_EQ(player_->PlayedXTimes(), 0);
  }
}

TEST_F(MPEGPlayerDecodeTest, TruncatedAndDamagedFilesPlayWhatTheyHoldAndEnd) {
  const std::string whole = test::ReadFile(tone_->mp3);
  const std::string truncated = folder_ / "truncated.mp3";
  // Keeps only the first half of the bytes plus 77, so the stream stops partway through.
  test::WriteFile(truncated, whole.substr(0, whole.size() / 2 + 77));
  std::string garbled = whole;
  // Overwrites 900 bytes starting a third of the way in with a pattern made from the index,
  // leaving the rest of the stream intact.
  for (std::size_t i = garbled.size() / 3; i < garbled.size() / 3 + 900; ++i)
    garbled[i] = static_cast<char>(i * 37);
  const std::string damaged = folder_ / "damaged.mp3";
  test::WriteFile(damaged, garbled);

  int expectedEnds = 0;
  for (const std::string& file : {truncated, damaged}) {
    player_->SetStreamName(file);
    player_->Play();
    // ends_ keeps counting across both files in the same fixture, so the wait target goes up by
    // one for each file.
    ASSERT_TRUE(WaitForEnds(++expectedEnds)) << file;
    EXPECT_GT(PcmFrames(), 0) << file;
    // Whatever decodes may not go beyond the whole tone plus one frame.
    EXPECT_LT(PcmFrames(), tone_->samples + kMpegFrameSamples) << file;
  }
}

TEST_F(MPEGPlayerDecodeTest, StopAndCloseWhilePlaying) {
  player_->Play();
  try {
    // Races the end of the stream: in PCM-file mode the decode may finish before Stop runs. Stop
    // then raises code 2 instead of stopping.
    player_->Stop();
  } catch (const TMPEGError& error) {
    EXPECT_EQ(error.Code(), 2);  // the end came first: PCM-file mode is quick
  }
  player_->Close();
  // Close must leave mode 0 whichever way the Stop went.
  EXPECT_EQ(player_->GetPlayerMode(), 0);
}

TEST_F(MPEGPlayerDecodeTest, APlayerGoneWhilePlayingLeavesNothingBehind) {
  player_->Play();
  // Destroys the player while the library may still be decoding.
  player_.reset();  // the library stops and lets go of the end flag
  TMPEGPlayer next;
  // A fresh player loading the same library must find it idle (mode 0), so nothing from the
  // destroyed player is still running.
  next.LoadMPEGLibrary();
  EXPECT_EQ(next.GetPlayerMode(), 0);
}

}  // namespace
}  // namespace imagesaver::music
