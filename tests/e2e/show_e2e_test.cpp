// The full-screen saver end to end on a private X server: the first picture, the input grabs, the exit
// rules driven with xdotool, a second copy, the password verifier, the focus given back, and two monitors.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <algorithm>
#include <functional>
#include <thread>

#include "support/show_fixture.h"
#include "support/xvfb_session.h"

namespace imagesaver::test {
namespace {

const QPoint kCentre(512, 384);  // of the 1024 x 768 screen

// One of the fixture pictures, whichever the show has come to.
bool ShowsAPicture(const XClient& x, QPoint point) {
  const QRgb shown = x.PixelAt(point.x(), point.y());
  return std::any_of(kShowColours.begin(), kShowColours.end(),
                     [&](const QColor& colour) { return SimilarColour(shown, colour.rgb()); });
}

// The saver takes input once it holds the keyboard and the pointer.
bool HoldsInput(const XClient& x) {
  return x.KeyboardGrabbedElsewhere() && x.PointerGrabbedElsewhere();
}

bool Running(XvfbSession& session, pid_t program) {
  return !session.WaitForExit(program, 0ms).has_value();
}

TEST(ShowEndToEnd, FirstPictureInputHeldSecondCopyEndsAndTheFocusComesBack) {
  if (NeedsTools()) GTEST_SKIP() << "needs Xvfb and xdotool";
  XvfbSession session;
  ASSERT_TRUE(session.Started());
  XClient x(session.Display());
  ShowFixture show;

  // A window of the desktop has the focus when the saver starts.
  const XWindow desk = x.CreateWindow(QRect(50, 50, 300, 200), qRgb(250, 250, 250), "Desk");
  x.SetFocus(desk);
  ASSERT_EQ(x.Focus(), desk);

  QElapsedTimer clock;
  clock.start();
  const pid_t saver = show.Launch(session, {"/s"});
  ASSERT_GT(saver, 0);
  ASSERT_TRUE(WaitFor([&] { return Shows(x, kCentre, kShowColours[0]); }))
      << "the first picture never showed";
  RecordProperty("first_picture_ms", static_cast<int>(clock.elapsed()));
  ASSERT_TRUE(WaitFor([&] { return HoldsInput(x); }))
      << "the saver does not hold the keyboard and the pointer";

  // Borderless over the whole screen, above every other window.
  const auto window = session.FindWindow("^Test Show$");
  ASSERT_TRUE(window.has_value());
  const XWindow saverWindow = std::stoul(*window);
  EXPECT_EQ(x.Geometry(saverWindow), QRect(0, 0, 1024, 768));
  EXPECT_EQ(x.Children(x.Root()).back(), saverWindow);
  // The whole screen is black around the picture, and the cursor is hidden.
  EXPECT_TRUE(Shows(x, QPoint(5, 5), Qt::black));
  EXPECT_EQ(x.CursorVisible(), false);

  // A second copy ends at once and leaves the first one running.
  const pid_t second = show.Launch(session, {"/s"});
  EXPECT_EQ(session.WaitForExit(second, 5s), 0);
  EXPECT_TRUE(Running(session, saver));

  // The show goes on to the next picture.
  EXPECT_TRUE(WaitFor([&] { return Shows(x, kCentre, kShowColours[1]); })) << "no second picture";

  x.SetFocus(x.Root());
  ASSERT_TRUE(session.PressKey("a"));
  ASSERT_EQ(session.WaitForExit(saver), 0);
  EXPECT_FALSE(x.KeyboardGrabbedElsewhere()) << "the keyboard is let go at the end";
  EXPECT_FALSE(x.PointerGrabbedElsewhere()) << "the pointer is let go at the end";
  EXPECT_EQ(x.Focus(), desk) << "the window that had the focus gets it back";
  EXPECT_EQ(x.CursorVisible(), true);
}

// One saver run: input that must not end it, then input that must.
struct Input {
  enum Kind { Key, Click, Moves, Pause } kind;
  std::string key;
  int value = 0;
};
Input Key(std::string key) {
  return {Input::Key, std::move(key)};
}
Input Click(int button) {
  return {Input::Click, "", button};
}
Input Moves(int count) {
  return {Input::Moves, "", count};
}
Input Pause(int ms) {
  return {Input::Pause, "", ms};
}

bool Give(XvfbSession& session, const Input& input) {
  switch (input.kind) {
    case Input::Key:
      return session.PressKey(input.key);
    case Input::Click:
      return session.Click(input.value);
    case Input::Moves:
      return session.MovePointer(input.value, 20);
    case Input::Pause:
      std::this_thread::sleep_for(std::chrono::milliseconds(input.value));
      return true;
  }
  return false;
}

TEST(ShowEndToEnd, ExitRules) {
  if (NeedsTools()) GTEST_SKIP() << "needs Xvfb and xdotool";
  struct Case {
    std::string name;
    std::string setKeys;
    std::vector<Input> harmless;
    Input ending;
  };
  // A burst of 100 moves in about 1.5 s brings more than 20 into one 3-second period of the mouse timer,
  // wherever its ticks fall, even if it took three times as long.
  const std::vector<Case> cases = {
      {"defaults, a key", "", {Click(2), Moves(100)}, Key("a")},
      {"defaults, left button", "", {}, Click(1)},
      {"defaults, right button", "", {}, Click(3)},
      {"no key press", "KeyboardPress=0\n", {Key("a"), Key("Escape")}, Click(1)},
      {"only Escape",
       "OnlyEscKeyExit=1\nMouseMove=1\n",
       {Key("a"), Click(1), Click(3), Moves(100)},
       Key("Escape")},
      {"cursor shown",
       "ShowCursor=1\nKeyboardPress=0\nMouseMove=1\n",
       {Click(1), Click(3), Moves(100)},
       Key("a")},
      {"mouse moves", "MouseMove=1\n", {Moves(15), Pause(3300), Moves(15)}, Moves(100)},
      {"no exit event", "MousePress=0\nKeyboardPress=0\n", {Click(1), Moves(100)}, Key("x")},
  };
  XvfbSession session;
  ASSERT_TRUE(session.Started());
  XClient x(session.Display());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShowFixture show(c.setKeys);
    const pid_t saver = show.Launch(session, {"/s"});
    ASSERT_GT(saver, 0);
    ASSERT_TRUE(WaitFor([&] { return ShowsAPicture(x, kCentre) && HoldsInput(x); }));
    EXPECT_EQ(x.CursorVisible(), c.setKeys.find("ShowCursor=1") != std::string::npos);
    for (const Input& input : c.harmless) ASSERT_TRUE(Give(session, input));
    // Input already given is handled in order; this long is ample for it to have ended the saver.
    if (!c.harmless.empty()) {
      std::this_thread::sleep_for(700ms);
      EXPECT_TRUE(Running(session, saver)) << "ended by input that must not end it";
    }
    ASSERT_TRUE(Give(session, c.ending));
    EXPECT_EQ(session.WaitForExit(saver), 0) << "not ended by input that must end it";
  }
}

// A zero-length JPEG and a PNG whose header claims 60000 x 60000 pixels, as the Pictures entries of them.
class UnreadablePictures {
 public:
  UnreadablePictures() {
    WriteFile(folder_ / "empty.jpg", "");
    WriteFile(folder_ / "huge.png",
              std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\xea\x60\0\0\xea\x60\x08\x02\0\0\0", 29));
  }
  std::string Entries() const { return folder_ / "empty.jpg" + "=1\n" + folder_ / "huge.png" + "=1\n"; }
  std::string Folder(std::string_view name) const { return folder_ / name; }

 private:
  TempFolder folder_;
};

TEST(ShowEndToEnd, UnreadableFirstPicturesAreSkipped) {
  if (NeedsTools()) GTEST_SKIP() << "needs Xvfb and xdotool";
  const UnreadablePictures unreadable;
  QImage good(320, 240, QImage::Format_RGB32);
  good.fill(kShowColours[1]);
  good.save(QString::fromStdString(unreadable.Folder("good.bmp")), "BMP");
  XvfbSession session;
  ASSERT_TRUE(session.Started());
  XClient x(session.Display());
  ShowFixture show("", "[Pictures]\n" + unreadable.Entries() + unreadable.Folder("good.bmp") + "=1\n", {});
  const pid_t saver = show.Launch(session, {"/s"});
  ASSERT_GT(saver, 0);
  EXPECT_TRUE(WaitFor([&] { return Shows(x, kCentre, kShowColours[1]); }));
  ASSERT_TRUE(session.PressKey("a"));
  EXPECT_EQ(session.WaitForExit(saver), 0);
}

TEST(ShowEndToEnd, ExitRulesHoldWhileTheShowStandsStill) {
  if (NeedsTools()) GTEST_SKIP() << "needs Xvfb and xdotool";
  struct Case {
    std::string name;
    std::string pictures;
  };
  // No picture can be loaded: the screen stays black, and a key still ends the saver.
  const UnreadablePictures unreadable;
  const std::vector<Case> cases = {
      {"empty list", "[Pictures]\n"},
      {"missing file and an address", "[Pictures]\n/nonexistent/gone.bmp=1\nhttp://example.com/a.jpg=1\n"},
      {"unreadable files", "[Pictures]\n" + unreadable.Entries()},
  };
  XvfbSession session;
  ASSERT_TRUE(session.Started());
  XClient x(session.Display());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShowFixture show("", c.pictures, {});
    const pid_t saver = show.Launch(session, {"/s"});
    ASSERT_GT(saver, 0);
    ASSERT_TRUE(WaitFor([&] { return HoldsInput(x); }));
    ASSERT_TRUE(WaitFor([&] { return Shows(x, kCentre, Qt::black) && Shows(x, QPoint(5, 5), Qt::black); }));
    std::this_thread::sleep_for(1500ms);  // past the first tick and one interval
    EXPECT_TRUE(Shows(x, kCentre, Qt::black));
    EXPECT_TRUE(Running(session, saver));
    ASSERT_TRUE(session.PressKey("a"));
    EXPECT_EQ(session.WaitForExit(saver), 0);
  }
}

TEST(ShowEndToEnd, PasswordVerifierDecidesTheExit) {
  if (NeedsTools()) GTEST_SKIP() << "needs Xvfb and xdotool";
  XvfbSession session;
  ASSERT_TRUE(session.Started());
  XClient x(session.Display());
  ShowFixture show;
  show.WriteRegistry("[Control Panel\\desktop]\nScreenSaveUsePassword=1\n");
  const std::string answer = show.Folder("answer"), record = show.Folder("record");
  WriteFile(answer, "0");
  const pid_t saver =
      show.Launch(session, {"/s"}, {{"VERIFY_PWD_ANSWER_FILE", answer}, {"VERIFY_PWD_RECORD_FILE", record}});
  ASSERT_GT(saver, 0);
  ASSERT_TRUE(WaitFor([&] { return ShowsAPicture(x, kCentre) && HoldsInput(x); }));
  const auto window = session.FindWindow("^Test Show$");
  ASSERT_TRUE(window.has_value());
  const XWindow saverWindow = std::stoul(*window);

  // Another window comes up over the saver (as the password dialog would); a wrong password puts the
  // saver back on top, holding the input again.
  const XWindow other = x.CreateWindow(QRect(0, 0, 200, 100), qRgb(250, 250, 250), "Other");
  ASSERT_EQ(x.Children(x.Root()).back(), other);
  ASSERT_TRUE(session.PressKey("a"));
  ASSERT_TRUE(WaitFor([&] { return !ReadFile(record).empty(); })) << "the verifier was not called";
  EXPECT_EQ(ReadFile(record), std::to_string(saverWindow) + "\n") << "called with the saver's window";
  EXPECT_TRUE(WaitFor([&] { return x.Children(x.Root()).back() == saverWindow; })) << "not back on top";
  EXPECT_TRUE(WaitFor([&] { return HoldsInput(x); }));
  EXPECT_EQ(x.CursorVisible(), false) << "the cursor is hidden again";
  EXPECT_TRUE(Running(session, saver));

  WriteFile(answer, "1");
  ASSERT_TRUE(session.PressKey("a"));
  EXPECT_EQ(session.WaitForExit(saver), 0);
  EXPECT_EQ(ReadFile(record), std::to_string(saverWindow) + "\n" + std::to_string(saverWindow) + "\n");
}

TEST(ShowEndToEnd, TwoMonitors) {
  if (NeedsTools() || !ProgramAvailable("xrandr")) GTEST_SKIP() << "needs Xvfb, xdotool and xrandr";
  XvfbSession session({QSize(1024, 768), QSize(1280, 1024)});
  ASSERT_TRUE(session.Started()) << "no X server with two monitors";
  XClient x(session.Display());

  // The same show on both: the cover window scales what the primary monitor shows to 1280 x 1024, so the
  // 320 x 240 picture centred at (352, 264) covers (440, 352) to (840, 672) there. Each picture stands 3 s.
  {
    ShowFixture show("ImageInterval=3\n");
    const pid_t saver = show.Launch(session, {"/s"});
    ASSERT_GT(saver, 0);
    ASSERT_TRUE(WaitFor([&] { return Shows(x, kCentre, kShowColours[0]) && HoldsInput(x); }));
    const QPoint coverCentre(1024 + 640, 512);
    // Once the first transition has drawn the whole picture, corners inside red, just outside black.
    const auto mirrored = [&] {
      return Shows(x, coverCentre, kShowColours[0]) && Shows(x, QPoint(1024 + 445, 357), kShowColours[0]) &&
             Shows(x, QPoint(1024 + 835, 667), kShowColours[0]) &&
             Shows(x, QPoint(1024 + 430, 342), Qt::black) && Shows(x, QPoint(1024 + 850, 682), Qt::black);
    };
    EXPECT_TRUE(WaitFor(mirrored)) << "the cover window does not mirror the show scaled to its size";
    // The mirror follows the show.
    EXPECT_TRUE(WaitFor([&] { return Shows(x, coverCentre, kShowColours[1]); })) << "the mirror stands still";
    // A click on the further monitor ends the saver as well.
    ASSERT_EQ(session.Run({"xdotool", "mousemove", "1700", "600", "click", "1"}).exitCode, 0);
    EXPECT_EQ(session.WaitForExit(saver), 0);
  }
  // One window across both monitors, as high as the primary one, the picture in its middle.
  {
    ShowFixture show("ImageSameMonitor=0\n");
    const pid_t saver = show.Launch(session, {"/s"});
    ASSERT_GT(saver, 0);
    ASSERT_TRUE(WaitFor([&] { return Shows(x, QPoint(1152, 384), kShowColours[0]) && HoldsInput(x); }));
    const auto window = session.FindWindow("^Test Show$");
    ASSERT_TRUE(window.has_value());
    EXPECT_EQ(x.Geometry(std::stoul(*window)), QRect(0, 0, 2304, 768));
    EXPECT_TRUE(Shows(x, QPoint(5, 5), Qt::black));
    EXPECT_TRUE(Shows(x, QPoint(2300, 760), Qt::black));
    ASSERT_TRUE(session.PressKey("a"));
    EXPECT_EQ(session.WaitForExit(saver), 0);
  }
}

}  // namespace
}  // namespace imagesaver::test
