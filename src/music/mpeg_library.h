// The MP3 decoder library's nineteen exports as the player binds them by name, with the stream
// callbacks' signatures. Positions and lengths are in the library's unit (milliseconds).
#pragma once

#include <array>
#include <cstdint>

#include "platform/shared_library.h"

namespace imagesaver::music {

extern "C" {
using TMPEGOpenStreamProc = void (*)(void* context, uint8_t* nonseekable, void** stream);
using TMPEGCloseStreamProc = void (*)(void* context, void* stream);
using TMPEGRestartStreamProc = void (*)(void* context, void* stream, uint8_t* result);
using TMPEGReadStreamProc = void (*)(void* context, void* stream, void* buffer, int32_t bytesWanted,
                                     int32_t* bytesRead, uint8_t* result);
using TMPEGSeekStreamProc = void (*)(void* context, void* stream, int32_t bytes, int32_t moveMethod,
                                     int32_t* result);
using TMPEGStreamSizeProc = void (*)(void* context, void* stream, int32_t* result);
}

struct TMPEGLibrary {
  int32_t (*init)() = nullptr;
  void (*deinit)() = nullptr;
  void (*Open)(const char* fileName, int32_t fromStream, TMPEGOpenStreamProc, TMPEGCloseStreamProc,
               TMPEGRestartStreamProc, TMPEGReadStreamProc, TMPEGSeekStreamProc, TMPEGStreamSizeProc,
               void* context) = nullptr;
  void (*Pause)(int32_t resume) = nullptr;
  void (*Restart)() = nullptr;
  void (*Stop)() = nullptr;
  void (*SetPriority)(int32_t priority) = nullptr;
  void (*SetOutputDevice)(int32_t mode, const char* fileName) = nullptr;
  int32_t (*Play)(int32_t startPos, int32_t endPos, uint8_t* endFlag) = nullptr;
  void (*Close)() = nullptr;
  int32_t (*GetFrequency)() = nullptr;
  int32_t (*GetBitrate)() = nullptr;
  int32_t (*GetLayer)() = nullptr;
  int32_t (*GetPlayerMode)() = nullptr;
  int32_t (*GetCurrentPos)() = nullptr;
  int32_t (*GetLength)() = nullptr;
  void (*ResetPlayerMode)() = nullptr;
  void (*Seek)(int32_t position) = nullptr;
  int32_t (*LastError)() = nullptr;

  // Looks every export up by name, in the library's order; false when any one is missing (the table is
  // then left empty).
  bool Bind(const platform::SharedLibrary& library);
};

// The export names in the order they are looked up.
inline constexpr std::array<const char*, 19> kMPEGExportNames = {
    "init",        "deinit",          "Open",          "Pause",     "Restart",         "Stop",
    "SetPriority", "SetOutputDevice", "Play",          "Close",     "GetFrequency",    "GetBitrate",
    "GetLayer",    "GetPlayerMode",   "GetCurrentPos", "GetLength", "ResetPlayerMode", "Seek",
    "LastError"};

}  // namespace imagesaver::music
