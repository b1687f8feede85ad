// The program-wide random generator: one uniform generator seeded from the clock. The shuffles, the show
// and the random effects all draw from it.
#pragma once

#include <cstdint>
#include <random>

namespace imagesaver::platform {

// Seeds the generator from the clock.
void Randomize();
// Seeds it with a fixed value (tests).
void RandomSeed(uint64_t seed);
// A uniform integer in [0, range); 0 when range is not positive.
int32_t Random(int32_t range);
// A uniform real number in [0, 1).
double RandomReal();
std::mt19937_64& RandomEngine();

}  // namespace imagesaver::platform
