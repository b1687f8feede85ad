// Scrambling and unscrambling picture files.
#include "transition/scrambled_picture.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/paths.h"

namespace imagesaver::transition {

bool UnscrambleFile(const std::string& source, const std::string& target) {
  std::ifstream in(platform::NativePath(source), std::ios::binary);
  if (!in) return false;
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return false;
  for (char& byte : bytes) byte = static_cast<char>(static_cast<uint8_t>(byte) ^ kScrambleMask);
  std::ofstream out(platform::NativePath(target), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (out.fail()) {
    // A partly written picture would show torn; without it the show keeps its previous picture.
    std::remove(platform::NativePath(target).c_str());
    return false;
  }
  return true;
}

}  // namespace imagesaver::transition
