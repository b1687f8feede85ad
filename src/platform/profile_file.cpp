// Profile (INI) files: parsing, look-up and crash-safe rewriting.
#include "platform/profile_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/text.h"

namespace imagesaver::platform {
namespace {

std::string_view Trim(std::string_view text) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

// A section header "[name]"; the name is what stands between the brackets, trimmed.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  line.remove_prefix(1);
  const auto close = line.find(']');
  return Trim(line.substr(0, close));
}

struct KeyValue {
  std::string_view key;
  std::string_view value;
};

// A "key=value" line; comments (";") and lines without "=" are not keys.
std::optional<KeyValue> SplitKeyLine(std::string_view line) {
  const auto trimmed = Trim(line);
  if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[') return std::nullopt;
  const auto equals = trimmed.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  const auto key = Trim(trimmed.substr(0, equals));
  if (key.empty()) return std::nullopt;
  return KeyValue{key, Trim(trimmed.substr(equals + 1))};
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
    std::size_t end = newline;
    std::string ending = "\n";
    if (end > start && content[end - 1] == '\r') {
      --end;
      ending = "\r\n";
    }
    lines_.push_back({content.substr(start, end - start), ending});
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
  return CleanValue(SplitKeyLine(lines_[*found.keyLine].text)->value);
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
    if (!pair) continue;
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
  return Locate(section, key).keyLine.has_value();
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
  if (!Persist(lines)) return false;
  lines_ = std::move(lines);
  return true;
}

bool ProfileFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
  return WriteString(section, key, std::to_string(value));
}

bool ProfileFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  return WriteString(section, key, value ? "1" : "0");
}

// Writes the whole file to a temporary file in the same folder and renames it over the old one, so a
// crash, a full disk or a failed write leaves either the old file or the new one, never a torn one.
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

  std::string temp = FolderOf(target) + "/.imagesaver-XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  const bool written = WriteAll(fd, content) && fchmod(fd, mode) == 0 && fsync(fd) == 0;
  const bool closed = close(fd) == 0;
  if (!written || !closed || rename(temp.c_str(), target.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace imagesaver::platform
