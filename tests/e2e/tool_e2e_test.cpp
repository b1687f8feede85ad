// imagesaver-tool's settings and media commands on a fixture saver, and its answers to bad arguments.
#include <gtest/gtest.h>

#include "support/process.h"
#include "support/temp_folder.h"

namespace imagesaver::test {
namespace {

class ToolTest : public ::testing::Test {
 protected:
  ToolTest() {
    WriteFile(
        folder_ / "shows/Beach.002",
        "[Set]\r\nImageSize=257\r\nuseeffects=5,6\r\nScrName=Beach Days\r\n[Caption]\r\nFontColor=$FF0000\r\n"
        "[Pictures]\r\n" +
            (folder_ / "pics/") +
            "=1\r\nC:\\Old\\extra.jpg=1\r\nC:\\Old\\gone.jpg=1\r\n"
            "[Music]\r\n" +
            (folder_ / "song.mp3") + "=1\r\n(URL) http://radio.invalid/x=1\r\n");
    for (const char* name : {"pics/b.jpg", "pics/a.gif", "shows/extra.jpg", "song.mp3"})
      WriteFile(folder_ / name, "x");
  }
  ProcessResult Tool(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{BinPath("imagesaver-tool")};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return RunProcess(
        argv, {{"XDG_CONFIG_HOME", folder_ / "config"}, {"IMAGESAVER_PROGRAM_FILES", folder_ / "pf"}});
  }

  TempFolder folder_;
};

TEST_F(ToolTest, SettingsPrintsEveryFieldAndThePaths) {
  const ProcessResult result = Tool({"settings", folder_ / "shows/Beach.scr"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  for (const std::string& line : std::vector<std::string>{
           "Set.ImageSize=1\n", "Set.ScrName=Beach Days\n", "Caption.FontColor=16711680\n",
           "Set.useeffects=5\n", "Set.PlayMusic=1\n", "Caption.FontName=MS Sans Serif\n",
           "Set.WebMaxInterval=15\n",
           "Set.Back_Image_Path=" + (folder_ / "pf/vorlax/Screensaver/background/") + "\n",
           "Path.DataFolder=" + (folder_ / "shows/") + "\n", "Path.SaverName=Beach\n",
           "Path.SettingsFile=" + (folder_ / "shows/Beach.002") + "\n",
           "Path.InstallFolder=" + (folder_ / "pf/vorlax/Screensaver/") + "\n",
           "Path.TempImageFile=" + (folder_ / "shows/tempimagefile") + "\n"}) {
    EXPECT_NE(result.out.find(line), std::string::npos) << line;
  }
  EXPECT_FALSE(result.out.starts_with("Path."));
}

TEST_F(ToolTest, MediaPrintsTheResolvedListsInOrder) {
  const ProcessResult result = Tool({"media", folder_ / "shows/Beach"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "[Pictures]\n" + (folder_ / "pics/b.jpg") + "\n" + (folder_ / "pics/a.gif") + "\n" +
                            (folder_ / "shows/extra.jpg") + "\n[Music]\n" + (folder_ / "song.mp3") +
                            "\nhttp://radio.invalid/x\n");
}

TEST_F(ToolTest, ScrambleTwiceRestoresTheFile) {
  WriteFile(folder_ / "p.jpg", std::string("\xFF\xD8 picture bytes \x00\xA5\x5A", 20));
  ASSERT_EQ(Tool({"scramble", folder_ / "p.jpg", folder_ / "s.jpg"}).exitCode, 0);
  EXPECT_NE(ReadFile(folder_ / "s.jpg"), ReadFile(folder_ / "p.jpg"));
  ASSERT_EQ(Tool({"scramble", folder_ / "s.jpg", folder_ / "back.jpg"}).exitCode, 0);
  EXPECT_EQ(ReadFile(folder_ / "back.jpg"), ReadFile(folder_ / "p.jpg"));
}

TEST_F(ToolTest, BadArgumentsGiveOneLineAndExitCodeTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"nonsense"},
      {"settings"},
      {"media"},
      {"settings", "a", "b"},
      {"media", "--oops"},
      {"scramble", "only-one"},
      {"scramble", folder_ / "missing.jpg", folder_ / "out.jpg"},
      {"scramble", folder_ / "song.mp3", folder_ / "no/such/folder/out"},
  };
  for (const auto& arguments : cases) {
    const ProcessResult result = Tool(arguments);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_EQ(result.out, "");
  }
}

}  // namespace
}  // namespace imagesaver::test
