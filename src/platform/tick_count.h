// A millisecond tick counter for frame pacing. Differences are taken in unsigned arithmetic, so the
// counter's wrap-around is harmless.
#pragma once

#include <chrono>
#include <cstdint>

namespace imagesaver::platform {

inline uint32_t TickCount() {
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

}  // namespace imagesaver::platform
