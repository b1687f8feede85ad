// Run modes: the command line decides the mode and the parent window.
#include "app/run_mode.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace imagesaver::app {
namespace {

TEST(ParseCommandLineTest, ChoosesTheRunModeFromTheCharacterAfterTheSwitch) {
  struct Case {
    std::vector<std::string> arguments;
    TRunMode mode;
    platform::WindowHandle parent;
  };
  // The letter after "/" or "-" chooses the mode in either case. "/p" and "/a" stay Settings
  // without a second argument. Their handle is decimal or "$"-hexadecimal: "0x4D2" and "xyz" give
  // 0, and "-1" wraps to 0xFFFFFFFF. "/c" ignores any handle, whether it follows a colon or stands
  // apart.
  const Case cases[] = {
      {{}, TRunMode::Settings, 0},
      {{"/c"}, TRunMode::Settings, 0},
      {{"/C"}, TRunMode::Settings, 0},
      {{"-c"}, TRunMode::Settings, 0},
      {{"/c:5678"}, TRunMode::Settings, 0},
      {{"/c", "1234"}, TRunMode::Settings, 0},
      {{"/p"}, TRunMode::Settings, 0},
      {{"/p", "1234"}, TRunMode::Preview, 1234},
      {{"/P", "$4D2"}, TRunMode::Preview, 1234},
      {{"/p", "xyz"}, TRunMode::Preview, 0},
      {{"/p", "0x4D2"}, TRunMode::Preview, 0},
      {{"/p", "-1"}, TRunMode::Preview, 0xFFFFFFFFu},
      {{"/a"}, TRunMode::Settings, 0},
      {{"/a", "0"}, TRunMode::ChangePassword, 0},
      {{"/a", "xyz"}, TRunMode::ChangePassword, 0},
      {{"-a", "77"}, TRunMode::ChangePassword, 77},
      {{"/s"}, TRunMode::FullScreen, 0},
      {{"/S"}, TRunMode::FullScreen, 0},
      {{"-s"}, TRunMode::FullScreen, 0},
      {{"/x"}, TRunMode::FullScreen, 0},
      {{"/screen"}, TRunMode::FullScreen, 0},
      {{"/"}, TRunMode::Settings, 0},
      {{""}, TRunMode::Settings, 0},
  };
  // DISPLAY stays empty for the whole loop, so that every case parses with no display set.
  test::ScopedEnv noDisplay("DISPLAY", "");
  for (const Case& c : cases) {
    const TCommandLine parsed = ParseCommandLine(c.arguments);
    // Only the first argument is shown when a case fails, so rows that share it are told apart by
    // their expected values.
    const std::string shown = c.arguments.empty() ? "(none)" : c.arguments[0];
    EXPECT_EQ(parsed.RunMode, c.mode) << shown;
    EXPECT_EQ(parsed.ParentWindow, c.parent) << shown;
  }
}

}  // namespace
}  // namespace imagesaver::app
