// Paths: separators, existence tests, folder listing and the platform's stand-in folders.
#include "platform/paths.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "platform/text.h"

namespace imagesaver::platform {
namespace {

bool StatIs(std::string_view path, mode_t kind) {
  if (path.empty()) return false;
  struct stat info {};
  return stat(NativePath(path).c_str(), &info) == 0 && (info.st_mode & S_IFMT) == kind;
}

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

std::string FromEnvironment(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return (value && *value) ? value : fallback;
}

std::string WithSeparator(std::string folder) {
  if (!folder.empty() && folder.back() != kPathSeparator) folder += kPathSeparator;
  return folder;
}

// A real folder (not a link) owned by this user that nobody else may enter or write into.
bool IsPrivateFolder(const std::string& folder) {
  struct stat info {};
  return lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
         (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// The process's own folder under the system's temp folder, made on first use and removed at exit.
class ProcessTempFolder {
 public:
  const std::string& Path() {
    // Made again when it has gone (a temp cleaner may remove it during a long run).
    if (path_.empty() || !IsPrivateFolder(path_)) {
      path_.clear();
      std::string pattern = WithSeparator(FromEnvironment("TMPDIR", "/tmp")) + "imagesaver-XXXXXX";
      if (mkdtemp(pattern.data())) path_ = pattern;  // mkdtemp makes it with mode 0700
    }
    return path_;
  }
  ~ProcessTempFolder() {
    if (!path_.empty()) rmdir(path_.c_str());  // only when empty; a file still held stays
  }

 private:
  std::string path_;
};

}  // namespace

bool IsFolderSeparator(char c) {
  return c == '\\' || c == '/';
}

std::string NativePath(std::string_view path) {
  std::string native(path);
  for (char& c : native) {
    if (c == '\\') c = '/';
  }
  return native;
}

std::string FolderPart(std::string_view path) {
  const auto cut = path.find_last_of("\\/:");
  return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut + 1));
}

std::string FileNamePart(std::string_view path) {
  const auto cut = path.find_last_of("\\/:");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

bool IsAbsoluteOrDrivePath(std::string_view path) {
  return (!path.empty() && path.front() == '/') || path.find(':') != std::string_view::npos;
}

std::string AbsolutePath(std::string_view path) {
  std::string native = NativePath(path);
  if (!native.empty() && native.front() == '/') return native;
  std::unique_ptr<char, decltype(&std::free)> cwd(getcwd(nullptr, 0), &std::free);
  std::string base = cwd ? cwd.get() : "/";
  if (base.back() != '/') base += '/';
  return base + native;
}

bool FileExists(std::string_view path) {
  return StatIs(path, S_IFREG);
}
bool FolderExists(std::string_view path) {
  return StatIs(path, S_IFDIR);
}

std::vector<std::string> MatchingFileNames(std::string_view folder, std::string_view mask) {
  std::vector<std::string> names;
  std::string native = folder.empty() ? std::string("./") : NativePath(folder);
  if (native.back() != '/') native.push_back('/');
  std::unique_ptr<DIR, DirCloser> dir(opendir(native.c_str()));
  if (!dir) return names;  // absorbed: a missing or unreadable folder lists nothing
  const std::string pattern(mask);
  while (const dirent* entry = readdir(dir.get())) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) != 0) continue;
    // Folders are left out. The entry's type spares a look-up for plain files and folders; links and
    // file systems that give no type are looked up.
    if (entry->d_type == DT_DIR) continue;
    if (entry->d_type != DT_REG && !FileExists(native + name)) continue;
    names.push_back(name);
  }
  return names;
}

std::string ProgramFilesFolder() {
  std::string folder = FromEnvironment("IMAGESAVER_PROGRAM_FILES", "/opt/");
  if (folder.back() != '/') folder += '/';
  return folder;
}

std::string SystemFolder() {
  return FromEnvironment("IMAGESAVER_SYSTEM_DIR", "/usr/lib/imagesaver/system");
}

std::string UpperExtension(std::string_view path) {
  const std::string name = FileNamePart(path);
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : ToUpperAscii(std::string_view(name).substr(dot));
}

std::string PrivateTempFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime && IsPrivateFolder(runtime)) return WithSeparator(runtime);
  static ProcessTempFolder own;
  const std::string& path = own.Path();
  return path.empty() ? std::string() : WithSeparator(path);
}

}  // namespace imagesaver::platform
