// "settings" and "media": load a saver's settings and lists exactly as the saver started as SAVER would.
#include <cstdio>

#include "commands.h"
#include "platform/paths.h"
#include "platform/program_path.h"
#include "store/media_list.h"
#include "store/settings.h"

namespace imagesaver::tool {
namespace {

// Takes the one SAVER argument and locates that saver's files; false (after the error) otherwise.
bool LocateSaver(const std::string& command, const std::vector<std::string>& arguments, int& exitCode) {
  if (arguments.size() != 1 || arguments[0].empty() || arguments[0].starts_with("-")) {
    exitCode = Fail("usage: imagesaver-tool " + command + " SAVER");
    return false;
  }
  // SAVER need not exist: the folders and the saver name derive from its path alone.
  platform::SetProgramFilePath(platform::AbsolutePath(arguments[0]));
  store::LocateFiles();
  store::LoadSettings();
  return true;
}

void PrintLine(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

}  // namespace

int RunSettings(const std::vector<std::string>& arguments) {
  int exitCode = 0;
  if (!LocateSaver("settings", arguments, exitCode)) return exitCode;
  for (const std::string& line : store::DescribeSettings(store::SaverSetting())) PrintLine(line);
  const auto& paths = store::ShellPaths();
  PrintLine("Path.DataFolder=" + paths.DataFolder);
  PrintLine("Path.SaverName=" + paths.SaverName);
  PrintLine("Path.SettingsFile=" + paths.SettingsFile);
  PrintLine("Path.InstallFolder=" + paths.InstallFolder);
  PrintLine("Path.TempImageFile=" + paths.TempImageFile);
  return 0;
}

int RunMedia(const std::vector<std::string>& arguments) {
  int exitCode = 0;
  if (!LocateSaver("media", arguments, exitCode)) return exitCode;
  auto& setting = store::SaverSetting();
  store::ReadMediaList("Pictures", setting.Pictures);
  store::ReadMediaList("Music", setting.Music);
  PrintLine("[Pictures]");
  for (const std::string& entry : setting.Pictures) PrintLine(entry);
  PrintLine("[Music]");
  for (const std::string& entry : setting.Music) PrintLine(entry);
  return 0;
}

}  // namespace imagesaver::tool
