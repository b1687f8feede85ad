// The decoder library called directly: its exports, its error codes, its modes while playing, pausing and
// stopping, and stream mode through the six callbacks.
#include "mpegdll.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <set>
#include <thread>

#include "platform/shared_library.h"
#include "support/mp3_fixture.h"
#include "support/temp_folder.h"

namespace imagesaver::mpegdll {
namespace {

using test::kPcmFrameBytes;

// The exports, bound by name as any caller binds them.
struct Library {
  // Binds each export by name from the built library; ready is true only when init was found and
  // returned nonzero, and SetUp fails every test otherwise.
  Library() {
    library.Load(test::kMpegDllPath);
    open = library.FunctionNamed<decltype(&::Open)>("Open");
    play = library.FunctionNamed<decltype(&::Play)>("Play");
    pause = library.FunctionNamed<decltype(&::Pause)>("Pause");
    stop = library.FunctionNamed<decltype(&::Stop)>("Stop");
    restart = library.FunctionNamed<decltype(&::Restart)>("Restart");
    close = library.FunctionNamed<decltype(&::Close)>("Close");
    setOutputDevice = library.FunctionNamed<decltype(&::SetOutputDevice)>("SetOutputDevice");
    playerMode = library.FunctionNamed<decltype(&::GetPlayerMode)>("GetPlayerMode");
    currentPos = library.FunctionNamed<decltype(&::GetCurrentPos)>("GetCurrentPos");
    length = library.FunctionNamed<decltype(&::GetLength)>("GetLength");
    frequency = library.FunctionNamed<decltype(&::GetFrequency)>("GetFrequency");
    layer = library.FunctionNamed<decltype(&::GetLayer)>("GetLayer");
    seek = library.FunctionNamed<decltype(&::Seek)>("Seek");
    lastError = library.FunctionNamed<decltype(&::LastError)>("LastError");
    auto init = library.FunctionNamed<decltype(&::init)>("init");
    ready = init && init() != 0;
  }
  // Closes whatever the test left open, so that the library's last stream callback runs while the
  // fixture's streams still exist.
  ~Library() {
    if (close) close();
  }
  // File mode: a path, 0, and no callbacks; OpenStream instead passes no path, 1 and the six
  // callbacks with the stream as context.
  void OpenFile(const std::string& file) {
    open(file.c_str(), 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  }

  platform::SharedLibrary library;
  bool ready = false;
  decltype(&::Open) open = nullptr;
  decltype(&::Play) play = nullptr;
  decltype(&::Pause) pause = nullptr;
  decltype(&::Stop) stop = nullptr;
  decltype(&::Restart) restart = nullptr;
  decltype(&::Close) close = nullptr;
  decltype(&::SetOutputDevice) setOutputDevice = nullptr;
  decltype(&::GetPlayerMode) playerMode = nullptr;
  decltype(&::GetCurrentPos) currentPos = nullptr;
  decltype(&::GetLength) length = nullptr;
  decltype(&::GetFrequency) frequency = nullptr;
  decltype(&::GetLayer) layer = nullptr;
  decltype(&::Seek) seek = nullptr;
  decltype(&::LastError) lastError = nullptr;
};

// An MP3 in memory served through the stream callbacks. Reading stops at `allowed` bytes until the test
// allows more (or releases the gate), so the test decides how far playback gets.
struct MemoryStream {
  // The whole MP3 in memory; position is the next byte to hand out.
  std::string data;
  std::size_t position = 0;
  bool nonseekable = false;
  // What Restart answers; when false, the position stays and the result is 0.
  bool restartAnswer = false;
  int restarts = 0;
  int closes = 0;
  // Reading blocks once position reaches this; SIZE_MAX means no gate.
  std::atomic<std::size_t> allowed{SIZE_MAX};
  // Set while Read is blocked, so that the test knows the decoder thread has stalled.
  std::atomic<bool> waiting{false};

  static MemoryStream& Of(void* context) { return *static_cast<MemoryStream*>(context); }
  static void Open(void* context, uint8_t* nonseekable, void** stream) {
    *nonseekable = Of(context).nonseekable ? 1 : 0;
    *stream = context;
  }
  static void Close(void* context, void*) { ++Of(context).closes; }
  static void Restart(void* context, void*, uint8_t* result) {
    MemoryStream& s = Of(context);
    ++s.restarts;
    if (s.restartAnswer) s.position = 0;
    *result = s.restartAnswer ? 1 : 0;
  }
  // Example: allowed 8000, position 7000, wanted 4096 gives 1000 bytes, and the next call waits
  // until the gate moves. With the gate at SIZE_MAX and all data read, count is 0, which marks the
  // end.
  static void Read(void* context, void*, void* buffer, int32_t wanted, int32_t* read, uint8_t* result) {
    MemoryStream& s = Of(context);
    while (s.position >= s.allowed.load()) {
      s.waiting = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    s.waiting = false;
    const std::size_t limit = std::min(s.data.size(), s.allowed.load());
    const std::size_t count = std::min(static_cast<std::size_t>(wanted), limit - s.position);
    std::copy_n(s.data.data() + s.position, count, static_cast<char*>(buffer));
    s.position += count;
    *read = static_cast<int32_t>(count);
    *result = 1;
  }
  // Method 0 counts from the start, 1 from the position, any other value from the end;
  // out-of-range targets return -1 and leave the position as it was. Example: size 16000, method
  // 2, bytes -100 gives 15900.
  static void Seek(void* context, void*, int32_t bytes, int32_t method, int32_t* result) {
    MemoryStream& s = Of(context);
    const int64_t base = method == 0   ? 0
                         : method == 1 ? static_cast<int64_t>(s.position)
                                       : static_cast<int64_t>(s.data.size());
    const int64_t target = base + bytes;
    if (target < 0 || target > static_cast<int64_t>(s.data.size())) {
      *result = -1;
      return;
    }
    s.position = static_cast<std::size_t>(target);
    *result = static_cast<int32_t>(target);
  }
  static void Size(void* context, void*, int32_t* result) {
    *result = static_cast<int32_t>(Of(context).data.size());
  }
};

class MpegDllTest : public ::testing::Test {
 protected:
  // One tone is encoded for the whole suite, not once per test.
  static void SetUpTestSuite() { tone_ = test::MakeMp3Tone(1.0).release(); }
  static void TearDownTestSuite() {
    delete tone_;
    tone_ = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(tone_, nullptr);
    ASSERT_TRUE(lib_.ready);
    // Every test decodes into a PCM file in its temp folder, so that output can be measured in
    // frames.
    lib_.setOutputDevice(MPEGDLL_OUTPUT_PCMFILE, pcm_.c_str());
  }

  void OpenStream(MemoryStream& stream) {
    stream.data = test::ReadFile(tone_->mp3);
    lib_.open(nullptr, 1, MemoryStream::Open, MemoryStream::Close, MemoryStream::Restart, MemoryStream::Read,
              MemoryStream::Seek, MemoryStream::Size, &stream);
  }
  // Polls for up to about ten seconds; the playback thread sets the flag, so it is read through
  // atomic_ref.
  bool WaitForEnd() {
    for (int i = 0; i < 10000 && std::atomic_ref<uint8_t>(endFlag_).load() == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return std::atomic_ref<uint8_t>(endFlag_).load() != 0;
  }
  // Same bound; true means the decoder reached the gate and is blocked in Read.
  bool WaitUntilReadingStops(MemoryStream& stream) {
    for (int i = 0; i < 10000 && !stream.waiting; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return stream.waiting;
  }
  // Frames written so far: the PCM file's bytes divided by the bytes of one frame.
  int64_t PcmFrames() const {
    return static_cast<int64_t>(std::filesystem::file_size(pcm_)) / kPcmFrameBytes;
  }

  // A stream the library may use until the fixture closes it: owned here, so it outlives the library's
  // last callback, which comes from Close when the fixture ends (after the test body's own variables).
  MemoryStream& NewStream() { return streams_.emplace_back(); }

  static test::Mp3Tone* tone_;
  std::deque<MemoryStream> streams_;  // declared before the library, so destroyed after it
  Library lib_;
  test::TempFolder folder_;
  std::string pcm_ = folder_ / "out.pcm";
  alignas(4) uint8_t endFlag_ = 0;
};

test::Mp3Tone* MpegDllTest::tone_ = nullptr;

// Lists the library's defined dynamic symbols with nm; the set must equal these nineteen names, so
// any extra export fails the test.
TEST_F(MpegDllTest, ExportsExactlyTheNineteenNames) {
  FILE* pipe = popen(("nm -D --defined-only '" + std::string(test::kMpegDllPath) + "'").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::set<std::string> names;
  char address[64], kind[8], name[256];
  while (fscanf(pipe, "%63s %7s %255s", address, kind, name) == 3) names.insert(name);
  pclose(pipe);
  const std::set<std::string> expected = {
      "init",        "deinit",          "Open",          "Pause",     "Restart",         "Stop",
      "SetPriority", "SetOutputDevice", "Play",          "Close",     "GetFrequency",    "GetBitrate",
      "GetLayer",    "GetPlayerMode",   "GetCurrentPos", "GetLength", "ResetPlayerMode", "Seek",
      "LastError"};
  EXPECT_EQ(names, expected);
}

TEST_F(MpegDllTest, ReportsTheCodesOfItsMessageTable) {
  EXPECT_NE(lib_.play(0, 0, &endFlag_), 0);
  EXPECT_EQ(lib_.lastError(), MPEGDLL_INCORRECT_MODE);  // nothing open
  lib_.OpenFile(folder_ / "missing.mp3");
  EXPECT_EQ(lib_.lastError(), MPEGDLL_INPUT_ERROR);
  lib_.OpenFile("");
  EXPECT_EQ(lib_.lastError(), MPEGDLL_INPUT_ERROR);

  lib_.OpenFile(tone_->mp3);
  EXPECT_EQ(lib_.lastError(), MPEGDLL_OK);
  EXPECT_EQ(lib_.playerMode(), MPEGDLL_MODE_STOPPED);
  EXPECT_EQ(lib_.frequency(), 44100);
  EXPECT_EQ(lib_.layer(), 3);
  lib_.stop();
  EXPECT_EQ(lib_.lastError(), MPEGDLL_INCORRECT_MODE);  // not playing
  lib_.restart();
  EXPECT_EQ(lib_.lastError(), MPEGDLL_INCORRECT_MODE);  // never played
  lib_.pause(0);
  EXPECT_EQ(lib_.lastError(), MPEGDLL_INCORRECT_MODE);
  // 7 is not a device this test knows, so the call fails with an output error.
  lib_.setOutputDevice(7, "");
  EXPECT_EQ(lib_.lastError(), MPEGDLL_OUTPUT_FAILURE);
  // Setting a path in a missing folder is accepted here; the failure shows at Play, which must
  // leave the end flag untouched.
  lib_.setOutputDevice(MPEGDLL_OUTPUT_PCMFILE, (folder_ / "no/such/folder/out.pcm").c_str());
  EXPECT_NE(lib_.play(0, 0, &endFlag_), 0);
  EXPECT_EQ(lib_.lastError(), MPEGDLL_OUTPUT_FAILURE);
  EXPECT_EQ(endFlag_, 0);
}

// Plays the tone once from the file, then once through the callbacks; both PCM outputs must be
// identical, and Close must call the stream's close callback exactly once.
TEST_F(MpegDllTest, StreamModeDecodesAsFileModeAndClosesTheStream) {
  lib_.OpenFile(tone_->mp3);
  ASSERT_EQ(lib_.play(0, 0, &endFlag_), 0);
  ASSERT_TRUE(WaitForEnd());
  const std::string fromFile = test::ReadFile(pcm_);
  lib_.close();

  // Cleared by hand, because the first playback left it set.
  endFlag_ = 0;
  MemoryStream& stream = NewStream();
  OpenStream(stream);
  ASSERT_EQ(lib_.lastError(), MPEGDLL_OK);
  EXPECT_NEAR(lib_.length(), 1000, 30);
  ASSERT_EQ(lib_.play(0, 0, &endFlag_), 0);
  ASSERT_TRUE(WaitForEnd());
  EXPECT_TRUE(test::ReadFile(pcm_) == fromFile);
  lib_.close();
  EXPECT_EQ(stream.closes, 1);
}

TEST_F(MpegDllTest, PlaysPausesAndStopsOnItsOwnThread) {
  MemoryStream& stream = NewStream();
  OpenStream(stream);
  // Stalls the decoder partway through, so that the checks run while it is still playing.
  stream.allowed = 8000;  // about half a second of the tone
  ASSERT_EQ(lib_.play(0, 0, &endFlag_), 0);
  ASSERT_TRUE(WaitUntilReadingStops(stream));
  EXPECT_EQ(lib_.playerMode(), MPEGDLL_MODE_PLAYING);
  EXPECT_GT(lib_.currentPos(), 0);

  lib_.pause(0);
  EXPECT_EQ(lib_.lastError(), MPEGDLL_OK);
  EXPECT_EQ(lib_.playerMode(), MPEGDLL_MODE_PAUSED);
  // Lifting the gate while paused must not let the position move: the two readings 50 ms apart
  // must match.
  stream.allowed = SIZE_MAX;  // the thread finishes the step it is in, then waits
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const int32_t pausedAt = lib_.currentPos();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(lib_.currentPos(), pausedAt);
  EXPECT_EQ(endFlag_, 0);
  // Resumes; in PCM-file mode the rest decodes at once, and after the end, Stop must report the
  // wrong mode.
  lib_.pause(1);
  EXPECT_EQ(lib_.lastError(), MPEGDLL_OK);
  ASSERT_TRUE(WaitForEnd());  // the rest plays at once in PCM-file mode
  EXPECT_EQ(lib_.playerMode(), MPEGDLL_MODE_ENDED);
  lib_.stop();
  EXPECT_EQ(lib_.lastError(), MPEGDLL_INCORRECT_MODE);
}

// Stops from a paused state; Stop must not set the end flag, and Restart must decode the whole
// stream again, allowing one MPEG frame less than the tone's samples.
TEST_F(MpegDllTest, StopEndsPlaybackWithoutTheEndFlagAndRestartPlaysAgain) {
  MemoryStream& stream = NewStream();
  OpenStream(stream);
  stream.allowed = 8000;
  ASSERT_EQ(lib_.play(0, 0, &endFlag_), 0);
  ASSERT_TRUE(WaitUntilReadingStops(stream));
  lib_.pause(0);  // the thread finishes the step it is in, then waits
  stream.allowed = SIZE_MAX;
  lib_.stop();
  EXPECT_EQ(lib_.lastError(), MPEGDLL_OK);
  EXPECT_EQ(lib_.playerMode(), MPEGDLL_MODE_STOPPED);
  EXPECT_EQ(endFlag_, 0);

  const int64_t before = PcmFrames();
  lib_.restart();
  EXPECT_EQ(lib_.lastError(), MPEGDLL_OK);
  ASSERT_TRUE(WaitForEnd());
  EXPECT_GE(PcmFrames() - before, tone_->samples - test::kMpegFrameSamples);  // the whole stream again
}

// A non-seekable stream refuses Seek, and Restart goes through the callback: the first refusal
// counts one call and gives NON_SEEKABLE, and the second play after an accepted restart doubles
// the PCM frames.
TEST_F(MpegDllTest, NonSeekableStreamsRestartThroughTheirCallback) {
  MemoryStream& stream = NewStream();
  stream.nonseekable = true;
  OpenStream(stream);
  ASSERT_EQ(lib_.lastError(), MPEGDLL_OK);
  ASSERT_EQ(lib_.play(0, 0, &endFlag_), 0);
  ASSERT_TRUE(WaitForEnd());
  const int64_t once = PcmFrames();

  lib_.seek(100);
  EXPECT_EQ(lib_.lastError(), MPEGDLL_NON_SEEKABLE);
  lib_.restart();
  EXPECT_EQ(lib_.lastError(), MPEGDLL_NON_SEEKABLE);  // the callback refused
  EXPECT_EQ(stream.restarts, 1);

  stream.restartAnswer = true;
  endFlag_ = 0;
  lib_.restart();
  ASSERT_EQ(lib_.lastError(), MPEGDLL_OK);
  ASSERT_TRUE(WaitForEnd());
  EXPECT_EQ(PcmFrames(), 2 * once);
}

TEST_F(MpegDllTest, AStreamThatCannotBeReadIsAnInputError) {
  MemoryStream& stream = NewStream();
  // Three bytes are too little to find a frame in, so Open fails, closes the stream once and
  // leaves the player closed.
  stream.data = "ID3";
  lib_.open(nullptr, 1, MemoryStream::Open, MemoryStream::Close, MemoryStream::Restart, MemoryStream::Read,
            MemoryStream::Seek, MemoryStream::Size, &stream);
  EXPECT_EQ(lib_.lastError(), MPEGDLL_INPUT_ERROR);
  EXPECT_EQ(stream.closes, 1);
  EXPECT_EQ(lib_.playerMode(), MPEGDLL_MODE_CLOSED);
}

// Playing from 200 to 700 gives 500 units; 0.5 * 44100 frames at 44100 Hz shows they are
// milliseconds, and the position ends within one unit of 700.
TEST_F(MpegDllTest, StartAndEndPositionsBoundThePlayback) {
  lib_.OpenFile(tone_->mp3);
  ASSERT_EQ(lib_.play(200, 700, &endFlag_), 0);
  ASSERT_TRUE(WaitForEnd());
  EXPECT_NEAR(static_cast<double>(PcmFrames()), 0.5 * 44100, 2);
  EXPECT_NEAR(lib_.currentPos(), 700, 1);
}

}  // namespace
}  // namespace imagesaver::mpegdll
