// Fuzz support: the private saver folder and the input file.
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace imagesaver::fuzz {

// The root sits under TMPDIR, or /tmp when that is unset or empty, and carries the process id, so
// that parallel fuzzing processes each get their own tree.
FuzzFolder::FuzzFolder() {
  const char* temp = std::getenv("TMPDIR");
  root_ = std::string(temp && *temp ? temp : "/tmp") + "/imagesaver-fuzz-" + std::to_string(getpid());
  data_ = root_ + "/saver/";
  std::filesystem::create_directories(data_);
  std::filesystem::create_directories(root_ + "/programs");
  // Overwrites any existing value so that the settings store reads and writes only inside this
  // tree.
  setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
  setenv("IMAGESAVER_PROGRAM_FILES", (root_ + "/programs/").c_str(), 1);
}

FuzzFolder::~FuzzFolder() {
  std::error_code ignored;
  // Uses the error_code overload so that a failed removal cannot throw from the destructor.
  std::filesystem::remove_all(root_, ignored);
}

// Truncates first, so that a short input leaves no bytes of a longer earlier one.
void WriteInput(const std::string& path, const uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void Fail(const std::string& message) {
  std::fprintf(stderr, "fuzz property failed: %s\n", message.c_str());
  // abort makes the fuzzer record the input as a crash.
  std::abort();
}

}  // namespace imagesaver::fuzz
