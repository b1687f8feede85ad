// "cmake --install" into a temporary DESTDIR: the programs, the decoder library in its private folder, the
// man pages; the installed tool makes a saver and the installed saver runs it, finding its decoder library
// from there.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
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

// Whether the running process has that file mapped, by the kernel's own list of its mappings.
bool HasMapped(pid_t process, const fs::path& file) {
  std::istringstream maps(ReadFile("/proc/" + std::to_string(process) + "/maps"));
  for (std::string line; std::getline(maps, line);) {
    if (line.ends_with(" " + file.string())) return true;
  }
  return false;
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
  const pid_t running = session.Launch({saver, "/s"}, {{"XDG_RUNTIME_DIR", folder / "runtime"},
                                                       {"XDG_CONFIG_HOME", folder / "config"},
                                                       {"MPEGDLL_OUTPUT", "test"},
                                                       {"IMAGESAVER_DEBUG", "1"}});
  ASSERT_GT(running, 0);
  EXPECT_TRUE(WaitFor([&] { return Shows(x, QPoint(512, 384), kShowColours[2]); })) << "no picture shows";
  if (tone) {
    // Why a track did not play shows in the saver's own "absorbed:" lines above a failure.
    EXPECT_TRUE(WaitFor([&] { return HasMapped(running, fs::canonical(library)); }))
        << "the installed saver did not open " << library;
  }
  ASSERT_TRUE(session.PressKey("a"));
  EXPECT_EQ(session.WaitForExit(running), 0);
}

}  // namespace
}  // namespace imagesaver::test
