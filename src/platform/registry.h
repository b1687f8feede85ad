// The registry, read only: keys of HKEY_CURRENT_USER with their default and named values, kept in one
// per-user file, $XDG_CONFIG_HOME/imagesaver/registry.ini (else ~/.config/imagesaver/registry.ini).
//
// Each key is a section named by its path below HKEY_CURRENT_USER (a leading "\" is optional; names are
// compared without regard to case); "@" holds the key's default value, other entries its named values:
//
//   [Software\Vorlaxsoft\My Show]
//   @=/home/ann/My Show media
//   [Control Panel\desktop]
//   ScreenSaveUsePassword=1
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace imagesaver::platform {

std::string RegistryFilePath();

class RegistryKey {
 public:
  // Opens an existing key of HKEY_CURRENT_USER; keys are never created.
  static std::optional<RegistryKey> OpenCurrentUser(std::string_view path);

  // The default (unnamed) value; empty when the key has none.
  std::string DefaultValue() const;
  std::optional<std::string> ReadString(std::string_view name) const;
  std::optional<int32_t> ReadInteger(std::string_view name) const;

 private:
  explicit RegistryKey(std::string section) : section_(std::move(section)) {}
  std::string section_;
};

}  // namespace imagesaver::platform
