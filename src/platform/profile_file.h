// Profile (INI) files: our stand-in for the Windows profile-file service the settings store relies on.
// Reads compare sections and keys without regard to case and take malformed lines as that service does;
// writes replace one line and keep the rest byte for byte.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace imagesaver::platform {

// At most this many characters of a value are read.
inline constexpr std::size_t kMaxProfileValue = 2047;
// Key listing goes through a buffer of this many bytes: each name with its terminating zero, plus a final
// zero.
inline constexpr std::size_t kProfileKeyListBytes = 16384;

// Reads an integer as the profile service does: optional sign and decimal digits, or "0x"/"0X"/"$" and
// hexadecimal digits (32 bits, wrapping into the signed range). Anything else gives no value.
std::optional<int32_t> ParseProfileInteger(std::string_view text);

// One settings file, read once into memory and rewritten whole, crash-safely, on every write (or once for a
// batch of writes). A save writes a temporary file beside the settings file and renames it over the old one;
// temporaries left by an earlier save that was killed are removed by the next one.
class ProfileFile {
 public:
  // A missing or unreadable file reads as empty; it is created by the first write.
  explicit ProfileFile(std::string path);

  const std::string& Path() const { return path_; }

  std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback) const;
  int32_t ReadInteger(std::string_view section, std::string_view key, int32_t fallback) const;
  bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;

  // The key names of the first section of this name, in file order, as far as the listing buffer reaches.
  // Key lines without "=" are left out; a key with an empty name ends the listing, as it does the platform's.
  std::vector<std::string> ReadSection(std::string_view section) const;
  bool SectionExists(std::string_view section) const;
  // A key with an empty value counts as present; a key line without "=" does not.
  bool ValueExists(std::string_view section, std::string_view key) const;

  // Replaces the key's value where it stands, or appends the key to its section, or appends the section.
  // Every other line stays as it was. Returns false, leaving the file untouched, when it cannot be written.
  bool WriteString(std::string_view section, std::string_view key, std::string_view value);
  bool WriteInteger(std::string_view section, std::string_view key, int32_t value);
  bool WriteBool(std::string_view section, std::string_view key, bool value);

  // Reads the file again from disk.
  void Reload();

  // A batch of writes saved as one: between BeginUpdate and EndUpdate, writes change only what reads see;
  // EndUpdate writes the whole file once, as one crash-safe replacement. Batches nest; the outermost
  // EndUpdate writes. When that write fails, the batch's changes are dropped, the file on disk stays as it
  // was, and EndUpdate returns false.
  void BeginUpdate();
  bool EndUpdate();

 private:
  struct Line {
    std::string text;    // the line as it stands, without its ending
    std::string ending;  // "\r\n", "\n" or "" (last line without ending)
  };
  struct Located {
    std::optional<std::size_t> sectionLine;  // the header of the first section of this name
    std::size_t sectionEnd = 0;              // one past the last line of that section
    std::optional<std::size_t> keyLine;      // the first line of the key in that section
  };

  void ReadLines();
  Located Locate(std::string_view section, std::string_view key) const;
  std::optional<std::string> FindValue(std::string_view section, std::string_view key) const;
  std::string NewLineEnding() const;
  bool Persist(const std::vector<Line>& lines) const;

  bool Commit(std::vector<Line> lines);

  std::string path_;
  std::vector<Line> lines_;
  int updateDepth_ = 0;         // BeginUpdate calls not yet ended
  bool updatePending_ = false;  // the batch changed something
  std::vector<Line> saved_;     // the lines as on disk when the batch began
  bool unreadable_ = false;     // the file exists but could not be read: never overwrite it
};

}  // namespace imagesaver::platform
