// Test support: temporary folders, file helpers and scoped environment variables.
#include "support/temp_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace imagesaver::test {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "imagesaver-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place and creates the folder with mode 0700.
  path_ = mkdtemp(pattern.data());
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // Owner permissions are added back on the top folder so that remove_all can enter it. Errors are
  // ignored so the destructor never throws.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                               ignored);
  std::filesystem::remove_all(path_, ignored);
}

void WriteFile(const std::string& path, std::string_view content) {
  // Missing parent folders are created first; an existing file is truncated.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buffer;
  // A file that cannot be opened yields an empty string.
  buffer << in.rdbuf();
  return buffer.str();
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name) {
  // The old value is kept only when the variable is set, so an unset variable ends up unset again
  // rather than empty.
  if (const char* old = std::getenv(name)) {
    had_ = true;
    old_ = old;
  }
  setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
  if (had_) {
    setenv(name_.c_str(), old_.c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}

}  // namespace imagesaver::test
