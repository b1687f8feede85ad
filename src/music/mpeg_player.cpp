// TMPEGPlayer: the component's state machine over the decoder library's calls.
#include "music/mpeg_player.h"

#include <QTimer>
#include <atomic>

#include "platform/paths.h"

namespace imagesaver::music {

namespace {

// Pairs a player priority with the number passed to the library's SetPriority; the table below
// holds one entry for each of the seven enumerators.
struct PriorityEntry {
  TPlayPriority priority;
  int32_t value;
};

// Windows thread priorities, the values the library understands.
constexpr std::array<PriorityEntry, 7> kPriorityValues = {{{TPlayPriority::Idle, -15},
                                                           {TPlayPriority::Lowest, -2},
                                                           {TPlayPriority::BelowNormal, -1},
                                                           {TPlayPriority::Normal, 0},
                                                           {TPlayPriority::AboveNormal, 1},
                                                           {TPlayPriority::Highest, 2},
                                                           {TPlayPriority::TimeCritical, 15}}};

// Both are indices into kMPEGErrorMessages and also the code the resulting TMPEGError carries: 0
// gives "MPEG library not loaded" and 2 gives "Incorrect mode".
constexpr uint8_t kLibraryNotLoaded = 0;
constexpr uint8_t kIncorrectMode = 2;

}  // namespace

// Linear search of the table, so Lowest gives -2; an enumerator the table lacks would give 0, the
// Normal value.
int32_t PriorityValue(TPlayPriority priority) {
  for (const auto& entry : kPriorityValues)
    if (entry.priority == priority) return entry.value;
  return 0;
}

// Reverse lookup: a number no entry holds, such as 5, maps back to Normal.
TPlayPriority PriorityFromValue(int32_t value) {
  for (const auto& entry : kPriorityValues)
    if (entry.value == value) return entry.priority;
  return TPlayPriority::Normal;
}

// Looks up every export before assigning anything, so a library missing even one export leaves the
// whole table reset and returns false.
bool TMPEGLibrary::Bind(const platform::SharedLibrary& library) {
  void* found[kMPEGExportNames.size()];
  for (std::size_t i = 0; i < kMPEGExportNames.size(); ++i) {
    found[i] = library.Symbol(kMPEGExportNames[i]);
    if (!found[i]) {
      *this = TMPEGLibrary{};
      return false;
    }
  }
  // Casts each found address to the exact pointer type of the member it fills, taken from that
  // member's declared type.
  auto bind = [&](auto& function, std::size_t index) {
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(found[index]);
  };
  // Each index must match the position of its name in kMPEGExportNames; reordering either side
  // binds a function to the wrong export.
  bind(init, 0);
  bind(deinit, 1);
  bind(Open, 2);
  bind(Pause, 3);
  bind(Restart, 4);
  bind(Stop, 5);
  bind(SetPriority, 6);
  bind(SetOutputDevice, 7);
  bind(Play, 8);
  bind(Close, 9);
  bind(GetFrequency, 10);
  bind(GetBitrate, 11);
  bind(GetLayer, 12);
  bind(GetPlayerMode, 13);
  bind(GetCurrentPos, 14);
  bind(GetLength, 15);
  bind(ResetPlayerMode, 16);
  bind(Seek, 17);
  bind(LastError, 18);
  return true;
}

TMPEGError::TMPEGError(std::string_view message, uint8_t code)
    : std::runtime_error(std::string(message)), code_(code) {}

// Codes 0 to 5 take the table's message, and any other value gets a generated one. The stored code
// is narrowed to one byte, so 300 is kept as 44 and -1 as 255.
TMPEGError TMPEGError::FromCode(int32_t code) {
  if (code >= 0 && code < static_cast<int32_t>(kMPEGErrorMessages.size()))
    return TMPEGError(kMPEGErrorMessages[static_cast<std::size_t>(code)], static_cast<uint8_t>(code));
  return TMPEGError("MPEG library error " + std::to_string(code), static_cast<uint8_t>(code));
}

// The end flag starts cleared and the player idle; no library is loaded until LoadMPEGLibrary.
TMPEGPlayer::TMPEGPlayer(QObject* owner) : QObject(owner) {
  ClearEndFlag();
  playing_ = false;
}

TMPEGPlayer::~TMPEGPlayer() {
  // The library holds the end flag's address while a stream is open; it must let go before the flag goes.
  if (library_.IsLoaded() && opened_) lib_.Close();
}

// Stores the library's number rather than the enumerator and returns early when it is unchanged.
// The library is told at once only when it is loaded; otherwise Play passes the stored value
// later. A library failure throws after the value is already stored.
void TMPEGPlayer::SetPlayerPriority(TPlayPriority value) {
  const int32_t priorityValue = PriorityValue(value);
  if (priorityValue == priorityValue_) return;
  priorityValue_ = priorityValue;
  if (library_.IsLoaded()) {
    lib_.SetPriority(priorityValue_);
    CheckError();
  }
}

// The new interval reaches the timer only at the next LoadMPEGLibrary, the one place that sets the
// timer's interval.
void TMPEGPlayer::SetTimerFreq(int32_t value) {
  timerFreq_ = value;
  // A poll interval of 0 means no polling, whatever the interval was before.
  if (value == 0) useTimer_ = false;
}

// A different name closes an open stream, so the next Open or Play uses the new name; the same
// name keeps the stream open.
void TMPEGPlayer::SetStreamName(const std::string& value) {
  if (value == streamName_) return;
  streamName_ = value;
  if (opened_) Close();
}

// PCM file mode 2 is chosen only when a file name is already set, and a pcmfile request with an
// empty OutFilename falls back to 0, the sound device, so SetOutFilename must come first.
void TMPEGPlayer::SetOutputDevice(TOutputDevice value) {
  outputMode_ = value == TOutputDevice::pcmfile && !outFilename_.empty() ? 2 : 0;
}

// Adds a backslash unless the path is empty or already ends in a separator or a drive colon. For
// example "C:\lib" gives "C:\lib\mpegdll.dll", "C:" gives "C:mpegdll.dll", and an empty path gives
// the bare file name.
std::string TMPEGPlayer::LibraryPath() const {
  std::string path = pathToDLL_;
  if (!path.empty() && !platform::IsFolderSeparator(path.back()) && path.back() != ':') path += '\\';
  return path + "mpegdll.dll";
}

// Runs three steps, and each failure undoes the earlier ones: load the file, bind every export,
// then call init, where a zero low byte means failure. The error code is read before the table is
// cleared. A call made while the library is loaded does nothing.
void TMPEGPlayer::LoadMPEGLibrary() {
  if (library_.IsLoaded()) return;
  if (!library_.Load(LibraryPath())) throw TMPEGError(kCantLoadMPEGLibrary, kLibraryNotLoaded);
  if (!lib_.Bind(library_)) {
    library_.Unload();
    throw TMPEGError::FromCode(kLibraryNotLoaded);
  }
  if ((lib_.init() & 0xFF) == 0) {
    const int32_t code = lib_.LastError();
    lib_ = TMPEGLibrary{};
    library_.Unload();
    throw TMPEGError::FromCode(code);
  }
  // The timer is made once and kept across loads, and its timeout runs DoTimer on this object's
  // thread.
  if (!timer_) {
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, [this] {
      // A library failure while polling ends this poll; the timer goes on until DoTimer stops it.
      try {
        DoTimer();
      } catch (const TMPEGError&) {
      }
    });
  }
  // Leaves the timer stopped, with TimerFreq as its interval when UseTimer is on and 0 otherwise,
  // which StartTimer treats as no polling.
  timer_->stop();
  timer_->setInterval(useTimer_ ? timerFreq_ : 0);
  streamLength_ = 0;
}

// Throws code 0 when no library is loaded; operations call this before touching lib_.
void TMPEGPlayer::RequireLibrary() const {
  if (!library_.IsLoaded()) throw TMPEGError::FromCode(kLibraryNotLoaded);
}

// Records the library's last error after each call, even when it is zero. Only positive codes
// throw, so a negative code is stored but ignored. Before binding, LastError is null and the code
// counts as 0.
void TMPEGPlayer::CheckError() {
  const int32_t code = lib_.LastError ? lib_.LastError() : 0;
  lastError_ = code;
  if (code > 0) throw TMPEGError::FromCode(code);
}

// The playback thread writes the flag, so reads use an acquire load; the const_cast is needed
// because atomic_ref needs a non-const object.
bool TMPEGPlayer::EndFlagSet() const {
  return std::atomic_ref<uint8_t>(const_cast<uint8_t&>(endFlag_)).load(std::memory_order_acquire) != 0;
}

void TMPEGPlayer::ClearEndFlag() {
  std::atomic_ref<uint8_t>(endFlag_).store(0, std::memory_order_release);
}

// Closes any open stream first, and opened_ stays false until the library reports no error, so a
// failed open leaves the player closed. Stream mode hands the library the six callbacks with this
// player as their context, while file mode passes only the name. After a successful open
// playedXTimes_ is 1, which Play reads as not yet played.
void TMPEGPlayer::Open() {
  RequireLibrary();
  if (opened_) Close();
  opened_ = false;
  if (fromStream_) {
    lib_.Open(nullptr, 1, OpenStreamProc, CloseStreamProc, RestartStreamProc, ReadStreamProc, SeekStreamProc,
              StreamSizeProc, this);
  } else {
    if (streamName_.empty()) throw TMPEGError(kNonSpecifiedStream, kNonSpecifiedStreamCode);
    lib_.Open(streamName_.c_str(), 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  }
  CheckError();
  opened_ = true;
  playedXTimes_ = 1;
  // The length is cached for DoTimer, which clamps positions against it.
  streamLength_ = GetLength();
  if (autoPlay_) Play();
}

// Acts by state: a paused player resumes, a playing one is left alone, and a closed one is opened
// first. A player already played once restarts instead: after Open, Play and the end of the track,
// playedXTimes_ is 2, so the next Play calls Restart.
void TMPEGPlayer::Play() {
  RequireLibrary();
  if (paused_) return Pause(false);
  if (playing_) return;
  if (!opened_) Open();
  if (!opened_) return;
  if (playedXTimes_ > 1) return Restart();
  lib_.SetPriority(priorityValue_);
  CheckError();
  lib_.SetOutputDevice(outputMode_, outFilename_.c_str());
  CheckError();
  // A flag left set by an earlier stream whose end nobody took must not end this one at once.
  ClearEndFlag();
  // The library gets the address of endFlag_ to mark the end of playback. A nonzero return or a
  // positive error both throw, with code 0 when only the return value failed.
  const int32_t started = lib_.Play(startPos_, endPos_, &endFlag_);
  const int32_t code = lib_.LastError();
  lastError_ = code;
  if (code > 0 || started != 0) throw TMPEGError::FromCode(code > 0 ? code : 0);
  playing_ = true;
  ++playedXTimes_;
  StartTimer();
}

// Polls only when UseTimer is on and the timer got a nonzero interval at load; the immediate
// DoTimer reports the starting position without waiting one interval.
void TMPEGPlayer::StartTimer() {
  if (useTimer_ && timer_ && timer_->interval() != 0) {
    timer_->start();
    DoTimer();
  }
}

// Passes 0 to the library for a pause and 1 for a resume. When nothing plays or the end flag is
// set, paused_ is cleared: a resume request returns quietly and a pause request throws Incorrect
// mode.
void TMPEGPlayer::Pause(bool Value) {
  RequireLibrary();
  if (!playing_ || EndFlagSet()) {
    paused_ = false;
    if (Value) throw TMPEGError::FromCode(kIncorrectMode);
    return;
  }
  lib_.Pause(Value ? 0 : 1);
  CheckError();
  paused_ = Value;
}

// State is checked before the library, so stopping an idle or finished player throws Incorrect
// mode even when no library is loaded.
void TMPEGPlayer::Stop() {
  if (!playing_ || EndFlagSet()) throw TMPEGError::FromCode(kIncorrectMode);
  RequireLibrary();
  lib_.Stop();
  CheckError();
  playing_ = false;
  paused_ = false;
}

// Clears the end flag first so the last pass's end does not stop this one at once. It needs an
// open stream but not a playing one, and counts as another play.
void TMPEGPlayer::Restart() {
  RequireLibrary();
  if (!opened_) throw TMPEGError::FromCode(kIncorrectMode);
  ClearEndFlag();
  lib_.Restart();
  CheckError();
  playing_ = true;
  paused_ = false;
  ++playedXTimes_;
  StartTimer();
}

// State is reset before the library call, so even when Close reports an error the player counts as
// closed with playedXTimes_ at 0.
void TMPEGPlayer::Close() {
  RequireLibrary();
  opened_ = false;
  paused_ = false;
  playing_ = false;
  playedXTimes_ = 0;
  lib_.Close();
  CheckError();
}

// The three queries share one shape: library check, call, error check, then the library's raw
// value.
int32_t TMPEGPlayer::GetPlayerMode() {
  RequireLibrary();
  const int32_t mode = lib_.GetPlayerMode();
  CheckError();
  return mode;
}

int32_t TMPEGPlayer::GetCurrentPos() {
  RequireLibrary();
  const int32_t position = lib_.GetCurrentPos();
  CheckError();
  return position;
}

int32_t TMPEGPlayer::GetLength() {
  RequireLibrary();
  const int32_t length = lib_.GetLength();
  CheckError();
  return length;
}

// Stops polling once the stream is closed or stopped. A position past the cached length is
// reported as 0, so 5000 against a length of 4000 reports 0. At the end the player is marked not
// playing. The flag is cleared only when OnPlayEnd is assigned; without it the flag stays set, and
// Pause and Stop treat the player as finished.
void TMPEGPlayer::DoTimer() {
  if (!opened_ || !playing_) {
    if (timer_) timer_->stop();
    return;
  }
  int32_t position = GetCurrentPos();
  if (position > streamLength_) position = 0;
  if (OnPosUpdate) OnPosUpdate(*this, position, streamLength_);
  if (EndFlagSet()) {
    if (timer_) timer_->stop();
    playing_ = false;
    if (OnPlayEnd) {
      ClearEndFlag();
      OnPlayEnd(*this);
    }
  }
}

// Stream callbacks: each forwards to its event, or gives the default result when none is assigned.

void TMPEGPlayer::OpenStreamProc(void* context, uint8_t* nonseekable, void** stream) {
  // The library's nonseekable byte seeds the event's flag and receives whatever the event leaves
  // there. The context the event sets, or null without an event, is what the library passes to the
  // other five callbacks.
  auto& player = *static_cast<TMPEGPlayer*>(context);
  bool isNonseekable = nonseekable && *nonseekable != 0;
  void* streamContext = nullptr;
  if (player.OnOpenStream) player.OnOpenStream(player, isNonseekable, streamContext);
  if (nonseekable) *nonseekable = isNonseekable ? 1 : 0;
  if (stream) *stream = streamContext;
}

void TMPEGPlayer::CloseStreamProc(void* context, void* stream) {
  auto& player = *static_cast<TMPEGPlayer*>(context);
  if (player.OnCloseStream) player.OnCloseStream(player, stream);
}

// Without an event the restart reports failure as 0.
void TMPEGPlayer::RestartStreamProc(void* context, void* stream, uint8_t* result) {
  auto& player = *static_cast<TMPEGPlayer*>(context);
  bool res = false;
  if (player.OnRestartStream) player.OnRestartStream(player, stream, res);
  if (result) *result = res ? 1 : 0;
}

// With no event, 0 bytes and failure go back to the library.
void TMPEGPlayer::ReadStreamProc(void* context, void* stream, void* buffer, int32_t bytesWanted,
                                 int32_t* bytesRead, uint8_t* result) {
  auto& player = *static_cast<TMPEGPlayer*>(context);
  int32_t read = 0;
  bool res = false;
  if (player.OnReadStream) player.OnReadStream(player, stream, buffer, bytesWanted, read, res);
  if (bytesRead) *bytesRead = read;
  if (result) *result = res ? 1 : 0;
}

// Seek and size both give -1 when no event is assigned; the seek event gets the library's move
// method unchanged.
void TMPEGPlayer::SeekStreamProc(void* context, void* stream, int32_t bytes, int32_t moveMethod,
                                 int32_t* result) {
  auto& player = *static_cast<TMPEGPlayer*>(context);
  int32_t res = -1;
  if (player.OnSeekStream) player.OnSeekStream(player, stream, bytes, moveMethod, res);
  if (result) *result = res;
}

void TMPEGPlayer::StreamSizeProc(void* context, void* stream, int32_t* result) {
  auto& player = *static_cast<TMPEGPlayer*>(context);
  int32_t res = -1;
  if (player.OnGetStreamSize) player.OnGetStreamSize(player, stream, res);
  if (result) *result = res;
}

}  // namespace imagesaver::music
