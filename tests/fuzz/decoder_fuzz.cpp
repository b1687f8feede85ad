// Fuzz target: the MP3 decoder library given a stream of any content: opened from memory through its stream
// callbacks, asked for its facts, sought, and played to its end into a raw PCM file. Nothing may crash or
// hang, and every call leaves a known error code.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>

#include "fuzz_support.h"
#include "mpegdll.h"

namespace {

struct MemoryStream {
  const uint8_t* data = nullptr;
  int32_t size = 0;
  int32_t position = 0;
};

void OpenStream(void* context, uint8_t* nonseekable, void** stream) {
  *nonseekable = 0;
  *stream = context;
}
void CloseStream(void*, void*) {}
void RestartStream(void*, void* stream, uint8_t* result) {
  static_cast<MemoryStream*>(stream)->position = 0;
  *result = 1;
}
void ReadStream(void*, void* stream, void* buffer, int32_t wanted, int32_t* read, uint8_t* result) {
  auto* memory = static_cast<MemoryStream*>(stream);
  const int32_t count = std::max(0, std::min(wanted, memory->size - memory->position));
  if (count > 0) std::memcpy(buffer, memory->data + memory->position, static_cast<std::size_t>(count));
  memory->position += count;
  *read = count;
  *result = 1;
}
void SeekStream(void*, void* stream, int32_t bytes, int32_t moveMethod, int32_t* result) {
  auto* memory = static_cast<MemoryStream*>(stream);
  const int64_t base = moveMethod == 0 ? 0 : moveMethod == 1 ? memory->position : memory->size;
  const int64_t target = base + bytes;
  if (target < 0 || target > memory->size) {
    *result = -1;
    return;
  }
  memory->position = static_cast<int32_t>(target);
  *result = memory->position;
}
void StreamSize(void*, void* stream, int32_t* result) {
  *result = static_cast<MemoryStream*>(stream)->size;
}

void CheckError() {
  const int32_t error = LastError();
  if (error < MPEGDLL_OK || error > MPEGDLL_OUTPUT_FAILURE) imagesaver::fuzz::Fail("unknown error code");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const bool ready = init() != 0;
  if (!ready || size > (1u << 24)) return 0;
  MemoryStream stream{data, static_cast<int32_t>(size), 0};
  // Set by the library's playback thread with an atomic store, up to Close: it must live until then (the
  // thread may report the end just after the player mode says so).
  uint8_t ended = 0;
  SetOutputDevice(MPEGDLL_OUTPUT_PCMFILE, "/dev/null");
  Open(nullptr, 1, OpenStream, CloseStream, RestartStream, ReadStream, SeekStream, StreamSize, &stream);
  CheckError();
  if (LastError() == MPEGDLL_OK) {
    const int32_t length = GetLength();
    GetFrequency();
    GetLayer();
    GetBitrate();
    Seek(length / 2);
    CheckError();
    if (Play(0, 0, &ended) == 0) {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (__atomic_load_n(&ended, __ATOMIC_ACQUIRE) == 0 && GetPlayerMode() == MPEGDLL_MODE_PLAYING) {
        if (std::chrono::steady_clock::now() > deadline) imagesaver::fuzz::Fail("playback did not end");
        std::this_thread::yield();
      }
    }
    GetCurrentPos();
    CheckError();
  }
  Close();
  return 0;
}
