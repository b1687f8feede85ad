// "new": makes a saver from folders, without the builder: the saver link to the saver program and its
// settings file with every setting at its default and the folders as its lists.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <system_error>

#include "commands.h"
#include "platform/paths.h"
#include "platform/profile_file.h"
#include "platform/program_path.h"
#include "platform/text.h"
#include "store/settings.h"
#include "tool_arguments.h"

namespace imagesaver::tool {
namespace {

namespace fs = std::filesystem;

const char* kUsage = "usage: imagesaver-tool new NAME --pictures DIR [--music DIR] [--into FOLDER] [--force]";

// The extensions the show takes from a picture folder, and the sound files the music plays.
constexpr std::string_view kPictureMasks[] = {"*.jpg", "*.gif", "*.bmp"};
constexpr std::string_view kMusicMasks[] = {"*.mp3", "*.wav", "*.ogg", "*.oga", "*.opus", "*.flac"};

struct TNewSaver {
  std::string Name;
  std::string Pictures;  // absolute, with a final "/"
  std::string Music;     // absolute, with a final "/"; empty: no music
  fs::path Into;
  bool Force = false;
};

// A folder as an absolute path with a final "/", the form of a folder entry.
std::string FolderEntry(const std::string& folder) {
  std::error_code ignored;
  std::string path = fs::absolute(folder, ignored).lexically_normal().string();
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

// The folder's files that match the masks, sorted by name within each mask, as full paths.
std::vector<std::string> FilesIn(const std::string& folder, std::span<const std::string_view> masks) {
  std::vector<std::string> files;
  for (const std::string_view mask : masks) {
    std::vector<std::string> names = platform::MatchingFileNames(folder, mask);
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return platform::LessIgnoreCase(a, b); });
    for (const std::string& name : names) files.push_back(folder + name);
  }
  return files;
}

// A list entry as a settings key: "=" cannot stand in a key and is written as "**".
std::string EntryKey(const std::string& entry) {
  std::string key;
  for (const char c : entry) key += c == '=' ? std::string("**") : std::string(1, c);
  return key;
}

// Checks the arguments and the folders; nothing, with the message in `error`, when they do not make a saver.
std::optional<TNewSaver> ReadArguments(const std::vector<std::string>& words, std::string& error) {
  const auto arguments = SplitArguments(words, {"pictures", "music", "into"}, error, {"force"});
  if (!arguments) return std::nullopt;
  if (arguments->Positionals.size() != 1 || !arguments->Options.contains("pictures")) {
    error = kUsage;
    return std::nullopt;
  }
  TNewSaver saver;
  saver.Name = arguments->Positionals[0];
  if (saver.Name.empty() || saver.Name == "." || saver.Name == ".." ||
      saver.Name.find_first_of("/\\") != std::string::npos) {
    // The saver takes a backslash in its own path for a folder separator too.
    error = "NAME must be a file name without '/' or '\\', not '" + saver.Name + "'";
    return std::nullopt;
  }
  const std::string pictures = arguments->Options.at("pictures");
  if (!platform::FolderExists(pictures)) {
    error = "no picture folder '" + pictures + "'";
    return std::nullopt;
  }
  saver.Pictures = FolderEntry(pictures);
  if (FilesIn(saver.Pictures, kPictureMasks).empty()) {
    error = "no pictures (.jpg, .gif, .bmp) in '" + pictures + "'";
    return std::nullopt;
  }
  if (const auto music = arguments->Options.find("music"); music != arguments->Options.end()) {
    if (!platform::FolderExists(music->second)) {
      error = "no music folder '" + music->second + "'";
      return std::nullopt;
    }
    saver.Music = FolderEntry(music->second);
    if (FilesIn(saver.Music, kMusicMasks).empty()) {
      error = "no sound files (.mp3, .wav, .ogg, .opus, .flac) in '" + music->second + "'";
      return std::nullopt;
    }
  }
  const std::string into = arguments->Options.contains("into") ? arguments->Options.at("into") : ".";
  if (!platform::FolderExists(into)) {
    error = "no folder '" + into + "' to make the saver in";
    return std::nullopt;
  }
  std::error_code ignored;
  saver.Into = fs::absolute(into, ignored).lexically_normal();
  saver.Force = arguments->Flags.contains("force");
  return saver;
}

// The saver program beside this tool.
fs::path SaverProgram() {
  std::error_code ignored;
  return fs::read_symlink("/proc/self/exe", ignored).parent_path() / "imagesaver";
}

bool Exists(const fs::path& path) {
  std::error_code ignored;
  return fs::exists(fs::symlink_status(path, ignored));
}

// The settings file: every setting at its default (the title is the saver's name), the picture folder
// as one folder entry, and the music folder's sound files, since a music entry names one file.
bool WriteSettings(const TNewSaver& saver, const fs::path& link) {
  platform::SetProgramFilePath(link.string());
  store::LocateFiles();
  store::LoadSettings();
  store::SaverSetting().ScrName = saver.Name;
  if (!store::SaveSettings()) return false;
  platform::ProfileFile& file = store::SettingsFile();
  if (!file.WriteBool("Pictures", EntryKey(saver.Pictures), true)) return false;
  if (saver.Music.empty()) return true;
  for (const std::string& track : FilesIn(saver.Music, kMusicMasks)) {
    if (!file.WriteBool("Music", EntryKey(track), true)) return false;
  }
  return true;
}

}  // namespace

int RunNew(const std::vector<std::string>& words) {
  std::string error;
  const auto saver = ReadArguments(words, error);
  if (!saver) return Fail(error);
  const fs::path link = saver->Into / saver->Name;
  const fs::path settings = saver->Into / (store::ExtractBareName(saver->Name) + ".002");
  if (!saver->Force) {
    for (const fs::path& path : {link, settings}) {
      if (Exists(path)) return Fail("'" + path.string() + "' exists (add --force to replace it)");
    }
  }
  const fs::path program = SaverProgram();
  if (!platform::FileExists(program.string())) return Fail("no saver program at '" + program.string() + "'");
  std::error_code failed;
  fs::remove(link, failed);
  fs::remove(settings, failed);
  fs::create_symlink(program, link, failed);
  if (failed) return Fail("cannot make '" + link.string() + "': " + failed.message());
  if (!WriteSettings(*saver, link)) {
    // Nothing half made stays behind.
    fs::remove(link, failed);
    fs::remove(settings, failed);
    return Fail("cannot write '" + settings.string() + "'");
  }
  std::printf("saver: %s -> %s\n", link.c_str(), program.c_str());
  std::printf("settings: %s\n", settings.c_str());
  std::printf("pictures: %s\n", saver->Pictures.c_str());
  if (!saver->Music.empty()) std::printf("music: %s\n", saver->Music.c_str());
  return 0;
}

}  // namespace imagesaver::tool
