// Media lists: reading the list sections, resolving entries, expanding picture folders, shuffling.
#include "store/media_list.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "platform/paths.h"
#include "platform/random.h"
#include "platform/text.h"

namespace imagesaver::store {
namespace {

constexpr std::string_view kUrlMarker = "(URL) ";
constexpr std::string_view kFileMarker = "(File) ";
constexpr std::string_view kFavoritesMarker = "(Favorites) ";
constexpr std::string_view kResourceMarker = "(Resource) ";
constexpr std::string_view kExternalMarker = "(External) ";

bool EndsWithSeparator(std::string_view entry) {
  return !entry.empty() && platform::IsFolderSeparator(entry.back());
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// A plain file entry that no longer exists where it names: the same file name is looked for in the install
// folder's "sample" folder, then in the data folder, so a show copied to another machine still finds
// pictures that were shipped beside it. The entry is rewritten to the place found.
bool FindAgainNearby(std::string& entry) {
  const std::string name = platform::FileNamePart(entry);
  if (name.empty()) return false;
  const auto& paths = ShellPaths();
  for (const std::string& candidate : {paths.InstallFolder + "sample/" + name, paths.DataFolder + name}) {
    if (platform::FileExists(candidate)) {
      entry = candidate;
      return true;
    }
  }
  return false;
}

// The form under which two entries that differ only in case meet.
std::string CaseFolded(std::string_view entry) {
  return platform::ToUpperAscii(entry);
}

// The case-folded entries of a list, so that "is it listed already?" is one look-up and a folder of many
// thousands of pictures is listed in linear time.
using TFoldedNames = std::unordered_set<std::string>;

TFoldedNames FoldedNames(const TMediaList& list) {
  TFoldedNames names;
  names.reserve(list.size());
  for (const std::string& entry : list) names.insert(CaseFolded(entry));
  return names;
}

// AddFolderPictures with `held` holding the list's folded entries; keeps it so.
void AddNewFolderPictures(const std::string& folder, TMediaList& list, TFoldedNames& held) {
  for (const std::string_view mask : {"*.jpg", "*.gif", "*.bmp"}) {
    std::vector<std::string> names = ListFiles(folder, mask);
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return platform::LessIgnoreCase(a, b); });
    for (const std::string& name : names) {
      std::string full = folder + name;
      if (held.insert(CaseFolded(full)).second) list.push_back(std::move(full));
    }
  }
}

}  // namespace

void ReadMediaList(std::string_view section, TMediaList& list) {
  const auto& file = SettingsFile();
  const std::vector<std::string> keys = file.ReadSection(section);
  const bool pictures = &list == &SaverSetting().Pictures;
  list.clear();
  std::optional<TFoldedNames> held;  // made at the first folder, then kept up to date
  for (const std::string& key : keys) {
    std::string entry = key;
    if (!ResolveItem(entry)) continue;
    if (!file.ReadBool(section, key, true)) continue;
    if (pictures && EndsWithSeparator(entry) && platform::FolderExists(entry)) {
      if (!held) held = FoldedNames(list);
      AddNewFolderPictures(entry, list, *held);
      continue;
    }
    if (held) held->insert(CaseFolded(entry));
    list.push_back(std::move(entry));
  }
}

bool ResolveItem(std::string& entry) {
  ReplaceAll(entry, "**", "=");
  if (entry.empty()) return false;
  if (entry.find("://") != std::string::npos) {
    StripPrefix(entry, kUrlMarker, true);
    return true;
  }
  if (EndsWithSeparator(entry)) {
    if (platform::FolderExists(entry)) return true;
    StripPrefix(entry, kFavoritesMarker, true);
    return platform::FolderExists(entry);
  }
  for (const auto marker : {kUrlMarker, kFileMarker}) {
    if (entry.starts_with(marker)) return platform::FileExists(StripPrefix(entry, marker, true));
  }
  for (const auto marker : {kResourceMarker, kExternalMarker}) {
    if (entry.starts_with(marker)) return platform::FileExists(StripPrefix(entry, marker, false));
  }
  if (platform::FileExists(entry)) return true;
  return FindAgainNearby(entry);
}

std::string StripPrefix(std::string& entry, std::string_view marker, bool rewrite) {
  if (!entry.starts_with(marker)) return entry;
  std::string stripped = entry.substr(marker.size());
  if (rewrite) entry = stripped;
  return stripped;
}

void AddFolderPictures(const std::string& folder, TMediaList& list) {
  TFoldedNames held = FoldedNames(list);
  AddNewFolderPictures(folder, list, held);
}

std::vector<std::string> ListFiles(std::string_view folder, std::string_view mask) {
  return platform::MatchingFileNames(folder, mask);
}

void ShuffleList(TMediaList& list) {
  platform::Randomize();
  TMediaList shuffled;
  shuffled.reserve(list.size());
  while (!list.empty()) {
    const auto at = static_cast<std::size_t>(platform::Random(static_cast<int32_t>(list.size())));
    shuffled.push_back(std::move(list[at]));
    // The remaining entries' order does not matter to a uniform pick, so the last one fills the gap.
    list[at] = std::move(list.back());
    list.pop_back();
  }
  list = std::move(shuffled);
}

}  // namespace imagesaver::store
