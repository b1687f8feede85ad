// imagesaver-tool prepare: the preparation examples through the command, and its answers to bad input.
#include <gtest/gtest.h>

#include <QImage>

#include "support/picture_fixtures.h"
#include "support/process.h"
#include "support/temp_folder.h"

namespace imagesaver::test {
namespace {

// Each test gets its own TempFolder, which holds the input pictures, the outputs and the tool's
// runtime folder.
class PrepareToolTest : public ::testing::Test {
 protected:
  // Writes a solid dark cyan picture of the given size into the test folder and returns its path,
  // so each case can name its input by its size alone.
  std::string Picture(int width, int height, const char* name) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    SaveImage(image, folder_ / name);
    return folder_ / name;
  }
  // Puts the tool and its "prepare" command before the case's arguments, and points
  // XDG_RUNTIME_DIR at the test folder so each run keeps to it.
  ProcessResult Prepare(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {BinPath("imagesaver-tool"), "prepare"});
    return RunProcess(arguments, {{"XDG_RUNTIME_DIR", folder_.Path().string()}});
  }

  TempFolder folder_;
};

TEST_F(PrepareToolTest, PrintsThePreparedSizeAndContent) {
  struct Case {
    std::vector<std::string> arguments;
    std::string printed;
  };
  const std::string big = Picture(1600, 1000, "big.bmp");
  const std::string wide = Picture(200, 100, "wide.bmp");
  const std::string square = Picture(100, 100, "square.bmp");
  const std::string out = folder_ / "out.bmp";
  // Worked numbers: 1600x1000 in 1280x1024 scales by 0.8 to 1280x800; with --last, the 200x100
  // picture plus 3 gives 203x103, and the square sits 2 + (200-100)/2 = 52 across and 2 down;
  // --pad-to-client gives the same 3 extra and 2 offset; the last case takes every option and
  // writes a PNG.
  const Case cases[] = {
      {{"--size", "1280x1024", big, out}, "size=1280x800 content=0,0,1280,800\n"},
      {{"--size", "800x600", "--fit", "1", Picture(2000, 500, "long.bmp"), out},
       "size=800x600 content=0,0,800,600\n"},
      {{"--size", "400x400", "--last", wide, square, out}, "size=203x103 content=52,2,152,102\n"},
      {{"--size", "100x100", "--pad-to-client", square, out}, "size=103x103 content=2,2,102,102\n"},
      {{"--size", "400x400", "--fit", "2", "--color", "$FF", "--random-position", "--caption", "Hi",
        "--caption-pos", "5", "--caption-xy", "10,20", square, folder_ / "out.png"},
       "size=400x400 content=0,0,400,400\n"},
  };
  for (const Case& c : cases) {
    const ProcessResult result = Prepare(c.arguments);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, c.printed);
  }
  // Reading out.png back checks the file the last case wrote, not only the line it printed.
  QImage written(QString::fromStdString(folder_ / "out.png"));
  EXPECT_EQ(written.size(), QSize(400, 400));
}

TEST_F(PrepareToolTest, BadInputGivesOneLineAndExitCodeTwo) {
  const std::string good = Picture(10, 10, "good.bmp");
  WriteFile(folder_ / "empty.jpg", "");
  // In order: no --size, a zero width, no output, a fit that is no number, fit 7, caption-pos 9, a
  // caption position with no caption, an unknown option, an empty picture, a missing --last
  // picture, an output folder that does not exist.
  const std::vector<std::vector<std::string>> cases = {
      {good, "out.bmp"},
      {"--size", "0x10", good, "out.bmp"},
      {"--size", "10x10", good},
      {"--size", "10x10", "--fit", "x", good, "out.bmp"},
      {"--size", "10x10", "--fit", "7", good, "out.bmp"},
      {"--size", "10x10", "--caption", "Hi", "--caption-pos", "9", good, "out.bmp"},
      {"--size", "10x10", "--caption-pos", "1", good, "out.bmp"},
      {"--size", "10x10", "--bogus", good, "out.bmp"},
      {"--size", "10x10", folder_ / "empty.jpg", "out.bmp"},
      {"--size", "10x10", "--last", folder_ / "missing.gif", good, "out.bmp"},
      {"--size", "10x10", good, folder_ / "no/such/folder/out.bmp"},
  };
  for (const auto& arguments : cases) {
    const ProcessResult result = Prepare(arguments);
    EXPECT_EQ(result.exitCode, 2) << arguments.back();
    // Exactly one newline in stderr means the answer is a single line.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  }
}

}  // namespace
}  // namespace imagesaver::test
