// Scrambled picture files: a saver may store its pictures with every byte combined with a fixed mask, so
// they do not open as pictures outside the show.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace imagesaver::transition {

// Scrambled picture files have every byte combined with this mask by exclusive or; applying it twice
// restores the stored bytes. The builder stores scrambled pictures with the same mask.
inline constexpr uint8_t kScrambleMask = 0xA5;

// Reads the source file whole, combines every byte with the mask and writes the result to the target,
// replacing it. False when the source cannot be read or the target cannot be written whole (nothing is
// left behind).
bool UnscrambleFile(const std::string& source, const std::string& target);

// Writes the unscrambled source into a file of its own and answers that file's name: `preferred` when it
// can be made there, else a new file named after it in the private temp folder (a read-only data folder).
// The file is always made anew, readable by this user only: never through a link, never over a file that
// is already there. Nothing when the source cannot be read or no copy can be written.
std::optional<std::string> UnscrambleToNewFile(const std::string& source, const std::string& preferred);

}  // namespace imagesaver::transition
