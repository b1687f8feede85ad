// Test support: a saver laid out in a temporary folder.
#include "support/saver_fixture.h"

#include "platform/program_path.h"
#include "store/settings.h"

namespace imagesaver::test {

// folder_ is declared first, so it exists before config_ and programFiles_ use its paths. In
// reverse, both variables are restored before the folder is removed.
SaverFixture::SaverFixture(std::string_view programName)
    : programName_(programName),
      config_("XDG_CONFIG_HOME", folder_ / "config"),
      programFiles_("IMAGESAVER_PROGRAM_FILES", folder_ / "programs/") {
  std::filesystem::create_directories(DataFolder());
}

std::string SaverFixture::SettingsPath() const {
  // The settings file sits in the data folder, named from store::ExtractBareName of the program
  // name plus ".002".
  return DataFolder() + store::ExtractBareName(programName_) + ".002";
}

void SaverFixture::WriteSettings(std::string_view content) const {
  WriteFile(SettingsPath(), content);
}

void SaverFixture::WriteRegistry(std::string_view content) const {
  WriteFile(folder_ / "config/imagesaver/registry.ini", content);
}

void SaverFixture::Load() const {
  // The program path is set first, and locating comes before loading, as the saver does at start.
  platform::SetProgramFilePath(ProgramPath());
  store::LocateFiles();
  store::LoadSettings();
}

}  // namespace imagesaver::test
