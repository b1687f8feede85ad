// The command lines that open the settings dialog.
#include <gtest/gtest.h>

#include "app/run_mode.h"

namespace imagesaver::app {
namespace {

TEST(SettingsModeTest, CommandLinesThatOpenTheSettingsDialog) {
  // "/c" stays Settings with a handle, while "/p" and "/a" stay Settings only when their second
  // argument is missing.
  const std::vector<std::vector<std::string>> commandLines = {
      {}, {"/c"}, {"/C"}, {"-c"}, {"/c:5678"}, {"/c", "5678"}, {"/p"}, {"/a"}, {"/"},
  };
  for (const auto& arguments : commandLines) {
    const std::string shown = arguments.empty() ? "(none)" : arguments[0];
    EXPECT_EQ(ParseCommandLine(arguments).RunMode, TRunMode::Settings) << shown;
  }
  // Given a handle, the same two switches leave the dialog.
  EXPECT_EQ(ParseCommandLine({"/p", "1234"}).RunMode, TRunMode::Preview);
  EXPECT_EQ(ParseCommandLine({"/a", "1234"}).RunMode, TRunMode::ChangePassword);
}

}  // namespace
}  // namespace imagesaver::app
