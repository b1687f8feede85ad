// Frames drawn with the restore limited to what the previous frame wrote, against frames drawn with the
// whole snapshot restored: identical for every effect of the catalogue; the written area a frame reports
// covers every pixel that differs from the snapshot, and its changed area every pixel that differs from the
// frame before.
#include <gtest/gtest.h>

#include <vector>

#include "platform/random.h"
#include "raster/bitmap.h"
#include "raster/blit.h"
#include "support/coded_picture.h"
#include "transition/effect_catalogue.h"
#include "transition/effect_frame.h"

namespace imagesaver::transition {
namespace {

using raster::TBitmap;
using raster::TRect;

// An old picture with a different value in every pixel, so that a pixel left unrestored or copied from the
// wrong place shows.
TBitmap PatternedSnapshot(int32_t width, int32_t height) {
  TBitmap bitmap(width, height);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      bitmap.SetPixel(x, y,
                      raster::MakeColor(static_cast<uint8_t>(x * 7 + y), static_cast<uint8_t>(y * 13 + x),
                                        static_cast<uint8_t>(x ^ y)));
    }
  }
  return bitmap;
}

// Progress values of a run: forward frames, a jump back, a reverse run and single frames out of order.
std::vector<int32_t> ProgressRun() {
  std::vector<int32_t> run;
  for (int32_t p = 0; p <= 100; p += 4) run.push_back(p);
  for (int32_t p = 100; p >= 0; p -= 7) run.push_back(p);
  for (int32_t p : {50, 1, 99, 30, 0, 73, 100, 12}) run.push_back(p);
  return run;
}

// Every pixel outside the reported area equals the reference.
void ExpectDifferencesInside(const TBitmap& frame, const TBitmap& reference, const raster::TWrittenArea& area,
                             const char* what) {
  const raster::TRegion region = area.Within(frame.Bounds());
  for (int32_t y = 0; y < frame.Height(); ++y) {
    for (int32_t x = 0; x < frame.Width(); ++x) {
      if (region.Contains({x, y})) continue;
      if (frame.Pixel(x, y) != reference.Pixel(x, y)) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") differs outside the " << what << " area";
        return;
      }
    }
  }
}

TEST(FrameRestoreTest, PartialRestoresGiveTheFramesOfWholeRestoresForEveryEffect) {
  const raster::TSize sizes[] = {{64, 48}, {37, 53}, {3, 2}, {1, 1}};
  for (const raster::TSize size : sizes) {
    const TBitmap snapshot = PatternedSnapshot(size.Width, size.Height);
    const TBitmap picture = test::CodedPicture(size.Width, size.Height);
    for (int index = 1; index <= kEffectCount; ++index) {
      if (!IsEffectAvailable(index)) continue;
      for (const uint16_t step : {uint16_t{4}, uint16_t{1}}) {
        SCOPED_TRACE(testing::Message() << "effect " << index << " on " << size.Width << "x" << size.Height
                                        << ", step " << step);
        TBitmap whole = test::CodedPicture(5, 4);  // stale content of another size
        TBitmap partial = whole;
        TFrameTrack track;
        for (const int32_t progress : ProgressRun()) {
          const TBitmap before = partial;
          // The random effects draw the same numbers in both runs.
          platform::RandomSeed(static_cast<uint64_t>(progress));
          DrawEffectFrame(whole, snapshot, picture, index, step, progress);
          platform::RandomSeed(static_cast<uint64_t>(progress));
          DrawEffectFrame(partial, snapshot, picture, index, step, progress, {}, &track);
          ASSERT_EQ(partial, whole) << "at progress " << progress;
          ExpectDifferencesInside(partial, snapshot, track.Written, "written");
          if (before.Size() == partial.Size())
            ExpectDifferencesInside(partial, before, track.Changed, "changed");
        }
      }
    }
  }
}

// A frame whose restore waits for the effect (and is skipped by an effect that overwrites the whole screen
// from the old content) against the plain order: the snapshot copied into the screen, then the effect.
TEST(FrameRestoreTest, PostponedRestoresGiveTheFramesOfARestoreBeforeTheEffect) {
  const raster::TSize sizes[] = {{64, 48}, {37, 53}, {1, 1}};
  for (const raster::TSize size : sizes) {
    const TBitmap snapshot = PatternedSnapshot(size.Width, size.Height);
    const TBitmap picture = test::CodedPicture(size.Width, size.Height);
    for (int index = 1; index <= kEffectCount; ++index) {
      if (!IsEffectAvailable(index)) continue;
      for (const int32_t progress : {1, 30, 50, 99}) {
        SCOPED_TRACE(testing::Message() << "effect " << index << " on " << size.Width << "x" << size.Height
                                        << " at progress " << progress);
        TBitmap postponed = picture;  // the previous frame's content
        platform::RandomSeed(static_cast<uint64_t>(progress));
        DrawEffectFrame(postponed, snapshot, picture, index, 4, progress);
        TBitmap plain = snapshot;
        platform::RandomSeed(static_cast<uint64_t>(progress));
        const TEffectFrame frame(plain, picture, picture.Bounds(), 4, progress);
        FindEffect(index)->Proc(frame);
        frame.FinishFrame();
        ASSERT_EQ(postponed, plain);
      }
    }
  }
}

// An effect that overwrites only part of the screen: the rest shows the snapshot, whether the restore was
// postponed or deferred, and the frame reports the part it overwrote.
TEST(FrameRestoreTest, OverwritingPartOfTheScreenRestoresTheRest) {
  const TBitmap snapshot = PatternedSnapshot(20, 10);
  const TBitmap picture = test::CodedPicture(20, 10);
  const TRect part{3, 2, 11, 7};
  TBitmap expected = snapshot;
  for (int32_t y = part.Top; y < part.Bottom; ++y) {
    for (int32_t x = part.Left; x < part.Right; ++x) expected.SetPixel(x, y, 0);
  }
  for (const bool deferred : {false, true}) {
    TBitmap screen = picture;
    const auto draw = [&](const TEffectFrame& f) {
      EXPECT_EQ(&f.Old(), &snapshot);
      raster::TBitmap& out = f.OverwriteAll();
      for (int32_t y = part.Top; y < part.Bottom; ++y) {
        for (int32_t x = part.Left; x < part.Right; ++x) out.SetPixel(x, y, 0);
      }
      f.FinishFrame();
      EXPECT_EQ(f.Writes().Within(screen.Bounds()).Extents(), part);
    };
    if (deferred) {
      draw(TEffectFrame(screen, picture, part, 4, 50, snapshot, raster::TRegion(TRect{0, 0, 20, 10})));
    } else {
      draw(TEffectFrame(screen, picture, part, 4, 50, snapshot));
    }
    EXPECT_EQ(screen, expected) << (deferred ? "deferred" : "postponed");
  }
}

TEST(FrameRestoreTest, ARevealChangesItsStripAndAHookOrAMissingEffectCountsAsWritingEverything) {
  const TBitmap snapshot = PatternedSnapshot(20, 10);
  const TBitmap picture = test::CodedPicture(20, 10);
  TBitmap screen;
  TFrameTrack track;
  DrawEffectFrame(screen, snapshot, picture, 5, 4, 0, {}, &track);
  EXPECT_TRUE(track.Written.IsEmpty()) << "progress 0 shows the snapshot alone";
  DrawEffectFrame(screen, snapshot, picture, 5, 4, 40, {}, &track);
  DrawEffectFrame(screen, snapshot, picture, 5, 4, 50, {}, &track);
  EXPECT_EQ(track.Written.Within(screen.Bounds()).Extents(), (TRect{0, 0, 10, 10}))
      << "a reveal writes its part";
  EXPECT_EQ(track.Changed.Within(screen.Bounds()).Extents(), (TRect{8, 0, 10, 10}))
      << "and changes its strip";
  DrawEffectFrame(
      screen, snapshot, picture, 5, 4, 50, [&] { screen.SetPixel(19, 9, 0); }, &track);
  EXPECT_TRUE(track.Written.IsEverything());
  EXPECT_TRUE(track.Changed.IsEverything());
  DrawEffectFrame(screen, snapshot, picture, 0, 4, 50, {}, &track);
  EXPECT_TRUE(track.Written.IsEverything()) << "the caller draws a frame without effect its own way";
  DrawEffectFrame(screen, snapshot, picture, 5, 4, 100, {}, &track);
  EXPECT_TRUE(track.Written.IsEverything());
}

// The frame's own record of what an effect wrote, by how the effect reached the screen.
TEST(FrameRestoreTest, TheFrameRecordsCopiesAndTakesUndeclaredDirectWritesAsEverything) {
  struct Case {
    const char* what;
    void (*draw)(const TEffectFrame& f);
    bool everything;
    TRect extents;
  };
  const Case cases[] = {
      {"nothing", [](const TEffectFrame&) {}, false, {}},
      {"reading the size", [](const TEffectFrame& f) { (void)f.Screen.Bounds(); }, false, {}},
      {"a copy cut to the screen",
       [](const TEffectFrame& f) {
         f.Copy({-5, 2, 4, 30}, {0, 0, 9, 28});
       },
       false,
       {0, 2, 4, 10}},
      {"a reversed copy",
       [](const TEffectFrame& f) {
         f.Copy({8, 6, 3, 1}, {0, 0, 5, 5});
       },
       false,
       {3, 1, 8, 6}},
      {"a region",
       [](const TEffectFrame& f) {
         f.Draw(raster::TRegion(TRect{15, 5, 30, 7}));
       },
       false,
       {15, 5, 20, 7}},
      {"a row written directly", [](const TEffectFrame& f) { f.Screen.Row(3)[0] = 1; }, true, {}},
      {"the bitmap handed to a raster routine",
       [](const TEffectFrame& f) {
         raster::TBitmap& screen = f.Screen;
         screen.SetPixel(0, 0, 1);
       },
       true,
       {}},
      {"a direct write declared",
       [](const TEffectFrame& f) {
         f.Screen.SetPixel(4, 4, 1);
         f.Touch({4, 4, 5, 5});
       },
       false,
       {4, 4, 5, 5}},
  };
  for (const Case& c : cases) {
    TBitmap screen(20, 10);
    const TBitmap picture = test::CodedPicture(20, 10);
    const TEffectFrame frame(screen, picture, picture.Bounds(), 4, 50);
    c.draw(frame);
    const raster::TWrittenArea writes = frame.Writes();
    EXPECT_EQ(writes.IsEverything(), c.everything) << c.what;
    if (!c.everything) {
      EXPECT_EQ(writes.Within(screen.Bounds()).Extents(), c.extents) << c.what;
    }
  }
}

// A deferred restore: an effect that reaches the screen itself sees the snapshot wherever it has not drawn
// yet, and what its copies left uncovered is restored when the frame ends.
TEST(FrameRestoreTest, ADeferredRestoreShowsTheSnapshotToDirectReadsAndCompletesAfterTheEffect) {
  const TBitmap snapshot = PatternedSnapshot(20, 10);
  const TBitmap picture = test::CodedPicture(20, 10);
  TBitmap screen = picture;  // the previous frame drew the whole picture
  const TEffectFrame frame(screen, picture, picture.Bounds(), 4, 50, snapshot,
                           raster::TRegion(TRect{0, 0, 20, 10}));
  frame.Copy({0, 0, 5, 10}, {0, 0, 5, 10});
  EXPECT_EQ(frame.Screen.Pixel(10, 5), snapshot.Pixel(10, 5));
  EXPECT_EQ(frame.Screen.Pixel(2, 5), picture.Pixel(2, 5));
  frame.FinishFrame();
  TBitmap expected = snapshot;
  raster::StretchCopy(expected, {0, 0, 5, 10}, picture, {0, 0, 5, 10});
  EXPECT_EQ(screen, expected);

  TBitmap untouched = picture;
  const TEffectFrame copying(untouched, picture, picture.Bounds(), 4, 50, snapshot,
                             raster::TRegion(TRect{0, 0, 20, 10}));
  copying.Reveal({15, 0, 20, 10});
  copying.FinishFrame();
  expected = snapshot;
  raster::StretchCopy(expected, {15, 0, 20, 10}, picture, {15, 0, 20, 10});
  EXPECT_EQ(untouched, expected);
}

}  // namespace
}  // namespace imagesaver::transition
