// SoundPlayer: playbacks end and report it, and a long run of playbacks keeps descriptors and memory flat.
#include "platform/sound_player.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "support/process.h"
#include "support/sound_files.h"
#include "support/temp_folder.h"

namespace imagesaver::platform {
namespace {

using namespace std::chrono_literals;

// The sanitizers hold memory of their own (freed blocks in quarantine, shadow memory), so there only the
// descriptors tell.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

long ResidentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// A player whose end reports a test can wait for.
class PlayerUnderTest {
 public:
  PlayerUnderTest()
      : player_([this](uint64_t, SoundEnd end) {
          const std::lock_guard lock(mutex_);
          ends_.push_back(end);
          changed_.notify_all();
        }) {}

  SoundPlayer& Player() { return player_; }

  // Waits for the n-th end report; false at the timeout.
  bool WaitForEnds(std::size_t count, std::chrono::milliseconds timeout = 10s) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return ends_.size() >= count; });
  }
  std::vector<SoundEnd> Ends() {
    const std::lock_guard lock(mutex_);
    return ends_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<SoundEnd> ends_;
  SoundPlayer player_;
};

class SoundPlayerTest : public ::testing::Test {
 protected:
  // No sound card here: an output that takes the sound as fast as it comes.
  test::ScopedEnv sink_{"IMAGESAVER_AUDIO_SINK", "fakesink sync=false"};
  test::TempFolder folder_;
};

TEST_F(SoundPlayerTest, APlaybackReportsItsEndOnceAndFilesItCannotPlayDoNotOpen) {
  const std::string tone = folder_ / "tone.wav";
  test::WriteToneWav(tone, 4410);
  PlayerUnderTest under;
  SoundPlayer& player = under.Player();
  ASSERT_TRUE(player.Open(tone));
  ASSERT_TRUE(player.Play());
  ASSERT_TRUE(under.WaitForEnds(1));
  ASSERT_TRUE(player.Open(tone));
  player.Close();  // opened, never played: nothing to report
  EXPECT_EQ(under.Ends(), std::vector<SoundEnd>{SoundEnd::Finished});
  EXPECT_FALSE(player.Open(folder_ / "missing.wav"));
  test::WriteFile(folder_ / "noise.wav", std::string(5000, '\x17'));
  EXPECT_FALSE(player.Open(folder_ / "noise.wav"));
}

TEST_F(SoundPlayerTest, HundredsOfPlaybacksKeepDescriptorsAndMemoryFlat) {
  const std::string tone = folder_ / "tone.wav";
  test::WriteToneWav(tone, 441);
  PlayerUnderTest under;
  SoundPlayer& player = under.Player();
  std::size_t played = 0;
  const auto playOnce = [&] {
    ASSERT_TRUE(player.Open(tone));
    ASSERT_TRUE(player.Play());
    ASSERT_TRUE(under.WaitForEnds(++played));
    player.Close();
  };
  // The first playbacks load the framework's plug-ins and fill its caches.
  for (int i = 0; i < 30; ++i) ASSERT_NO_FATAL_FAILURE(playOnce());
  const std::size_t descriptors = test::OpenDescriptorCount();
  const long resident = ResidentKilobytes();
  for (int i = 0; i < 300; ++i) ASSERT_NO_FATAL_FAILURE(playOnce());
  EXPECT_LE(test::OpenDescriptorCount(), descriptors);
  // A leak of one pipeline per playback would add tens of megabytes here.
  if (!kSanitized) {
    EXPECT_LT(ResidentKilobytes() - resident, 4 * 1024);
  }
}

}  // namespace
}  // namespace imagesaver::platform
