// "cmake --install" into a temporary DESTDIR: the programs, the decoder library in its private folder, the
// man pages; the installed tool makes a saver and the installed saver runs it, finding its decoder library
// from there.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/mp3_fixture.h"
#include "support/process.h"
#include "support/show_fixture.h"
#include "support/temp_folder.h"
#include "support/xvfb_session.h"

namespace imagesaver::test {
namespace {

namespace fs = std::filesystem;

// The first file under the folder with that name; empty when there is none.
fs::path FindFile(const fs::path& folder, const std::string& name) {
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.path().filename() == name) return entry.path();
  }
  return {};
}

// The shared objects the dynamic loader's trace files in the folder say it initialised, each with its path
// made canonical.
std::vector<fs::path> LoadedObjects(const fs::path& folder) {
  std::vector<fs::path> objects;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::istringstream trace(ReadFile(entry.path().string()));
    for (std::string line; std::getline(trace, line);) {
      const auto at = line.find("calling init: ");
      if (at == std::string::npos) continue;
      std::error_code ignored;
      objects.push_back(fs::weakly_canonical(line.substr(at + 14), ignored));
    }
  }
  return objects;
}

TEST(InstallEndToEnd, InstalledToolMakesASaverThatRunsWithItsDecoderLibrary) {
  TempFolder folder;
  const fs::path root = folder.Path() / "root";
  const ProcessResult install =
      RunProcess({IMAGESAVER_CMAKE_COMMAND, "--install", IMAGESAVER_BUILD_DIR, "--prefix", "/usr"},
                 {{"DESTDIR", root.string()}}, 120s);
  ASSERT_EQ(install.exitCode, 0) << install.out << install.err;

  const fs::path bin = root / "usr/bin";
  for (const char* file : {"imagesaver", "imagesaver-tool"})
    EXPECT_TRUE(fs::is_regular_file(bin / file)) << file;
  for (const char* page : {"imagesaver.1", "imagesaver-tool.1"})
    EXPECT_TRUE(fs::is_regular_file(root / "usr/share/man/man1" / page)) << page;
  const fs::path library = FindFile(root / "usr", "libmpegdll.so");
  ASSERT_FALSE(library.empty()) << "no decoder library installed";
  EXPECT_NE(library.parent_path(), bin) << "the decoder library lives in a private library folder";

  // The installed tool makes a saver linked to the installed saver.
  fs::create_directories(folder.Path() / "photos");
  fs::create_directories(folder.Path() / "tunes");
  QImage picture(320, 240, QImage::Format_RGB32);
  picture.fill(kShowColours[2]);
  ASSERT_TRUE(picture.save(QString::fromStdString(folder / "photos/one.bmp")));
  const auto tone = MakeMp3Tone(20.0);
  if (tone) fs::copy_file(tone->mp3, folder.Path() / "tunes/tone.mp3");
  std::vector<std::string> newSaver = {(bin / "imagesaver-tool").string(),
                                       "new",
                                       "Installed",
                                       "--pictures",
                                       folder / "photos",
                                       "--into",
                                       folder.Path().string()};
  if (tone) newSaver.insert(newSaver.end(), {"--music", folder / "tunes"});
  const ProcessResult made = RunProcess(newSaver, {{"XDG_CONFIG_HOME", folder / "config"}});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  const std::string saver = folder / "Installed";
  EXPECT_EQ(fs::read_symlink(saver), bin / "imagesaver");

  if (NeedsTools()) GTEST_SKIP() << "needs Xvfb and xdotool";
  XvfbSession session;
  ASSERT_TRUE(session.Started());
  XClient x(session.Display());
  fs::create_directories(folder.Path() / "runtime");
  fs::permissions(folder.Path() / "runtime", fs::perms::owner_all);
  fs::create_directories(folder.Path() / "trace");
  const pid_t running = session.Launch({saver, "/s"}, {{"XDG_RUNTIME_DIR", folder / "runtime"},
                                                       {"XDG_CONFIG_HOME", folder / "config"},
                                                       {"MPEGDLL_OUTPUT", "test"},
                                                       {"LD_DEBUG", "files"},
                                                       {"LD_DEBUG_OUTPUT", folder / "trace/ld"}});
  ASSERT_GT(running, 0);
  EXPECT_TRUE(WaitFor([&] { return Shows(x, QPoint(512, 384), kShowColours[2]); })) << "no picture shows";
  if (tone) {
    EXPECT_TRUE(WaitFor([&] {
      const auto objects = LoadedObjects(folder.Path() / "trace");
      return std::find(objects.begin(), objects.end(), fs::canonical(library)) != objects.end();
    })) << "the installed saver did not open "
        << library;
  }
  ASSERT_TRUE(session.PressKey("a"));
  EXPECT_EQ(session.WaitForExit(running), 0);
}

}  // namespace
}  // namespace imagesaver::test
