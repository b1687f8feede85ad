// imagesaver-tool's settings and media commands on a fixture saver, and its answers to bad arguments.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "support/process.h"
#include "support/show_fixture.h"
#include "support/temp_folder.h"
#include "support/xvfb_session.h"

namespace imagesaver::test {
namespace {

class ToolTest : public ::testing::Test {
 protected:
  // Fixture show: a settings file with CRLF line ends whose picture list holds a folder entry, two
  // old Windows paths (only extra.jpg gets a file of that name beside the show) and whose music
  // list holds a file and a "(URL) " entry.
  ToolTest() {
    WriteFile(
        folder_ / "shows/Beach.002",
        "[Set]\r\nImageSize=257\r\nuseeffects=5,6\r\nScrName=Beach Days\r\n[Caption]\r\nFontColor=$FF0000\r\n"
        "[Pictures]\r\n" +
            (folder_ / "pics/") +
            "=1\r\nC:\\Old\\extra.jpg=1\r\nC:\\Old\\gone.jpg=1\r\n"
            "[Music]\r\n" +
            (folder_ / "song.mp3") + "=1\r\n(URL) http://radio.invalid/x=1\r\n");
    // Creates every file the lists should resolve to; gone.jpg is left absent so that its entry
    // must be dropped.
    for (const char* name : {"pics/b.jpg", "pics/a.gif", "shows/extra.jpg", "song.mp3"})
      WriteFile(folder_ / name, "x");
  }
  // Runs the tool with the given arguments, with the config home and program-files folder inside
  // the temp folder; the expected Install and background paths below are built under folder_/pf.
  ProcessResult Tool(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{BinPath("imagesaver-tool")};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return RunProcess(
        argv, {{"XDG_CONFIG_HOME", folder_ / "config"}, {"IMAGESAVER_PROGRAM_FILES", folder_ / "pf"}});
  }

  TempFolder folder_;
};

// Reads the show through its ".scr" name: the settings come from Beach.002 beside it, so "257"
// must print as 1, "$FF0000" as 16711680 and "5,6" as 5, and missing keys print their defaults.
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
  // Settings lines come first: the output must not open with a "Path." line.
  EXPECT_FALSE(result.out.starts_with("Path."));
}

// Expected lists: the folder entry expands to b.jpg then a.gif, C:\Old\extra.jpg is found again by
// name in the shows folder, gone.jpg is dropped, and the "(URL) " marker is stripped from the
// stream entry.
TEST_F(ToolTest, MediaPrintsTheResolvedListsInOrder) {
  const ProcessResult result = Tool({"media", folder_ / "shows/Beach"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "[Pictures]\n" + (folder_ / "pics/b.jpg") + "\n" + (folder_ / "pics/a.gif") + "\n" +
                            (folder_ / "shows/extra.jpg") + "\n[Music]\n" + (folder_ / "song.mp3") +
                            "\nhttp://radio.invalid/x\n");
}

// Scrambling must be its own inverse: once changes the bytes, twice gives the original back.
TEST_F(ToolTest, ScrambleTwiceRestoresTheFile) {
  // The explicit length of 20 keeps the bytes after the embedded zero.
  WriteFile(folder_ / "p.jpg", std::string("\xFF\xD8 picture bytes \x00\xA5\x5A", 20));
  ASSERT_EQ(Tool({"scramble", folder_ / "p.jpg", folder_ / "s.jpg"}).exitCode, 0);
  EXPECT_NE(ReadFile(folder_ / "s.jpg"), ReadFile(folder_ / "p.jpg"));
  ASSERT_EQ(Tool({"scramble", folder_ / "s.jpg", folder_ / "back.jpg"}).exitCode, 0);
  EXPECT_EQ(ReadFile(folder_ / "back.jpg"), ReadFile(folder_ / "p.jpg"));
}

// Each case must exit with code 2, write exactly one line to stderr and nothing to stdout; the
// last two cases are a missing input and an output in a folder that does not exist.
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

// Writes a 320x240 picture of one colour; Qt picks the file format from the path's suffix.
void SavePicture(const std::string& path, QColor colour) {
  QImage picture(320, 240, QImage::Format_RGB32);
  picture.fill(colour);
  ASSERT_TRUE(picture.save(QString::fromStdString(path)));
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Builds a saver from a picture folder and a music folder, then checks its settings, its media
// lists, the --force rule and that it actually runs.
TEST_F(ToolTest, NewMakesAWorkingSaverFromFolders) {
  std::filesystem::create_directories(folder_ / "photos");
  std::filesystem::create_directories(folder_ / "tunes");
  std::filesystem::create_directories(folder_ / "savers");
  SavePicture(folder_ / "photos/one.jpg", kShowColours[0]);
  WriteFile(folder_ / "tunes/song.wav", "x");
  // Not a music file: it must not appear in the music list.
  WriteFile(folder_ / "tunes/notes.txt", "x");

  const ProcessResult made = Tool({"new", "Holiday", "--pictures", folder_ / "photos", "--music",
                                   folder_ / "tunes", "--into", folder_ / "savers"});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  EXPECT_EQ(made.err, "");
  const std::string saver = folder_ / "savers/Holiday";
  EXPECT_TRUE(Contains(made.out, saver)) << made.out;
  // The new saver is a symlink to the saver program, not a copy.
  EXPECT_EQ(std::filesystem::read_symlink(saver), std::filesystem::path(BinPath("imagesaver")));

  // Every setting at its default, the title the saver's name.
  const ProcessResult settings = Tool({"settings", saver});
  ASSERT_EQ(settings.exitCode, 0);
  for (const char* line :
       {"Set.ScrName=Holiday\n", "Set.ImageInterval=3\n", "Set.ImageSequence=1\n", "Set.EffectSpeed2=3\n",
        "Set.PlayMusic=1\n", "Caption.FontSize=9\n", "Path.SettingsFile="})
    EXPECT_TRUE(Contains(settings.out, line)) << line;
  // The settings file sits beside the saver, named after it with ".002".
  EXPECT_TRUE(Contains(settings.out, "Path.SettingsFile=" + (folder_ / "savers/Holiday.002") + "\n"));

  // The picture folder is one folder entry: a picture added later is in the list too.
  SavePicture(folder_ / "photos/two.bmp", kShowColours[0]);
  const ProcessResult media = Tool({"media", saver});
  EXPECT_EQ(media.out, "[Pictures]\n" + (folder_ / "photos/one.jpg") + "\n" + (folder_ / "photos/two.bmp") +
                           "\n[Music]\n" + (folder_ / "tunes/song.wav") + "\n");

  // An existing saver is replaced only when asked.
  const std::string before = ReadFile(folder_ / "savers/Holiday.002");
  const ProcessResult again =
      Tool({"new", "Holiday", "--pictures", folder_ / "photos", "--into", folder_ / "savers"});
  // Without --force a second "new" with the same name is refused with exit code 2, its one error
  // line names --force, and the old settings file stays byte for byte.
  EXPECT_EQ(again.exitCode, 2);
  EXPECT_TRUE(Contains(again.err, "--force")) << again.err;
  EXPECT_EQ(ReadFile(folder_ / "savers/Holiday.002"), before);
  ASSERT_EQ(
      Tool({"new", "Holiday", "--pictures", folder_ / "photos", "--into", folder_ / "savers", "--force"})
          .exitCode,
      0);
  // The forced rewrite gave no --music, so the music list is now empty.
  EXPECT_EQ(Tool({"media", saver}).out, "[Pictures]\n" + (folder_ / "photos/one.jpg") + "\n" +
                                            (folder_ / "photos/two.bmp") + "\n[Music]\n");

  // The saver runs the show.
  if (NeedsTools()) GTEST_SKIP() << "needs Xvfb and xdotool";
  XvfbSession session;
  ASSERT_TRUE(session.Started());
  XClient x(session.Display());
  std::filesystem::create_directories(folder_ / "runtime");
  // The runtime folder gets owner-only permissions.
  std::filesystem::permissions(folder_ / "runtime", std::filesystem::perms::owner_all);
  // "/s" starts the show.
  const pid_t running = session.Launch({saver, "/s"}, {{"XDG_RUNTIME_DIR", folder_ / "runtime"},
                                                       {"XDG_CONFIG_HOME", folder_ / "config"},
                                                       {"IMAGESAVER_AUDIO_SINK", "fakesink"}});
  ASSERT_GT(running, 0);
  // Polls until the point at (512, 384) shows the colour of the only picture.
  EXPECT_TRUE(WaitFor([&] { return Shows(x, QPoint(512, 384), kShowColours[0]); })) << "no picture shows";
  // A key press must end the saver, with exit code 0.
  ASSERT_TRUE(session.PressKey("a"));
  EXPECT_EQ(session.WaitForExit(running), 0);
}

// Each case is refused with exit code 2 and one error line, before anything is written into out:
// missing or picture-less folders, a missing target folder, names with slashes or "..", and
// missing or extra arguments.
TEST_F(ToolTest, NewRefusesUnusableFoldersAndWritesNothing) {
  std::filesystem::create_directories(folder_ / "empty");
  std::filesystem::create_directories(folder_ / "photos");
  std::filesystem::create_directories(folder_ / "out");
  WriteFile(folder_ / "empty/readme.txt", "x");
  SavePicture(folder_ / "photos/one.jpg", kShowColours[0]);
  const std::string out = folder_ / "out";
  const std::vector<std::vector<std::string>> cases = {
      {"new", "S", "--pictures", folder_ / "missing", "--into", out},
      {"new", "S", "--pictures", folder_ / "empty", "--into", out},
      {"new", "S", "--pictures", folder_ / "photos", "--music", folder_ / "missing", "--into", out},
      {"new", "S", "--pictures", folder_ / "photos", "--music", folder_ / "empty", "--into", out},
      {"new", "S", "--pictures", folder_ / "photos", "--into", folder_ / "missing"},
      {"new", "a/b", "--pictures", folder_ / "photos", "--into", out},
      {"new", "..", "--pictures", folder_ / "photos", "--into", out},
      {"new", "a\\b", "--pictures", folder_ / "photos", "--into", out},
      {"new", "S", "--into", out},
      {"new", "--pictures", folder_ / "photos", "--into", out},
      {"new", "S", "T", "--pictures", folder_ / "photos", "--into", out},
  };
  for (const auto& arguments : cases) {
    const ProcessResult result = Tool(arguments);
    // arguments[3] is streamed only to tell the failing case apart.
    EXPECT_EQ(result.exitCode, 2) << arguments[3];
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    // Refusals must leave the target folder empty.
    EXPECT_TRUE(std::filesystem::is_empty(out)) << result.err;
  }
}

// "prepare" runs with the runtime folder and Qt platform variables emptied, and still must print
// nothing to stderr and begin its stdout with the size it was given.
TEST_F(ToolTest, PrintsOnlyItsOwnOutputWithoutARuntimeFolder) {
  SavePicture(folder_ / "in.bmp", kShowColours[1]);
  const ProcessResult result = RunProcess(
      {BinPath("imagesaver-tool"), "prepare", "--size", "64x48", folder_ / "in.bmp", folder_ / "out.bmp"},
      {{"XDG_RUNTIME_DIR", ""}, {"QT_QPA_PLATFORM", ""}, {"XDG_CONFIG_HOME", folder_ / "config"}});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_TRUE(result.out.starts_with("size=64x48 ")) << result.out;
}

}  // namespace
}  // namespace imagesaver::test
