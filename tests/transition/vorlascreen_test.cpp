// The transition control: frame sequences, reverse, stop, manual mode, destruction while running,
// painting modes and what a frame repaints.
#include "transition/vorlascreen.h"

#include <gtest/gtest.h>

#include <QBackingStore>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWindow>
#include <stdexcept>
#include <vector>

#include "raster/blit.h"
#include "transition/bitmap_image.h"
#include "transition/effect_frame.h"

namespace imagesaver::transition {
namespace {

using raster::MakeColor;
using raster::TBitmap;
using raster::TRect;

constexpr raster::TColor kOld = MakeColor(200, 0, 0);
constexpr raster::TColor kNew = MakeColor(0, 0, 200);
constexpr raster::TColor kBack = MakeColor(0, 90, 0);

// Every fixture bitmap is one plain colour, so a whole screen can be compared with == against
// another Solid of the expected colour.
TBitmap Solid(int32_t width, int32_t height, raster::TColor colour) {
  TBitmap bitmap(width, height);
  raster::FillRect(bitmap, bitmap.Bounds(), colour);
  return bitmap;
}

// A control that records the areas it paints.
class RecordingScreen : public TVorlascreen {
 public:
  using TVorlascreen::TVorlascreen;
  // Every area handed to Paint, in call order; tests clear it just before the step they measure.
  std::vector<QRect> painted;

 protected:
  // Records the area, then forwards to the base so real drawing still happens and the window keeps
  // matching the screen bitmap.
  void Paint(const QRect& area) override {
    painted.push_back(area);
    TVorlascreen::Paint(area);
  }
};

class VorlascreenTest : public ::testing::Test {
 protected:
  // A fixed 200 x 100 size without auto size lets 200 x 100 pictures fill the control exactly.
  // Zero delay and no thread let the tests read the full progress list right after Execute
  // returns.
  VorlascreenTest() {
    control_.SetAutoSize(false);
    control_.resize(200, 100);
    control_.SetColor(kBack);
    control_.SetDelay(0);
    control_.SetThreaded(false);
    // Logs the Progress value at each report; the tests compare the whole list with expected
    // sequences.
    control_.OnProgress = [this](TCustomVorlascreen* sender) { progress_.push_back(sender->Progress()); };
    control_.OnComplete = [this](TCustomVorlascreen*) { ++completed_; };
    control_.show();
    // Waiting until the window is exposed lets paints reach the backing store. The settle and the
    // clear that follow drop the first show's paints, so each test sees only its own.
    WaitFor([this] { return control_.windowHandle() && control_.windowHandle()->isExposed(); });
    Settle();
    control_.painted.clear();
  }

  // Lets pending events run for a moment.
  static void Settle() {
    // Always runs the full 150 ms, whether or not events are pending.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 150) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }

  // Runs the event loop until the condition holds or five seconds pass.
  template <typename Condition>
  bool WaitFor(Condition condition) {
    QElapsedTimer timer;
    timer.start();
    // Polls in 10 ms event slices with a 1 ms sleep between, so a threaded transition can post its
    // frames.
    while (!condition() && timer.elapsed() < 5000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(1);
    }
    // Checks once more after the loop, so a condition that turns true right at the deadline still
    // counts.
    return condition();
  }

  // A style 0 transition gives a known old content on screen and leaves Progress at 100. The
  // records are then emptied so only the transition under test is counted.
  void ShowFirst(raster::TColor colour = kOld) {
    control_.Picture().Assign(Solid(200, 100, colour));
    control_.SetStyle(0);
    control_.Execute();
    progress_.clear();
    completed_ = 0;
  }

  RecordingScreen control_;
  std::vector<int> progress_;
  int completed_ = 0;
};

// Steps from `from` while short of `to`, then always appends `to`. Range(4, 100, 4) gives 4, 8,
// ..., 96, 100, which is 25 values. Range(0, 100, 10) gives 11 values.
std::vector<int> Range(int from, int to, int step) {
  std::vector<int> values;
  for (int v = from; step > 0 ? v < to : v > to; v += step) values.push_back(v);
  values.push_back(to);
  return values;
}

TEST_F(VorlascreenTest, StepIsKeptBetweenOneAndAHundred) {
  // Each pair is a value set and the value read back: 0 is raised to 1 and 250 is lowered to 100.
  const std::pair<int, int> cases[] = {{0, 1}, {4, 4}, {100, 100}, {250, 100}};
  for (const auto& [set, stored] : cases) {
    control_.SetStep(set);
    EXPECT_EQ(control_.Step(), stored) << set;
  }
}

TEST_F(VorlascreenTest, FramesFollowTheStepAndTheFirstTransitionDrawsNoFrameZero) {
  control_.SetStyle(1);
  control_.Picture().Assign(Solid(200, 100, kOld));
  control_.Execute();
  // No SetStep has been called, so this sequence shows a step of 4.
  EXPECT_EQ(progress_, Range(4, 100, 4));  // 25 frames; Progress was 0 already
  EXPECT_EQ(completed_, 1);
  EXPECT_FALSE(control_.Busy());

  progress_.clear();
  // Progress stands at 100 now, so this run starts with a frame at 0. 30, 60 and 90 follow, and
  // the last step is cut to 100.
  control_.SetStep(30);
  control_.Picture().Assign(Solid(200, 100, kNew));
  control_.Execute();
  EXPECT_EQ(progress_, (std::vector<int>{0, 30, 60, 90, 100}));
  EXPECT_EQ(completed_, 2);
  EXPECT_EQ(control_.ScreenBitmap(), Solid(200, 100, kNew));
}

TEST_F(VorlascreenTest, ReverseRunsBackToTheOldContent) {
  ShowFirst();
  control_.SetReverse(true);
  control_.SetStyle(1);
  control_.SetStep(25);
  control_.Picture().Assign(Solid(200, 100, kNew));
  control_.Execute();
  // The previous transition ended at 100, so this one draws no frame at 100 first.
  EXPECT_EQ(progress_, (std::vector<int>{75, 50, 25, 0}));
  EXPECT_EQ(completed_, 1);
  // Running backwards ends on the old content, not the new picture.
  EXPECT_EQ(control_.ScreenBitmap(), Solid(200, 100, kOld));

  // Now Progress stands at 0: the next reverse transition first shows the whole new picture.
  progress_.clear();
  std::vector<TBitmap> frames;
  // Keeps a copy of each screen, so the first frame of the run can be checked after it ends.
  control_.OnAfterNewFrame = [&](TCustomVorlascreen*, TBitmap&, TBitmap& screen) {
    frames.push_back(screen);
  };
  control_.Execute();
  EXPECT_EQ(progress_, (std::vector<int>{100, 75, 50, 25, 0}));
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(frames.front(), Solid(200, 100, kNew));
}

TEST_F(VorlascreenTest, StyleZeroShowsTheWholePictureInOneFrame) {
  ShowFirst();
  control_.SetStyle(0);
  control_.Picture().Assign(Solid(200, 100, kNew));
  control_.Execute();
  EXPECT_EQ(progress_, (std::vector<int>{0, 100}));
  EXPECT_EQ(completed_, 1);
  EXPECT_EQ(control_.ScreenBitmap(), Solid(200, 100, kNew));
}

// In manual mode Execute leaves the control busy without stepping. SetProgress then draws exactly
// the one frame asked for.
TEST_F(VorlascreenTest, EachFrameIsTheEffectOverTheOldContent) {
  ShowFirst();
  TBitmap picture(200, 100);
  for (int32_t y = 0; y < 100; ++y) {
    // A gradient gives every pixel its own colour, so a misplaced pixel cannot match by chance.
    for (int32_t x = 0; x < 200; ++x) picture.SetPixel(x, y, MakeColor(x, y, 77));
  }
  control_.SetManual(true);
  control_.SetStyle(5);
  control_.Picture().Assign(picture);
  control_.Execute();
  ASSERT_TRUE(control_.Busy());
  control_.SetProgress(48);
  TBitmap expected;
  // The expected frame is built with the same style, step and progress from the old solid colour
  // to the picture.
  DrawEffectFrame(expected, Solid(200, 100, kOld), picture, 5, control_.Step(), 48);
  EXPECT_EQ(control_.ScreenBitmap(), expected);
  control_.Stop();
}

// The image of the control's window, where the picture is painted straight in; null where the platform
// keeps it elsewhere.
const QImage* WindowImage(const QWidget& widget) {
  // Null when there is no backing store, or when its paint device is not a QImage; the test below
  // asserts non-null.
  QBackingStore* store = widget.backingStore();
  QPaintDevice* device = store != nullptr ? store->paintDevice() : nullptr;
  return device != nullptr && device->devType() == QInternal::Image ? static_cast<const QImage*>(device)
                                                                    : nullptr;
}

// Frames convert and paint only what changed since the last one; what the window and the paint buffer show
// must still be the whole screen bitmap after every frame, forward, backward and out of order.
TEST_F(VorlascreenTest, PartialPaintsKeepThePaintBufferEqualToTheScreen) {
  TBitmap picture(200, 100);
  for (int32_t y = 0; y < 100; ++y) {
    for (int32_t x = 0; x < 200; ++x) picture.SetPixel(x, y, MakeColor(x, y, 77));
  }
  // Each style starts from an old colour of its own. A pixel left over from the previous round
  // would then differ from the screen.
  for (const int style : {5, 12, 3, 0}) {
    SCOPED_TRACE(testing::Message() << "style " << style);
    ShowFirst(MakeColor(style, 1, 2));
    control_.SetManual(true);
    control_.SetStyle(static_cast<TShowStyle>(style));
    control_.Picture().Assign(picture);
    control_.Execute();
    ASSERT_TRUE(control_.Busy());
    // The values go backwards, jump ahead and reach 100, so repaints are checked in every
    // direction.
    for (const int progress : {10, 30, 50, 20, 90, 5, 100, 40}) {
      control_.SetProgress(progress);
      const QImage* window = WindowImage(control_);
      ASSERT_NE(window, nullptr);
      // Only the control's rectangle of the window image is compared with the screen bitmap.
      EXPECT_EQ(BitmapFromImage(window->copy(control_.rect())), control_.ScreenBitmap())
          << "the window at progress " << progress;
      EXPECT_EQ(BitmapFromImage(control_.PaintBuffer()), control_.ScreenBitmap())
          << "at progress " << progress;
    }
    control_.Stop();
  }
  // A reveal from the left after 20 % paints the strip between 20 % and 30 %, not the whole picture.
  ShowFirst();
  control_.SetManual(true);
  control_.SetStyle(5);
  control_.Picture().Assign(picture);
  control_.Execute();
  control_.SetProgress(20);
  control_.painted.clear();
  control_.SetProgress(30);
  ASSERT_FALSE(control_.painted.empty());
  // From 20 % to 30 % a left reveal adds about 20 of the 200 columns. A limit of 100 catches a
  // full-width repaint.
  for (const QRect& area : control_.painted) EXPECT_LE(area.width(), 100) << "the whole width repainted";
  control_.Stop();
}

TEST_F(VorlascreenTest, IgnoredCallsChangeNothing) {
  // Each call below is made while it should have no effect. The expectations after them show
  // nothing moved.
  control_.Execute();  // no picture
  EXPECT_FALSE(control_.Busy());
  control_.SetProgress(50);  // not busy
  EXPECT_EQ(control_.Progress(), 0);
  control_.Stop();
  ShowFirst();
  control_.SetManual(true);
  control_.Picture().Assign(Solid(200, 100, kNew));
  control_.Execute();
  control_.Execute();  // while busy
  control_.Clear();    // while busy
  EXPECT_FALSE(control_.ScreenBitmap().IsEmpty());
  // Values above 100 are stored as 100.
  control_.SetProgress(150);
  EXPECT_EQ(control_.Progress(), 100);
  control_.Stop();
  // Clear takes effect only once the transition has stopped.
  control_.Clear();
  EXPECT_TRUE(control_.ScreenBitmap().IsEmpty());
}

TEST_F(VorlascreenTest, ThreadedTransitionStepsOnTheInterfaceThreadAndCompletesOnce) {
  ShowFirst();
  control_.SetThreaded(true);
  control_.SetStyle(3);
  control_.SetStep(10);
  std::vector<bool> onInterfaceThread;
  control_.OnAfterNewFrame = [&](TCustomVorlascreen*, TBitmap&, TBitmap&) {
    onInterfaceThread.push_back(QThread::currentThread() == qApp->thread());
  };
  control_.Picture().Assign(Solid(200, 100, kNew));
  control_.Execute();
  // In threaded mode Execute returns while the transition is still busy.
  EXPECT_TRUE(control_.Busy());
  ASSERT_TRUE(WaitFor([&] { return completed_ > 0; }));
  // Threading can stay true briefly after the completion callback, so the test waits for it
  // separately.
  EXPECT_TRUE(WaitFor([&] { return !control_.Threading(); }));
  EXPECT_EQ(progress_, Range(0, 100, 10));
  EXPECT_EQ(completed_, 1);
  // Zero false entries means every frame handler ran on the application's main thread.
  EXPECT_EQ(std::count(onInterfaceThread.begin(), onInterfaceThread.end(), false), 0);
  EXPECT_EQ(control_.ScreenBitmap(), Solid(200, 100, kNew));
}

TEST_F(VorlascreenTest, AFrameThatThrowsIsAbsorbedAndTheTransitionCompletes) {
  for (const bool threaded : {true, false}) {
    SCOPED_TRACE(threaded ? "threaded" : "in place");
    // Threading is switched off before ShowFirst. Its first picture then shows synchronously even
    // after the threaded round.
    control_.SetThreaded(false);
    ShowFirst();
    control_.SetThreaded(threaded);
    control_.SetStyle(5);
    control_.SetStep(10);
    int frames = 0;
    control_.OnAfterNewFrame = [&](TCustomVorlascreen*, TBitmap&, TBitmap&) {
      // Throws on the second frame only; the remaining frames still have to reach the new picture.
      if (++frames == 2) throw std::runtime_error("a handler fails");
    };
    control_.Picture().Assign(Solid(200, 100, kNew));
    control_.Execute();
    ASSERT_TRUE(WaitFor([&] { return completed_ > 0; }));
    EXPECT_TRUE(WaitFor([&] { return !control_.Threading(); }));
    EXPECT_EQ(completed_, 1);
    EXPECT_EQ(control_.ScreenBitmap(), Solid(200, 100, kNew));
    // The handler captures the loop-local `frames` by reference. Clearing it keeps the next
    // round's ShowFirst from calling it with a dead reference.
    control_.OnAfterNewFrame = nullptr;
  }
}

TEST_F(VorlascreenTest, StopEndsAThreadedTransitionWithoutCompletionAndKeepsTheLastFrame) {
  ShowFirst();
  control_.SetThreaded(true);
  // A 20 ms delay and a step of 1 make about 100 slow frames, so Stop lands mid-way.
  control_.SetDelay(20);
  control_.SetStyle(1);
  control_.SetStep(1);
  control_.Picture().Assign(Solid(200, 100, kNew));
  control_.Execute();
  ASSERT_TRUE(WaitFor([&] { return progress_.size() >= 3; }));
  control_.Stop();
  EXPECT_FALSE(control_.Busy());
  EXPECT_FALSE(control_.Threading());
  const TBitmap last = control_.ScreenBitmap();
  EXPECT_NE(last, Solid(200, 100, kNew));
  EXPECT_NE(last, Solid(200, 100, kOld));
  // After the settle, no queued frame or completion may show up.
  Settle();  // let anything left over run
  EXPECT_EQ(completed_, 0);
  EXPECT_EQ(control_.ScreenBitmap(), last);
}

TEST_F(VorlascreenTest, ManualPausesAThreadedTransitionAndResumesIt) {
  ShowFirst();
  control_.SetThreaded(true);
  control_.SetDelay(10);
  control_.SetStep(2);
  control_.SetStyle(1);
  control_.Picture().Assign(Solid(200, 100, kNew));
  control_.Execute();
  ASSERT_TRUE(WaitFor([&] { return progress_.size() >= 2; }));
  // Turning manual on stops the thread, but the control stays busy and does not complete.
  control_.SetManual(true);
  ASSERT_TRUE(WaitFor([&] { return !control_.Threading(); }));
  EXPECT_TRUE(control_.Busy());
  EXPECT_EQ(completed_, 0);

  control_.SetProgress(100);
  EXPECT_TRUE(control_.Busy());  // stays paused even at the end
  EXPECT_EQ(control_.ScreenBitmap(), Solid(200, 100, kNew));
  control_.SetProgress(50);
  // Resuming from 50 runs on to 100 and completes once.
  control_.SetManual(false);
  ASSERT_TRUE(WaitFor([&] { return completed_ == 1; }));
  EXPECT_FALSE(control_.Busy());
  EXPECT_EQ(progress_.back(), 100);
}

// With no fixture, each control is deleted right after a threaded Execute, five times over. A 1 ms
// delay and step 1 keep the thread running at that moment.
TEST(VorlascreenLifetimeTest, DestroyingDuringAThreadedTransitionWaitsForTheThread) {
  int completed = 0;
  for (int round = 0; round < 5; ++round) {
    auto* control = new TVorlascreen;
    control->SetAutoSize(false);
    control->resize(64, 64);
    control->SetDelay(1);
    control->SetStep(1);
    control->SetStyle(1);
    control->OnComplete = [&](TCustomVorlascreen*) { ++completed; };
    control->show();
    control->Picture().Assign(Solid(64, 64, kNew));
    control->Execute();
    // Lets the threaded transition get under way before the delete.
    QCoreApplication::processEvents();
    delete control;
  }
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 100) QCoreApplication::processEvents();
  // The handler captures a local that outlives the controls. No completion may arrive after a
  // control is destroyed.
  EXPECT_EQ(completed, 0);
}

TEST_F(VorlascreenTest, AFrameRepaintsOnlyThePicturesAreaAndAStandingPictureNothing) {
  control_.SetCenter(true);
  control_.SetStyle(1);
  control_.SetStep(50);
  // Centred, a 100 x 50 picture sits at (50, 25) in the 200 x 100 control. That is the rectangle
  // every painted area must lie inside.
  control_.Picture().Assign(Solid(100, 50, kNew));
  control_.Execute();
  ASSERT_EQ(completed_, 1);
  ASSERT_FALSE(control_.painted.empty());
  for (const QRect& area : control_.painted) EXPECT_TRUE(QRect(50, 25, 100, 50).contains(area)) << area.x();
  control_.painted.clear();
  Settle();
  // Once the transition is over, a standing picture causes no further paints.
  EXPECT_TRUE(control_.painted.empty());
}

TEST_F(VorlascreenTest, PaintComposesBackgroundAndPictureByTheirModes) {
  control_.BgPicture().Assign(Solid(300, 300, kOld));
  control_.SetBgMode(TBackgroundMode::bmCentered);
  control_.SetStyle(0);
  // Not centred, the 50 x 50 picture sits at the top-left. The 300 x 300 background, centred,
  // covers the whole 200 x 100 control around it.
  control_.Picture().Assign(Solid(50, 50, kNew));
  control_.Execute();
  control_.repaint();
  const QImage& shown = control_.PaintBuffer();
  EXPECT_EQ(shown.pixelColor(10, 10), QColor(0, 0, 200));  // the picture at the top-left corner
  EXPECT_EQ(shown.pixelColor(60, 60), QColor(200, 0, 0));  // the larger background, centred, covers the rest
  EXPECT_EQ(shown.pixelColor(199, 99), QColor(200, 0, 0));

  control_.SetBgMode(TBackgroundMode::bmNone);
  control_.SetStretch(true);
  control_.SetStretchFine(true);
  control_.repaint();
  // A square picture stretched proportionally into 200 x 100 covers columns 50..149.
  EXPECT_EQ(control_.PaintBuffer().pixelColor(49, 50), QColor(0, 90, 0));
  EXPECT_EQ(control_.PaintBuffer().pixelColor(50, 50), QColor(0, 0, 200));
  EXPECT_EQ(control_.PaintBuffer().pixelColor(149, 99), QColor(0, 0, 200));
  EXPECT_EQ(control_.PaintBuffer().pixelColor(150, 50), QColor(0, 90, 0));
}

TEST(ProportionalRectTest, FitsTheShapeCentredInTheTarget) {
  // 50 x 50 scales to 100 x 100 and is centred: left = (200 - 100) / 2 = 50.
  EXPECT_EQ(ProportionalRect({0, 0, 50, 50}, {0, 0, 200, 100}), (TRect{50, 0, 150, 100}));
  // 400 x 100 scales to 200 x 50 in the 200 x 200 target. The top is 10 + (200 - 50) / 2 = 85.
  EXPECT_EQ(ProportionalRect({0, 0, 400, 100}, {10, 10, 210, 210}), (TRect{10, 85, 210, 135}));
  // 3 x 2 into 10 x 10 is 10 x 7, and the top is (10 - 7) / 2 = 1 by integer division.
  EXPECT_EQ(ProportionalRect({0, 0, 3, 2}, {0, 0, 10, 10}), (TRect{0, 1, 10, 8}));  // MulDiv rounds 6.67 to 7
}

}  // namespace
}  // namespace imagesaver::transition
