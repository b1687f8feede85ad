// End to end: "imagesaver /c" on a saver link under Xvfb shows the settings dialog; OK clicked with xdotool
// writes the settings file and ends the program.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/profile_file.h"
#include "support/temp_folder.h"
#include "support/xvfb_session.h"

namespace imagesaver::test {
namespace {

TEST(SettingsDialogEndToEnd, SlashCShowsTheDialogAndOkWritesTheSettings) {
  if (!ProgramAvailable("Xvfb") || !ProgramAvailable("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
  TempFolder saver;
  TempFolder runtime;  // the single-instance lock, away from other tests and the desktop
  TempFolder config;   // an empty registry
  const std::string program = saver / "E2E Show";
  std::filesystem::create_symlink(IMAGESAVER_BIN_DIR "/imagesaver", program);
  const std::string settingsFile = saver / "E2E Show.002";
  WriteFile(settingsFile, "[Set]\r\nScrName=E2E Show\r\nImageSize=1\r\nImageInterval=7\r\n");

  XvfbSession session;
  ASSERT_TRUE(session.Started());
  const pid_t saverProcess = session.Launch({program, "/c"}, {{"XDG_RUNTIME_DIR", runtime.Path().string()},
                                                              {"XDG_CONFIG_HOME", config.Path().string()}});
  ASSERT_GT(saverProcess, 0);
  const auto window = session.FindWindow("^Image Saver Setting$");
  ASSERT_TRUE(window.has_value()) << "no settings dialog appeared";
  const CommandResult geometry = session.Run({"xdotool", "getwindowgeometry", *window});
  EXPECT_NE(geometry.output.find("Geometry: 503x350"), std::string::npos) << geometry.output;

  // The centre of "&OK" at (319, 315), 73 x 25.
  ASSERT_TRUE(session.ClickAt(*window, 319 + 73 / 2, 315 + 25 / 2));
  EXPECT_EQ(session.WaitForExit(saverProcess), 0) << "closing the dialog ends the program";

  const platform::ProfileFile saved(settingsFile);
  EXPECT_EQ(saved.ReadString("Set", "ScrName", ""), "E2E Show");
  EXPECT_EQ(saved.ReadString("Set", "ImageSize", ""), "1");
  EXPECT_EQ(saved.ReadString("Set", "ImageInterval", ""), "7");
  // Keys the file did not hold are written with the values the dialog showed.
  EXPECT_EQ(saved.ReadString("Set", "MousePress", "<none>"), "1");
  EXPECT_EQ(saved.ReadString("Caption", "ForceHide", "<none>"), "1");
}

}  // namespace
}  // namespace imagesaver::test
