// Profile (INI) files: parsing, look-up and crash-safe rewriting.
#include "platform/profile_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <utility>

#include "platform/text.h"

namespace imagesaver::platform {
namespace {

std::string_view Trim(std::string_view text) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

// A section header "[name]"; the name is what stands between the brackets, trimmed, and whatever follows
// the closing bracket is ignored. A line that opens a bracket without closing it is no header: it is
// skipped, and the lines after it stay in the section before it.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  line.remove_prefix(1);
  const auto close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(line.substr(0, close));
}

struct KeyValue {
  std::string_view key;
  std::optional<std::string_view> value;  // none on a line without "="
};

// A key line. Comments (";") and bracket lines are not keys. A line without "=" names a key without a value:
// it is not listed, a read of it gives the fallback, and it hides a later line of the same name. A line that
// starts with "=" is a key with an empty name: no read can name it, but it ends a key listing.
std::optional<KeyValue> SplitKeyLine(std::string_view line) {
  const auto trimmed = Trim(line);
  if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[') return std::nullopt;
  const auto equals = trimmed.find('=');
  if (equals == std::string_view::npos) return KeyValue{trimmed, std::nullopt};
  return KeyValue{Trim(trimmed.substr(0, equals)), Trim(trimmed.substr(equals + 1))};
}

std::string CleanValue(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value.substr(0, kMaxProfileValue));
}

// A value can never hold a line break: it would split the line and spill text into the file as keys.
std::string SingleLine(std::string_view value) {
  std::string line(value);
  for (char& c : line) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return line;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The file a write must replace: the target of a link, so that the link itself survives.
std::string WriteTarget(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    if (char* real = realpath(path.c_str(), nullptr)) {
      std::string resolved(real);
      std::free(real);
      return resolved;
    }
  }
  return path;
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool WriteAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Temporary files of a save: this prefix and six letters or digits, beside the settings file.
constexpr std::string_view kTemporaryPrefix = ".imagesaver-";
constexpr std::size_t kTemporarySuffixLength = 6;

bool IsTemporaryName(std::string_view name) {
  if (!name.starts_with(kTemporaryPrefix) ||
      name.size() != kTemporaryPrefix.size() + kTemporarySuffixLength) {
    return false;
  }
  return std::all_of(name.begin() + kTemporaryPrefix.size(), name.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  });
}

std::string RandomTemporaryName(const std::string& folder) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, sizeof(kLetters) - 2);
  std::string name = folder + "/" + std::string(kTemporaryPrefix);
  for (std::size_t i = 0; i < kTemporarySuffixLength; ++i) name += kLetters[pick(generator)];
  return name;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True when `name` in `folder` (a descriptor) is the file open as `fd`.
bool NameIsFile(int folder, const char* name, int fd) {
  struct stat named {};
  struct stat opened {};
  return fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && fstat(fd, &opened) == 0 &&
         SameFile(named, opened);
}

// Removes the temporaries that earlier saves left behind when they were killed before their rename. A save
// holds an exclusive lock on its temporary for as long as it runs, so one whose lock can be taken has no
// live writer. Only regular files of our own user with our prefix are touched.
void RemoveStaleTemporaries(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;  // absorbed: the save goes on; the next one tries again
  const int dirFd = dirfd(dir);
  while (const dirent* entry = readdir(dir)) {
    if (!IsTemporaryName(entry->d_name)) continue;
    const int fd = openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() &&
        flock(fd, LOCK_EX | LOCK_NB) == 0 && NameIsFile(dirFd, entry->d_name, fd)) {
      unlinkat(dirFd, entry->d_name, 0);
    }
    close(fd);
  }
  closedir(dir);
}

// The temporary file of one save, open and locked; `name` stays empty while it has none.
struct Temporary {
  int fd = -1;
  std::string name;
};

// An unnamed temporary: a save killed before it gives the file a name leaves nothing behind.
std::optional<Temporary> CreateUnnamedTemporary(const std::string& folder) {
  const int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) return std::nullopt;  // the file system has no unnamed files
  flock(fd, LOCK_EX);               // nobody else can see the file yet, so this never waits
  return Temporary{fd, ""};
}

// A named temporary, locked. A clean-up by another save may take the lock between the creation and our lock
// and remove the name; then the name is no longer ours and a new one is made.
std::optional<Temporary> CreateNamedTemporary(const std::string& folder) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::string name = folder + "/" + std::string(kTemporaryPrefix) + "XXXXXX";
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    if (flock(fd, LOCK_EX) == 0 && NameIsFile(AT_FDCWD, name.c_str(), fd)) return Temporary{fd, name};
    close(fd);
  }
  return std::nullopt;
}

// Links an unnamed temporary into the folder under a fresh name of ours, so that it can be renamed over the
// target (a link cannot replace an existing file). False when the system cannot name it.
bool NameTemporary(Temporary& temp, const std::string& folder) {
  const std::string self = "/proc/self/fd/" + std::to_string(temp.fd);
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::string name = RandomTemporaryName(folder);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      temp.name = std::move(name);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

// Flushes the folder's entries, so that the new name survives a power loss.
void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);  // absorbed: some file systems cannot flush a folder; the rename itself has happened
  close(fd);
}

enum class Replaced { Done, Failed, NoName };

// Fills the temporary, flushes it, names it if it has no name yet and renames it over the target. On
// failure the temporary's name is removed; closing it drops the lock and, for an unnamed one, the file.
Replaced FillAndRename(Temporary temp, const std::string& folder, const std::string& target,
                       const std::string& content, mode_t mode) {
  Replaced result = Replaced::Done;
  if (!WriteAll(temp.fd, content) || fchmod(temp.fd, mode) != 0 || fsync(temp.fd) != 0) {
    result = Replaced::Failed;
  } else if (temp.name.empty() && !NameTemporary(temp, folder)) {
    result = Replaced::NoName;
  } else if (rename(temp.name.c_str(), target.c_str()) != 0) {
    result = Replaced::Failed;
  }
  if (result != Replaced::Done && !temp.name.empty()) unlink(temp.name.c_str());
  if (close(temp.fd) != 0 && result != Replaced::Done) result = Replaced::Failed;
  return result;
}

// Replaces the target with a file holding `content`: a crash, a full disk or a failed write leaves either
// the old file or the new one, never a torn one.
bool ReplaceFile(const std::string& target, const std::string& content, mode_t mode) {
  const std::string folder = FolderOf(target);
  // First, so that the space held by killed saves' leftovers is free again even for a save that fails.
  RemoveStaleTemporaries(folder);
  Replaced result = Replaced::NoName;
  if (auto temp = CreateUnnamedTemporary(folder)) {
    result = FillAndRename(std::move(*temp), folder, target, content, mode);
  }
  if (result == Replaced::NoName) {
    auto temp = CreateNamedTemporary(folder);
    result = temp ? FillAndRename(std::move(*temp), folder, target, content, mode) : Replaced::Failed;
  }
  if (result != Replaced::Done) return false;
  SyncFolder(folder);
  return true;
}

}  // namespace

std::optional<int32_t> ParseProfileInteger(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  uint64_t value = 0;
  if (text.starts_with("0x") || text.starts_with("0X") || text.starts_with("$")) {
    text.remove_prefix(text.front() == '$' ? 1 : 2);
    if (text.empty()) return std::nullopt;
    for (char c : text) {
      const int digit = HexDigit(c);
      if (digit < 0) return std::nullopt;
      value = value * 16 + static_cast<uint64_t>(digit);
      if (value > 0xFFFFFFFFull) return std::nullopt;
    }
    const auto bits = static_cast<uint32_t>(value);
    return static_cast<int32_t>(negative ? 0u - bits : bits);
  }
  if (text.empty()) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    if (value > 2147483648ull) return std::nullopt;
  }
  if (!negative && value > static_cast<uint64_t>(INT32_MAX)) return std::nullopt;
  return negative ? static_cast<int32_t>(-static_cast<int64_t>(value)) : static_cast<int32_t>(value);
}

ProfileFile::ProfileFile(std::string path) : path_(std::move(path)) {
  Reload();
}

void ProfileFile::Reload() {
  ReadLines();
  // A reload inside a batch drops the batch's changes: what is on disk now is what the batch started from.
  if (updateDepth_ > 0) {
    saved_ = lines_;
    updatePending_ = false;
  }
}

void ProfileFile::ReadLines() {
  lines_.clear();
  unreadable_ = false;
  std::ifstream in(path_, std::ios::binary);
  if (!in) {
    // Absorbed: a missing file reads as all defaults. One that exists but cannot be read must not be
    // replaced by a write that would lose its content.
    unreadable_ = access(path_.c_str(), F_OK) == 0;
    return;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) {
    unreadable_ = true;
    return;
  }
  const std::string content = buffer.str();
  std::size_t start = 0;
  while (start < content.size()) {
    const auto newline = content.find('\n', start);
    if (newline == std::string::npos) {
      lines_.push_back({content.substr(start), ""});
      break;
    }
    const bool crlf = newline > start && content[newline - 1] == '\r';
    const std::size_t end = crlf ? newline - 1 : newline;
    lines_.push_back({content.substr(start, end - start), crlf ? "\r\n" : "\n"});
    start = newline + 1;
  }
}

ProfileFile::Located ProfileFile::Locate(std::string_view section, std::string_view key) const {
  Located found;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const auto name = SectionName(lines_[i].text);
    if (!name || !EqualsIgnoreCase(*name, section)) continue;
    found.sectionLine = i;
    for (std::size_t k = i + 1; k < lines_.size(); ++k) {
      if (SectionName(lines_[k].text)) {
        found.sectionEnd = k;
        return found;
      }
      if (found.keyLine || key.empty()) continue;
      if (const auto pair = SplitKeyLine(lines_[k].text); pair && EqualsIgnoreCase(pair->key, key)) {
        found.keyLine = k;
      }
    }
    found.sectionEnd = lines_.size();
    return found;
  }
  return found;
}

std::optional<std::string> ProfileFile::FindValue(std::string_view section, std::string_view key) const {
  const auto found = Locate(section, key);
  if (!found.keyLine) return std::nullopt;
  const auto value = SplitKeyLine(lines_[*found.keyLine].text)->value;
  if (!value) return std::nullopt;
  return CleanValue(*value);
}

std::string ProfileFile::ReadString(std::string_view section, std::string_view key,
                                    std::string_view fallback) const {
  if (auto value = FindValue(section, key)) return *value;
  return std::string(fallback.substr(0, kMaxProfileValue));
}

int32_t ProfileFile::ReadInteger(std::string_view section, std::string_view key, int32_t fallback) const {
  const auto value = FindValue(section, key);
  if (!value) return fallback;
  return ParseProfileInteger(*value).value_or(fallback);
}

bool ProfileFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
  return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

std::vector<std::string> ProfileFile::ReadSection(std::string_view section) const {
  std::vector<std::string> keys;
  const auto found = Locate(section, {});
  if (!found.sectionLine) return keys;
  std::size_t used = 1;  // the listing's final zero
  for (std::size_t i = *found.sectionLine + 1; i < found.sectionEnd; ++i) {
    const auto pair = SplitKeyLine(lines_[i].text);
    if (!pair || !pair->value) continue;
    // The platform's listing is a run of zero-terminated names ended by an empty one, so a key with an
    // empty name ends the listing there.
    if (pair->key.empty()) break;
    if (used + pair->key.size() + 1 > kProfileKeyListBytes) break;
    used += pair->key.size() + 1;
    keys.emplace_back(pair->key);
  }
  return keys;
}

bool ProfileFile::SectionExists(std::string_view section) const {
  return Locate(section, {}).sectionLine.has_value();
}

bool ProfileFile::ValueExists(std::string_view section, std::string_view key) const {
  return FindValue(section, key).has_value();
}

std::string ProfileFile::NewLineEnding() const {
  for (const auto& line : lines_) {
    if (!line.ending.empty()) return line.ending;
  }
  return "\r\n";  // the builder writes Windows line endings
}

bool ProfileFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  if (unreadable_ || key.empty()) return false;
  const std::string cleanValue = SingleLine(value);
  const std::string ending = NewLineEnding();
  std::vector<Line> lines = lines_;
  const auto found = Locate(section, key);
  if (found.keyLine) {
    const auto pair = SplitKeyLine(lines[*found.keyLine].text);
    lines[*found.keyLine].text = std::string(pair->key) + "=" + cleanValue;
  } else {
    std::size_t insertAt = lines.size();
    if (found.sectionLine) {
      // After the section's last non-blank line, so blank separators stay where they are.
      insertAt = *found.sectionLine + 1;
      for (std::size_t i = *found.sectionLine + 1; i < found.sectionEnd; ++i) {
        if (!Trim(lines[i].text).empty()) insertAt = i + 1;
      }
    }
    if (insertAt > 0 && lines[insertAt - 1].ending.empty()) lines[insertAt - 1].ending = ending;
    std::vector<Line> added;
    if (!found.sectionLine) added.push_back({"[" + std::string(section) + "]", ending});
    added.push_back({std::string(SingleLine(key)) + "=" + cleanValue, ending});
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), added.begin(), added.end());
  }
  return Commit(std::move(lines));
}

bool ProfileFile::Commit(std::vector<Line> lines) {
  if (updateDepth_ > 0) {
    lines_ = std::move(lines);
    updatePending_ = true;
    return true;
  }
  if (!Persist(lines)) return false;
  lines_ = std::move(lines);
  return true;
}

void ProfileFile::BeginUpdate() {
  if (updateDepth_++ > 0) return;
  saved_ = lines_;
  updatePending_ = false;
}

bool ProfileFile::EndUpdate() {
  if (updateDepth_ == 0 || --updateDepth_ > 0) return true;
  std::vector<Line> saved = std::move(saved_);
  saved_.clear();
  if (!std::exchange(updatePending_, false) || Persist(lines_)) return true;
  lines_ = std::move(saved);  // the file on disk was not changed, so neither are the reads
  return false;
}

bool ProfileFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
  return WriteString(section, key, std::to_string(value));
}

bool ProfileFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  return WriteString(section, key, value ? "1" : "0");
}

// Writes the whole file to a temporary file in the same folder and renames it over the old one.
bool ProfileFile::Persist(const std::vector<Line>& lines) const {
  const std::string target = WriteTarget(path_);
  mode_t mode = 0644;
  struct stat info {};
  if (stat(target.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode)) return false;
    // A read-only settings file stays as it is, even for a user (such as root) who could replace it.
    if ((info.st_mode & 0222) == 0 || access(target.c_str(), W_OK) != 0) return false;
    mode = info.st_mode & 07777;
  }
  std::string content;
  for (const auto& line : lines) content += line.text + line.ending;
  return ReplaceFile(target, content, mode);
}

}  // namespace imagesaver::platform
