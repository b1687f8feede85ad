// Test support: a saver laid out in a temporary folder (program path, settings file, registry and
// program-files stand-ins), located and loaded as the saver would at start.
#pragma once

#include <string>
#include <string_view>

#include "support/temp_folder.h"

namespace imagesaver::test {

class SaverFixture {
 public:
  // The saver "<folder>/saver/<programName>"; its registry file and program folder stay inside the folder.
  explicit SaverFixture(std::string_view programName = "My Show.scr");

  const TempFolder& Folder() const { return folder_; }
  std::string DataFolder() const { return folder_ / "saver/"; }
  std::string ProgramPath() const { return DataFolder() + programName_; }
  std::string SettingsPath() const;

  void WriteSettings(std::string_view content) const;
  // Writes the registry stand-in's file.
  void WriteRegistry(std::string_view content) const;
  // Runs LocateFiles and LoadSettings for the saver's program path.
  void Load() const;

 private:
  TempFolder folder_;
  std::string programName_;
  ScopedEnv config_;
  ScopedEnv programFiles_;
};

}  // namespace imagesaver::test
