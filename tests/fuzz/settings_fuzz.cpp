// Fuzz target: a settings file of any content is loaded, every setting is read, one is written and the file
// is loaded again. Nothing may crash, and a save that reports success must read back.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/program_path.h"
#include "store/settings.h"

using namespace imagesaver;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const fuzz::FuzzFolder folder;
  fuzz::WriteInput(folder.SettingsPath(), data, size);
  platform::SetProgramFilePath(folder.ProgramPath());
  store::LocateFiles();
  store::LoadSettings();
  store::TSaverSetting& setting = store::SaverSetting();
  const int32_t interval = setting.ImageInterval == 7 ? 8 : 7;
  setting.ImageInterval = interval;
  // Reading every setting the way the dialog lists them.
  for (const std::string& line : store::DescribeSettings(setting)) (void)line;
  const bool saved = store::SaveSettings();

  store::LocateFiles();
  store::LoadSettings();
  if (saved && store::SaverSetting().ImageInterval != interval) {
    fuzz::Fail("a saved interval did not read back");
  }
  return 0;
}
