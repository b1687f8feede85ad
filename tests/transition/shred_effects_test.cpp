// Effects 65 to 68, 76 to 79 and 100 to 109: every frame within the bounds the jitter allows, the numbers
// drawn in their order (a seeded generator against the bands worked out here), fresh numbers every frame,
// and the band layout at the picture's edges.
#include "transition/effects/shred_effects.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/random.h"
#include "support/coded_picture.h"
#include "transition/effect_extents.h"
#include "transition/effect_test_support.h"
#include "transition/mask_check.h"

namespace imagesaver::test {
namespace {

using raster::TRect;

// One row of the effects' table: A is X or 0, B is Y or 0.
struct TShredRow {
  int Index;
  bool UsesX;
  bool UsesY;
  int HKind;
  int VKind;
};

constexpr TShredRow kShredRows[] = {
    {65, true, false, 1, 0}, {66, true, false, 2, 0}, {67, true, false, 3, 0}, {68, true, false, 4, 0},
    {76, false, true, 0, 1}, {77, false, true, 0, 2}, {78, false, true, 0, 3}, {79, false, true, 0, 4},
    {100, true, true, 1, 1}, {101, true, true, 1, 2}, {102, true, true, 2, 1}, {103, true, true, 2, 2},
    {104, true, true, 1, 3}, {105, true, true, 2, 3}, {106, true, true, 3, 1}, {107, true, true, 3, 2},
    {108, true, true, 3, 3}, {109, true, true, 4, 4},
};

// What one front may cover at `pos` along its axis: Sure where every possible jitter covers the pixel,
// Possible where some jitter does. The jitter of a band's end lies within -(c-1) to c-1; c = length div 7
// while the front is short of full extent, else 0.
struct TReach {
  bool Sure;
  bool Possible;
};

TReach FrontReach(int32_t pos, int32_t extent, int32_t length, int kind) {
  const int32_t c = extent < length ? length / 7 : 0;
  const int32_t m = c > 0 ? c - 1 : 0;
  const auto within = [pos](int32_t low, int32_t high) { return pos >= low && pos < high; };
  const int32_t half = length / 2;
  switch (kind) {
    case 1:
      return {pos >= length - extent + m, pos >= length - extent - m};
    case 2:
      return {pos < extent - m, pos < extent + m};
    case 3:
      return {within((length - extent + m) / 2, half) || within(half, (length + extent - m) / 2),
              within((length - extent - m) / 2, half) || within(half, (length + extent + m) / 2)};
    case 4:
      return {pos >= length - (extent - m) / 2 || pos < (extent - m) / 2,
              pos >= length - (extent + m) / 2 || pos < (extent + m) / 2};
    default:
      return {false, false};
  }
}

struct TShredCase {
  int32_t Width;
  int32_t Height;
  int32_t Progress;
  uint16_t Step;
};

TEST(ShredEffectsTest, FramesStayWithinTheJitterAroundTheFront) {
  // 1024 x 768: bands 8 rows high every 5 rows, 9 columns wide every 5 columns. The tiny and thin pictures
  // and the extreme Steps must draw without fault; Step does not matter to these effects.
  const TShredCase cases[] = {{1024, 768, 37, 4}, {120, 90, 1, 4}, {120, 90, 50, 4},  {120, 90, 99, 4},
                              {61, 83, 64, 4},    {83, 61, 13, 0}, {1, 1, 50, 255},   {3, 700, 50, 4},
                              {700, 3, 99, 255},  {3, 2, 50, 0},   {36, 36, 93, 100}, {7, 5, 1, 4}};
  for (const TShredCase& c : cases) {
    const auto e = transition::CalcEffectExtents({0, 0, c.Width, c.Height}, c.Step, c.Progress);
    for (const TShredRow& row : kShredRows) {
      SCOPED_TRACE(testing::Message()
                   << "effect " << row.Index << " on " << c.Width << "x" << c.Height << " at " << c.Progress
                   << "% (X " << e.ExtentX << ", Y " << e.ExtentY << ")");
      const int32_t a = row.UsesX ? e.ExtentX : 0;
      const int32_t b = row.UsesY ? e.ExtentY : 0;
      const raster::TBitmap frame = DrawCodedFrame(row.Index, c.Width, c.Height, c.Progress, c.Step);
      const auto failures = CheckFrameMask(frame, [&](int32_t x, int32_t y) {
        const TReach h = FrontReach(x, a, e.Width, row.HKind);
        const TReach v = FrontReach(y, b, e.Height, row.VKind);
        if (h.Sure || v.Sure) return TPixelShows::New;
        return h.Possible || v.Possible ? TPixelShows::Either : TPixelShows::Old;
      });
      for (const std::string& failure : failures) ADD_FAILURE() << failure;
    }
  }
}

// The pieces of one front as the bands give them, drawing the numbers band by band in the stated order.
void AddFront(std::vector<TRect>& pieces, int32_t extent, int32_t length, int32_t across, int kind,
              bool columns) {
  if (kind == 0) return;
  const auto add = [&](int32_t from, int32_t t, int32_t to, int32_t b) {
    pieces.push_back(columns ? TRect{t, from, b, to} : TRect{from, t, to, b});
  };
  const int32_t c = extent < length ? length / 7 : 0;
  for (int32_t t = 0; t < across; t += 5) {
    const int32_t b = t + 5 + across % 5;
    const int32_t r1 = platform::Random(c);
    const int32_t r2 = platform::Random(c);
    if (kind == 1) add(length - extent + r1 - r2, t, length, b);
    if (kind == 2) add(0, t, extent + r1 - r2, b);
    if (kind == 3) add((length - extent + r1 - r2) / 2, t, length / 2, b);
    if (kind == 4) add(length - (extent + r1 - r2) / 2, t, length, b);
    if (kind < 3) continue;
    const int32_t r3 = platform::Random(c);
    const int32_t r4 = platform::Random(c);
    if (kind == 3) add(length / 2, t, (length + extent + r3 - r4) / 2, b);
    if (kind == 4) add(0, t, (extent + r3 - r4) / 2, b);
  }
}

TEST(ShredEffectsTest, NumbersAreDrawnBandByBandInTheirOrder) {
  // 103 x 78: both remainders are 3, so the bands overlap. The horizontal front draws first.
  const int32_t w = 103, h = 78, progress = 40;
  const auto e = transition::CalcEffectExtents({0, 0, w, h}, 4, progress);
  for (const TShredRow& row : kShredRows) {
    SCOPED_TRACE(testing::Message() << "effect " << row.Index);
    platform::RandomSeed(20261213 + row.Index);
    std::vector<TRect> pieces;
    AddFront(pieces, row.UsesX ? e.ExtentX : 0, w, h, row.HKind, false);
    AddFront(pieces, row.UsesY ? e.ExtentY : 0, h, w, row.VKind, true);
    platform::RandomSeed(20261213 + row.Index);
    const raster::TBitmap frame = DrawCodedFrame(row.Index, w, h, progress);
    const auto failures = CheckFrameMask(frame, [&](int32_t x, int32_t y) {
      const bool covered = std::ranges::any_of(pieces, [&](const TRect& r) { return r.Contains({x, y}); });
      return covered ? TPixelShows::New : TPixelShows::Old;
    });
    for (const std::string& failure : failures) ADD_FAILURE() << failure;
  }
  platform::Randomize();
}

TEST(ShredEffectsTest, TwoFramesAtTheSameProgressDiffer) {
  for (const int index : {65, 79, 108}) {
    SCOPED_TRACE(testing::Message() << "effect " << index);
    EXPECT_NE(DrawCodedFrame(index, 400, 300, 50), DrawCodedFrame(index, 400, 300, 50));
  }
}

TEST(ShredEffectsTest, BandsOverlapAndTheLastReachesBeyondThePicture) {
  // At full extent there is no jitter. H = 768: bands 8 rows high every 5 rows, the last from 765 to 773;
  // W = 1024: bands 9 columns wide, the last from 1020 to 1029.
  const raster::TRegion rows = effects::BuildShredRegion(1024, 0, 1024, 768, 1, 0);
  EXPECT_EQ(rows.Extents(), (TRect{0, 0, 1024, 773}));
  EXPECT_EQ(rows, raster::TRegion(TRect{0, 0, 1024, 773}));
  EXPECT_EQ(effects::BuildShredRegion(0, 768, 1024, 768, 0, 2).Extents(), (TRect{0, 0, 1029, 768}));
  EXPECT_TRUE(effects::BuildShredRegion(500, 300, 1024, 768, 0, 0).IsEmpty());
}

}  // namespace
}  // namespace imagesaver::test
