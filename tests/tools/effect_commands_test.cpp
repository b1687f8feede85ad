// imagesaver-tool effects, render and gallery, run as the built program: the catalogue listing, frames
// identical to the ones the transition code draws, and one-line errors with exit code 2 for bad input.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QImage>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "raster/bitmap_file.h"
#include "support/coded_picture.h"
#include "support/temp_folder.h"
#include "transition/effect_catalogue.h"
#include "transition/effect_frame.h"

namespace imagesaver::test {
namespace {

// Filled by RunTool: ExitCode is the shell's exit status, or -1 when the shell did not exit
// normally; Out and Err hold whatever the command wrote to standard output and standard error.
struct TRun {
  int ExitCode = -1;
  std::string Out;
  std::string Err;
};

// Single-quotes a word for the shell so spaces and special characters pass through unchanged; each
// embedded quote closes the quoting, adds an escaped quote and reopens it, so it's becomes
// 'it'\''s'.
std::string Quoted(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs the built tool through the shell, with both output streams redirected into files in the
// folder and read back afterwards; each call overwrites the same two files, so one folder serves
// many runs in a row.
TRun RunTool(const TempFolder& folder, const std::vector<std::string>& arguments) {
  std::string command = Quoted(std::string(IMAGESAVER_BIN_DIR) + "/imagesaver-tool");
  for (const std::string& argument : arguments) command += " " + Quoted(argument);
  command += " >" + Quoted(folder / "stdout.txt") + " 2>" + Quoted(folder / "stderr.txt");
  const int status = std::system(command.c_str());
  TRun run;
  run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.Out = ReadFile(folder / "stdout.txt");
  run.Err = ReadFile(folder / "stderr.txt");
  return run;
}

// Splits on newlines with getline: a trailing newline adds no empty last line, and empty text
// gives no lines at all, so the error checks below count real lines only.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(EffectCommandsTest, EffectsListsEveryIndexWithItsAvailability) {
  TempFolder folder;
  const TRun run = RunTool(folder, {"effects"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  const std::vector<std::string> lines = Lines(run.Out);
  // One line per effect index, 1 to 150, whether or not its effect is built.
  ASSERT_EQ(lines.size(), 150u);
  const std::regex format(R"((\d+)\t([^\t]+)\t(available|missing))");
  for (std::size_t n = 0; n < lines.size(); ++n) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(lines[n], match, format)) << lines[n];
    // The index must equal the line's position plus one, so no index is skipped, repeated or out
    // of order.
    EXPECT_EQ(std::stoul(match[1]), n + 1);
    EXPECT_EQ(match[3] == "available", transition::IsEffectAvailable(static_cast<int>(n + 1))) << lines[n];
  }
  EXPECT_EQ(lines[0], "1\tExpand from right\tavailable");
  EXPECT_EQ(lines[32], "33\tExpand from bottom\tavailable");
  EXPECT_EQ(lines[149], "150\tRotational star\tmissing");
}

TEST(EffectCommandsTest, RenderDrawsTheFrameTheControlDraws) {
  TempFolder folder;
  // The old picture has another size than the new one, so the tool must stretch it first.
  const raster::TBitmap oldPicture = PlainPicture(30, 20);
  const raster::TBitmap newPicture = CodedPicture(41, 29);
  ASSERT_TRUE(raster::SaveBitmapFile(oldPicture, folder / "old.bmp"));
  ASSERT_TRUE(raster::SaveBitmapFile(newPicture, folder / "new.bmp"));
  struct Case {
    int effect;
    int progress;
    std::string step;
  };
  // Cases with an empty step run the tool without --step, and the expected frame is then drawn
  // with step 4, so the tool must also use 4 when no step is given.
  const Case cases[] = {{1, 37, ""}, {14, 37, ""}, {31, 12, "10"},
                        {47, 5, ""}, {55, 99, ""}, {57, 63, "100"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "effect " << c.effect);
    std::vector<std::string> arguments = {"render", "--effect", std::to_string(c.effect), "--progress",
                                          std::to_string(c.progress)};
    if (!c.step.empty()) arguments.insert(arguments.end(), {"--step", c.step});
    arguments.insert(arguments.end(), {folder / "old.bmp", folder / "new.bmp", folder / "out.bmp"});
    const TRun run = RunTool(folder, arguments);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const auto frame = raster::LoadBitmapFile(folder / "out.bmp");
    ASSERT_TRUE(frame);
    raster::TBitmap expected;
    transition::DrawEffectFrame(expected, oldPicture, newPicture, c.effect,
                                static_cast<uint16_t>(c.step.empty() ? 4 : std::stoi(c.step)), c.progress);
    // The whole bitmap must match, size and every pixel, not just a sample.
    EXPECT_EQ(*frame, expected);
  }
}

TEST(EffectCommandsTest, RenderWritesPngForPngNames) {
  TempFolder folder;
  ASSERT_TRUE(raster::SaveBitmapFile(PlainPicture(16, 12), folder / "old.bmp"));
  ASSERT_TRUE(raster::SaveBitmapFile(CodedPicture(16, 12), folder / "new.bmp"));
  // Uses the --name=value form of the options and an upper-case extension, which must still select
  // PNG output.
  const TRun run = RunTool(folder, {"render", "--progress=50", "--effect=5", folder / "old.bmp",
                                    folder / "new.bmp", folder / "out.PNG"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  const QImage image(QString::fromStdString(folder / "out.PNG"), "PNG");
  ASSERT_EQ(image.size(), QSize(16, 12));
  // At progress 50 on this 16-pixel-wide picture, effect 5 puts the boundary between columns 7 and
  // 8.
  EXPECT_EQ(image.pixelColor(7, 3), QColor(7, 3, 0x80));        // revealed: the new picture's own pixel
  EXPECT_EQ(image.pixelColor(8, 3), QColor(0x12, 0x34, 0x56));  // still the old picture
}

TEST(EffectCommandsTest, BadInputGivesOneLineAndExitCodeTwo) {
  TempFolder folder;
  ASSERT_TRUE(raster::SaveBitmapFile(PlainPicture(8, 6), folder / "old.bmp"));
  WriteFile(folder / "broken.bmp", "BM this is not a picture");
  const std::string old = folder / "old.bmp";
  const std::string out = folder / "out.bmp";
  // Every case must fail the same way: no case may crash, print usage over several lines, or exit
  // with another code.
  const std::vector<std::vector<std::string>> cases = {
      {"render", "--effect", "60", "--progress", "50", old, old, out},  // family not built
      {"render", "--effect", "151", "--progress", "50", old, old, out},
      {"render", "--effect", "0", "--progress", "50", old, old, out},
      {"render", "--effect", "x1", "--progress", "50", old, old, out},
      {"render", "--effect", "3", "--progress", "0", old, old, out},
      {"render", "--effect", "3", "--progress", "100", old, old, out},
      {"render", "--effect", "3", "--progress", "50", "--step", "0", old, old, out},
      {"render", "--effect", "3", old, old, out},                 // no progress
      {"render", "--effect", "3", "--progress", "50", old, old},  // no OUT
      {"render", "--effect", "3", "--progress", "50", "--speed", "2", old, old, out},
      {"render", "--effect", "3", "--progress", "50", folder / "missing.bmp", old, out},
      {"render", "--effect", "3", "--progress", "50", old, folder / "broken.bmp", out},
      {"render", "--effect", "3", "--progress", "50", old, old, folder / "no-folder/out.bmp"},
      {"gallery", old, old},
      {"gallery", old, old, folder / "sheet.png", "--progress", "50,,75"},
      {"gallery", old, old, folder / "sheet.png", "--progress", "0"},
      {"gallery", folder / "broken.bmp", old, folder / "sheet.png"},
      {"effects", "extra"},
  };
  for (const auto& arguments : cases) {
    std::string shown;
    // Joins the arguments with spaces, leaving a trailing space, so a failure report shows which
    // command line failed.
    for (const std::string& argument : arguments) shown += argument + " ";
    SCOPED_TRACE(shown);
    const TRun run = RunTool(folder, arguments);
    EXPECT_EQ(run.ExitCode, 2);
    // Exactly one line of standard error, asserted so that the prefix check runs only on a single
    // message.
    ASSERT_EQ(Lines(run.Err).size(), 1u) << run.Err;
    EXPECT_TRUE(run.Err.starts_with("imagesaver-tool: ")) << run.Err;
  }
}

TEST(EffectCommandsTest, GalleryWritesAContactSheet) {
  TempFolder folder;
  ASSERT_TRUE(raster::SaveBitmapFile(PlainPicture(40, 30), folder / "old.bmp"));
  ASSERT_TRUE(raster::SaveBitmapFile(CodedPicture(40, 30), folder / "new.bmp"));
  const TRun run = RunTool(folder, {"gallery", folder / "old.bmp", folder / "new.bmp", folder / "sheet.png",
                                    "--progress", "30,60"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  const QImage sheet(QString::fromStdString(folder / "sheet.png"), "PNG");
  ASSERT_FALSE(sheet.isNull());
  // At least 57 effects, three to a row of two 40-pixel tiles each: wider than six tiles, taller than 19
  // tiles.
  EXPECT_GT(sheet.width(), 6 * 40);
  // Strict lower bounds only, so the sheet may also have margins, labels or more effects without
  // failing the test.
  EXPECT_GT(sheet.height(), 19 * 30);
}

}  // namespace
}  // namespace imagesaver::test
