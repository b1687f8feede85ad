// Scrambled picture files: a saver may store its pictures with every byte combined with a fixed mask, so
// they do not open as pictures outside the show.
#pragma once

#include <cstdint>
#include <string>

namespace imagesaver::transition {

// Scrambled picture files have every byte combined with this mask by exclusive or; applying it twice
// restores the stored bytes. The builder stores scrambled pictures with the same mask.
inline constexpr uint8_t kScrambleMask = 0xA5;

// Reads the source file whole, combines every byte with the mask and writes the result to the target.
// False when the source cannot be read or the target cannot be written whole (nothing is left behind).
bool UnscrambleFile(const std::string& source, const std::string& target);

}  // namespace imagesaver::transition
