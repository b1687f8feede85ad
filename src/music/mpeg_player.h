// TMPEGPlayer: plays one MP3 stream at a time through the decoder library loaded at run time, turns every
// library failure into a TMPEGError and polls the library on a timer to report position and the end.
#pragma once

#include <QObject>
#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "music/mpeg_library.h"
#include "platform/shared_library.h"

class QTimer;

namespace imagesaver::music {

enum class TPlayPriority { Idle, Lowest, BelowNormal, Normal, AboveNormal, Highest, TimeCritical };
enum class TOutputDevice { wavemapper, pcmfile };

// The thread priority value handed to the library for each TPlayPriority, and back.
int32_t PriorityValue(TPlayPriority priority);
TPlayPriority PriorityFromValue(int32_t value);

// Messages of the library's error codes 0 to 5.
inline constexpr std::array<std::string_view, 6> kMPEGErrorMessages = {
    "MPEG library not loaded", "Internal decoder error",       "Incorrect mode",
    "Input stream error",      "Input stream is non-seekable", "Output device failure"};
inline constexpr std::string_view kCantLoadMPEGLibrary = "Can't load MPEG library";
inline constexpr std::string_view kNonSpecifiedStream = "Can't play non-specified stream";
inline constexpr uint8_t kNonSpecifiedStreamCode = 254;
inline constexpr int32_t kPlayerModePlaying = 3;

// The one exception kind of the music: a message and a one-byte error code.
class TMPEGError : public std::runtime_error {
 public:
  TMPEGError(std::string_view message, uint8_t code);
  // The error of a library code, with the message of the table (codes above 5 name their number).
  static TMPEGError FromCode(int32_t code);
  uint8_t Code() const { return code_; }

 private:
  uint8_t code_;
};

class TMPEGPlayer : public QObject {
  Q_OBJECT

 public:
  using TNotifyEvent = std::function<void(TMPEGPlayer& sender)>;
  using TPosUpdateEvent = std::function<void(TMPEGPlayer& sender, int32_t Pos, int32_t Len)>;
  // Stream mode. The stream events run on the thread that reads: the caller of Open while opening, the
  // library's playback thread while playing.
  using TOpenStreamEvent = std::function<void(TMPEGPlayer& sender, bool& Nonseekable, void*& Context)>;
  using TCloseStreamEvent = std::function<void(TMPEGPlayer& sender, void* Context)>;
  using TRestartStreamEvent = std::function<void(TMPEGPlayer& sender, void* Context, bool& res)>;
  using TGetStreamSizeEvent = std::function<void(TMPEGPlayer& sender, void* Context, int32_t& res)>;
  using TSeekStreamEvent = std::function<void(TMPEGPlayer& sender, void* Context, int32_t numbytes,
                                              int32_t MoveMethod, int32_t& res)>;
  using TReadStreamEvent =
      std::function<void(TMPEGPlayer& sender, void* Context, void* read_buffer, int32_t nNumberOfBytesToRead,
                         int32_t& nNumberOfBytesRead, bool& res)>;

  explicit TMPEGPlayer(QObject* owner = nullptr);
  // Frees the timer. A stream the library still plays is closed first, so that the library never writes
  // to the end flag of a player that is gone.
  ~TMPEGPlayer() override;

  // Published properties, in order.
  bool Seekable() const { return seekable_; }
  void SetSeekable(bool value) { seekable_ = value; }
  bool FromStream() const { return fromStream_; }
  void SetFromStream(bool value) { fromStream_ = value; }
  TPlayPriority PlayerPriority() const { return PriorityFromValue(priorityValue_); }
  void SetPlayerPriority(TPlayPriority value);
  bool UseTimer() const { return useTimer_; }
  void SetUseTimer(bool value) { useTimer_ = value; }
  int32_t TimerFreq() const { return timerFreq_; }
  void SetTimerFreq(int32_t value);
  bool AutoPlay() const { return autoPlay_; }
  void SetAutoPlay(bool value) { autoPlay_ = value; }
  const std::string& StreamName() const { return streamName_; }
  void SetStreamName(const std::string& value);
  TOutputDevice OutputDevice() const {
    return outputMode_ != 0 ? TOutputDevice::pcmfile : TOutputDevice::wavemapper;
  }
  void SetOutputDevice(TOutputDevice value);
  const std::string& OutFilename() const { return outFilename_; }
  void SetOutFilename(const std::string& value) { outFilename_ = value; }
  const std::string& PathToDLL() const { return pathToDLL_; }
  void SetPathToDLL(const std::string& value) { pathToDLL_ = value; }
  int32_t StartPos() const { return startPos_; }
  void SetStartPos(int32_t value) { startPos_ = value; }
  int32_t EndPos() const { return endPos_; }
  void SetEndPos(int32_t value) { endPos_ = value; }
  int32_t PlayedXTimes() const { return playedXTimes_; }
  TOpenStreamEvent OnOpenStream;
  TCloseStreamEvent OnCloseStream;
  TRestartStreamEvent OnRestartStream;
  TGetStreamSizeEvent OnGetStreamSize;
  TSeekStreamEvent OnSeekStream;
  TReadStreamEvent OnReadStream;
  TPosUpdateEvent OnPosUpdate;
  TNotifyEvent OnPlayEnd;

  // Operations; every failure raises TMPEGError.
  void LoadMPEGLibrary();
  void Open();
  void Play();
  void Pause(bool Value);
  void Stop();
  void Restart();
  void Close();
  int32_t GetPlayerMode();
  int32_t GetCurrentPos();
  int32_t GetLength();
  void DoTimer();

  bool IsLibraryLoaded() const { return library_.IsLoaded(); }
  int32_t LastErrorCode() const { return lastError_; }
  const QTimer* PollTimer() const { return timer_; }

 private:
  void RequireLibrary() const;
  void CheckError();
  void StartTimer();
  bool EndFlagSet() const;
  void ClearEndFlag();
  // The library's path: PathToDLL with a final separator, then "mpegdll.dll".
  std::string LibraryPath() const;

  // The six stream callbacks handed to the library; the context is the player.
  static void OpenStreamProc(void* context, uint8_t* nonseekable, void** stream);
  static void CloseStreamProc(void* context, void* stream);
  static void RestartStreamProc(void* context, void* stream, uint8_t* result);
  static void ReadStreamProc(void* context, void* stream, void* buffer, int32_t bytesWanted,
                             int32_t* bytesRead, uint8_t* result);
  static void SeekStreamProc(void* context, void* stream, int32_t bytes, int32_t moveMethod, int32_t* result);
  static void StreamSizeProc(void* context, void* stream, int32_t* result);

  bool seekable_ = false;
  bool fromStream_ = false;
  int32_t priorityValue_ = 0;
  bool useTimer_ = false;
  int32_t timerFreq_ = 0;
  bool autoPlay_ = false;
  std::string streamName_;
  int32_t outputMode_ = 0;  // 0: the sound device, 2: the PCM file
  std::string outFilename_;
  std::string pathToDLL_;
  int32_t startPos_ = 0;
  int32_t endPos_ = 0;
  int32_t playedXTimes_ = 0;

  platform::SharedLibrary library_;
  TMPEGLibrary lib_;
  bool opened_ = false;
  bool playing_ = false;
  bool paused_ = false;
  // Written by the library's playback thread, read here; accessed only through atomic_ref.
  alignas(4) uint8_t endFlag_ = 0;
  int32_t streamLength_ = 0;
  int32_t lastError_ = 0;
  QTimer* timer_ = nullptr;
};

}  // namespace imagesaver::music
