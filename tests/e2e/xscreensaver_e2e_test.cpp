// The saver under the real host screensaver daemon (xscreensaver) on a private X server: a test home whose
// ~/.xscreensaver names a saver made from the sample show; the daemon's activation shows the show's first
// picture, and its deactivation ends our process within a second, leaving nothing behind. The daemon
// launches no programs as root, so it runs as the unprivileged user "nobody".
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QImage>
#include <filesystem>

#include "support/process.h"
#include "support/show_fixture.h"
#include "support/temp_folder.h"
#include "support/xvfb_session.h"

namespace imagesaver::test {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// The command run as the unprivileged user when the test runs as root.
std::vector<std::string> AsNobody(std::vector<std::string> command) {
  if (getuid() != 0) return command;
  command.insert(command.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
  return command;
}

void ChownTree(const fs::path& root, uid_t user) {
  if (getuid() != 0) return;
  ASSERT_EQ(lchown(root.c_str(), user, user), 0);
  for (const auto& entry : fs::recursive_directory_iterator(root))
    ASSERT_EQ(lchown(entry.path().c_str(), user, user), 0);
}

// The running copies of the built saver program that the daemon started (they carry the test home in
// their environment): their process ids.
std::vector<pid_t> SaverProcesses(const fs::path& home) {
  std::vector<pid_t> found;
  const fs::path program = fs::canonical(BinPath("imagesaver"));
  std::string mark = "HOME=" + home.string();
  mark.push_back('\0');
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code error;
    const fs::path exe = fs::read_symlink(entry.path() / "exe", error);
    if (error || exe != program) continue;
    if (('\0' + ReadFile((entry.path() / "environ").string())).find('\0' + mark) == std::string::npos)
      continue;
    // A process that has ended but is not yet reaped no longer counts.
    const std::string stat = ReadFile((entry.path() / "stat").string());
    const auto close = stat.rfind(')');
    if (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z') continue;
    found.push_back(std::stoi(name));
  }
  return found;
}

TEST(XScreenSaverEndToEnd, ActivateShowsTheSampleShowAndDeactivateEndsIt) {
  if (NeedsTools() || !ProgramAvailable("xscreensaver") || !ProgramAvailable("xscreensaver-command") ||
      (getuid() == 0 && !ProgramAvailable("setpriv")))
    GTEST_SKIP() << "needs Xvfb, xdotool, xscreensaver and setpriv";
  TempFolder folder;
  fs::permissions(folder.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
  const fs::path home = folder.Path() / "home";
  const fs::path savers = home / "savers";
  fs::create_directories(home / "runtime");
  fs::permissions(home / "runtime", fs::perms::owner_all);
  fs::copy(IMAGESAVER_SAMPLE_DIR, savers, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  const fs::path saver = savers / "Sample Show";
  WriteFile(
      (home / ".xscreensaver").string(),
      "timeout: 0:30:00\nlock: False\nmode: one\nselected: 0\nsplash: False\nfade: False\nunfade: False\n"
      "programs: \"Sample Show\" \"" +
          saver.string() + "\" --root \\n\n");
  ChownTree(home, kNobody);

  // What the show's first picture looks like on this screen, as the tool prepares it.
  const std::string expectedPath = folder / "expected.bmp";
  const ProcessResult prepared =
      RunProcess({BinPath("imagesaver-tool"), "prepare", "--size", "1024x768", "--color", "3355443",
                  (savers / "welcome.jpg").string(), expectedPath});
  ASSERT_EQ(prepared.exitCode, 0) << prepared.err;
  const QImage expected(QString::fromStdString(expectedPath));
  ASSERT_FALSE(expected.isNull());

  XvfbSession session;
  ASSERT_TRUE(session.Started());
  XClient x(session.Display());
  const EnvChanges env = {{"HOME", home.string()},
                          {"XDG_RUNTIME_DIR", (home / "runtime").string()},
                          {"XDG_CONFIG_HOME", (home / ".config").string()},
                          {"IMAGESAVER_AUDIO_SINK", "fakesink"},
                          {"MPEGDLL_OUTPUT", "test"}};
  ASSERT_GT(session.Launch(AsNobody({"xscreensaver", "--no-splash"}), env), 0);
  ASSERT_TRUE(WaitFor([&] {
    return session.Run(AsNobody({"xscreensaver-command", "-activate"})).exitCode == 0;
  })) << "the daemon does not take commands";

  // The show centres the picture on the screen; its upper part (the caption stands at the bottom) shows
  // the prepared picture (a few points on the edges of its lettering may differ by a pixel's shift).
  const QPoint offset((1024 - expected.width()) / 2, (768 - expected.height()) / 2);
  const auto showsFirstPicture = [&] {
    const QImage shot = x.Grab(QRect(offset, expected.size()));
    if (shot.isNull()) return false;
    int points = 0, same = 0;
    for (int y = 10; y < expected.height() * 6 / 10; y += 23) {
      for (int x0 = 10; x0 < expected.width() - 10; x0 += 37, ++points)
        same += SimilarColour(shot.pixel(x0, y), expected.pixel(x0, y), 40) ? 1 : 0;
    }
    return same * 10 >= points * 9;
  };
  EXPECT_TRUE(WaitFor(showsFirstPicture, 15s)) << "the screen does not show the show's first picture";
  const std::vector<pid_t> running = SaverProcesses(home);
  ASSERT_EQ(running.size(), 1u) << "the daemon runs one copy of the saver";

  ASSERT_EQ(session.Run(AsNobody({"xscreensaver-command", "-deactivate"})).exitCode, 0);
  QElapsedTimer clock;
  clock.start();
  EXPECT_TRUE(WaitFor([&] { return SaverProcesses(home).empty(); }, 3s))
      << "the saver goes on after the daemon ended it";
  EXPECT_LT(clock.elapsed(), 1000) << "the saver took too long to end";
  for (const auto& entry : fs::directory_iterator(savers))
    EXPECT_FALSE(entry.path().filename().string().starts_with("tempimagefile")) << entry.path();
  session.Run(AsNobody({"xscreensaver-command", "-exit"}));
}

}  // namespace
}  // namespace imagesaver::test
