// The program-wide random generator.
#include "platform/random.h"

#include <chrono>

namespace imagesaver::platform {

std::mt19937_64& RandomEngine() {
  // Seeded once from the steady clock on first use, so draws made before Randomize or RandomSeed
  // still vary from run to run.
  static std::mt19937_64 engine(
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  return engine;
}

void Randomize() {
  const auto now = std::chrono::system_clock::now().time_since_epoch().count() ^
                   std::chrono::steady_clock::now().time_since_epoch().count();
  RandomEngine().seed(static_cast<uint64_t>(now));
}

void RandomSeed(uint64_t seed) {
  RandomEngine().seed(seed);
}

int32_t Random(int32_t range) {
  // No draw is made for a non-positive range; Random(6) yields one of 0 to 5, since the
  // distribution's bounds are inclusive.
  if (range <= 0) return 0;
  return std::uniform_int_distribution<int32_t>(0, range - 1)(RandomEngine());
}

double RandomReal() {
  return std::uniform_real_distribution<double>(0.0, 1.0)(RandomEngine());
}

}  // namespace imagesaver::platform
