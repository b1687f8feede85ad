// The saver hosted in another program's window (XSCREENSAVER_WINDOW) on a private X server: the show fills
// that window and follows its size, takes no grabs, ends cleanly on SIGTERM and with exit code 1 when the
// window is bad or goes away; and every run mode without an X display.
#include <gtest/gtest.h>
#include <signal.h>

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "support/process.h"
#include "support/show_fixture.h"
#include "support/xvfb_session.h"

namespace imagesaver::test {
namespace {

std::string Hex(XWindow window) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%lx", window);
  return text;
}

Environment EnvironmentOf(const EnvChanges& changes) {
  Environment environment;
  for (const auto& [name, value] : changes) environment[name] = value.value_or("");
  return environment;
}

TEST(HostedEndToEnd, FillsTheHostWindowFollowsItsSizeAndEndsOnSigterm) {
  if (NeedsTools()) GTEST_SKIP() << "needs Xvfb and xdotool";
  XvfbSession session;
  ASSERT_TRUE(session.Started());
  XClient x(session.Display());
  // Scrambled pictures, so the temp image file is in play; music on, with silent sound.
  ShowFixture show("ImageEncrypt=1\nPlayMusic=1\n",
                   "[Music]\n" + std::string(IMAGESAVER_SAMPLE_DIR) + "/tune.wav=1\n");
  for (std::size_t i = 0; i < kShowColours.size(); ++i) {
    const std::string path = show.PicturePath(i);
    std::string bytes = ReadFile(path);
    for (char& c : bytes) c = static_cast<char>(c ^ 0xA5);
    WriteFile(path, bytes);
  }
  const XWindow host = x.CreateWindow(QRect(100, 80, 400, 300), qRgb(255, 255, 255), "Host");

  const pid_t saver = show.Launch(session, {"--root"}, {{"XSCREENSAVER_WINDOW", Hex(host)}});
  ASSERT_GT(saver, 0);
  ASSERT_TRUE(WaitFor([&] { return Shows(x, QPoint(300, 230), kShowColours[0]); }))
      << "no picture in the host window";
  const std::vector<XWindow> children = x.Children(host);
  ASSERT_EQ(children.size(), 1u) << "the show is one child window of the host";
  EXPECT_EQ(x.Geometry(children[0]), QRect(100, 80, 400, 300));
  EXPECT_FALSE(x.KeyboardGrabbedElsewhere());
  EXPECT_FALSE(x.PointerGrabbedElsewhere());
  EXPECT_EQ(x.CursorVisible(), true);

  // A key press is the host's business: the show goes on.
  ASSERT_TRUE(session.PressKey("a"));
  EXPECT_TRUE(WaitFor([&] { return Shows(x, QPoint(300, 230), kShowColours[1]); }))
      << "the show does not go on";

  // The host grows: the show follows.
  ASSERT_EQ(session.Run({"xdotool", "windowsize", std::to_string(host), "600", "450"}).exitCode, 0);
  EXPECT_TRUE(WaitFor([&] { return x.Geometry(children[0]) == QRect(100, 80, 600, 450); }))
      << "the show does not follow the host window's size";

  // The host ends this copy and at once starts the next one, which waits for the first to end.
  const pid_t next = show.Launch(session, {"--root"}, {{"XSCREENSAVER_WINDOW", Hex(host)}});
  ASSERT_GT(next, 0);
  QElapsedTimer clock;
  clock.start();
  ASSERT_EQ(kill(saver, SIGTERM), 0);
  EXPECT_EQ(session.WaitForExit(saver, 2s), 0) << "SIGTERM ends the saver with exit code 0";
  EXPECT_LT(clock.elapsed(), 1000);
  EXPECT_TRUE(WaitFor([&] { return Shows(x, QPoint(400, 300), kShowColours[0]); }))
      << "the next copy does not take over";

  ASSERT_EQ(kill(next, SIGTERM), 0);
  EXPECT_EQ(session.WaitForExit(next, 2s), 0);
  for (const auto& entry : std::filesystem::directory_iterator(show.Folder("saver")))
    EXPECT_FALSE(entry.path().filename().string().starts_with("tempimagefile")) << entry.path();
}

TEST(HostedEndToEnd, ABadOrVanishingWindowEndsWithOneLineAndExitCodeOne) {
  if (NeedsTools()) GTEST_SKIP() << "needs Xvfb and xdotool";
  XvfbSession session;
  ASSERT_TRUE(session.Started());
  XClient x(session.Display());
  ShowFixture show;
  struct Case {
    std::string environment;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {"0x7ffff01", {"--root"}},          // no such window
      {"xyz", {}},                        // no number
      {"0x400001", {"-window-id", "0"}},  // no window
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.environment);
    Environment env = EnvironmentOf(show.Env({{"XSCREENSAVER_WINDOW", c.environment}}));
    env["DISPLAY"] = session.Display();
    env["QT_QPA_PLATFORM"] = "xcb";
    std::vector<std::string> argv{show.Program()};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    const ProcessResult result = RunProcess(argv, env, 10s);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.starts_with("imagesaver: ")) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  }

  const XWindow host = x.CreateWindow(QRect(0, 0, 200, 150), qRgb(255, 255, 255), "Host");
  const pid_t saver = show.Launch(session, {}, {{"XSCREENSAVER_WINDOW", std::to_string(host)}});
  ASSERT_TRUE(WaitFor([&] { return Shows(x, QPoint(100, 75), kShowColours[0]); }));
  x.DestroyWindow(host);
  EXPECT_EQ(session.WaitForExit(saver, 3s), 1) << "the window went away";
}

TEST(HostedEndToEnd, WithoutADisplayEveryRunModeSaysSoAndEndsWithExitCodeOne) {
  ShowFixture show;
  const std::vector<std::string> commandLines[] = {{"/s"}, {"/c"}, {}, {"/p", "1234"}, {"/p", "xyz"}};
  const std::optional<std::string> displays[] = {std::nullopt,
                                                 ":64999"};  // unset, and a server that is not there
  for (const auto& display : displays) {
    for (const auto& arguments : commandLines) {
      for (const char* hosted : {"", "0x400001"}) {
        Environment env = EnvironmentOf(show.Env({{"XSCREENSAVER_WINDOW", hosted}}));
        env["DISPLAY"] = display.value_or("");
        env["QT_QPA_PLATFORM"] = "";
        std::vector<std::string> argv{show.Program()};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        const ProcessResult result = RunProcess(argv, env, 10s);
        EXPECT_EQ(result.exitCode, 1) << display.value_or("unset") << " " << argv.size() << " " << hosted;
        EXPECT_EQ(result.err, "imagesaver: no X display: set DISPLAY\n");
      }
    }
  }
}

}  // namespace
}  // namespace imagesaver::test
