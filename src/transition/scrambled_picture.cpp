// Scrambling and unscrambling picture files.
#include "transition/scrambled_picture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/paths.h"

namespace imagesaver::transition {
namespace {

std::optional<std::vector<char>> ReadUnscrambled(const std::string& source) {
  std::ifstream in(platform::NativePath(source), std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  for (char& byte : bytes) byte = static_cast<char>(static_cast<uint8_t>(byte) ^ kScrambleMask);
  return bytes;
}

bool WriteAll(int fd, const std::vector<char>& bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<std::size_t>(n);
  }
  return true;
}

// Writes the bytes into the file just made at `path` (open as fd); a partly written file is removed, as
// it would show torn. The file is ours, so removing it never touches anyone else's.
bool FillNewFile(int fd, const std::string& path, const std::vector<char>& bytes) {
  const bool whole = WriteAll(fd, bytes);
  const bool closed = close(fd) == 0;
  if (whole && closed) return true;
  unlink(path.c_str());
  return false;
}

// Makes the file only when no file or link of that name exists.
bool WriteExclusive(const std::string& path, const std::vector<char>& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  return fd >= 0 && FillNewFile(fd, path, bytes);
}

// A new file of a unique name in the private temp folder, ending like `preferred` so that the decoder is
// still chosen by extension. mkstemps makes it exclusively, with mode 0600.
std::optional<std::string> WritePrivateCopy(const std::string& preferred, const std::vector<char>& bytes) {
  const std::string folder = platform::PrivateTempFolder();
  if (folder.empty()) return std::nullopt;
  const std::string name = platform::FileNamePart(preferred);
  const auto dot = name.rfind('.');
  const std::string extension = dot == std::string::npos ? "" : name.substr(dot);
  std::string path = folder + name.substr(0, dot) + "-XXXXXX" + extension;
  const int fd = mkostemps(path.data(), static_cast<int>(extension.size()), O_CLOEXEC);
  if (fd < 0 || !FillNewFile(fd, path, bytes)) return std::nullopt;
  return path;
}

}  // namespace

bool UnscrambleFile(const std::string& source, const std::string& target) {
  const auto bytes = ReadUnscrambled(source);
  if (!bytes) return false;
  std::ofstream out(platform::NativePath(target), std::ios::binary | std::ios::trunc);
  out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
  out.close();
  if (out.fail()) {
    // A partly written picture would show torn; without it the show keeps its previous picture.
    std::remove(platform::NativePath(target).c_str());
    return false;
  }
  return true;
}

std::optional<std::string> UnscrambleToNewFile(const std::string& source, const std::string& preferred) {
  const auto bytes = ReadUnscrambled(source);
  if (!bytes) return std::nullopt;
  const std::string target = platform::NativePath(preferred);
  if (WriteExclusive(target, *bytes)) return target;
  // The data folder is read-only or full, or something already holds the name: a private copy instead.
  return WritePrivateCopy(target, *bytes);
}

}  // namespace imagesaver::transition
