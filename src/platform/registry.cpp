// The registry stand-in, read from its per-user file on every open so that it always shows what is stored.
#include "platform/registry.h"

#include <cstdlib>

#include "platform/profile_file.h"

namespace imagesaver::platform {
namespace {

std::string KeySection(std::string_view path) {
  while (!path.empty() && path.front() == '\\') path.remove_prefix(1);
  while (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  return std::string(path);
}

ProfileFile OpenStore() {
  return ProfileFile(RegistryFilePath());
}

}  // namespace

std::string RegistryFilePath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string folder;
  if (config && *config) {
    folder = config;
  } else {
    const char* home = std::getenv("HOME");
    folder = std::string(home ? home : "") + "/.config";
  }
  return folder + "/imagesaver/registry.ini";
}

std::optional<RegistryKey> RegistryKey::OpenCurrentUser(std::string_view path) {
  const std::string section = KeySection(path);
  if (section.empty()) return std::nullopt;
  // The file may name the key with or without a leading "\".
  const ProfileFile store = OpenStore();
  for (const std::string& name : {section, "\\" + section}) {
    if (store.SectionExists(name)) return RegistryKey(name);
  }
  return std::nullopt;
}

std::string RegistryKey::DefaultValue() const {
  return ReadString("@").value_or("");
}

std::optional<std::string> RegistryKey::ReadString(std::string_view name) const {
  const ProfileFile store = OpenStore();
  if (!store.ValueExists(section_, name)) return std::nullopt;
  return store.ReadString(section_, name, "");
}

std::optional<int32_t> RegistryKey::ReadInteger(std::string_view name) const {
  const auto text = ReadString(name);
  if (!text) return std::nullopt;
  return ParseProfileInteger(*text);
}

}  // namespace imagesaver::platform
