// The MP3 decoder library: libmpg123 decodes, libout123 plays on the sound device or writes a raw PCM
// file, and one playback thread of the library's own moves the samples from one to the other.
//
// One player per process. The exported calls may come from any one thread at a time; each leaves its
// result code for LastError. The playback thread owns the output while it runs; the calls that change the
// decoder or the output stop and join it first.
#include "mpegdll.h"

#include <mpg123.h>
#include <out123.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Bytes decoded and handed to the output per step of the playback loop.
constexpr size_t kChunkBytes = 32 * 1024;
constexpr int kEncoding = MPG123_ENC_SIGNED_16;
constexpr int kBytesPerSample = 2;

// The caller's stream in stream mode: the six callbacks and the pointer its open callback gave back.
struct StreamSource {
  MpegOpenStreamProc open = nullptr;
  MpegCloseStreamProc close = nullptr;
  MpegRestartStreamProc restart = nullptr;
  MpegReadStreamProc read = nullptr;
  MpegSeekStreamProc seek = nullptr;
  MpegStreamSizeProc size = nullptr;
  void* context = nullptr;
  void* stream = nullptr;
  bool nonseekable = false;
};

// The reader that libmpg123 calls in stream mode: POSIX read over the read callback. A refused read or
// a count beyond the request is an input error.
mpg123_ssize_t ReadFromSource(void* handle, void* buffer, size_t bytes) {
  auto* source = static_cast<StreamSource*>(handle);
  if (!source->read) return -1;
  const int32_t wanted = bytes > static_cast<size_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(bytes);
  int32_t got = 0;
  uint8_t ok = 0;
  source->read(source->context, source->stream, buffer, wanted, &got, &ok);
  if (!ok || got < 0 || got > wanted) return -1;
  return got;
}

// POSIX lseek over the seek callback; a non-seekable stream refuses every seek.
off_t SeekInSource(void* handle, off_t offset, int whence) {
  auto* source = static_cast<StreamSource*>(handle);
  if (source->nonseekable || !source->seek || offset > INT32_MAX || offset < INT32_MIN) return -1;
  int32_t position = -1;
  source->seek(source->context, source->stream, static_cast<int32_t>(offset), whence, &position);
  return position;
}

// A Windows thread priority as a nice value for the playback thread.
int NiceValueFor(int32_t priority) {
  if (priority <= -15) return 19;
  if (priority <= -2) return 10;
  if (priority == -1) return 5;
  if (priority == 0) return 0;
  if (priority == 1) return -5;
  if (priority < 15) return -10;
  return -20;
}

class Player {
 public:
  ~Player() {
    std::lock_guard api(apiMutex_);
    CloseAll();
  }

  int32_t Init();
  void Deinit();
  void Open(const char* fileName, bool fromStream, const StreamSource& source);
  void Pause(bool resume);
  void Restart();
  void Stop();
  void SetPriority(int32_t priority);
  void SetOutputDevice(int32_t mode, const char* fileName);
  int32_t Play(int32_t startPos, int32_t endPos, uint8_t* endFlag);
  void Close();
  int32_t GetFrequency();
  int32_t GetBitrate();
  int32_t GetLayer();
  int32_t GetPlayerMode();
  int32_t GetCurrentPos();
  int32_t GetLength();
  void ResetPlayerMode();
  void Seek(int32_t position);
  int32_t LastError() const { return lastError_.load(); }

 private:
  void Report(int32_t code) { lastError_.store(code); }
  bool IsRunning() const {
    const int32_t mode = mode_.load();
    return mode == MPEGDLL_MODE_PLAYING || mode == MPEGDLL_MODE_PAUSED;
  }
  int64_t SamplesFor(int32_t milliseconds) const {
    return static_cast<int64_t>(milliseconds) * rate_.load() / 1000;
  }
  int32_t MillisecondsFor(int64_t samples) const {
    const long rate = rate_.load();
    return rate > 0 ? static_cast<int32_t>(samples * 1000 / rate) : 0;
  }

  // Opening: a new decoder set to 16-bit output, on a file or on the caller's stream.
  int32_t OpenDecoder(const char* fileName, bool fromStream);
  void CloseDecoder();
  void CloseAll();
  int32_t OpenOutput();
  void CloseOutput();
  int32_t Rewind(int64_t sample);

  // The playback thread.
  void StartThread();
  void StopThread();
  void PlaybackLoop();
  bool WaitWhilePaused();
  bool FollowFormatChange();
  void FinishStream();
  void ApplyPriority();

  std::mutex apiMutex_;  // one exported call at a time
  std::atomic<int32_t> lastError_{0};
  bool ready_ = false;

  mpg123_handle* decoder_ = nullptr;
  std::mutex decoderMutex_;  // the decoder between the playback thread and Seek and the info calls
  StreamSource source_;
  bool fromStream_ = false;
  bool sourceOpen_ = false;
  std::atomic<long> rate_{0};  // may change mid-stream on the playback thread
  std::atomic<int> channels_{0};
  int64_t lengthSamples_ = 0;

  out123_handle* output_ = nullptr;
  int32_t outputMode_ = MPEGDLL_OUTPUT_DEVICE;
  std::string outputFile_;
  std::atomic<int32_t> priority_{0};
  std::atomic<pid_t> threadId_{0};

  int64_t startSample_ = 0;
  int64_t endSample_ = 0;  // 0: the stream's own end
  uint8_t* endFlag_ = nullptr;
  std::atomic<int32_t> mode_{MPEGDLL_MODE_CLOSED};
  std::atomic<int64_t> positionSamples_{0};

  std::thread worker_;
  std::mutex controlMutex_;
  std::condition_variable control_;
  bool stopRequested_ = false;   // guarded by controlMutex_
  bool pauseRequested_ = false;  // guarded by controlMutex_
};

int32_t Player::Init() {
  std::lock_guard api(apiMutex_);
  // mpg123_init is a no-op since library API 46 but harmless; it may fail on older libraries.
  if (mpg123_init() != MPG123_OK) {
    Report(MPEGDLL_DECODER_ERROR);
    return 0;
  }
  ready_ = true;
  Report(MPEGDLL_OK);
  return 1;
}

void Player::Deinit() {
  std::lock_guard api(apiMutex_);
  CloseAll();
  ready_ = false;
  Report(MPEGDLL_OK);
}

void Player::Open(const char* fileName, bool fromStream, const StreamSource& source) {
  std::lock_guard api(apiMutex_);
  if (!ready_) return Report(MPEGDLL_INCORRECT_MODE);
  CloseAll();
  source_ = source;
  Report(OpenDecoder(fileName, fromStream));
}

int32_t Player::OpenDecoder(const char* fileName, bool fromStream) {
  if (!fromStream && (!fileName || !*fileName)) return MPEGDLL_INPUT_ERROR;
  int error = MPG123_OK;
  mpg123_handle* decoder = mpg123_new(nullptr, &error);
  if (!decoder) return MPEGDLL_DECODER_ERROR;
  mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
  // Every rate, mono or stereo, always 16-bit signed samples in native byte order.
  mpg123_format_none(decoder);
  const long* rates = nullptr;
  size_t rateCount = 0;
  mpg123_rates(&rates, &rateCount);
  for (size_t i = 0; i < rateCount; ++i)
    mpg123_format(decoder, rates[i], MPG123_MONO | MPG123_STEREO, kEncoding);

  decoder_ = decoder;
  fromStream_ = fromStream;
  bool seekable = true;
  if (fromStream) {
    uint8_t nonseekable = 0;
    if (source_.open) source_.open(source_.context, &nonseekable, &source_.stream);
    sourceOpen_ = true;
    source_.nonseekable = nonseekable != 0;
    seekable = !source_.nonseekable;
    if (source_.nonseekable)
      mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_SEEKBUFFER | MPG123_NO_PEEK_END, 0.0);
    if (mpg123_replace_reader_handle(decoder, ReadFromSource, SeekInSource, nullptr) != MPG123_OK ||
        mpg123_open_handle(decoder, &source_) != MPG123_OK) {
      CloseDecoder();
      return MPEGDLL_INPUT_ERROR;
    }
    int32_t size = -1;
    if (source_.size) source_.size(source_.context, source_.stream, &size);
    if (size > 0) mpg123_set_filesize(decoder, size);
  } else if (mpg123_open(decoder, fileName) != MPG123_OK) {
    CloseDecoder();
    return MPEGDLL_INPUT_ERROR;
  }

  // The first frame fixes the format; a file without one (a text file named ".mp3") is refused here.
  long rate = 0;
  int channels = 0, encoding = 0;
  if (mpg123_getformat(decoder, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 || channels <= 0) {
    CloseDecoder();
    return MPEGDLL_INPUT_ERROR;
  }
  rate_.store(rate);
  channels_.store(channels);
  if (seekable) mpg123_scan(decoder);  // an exact length; a failure leaves the estimate
  const off_t length = mpg123_length(decoder);
  lengthSamples_ = length > 0 ? length : 0;
  positionSamples_.store(0);
  mode_.store(MPEGDLL_MODE_STOPPED);
  return MPEGDLL_OK;
}

void Player::CloseDecoder() {
  if (decoder_) {
    mpg123_delete(decoder_);
    decoder_ = nullptr;
  }
  if (sourceOpen_) {
    sourceOpen_ = false;
    if (source_.close) source_.close(source_.context, source_.stream);
  }
  source_ = StreamSource{};
  fromStream_ = false;
  rate_.store(0);
  channels_.store(0);
  lengthSamples_ = 0;
  positionSamples_.store(0);
  mode_.store(MPEGDLL_MODE_CLOSED);
}

void Player::CloseAll() {
  StopThread();
  CloseOutput();
  CloseDecoder();
  endFlag_ = nullptr;
}

int32_t Player::OpenOutput() {
  CloseOutput();
  output_ = out123_new();
  if (!output_) return MPEGDLL_OUTPUT_FAILURE;
  int result = OUT123_ERR;
  if (outputMode_ == MPEGDLL_OUTPUT_DEVICE) {
    // MPEGDLL_OUTPUT names the output module(s) to try for the sound device; unset: libout123's default.
    const char* modules = std::getenv("MPEGDLL_OUTPUT");
    result = out123_open(output_, modules && *modules ? modules : nullptr, nullptr);
  } else if (outputMode_ == MPEGDLL_OUTPUT_PCMFILE && !outputFile_.empty()) {
    result = out123_open(output_, "raw", outputFile_.c_str());
  }
  if (result != OUT123_OK || out123_start(output_, rate_.load(), channels_.load(), kEncoding) != OUT123_OK) {
    CloseOutput();
    return MPEGDLL_OUTPUT_FAILURE;
  }
  return MPEGDLL_OK;
}

void Player::CloseOutput() {
  if (output_) {
    out123_del(output_);  // stops and closes the device or the file
    output_ = nullptr;
  }
}

// Positions the decoder at a sample, through the restart callback where the stream cannot seek.
int32_t Player::Rewind(int64_t sample) {
  if (fromStream_ && source_.nonseekable) {
    if (sample != 0) return MPEGDLL_NON_SEEKABLE;
    uint8_t restarted = 0;
    if (source_.restart) source_.restart(source_.context, source_.stream, &restarted);
    if (!restarted) return MPEGDLL_NON_SEEKABLE;
    std::lock_guard lock(decoderMutex_);
    if (mpg123_open_handle(decoder_, &source_) != MPG123_OK) return MPEGDLL_INPUT_ERROR;
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(decoder_, &rate, &channels, &encoding) != MPG123_OK) return MPEGDLL_INPUT_ERROR;
  } else {
    std::lock_guard lock(decoderMutex_);
    if (mpg123_seek(decoder_, static_cast<off_t>(sample), SEEK_SET) < 0) return MPEGDLL_INPUT_ERROR;
  }
  positionSamples_.store(sample);
  return MPEGDLL_OK;
}

int32_t Player::Play(int32_t startPos, int32_t endPos, uint8_t* endFlag) {
  std::lock_guard api(apiMutex_);
  if (!decoder_ || IsRunning()) {
    Report(MPEGDLL_INCORRECT_MODE);
    return -1;
  }
  StopThread();  // a thread that played to the end is still to be joined
  startSample_ = startPos > 0 ? SamplesFor(startPos) : 0;
  endSample_ = endPos > 0 ? SamplesFor(endPos) : 0;
  int32_t code = positionSamples_.load() != startSample_ ? Rewind(startSample_) : MPEGDLL_OK;
  if (code == MPEGDLL_OK) code = OpenOutput();
  Report(code);
  if (code != MPEGDLL_OK) return -1;
  endFlag_ = endFlag;
  StartThread();
  return 0;
}

void Player::Restart() {
  std::lock_guard api(apiMutex_);
  if (!decoder_ || !output_) return Report(MPEGDLL_INCORRECT_MODE);
  StopThread();
  out123_drop(output_);
  const int32_t code = Rewind(startSample_);
  if (code != MPEGDLL_OK) {
    mode_.store(MPEGDLL_MODE_STOPPED);
    return Report(code);
  }
  StartThread();
  Report(MPEGDLL_OK);
}

void Player::Pause(bool resume) {
  std::lock_guard api(apiMutex_);
  const int32_t mode = mode_.load();
  if (mode != MPEGDLL_MODE_PLAYING && mode != MPEGDLL_MODE_PAUSED) return Report(MPEGDLL_INCORRECT_MODE);
  {
    std::lock_guard lock(controlMutex_);
    pauseRequested_ = !resume;
  }
  control_.notify_all();
  // The thread may have reached the end meanwhile; then the end stands.
  int32_t expected = resume ? MPEGDLL_MODE_PAUSED : MPEGDLL_MODE_PLAYING;
  mode_.compare_exchange_strong(expected, resume ? MPEGDLL_MODE_PLAYING : MPEGDLL_MODE_PAUSED);
  Report(MPEGDLL_OK);
}

void Player::Stop() {
  std::lock_guard api(apiMutex_);
  if (!IsRunning()) return Report(MPEGDLL_INCORRECT_MODE);
  StopThread();
  if (output_) out123_drop(output_);
  mode_.store(MPEGDLL_MODE_STOPPED);
  Report(MPEGDLL_OK);
}

void Player::Close() {
  std::lock_guard api(apiMutex_);
  CloseAll();
  Report(MPEGDLL_OK);
}

void Player::SetPriority(int32_t priority) {
  std::lock_guard api(apiMutex_);
  priority_.store(priority);
  ApplyPriority();
  Report(MPEGDLL_OK);
}

void Player::SetOutputDevice(int32_t mode, const char* fileName) {
  std::lock_guard api(apiMutex_);
  if (mode != MPEGDLL_OUTPUT_DEVICE && mode != MPEGDLL_OUTPUT_PCMFILE) return Report(MPEGDLL_OUTPUT_FAILURE);
  outputMode_ = mode;
  outputFile_ = fileName ? fileName : "";
  Report(MPEGDLL_OK);
}

int32_t Player::GetFrequency() {
  std::lock_guard api(apiMutex_);
  Report(MPEGDLL_OK);
  return static_cast<int32_t>(rate_.load());
}

int32_t Player::GetBitrate() {
  std::lock_guard api(apiMutex_);
  Report(MPEGDLL_OK);
  if (!decoder_) return 0;
  std::lock_guard lock(decoderMutex_);
  mpg123_frameinfo info{};
  return mpg123_info(decoder_, &info) == MPG123_OK ? info.bitrate : 0;
}

int32_t Player::GetLayer() {
  std::lock_guard api(apiMutex_);
  Report(MPEGDLL_OK);
  if (!decoder_) return 0;
  std::lock_guard lock(decoderMutex_);
  mpg123_frameinfo info{};
  return mpg123_info(decoder_, &info) == MPG123_OK ? info.layer : 0;
}

int32_t Player::GetPlayerMode() {
  std::lock_guard api(apiMutex_);
  Report(MPEGDLL_OK);
  return mode_.load();
}

int32_t Player::GetCurrentPos() {
  std::lock_guard api(apiMutex_);
  Report(MPEGDLL_OK);
  return MillisecondsFor(positionSamples_.load());
}

int32_t Player::GetLength() {
  std::lock_guard api(apiMutex_);
  Report(MPEGDLL_OK);
  return MillisecondsFor(lengthSamples_);
}

void Player::ResetPlayerMode() {
  std::lock_guard api(apiMutex_);
  int32_t expected = MPEGDLL_MODE_ENDED;
  mode_.compare_exchange_strong(expected, MPEGDLL_MODE_STOPPED);
  Report(MPEGDLL_OK);
}

void Player::Seek(int32_t position) {
  std::lock_guard api(apiMutex_);
  if (!decoder_) return Report(MPEGDLL_INCORRECT_MODE);
  if (fromStream_ && source_.nonseekable) return Report(MPEGDLL_NON_SEEKABLE);
  std::lock_guard lock(decoderMutex_);
  const off_t reached =
      mpg123_seek(decoder_, static_cast<off_t>(SamplesFor(position < 0 ? 0 : position)), SEEK_SET);
  if (reached < 0) return Report(MPEGDLL_INPUT_ERROR);
  positionSamples_.store(reached);
  Report(MPEGDLL_OK);
}

void Player::StartThread() {
  {
    std::lock_guard lock(controlMutex_);
    stopRequested_ = false;
    pauseRequested_ = false;
  }
  mode_.store(MPEGDLL_MODE_PLAYING);
  worker_ = std::thread([this] { PlaybackLoop(); });
}

void Player::StopThread() {
  if (!worker_.joinable()) return;
  {
    std::lock_guard lock(controlMutex_);
    stopRequested_ = true;
  }
  control_.notify_all();
  worker_.join();
  threadId_.store(0);
}

void Player::ApplyPriority() {
  const pid_t thread = threadId_.load();
  // Raising the priority needs a privilege the saver rarely has; the thread then keeps its own.
  if (thread != 0) setpriority(PRIO_PROCESS, static_cast<id_t>(thread), NiceValueFor(priority_.load()));
}

void Player::PlaybackLoop() {
  threadId_.store(gettid());
  ApplyPriority();
  std::vector<unsigned char> buffer(kChunkBytes);
  for (;;) {
    if (!WaitWhilePaused()) return;  // stopped: no end flag
    size_t decoded = 0;
    int result = MPG123_OK;
    int64_t before = 0;
    {
      std::lock_guard lock(decoderMutex_);
      before = mpg123_tell(decoder_);
      result = mpg123_read(decoder_, buffer.data(), buffer.size(), &decoded);
    }
    if (result == MPG123_NEW_FORMAT && !FollowFormatChange()) break;
    const size_t frameBytes = static_cast<size_t>(channels_.load()) * kBytesPerSample;
    if (endSample_ > 0 && before + static_cast<int64_t>(decoded / frameBytes) >= endSample_) {
      decoded = before < endSample_ ? static_cast<size_t>(endSample_ - before) * frameBytes : 0;
      result = MPG123_DONE;
    }
    // A device or file that takes less than it was given has failed; the track ends there.
    if (decoded > 0 && out123_play(output_, buffer.data(), decoded) < decoded) break;
    positionSamples_.store(before + static_cast<int64_t>(decoded / frameBytes));
    // The end of the stream, and equally a stream that cannot be decoded further, ends the track.
    if (result != MPG123_OK && result != MPG123_NEW_FORMAT) break;
  }
  FinishStream();
}

// Waits while paused, with the output paused too; false when a stop is requested.
bool Player::WaitWhilePaused() {
  std::unique_lock lock(controlMutex_);
  if (pauseRequested_ && !stopRequested_) {
    out123_pause(output_);
    control_.wait(lock, [this] { return !pauseRequested_ || stopRequested_; });
    out123_continue(output_);
  }
  return !stopRequested_;
}

// The stream changed its rate or channels: the output starts again with the new format.
bool Player::FollowFormatChange() {
  long rate = 0;
  int channels = 0, encoding = 0;
  {
    std::lock_guard lock(decoderMutex_);
    if (mpg123_getformat(decoder_, &rate, &channels, &encoding) != MPG123_OK) return false;
  }
  if (rate == rate_.load() && channels == channels_.load()) return true;
  out123_drain(output_);
  out123_stop(output_);
  if (out123_start(output_, rate, channels, kEncoding) != OUT123_OK) return false;
  rate_.store(rate);
  channels_.store(channels);
  return true;
}

// The stream has played to its end: the output plays what it holds, then the caller's flag is set.
void Player::FinishStream() {
  out123_drain(output_);
  mode_.store(MPEGDLL_MODE_ENDED);
  if (endFlag_) std::atomic_ref<uint8_t>(*endFlag_).store(1, std::memory_order_release);
}

Player& ThePlayer() {
  static Player player;
  return player;
}

}  // namespace

extern "C" {

int32_t init(void) {
  Player& player = ThePlayer();
  return player.Init();
}

void deinit(void) {
  ThePlayer().Deinit();
}

void Open(const char* fileName, int32_t fromStream, MpegOpenStreamProc openStream,
          MpegCloseStreamProc closeStream, MpegRestartStreamProc restartStream, MpegReadStreamProc readStream,
          MpegSeekStreamProc seekStream, MpegStreamSizeProc streamSize, void* context) {
  StreamSource source;
  source.open = openStream;
  source.close = closeStream;
  source.restart = restartStream;
  source.read = readStream;
  source.seek = seekStream;
  source.size = streamSize;
  source.context = context;
  ThePlayer().Open(fileName, fromStream != 0, source);
}

void Pause(int32_t resume) {
  ThePlayer().Pause(resume != 0);
}
void Restart(void) {
  ThePlayer().Restart();
}
void Stop(void) {
  ThePlayer().Stop();
}
void SetPriority(int32_t priority) {
  ThePlayer().SetPriority(priority);
}
void SetOutputDevice(int32_t mode, const char* fileName) {
  ThePlayer().SetOutputDevice(mode, fileName);
}
int32_t Play(int32_t startPos, int32_t endPos, uint8_t* endFlag) {
  return ThePlayer().Play(startPos, endPos, endFlag);
}
void Close(void) {
  ThePlayer().Close();
}
int32_t GetFrequency(void) {
  return ThePlayer().GetFrequency();
}
int32_t GetBitrate(void) {
  return ThePlayer().GetBitrate();
}
int32_t GetLayer(void) {
  return ThePlayer().GetLayer();
}
int32_t GetPlayerMode(void) {
  return ThePlayer().GetPlayerMode();
}
int32_t GetCurrentPos(void) {
  return ThePlayer().GetCurrentPos();
}
int32_t GetLength(void) {
  return ThePlayer().GetLength();
}
void ResetPlayerMode(void) {
  ThePlayer().ResetPlayerMode();
}
void Seek(int32_t position) {
  ThePlayer().Seek(position);
}
int32_t LastError(void) {
  return ThePlayer().LastError();
}

}  // extern "C"
