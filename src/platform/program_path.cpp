// The program file's path, resolved from argv[0] without following links.
#include "platform/program_path.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/paths.h"

namespace imagesaver::platform {
namespace {

// Reads the target of /proc/self/exe, which names the running image with every link resolved; any
// error, such as a system without /proc, gives an empty string.
std::string SelfExecutable() {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : self.string();
}

// The file must exist and be executable by this process under access(), as a PATH search requires.
bool IsExecutableFile(const std::string& path) {
  return FileExists(path) && access(path.c_str(), X_OK) == 0;
}

// Created on first call from SelfExecutable, so ProgramFilePath has an answer before
// SetProgramFilePath runs.
std::string& StoredPath() {
  static std::string path = SelfExecutable();
  return path;
}

}  // namespace

std::string ResolveProgramPath(std::string_view argv0) {
  const std::string name(argv0);
  if (name.find('/') != std::string::npos) {
    const std::string absolute = AbsolutePath(name);
    if (FileExists(absolute)) return absolute;
  } else if (!name.empty()) {
    const char* searchPath = std::getenv("PATH");
    std::string_view folders = searchPath ? searchPath : "";
    while (!folders.empty()) {
      const auto colon = folders.find(':');
      std::string folder(folders.substr(0, colon));
      // Splits at each colon: with PATH "/usr/bin::/bin" the loop tries "/usr/bin", then "" (read
      // as "."), then "/bin"; after the last entry folders is empty and the loop ends.
      folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
      if (folder.empty()) folder = ".";
      const std::string candidate = AbsolutePath(folder + "/" + name);
      if (IsExecutableFile(candidate)) return candidate;
    }
  }
  return SelfExecutable();  // absorbed: a name we cannot find again falls back to the running image
}

void SetProgramFilePath(std::string path) {
  StoredPath() = std::move(path);
}
std::string RealProgramFolder() {
  const std::string self = SelfExecutable();
  // An empty result stays empty instead of being passed to FolderPart.
  return self.empty() ? std::string() : FolderPart(self);
}

const std::string& ProgramFilePath() {
  return StoredPath();
}

}  // namespace imagesaver::platform
