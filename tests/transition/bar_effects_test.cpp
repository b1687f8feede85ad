// Effects 60 to 64, 71 to 75 and 86 to 99: every frame against a mask of the bars worked out pixel by pixel
// from the bands, the snap, the two phases and 99's intersection, plus literal edge cases.
#include "transition/effects/bar_effects.h"

#include <gtest/gtest.h>

#include "support/coded_picture.h"
#include "transition/effect_extents.h"
#include "transition/effect_test_support.h"
#include "transition/mask_check.h"

namespace imagesaver::test {
namespace {

using raster::TPoint;
using raster::TRect;

// Whether the bars of one direction cover a pixel: `along` runs with the bars (0 to length), `across` over
// the bands. Rows 10k to 10k+4 are the first set, 10k+5 to 10k+9 the second.
bool BarCovers(int32_t along, int32_t across, int32_t extent, int32_t length, int32_t snap, int kind) {
  if (kind == 0) return false;
  const bool firstSet = across % 10 < 5;
  const bool fromFar = kind == 1 || kind == 4;  // the second set's edge in the second phase
  if (extent > length) {                        // second phase: the first set is complete
    if (firstSet) return true;
    if (kind == 3) return false;
    return fromFar ? along >= 2 * length - extent : along < extent - length;
  }
  const int32_t bar = extent + snap > length ? length : extent;
  if (kind == 3) return firstSet ? along >= length - bar : along < bar;
  if (!firstSet) return false;
  return kind == 1 || kind == 5 ? along >= length - bar : along < bar;
}

// One row of the effects' table: A = AX * X, B = BY * Y, Snap S or 0.
struct TBarRow {
  int Index;
  int AX;
  int BY;
  bool Snaps;
  int HKind;
  int VKind;
};

constexpr TBarRow kBarRows[] = {
    {60, 2, 0, true, 1, 0},  {61, 2, 0, true, 2, 0},  {62, 2, 0, true, 4, 0},  {63, 2, 0, true, 5, 0},
    {64, 1, 0, false, 3, 0}, {71, 0, 2, true, 0, 1},  {72, 0, 2, true, 0, 2},  {73, 0, 2, true, 0, 4},
    {74, 0, 2, true, 0, 5},  {75, 0, 1, false, 0, 3}, {86, 2, 2, true, 1, 1},  {87, 2, 2, true, 1, 2},
    {88, 2, 2, true, 2, 1},  {89, 2, 2, true, 2, 2},  {90, 2, 2, true, 4, 4},  {91, 2, 2, true, 4, 5},
    {92, 2, 2, true, 5, 4},  {93, 2, 2, true, 5, 5},  {94, 1, 1, true, 1, 3},  {95, 1, 1, true, 2, 3},
    {96, 1, 1, true, 3, 1},  {97, 1, 1, true, 3, 2},  {98, 1, 1, false, 3, 3},
};

bool RowCovers(const TBarRow& row, const transition::TEffectExtents& e, int32_t x, int32_t y) {
  const int32_t snap = row.Snaps ? e.StepExtent : 0;
  return BarCovers(x, y, row.AX * e.ExtentX, e.Width, snap, row.HKind) ||
         BarCovers(y, x, row.BY * e.ExtentY, e.Height, snap, row.VKind);
}

struct TBarCase {
  int32_t Width;
  int32_t Height;
  int32_t Progress;
  uint16_t Step;
};

// The shared frame cases with Step 4, and sizes and Steps that make the bars snap early, reach the second
// phase in one direction only, or leave a band cut off at the picture's edge.
std::vector<TBarCase> BarCases() {
  std::vector<TBarCase> cases;
  for (const TFrameCase& c : FrameCases()) cases.push_back({c.Width, c.Height, c.Progress, 4});
  const TBarCase more[] = {{123, 77, 48, 5}, {123, 77, 47, 5},  {77, 123, 60, 30}, {123, 77, 26, 30},
                           {200, 100, 5, 4}, {200, 100, 30, 4}, {3, 700, 50, 0},   {700, 3, 99, 255},
                           {1, 1, 99, 255},  {3, 700, 1, 255},  {64, 64, 50, 100}, {95, 33, 75, 1}};
  cases.insert(cases.end(), std::begin(more), std::end(more));
  return cases;
}

TEST(BarEffectsTest, FramesShowTheNewPictureExactlyUnderTheBars) {
  for (const TBarCase& c : BarCases()) {
    const auto e = transition::CalcEffectExtents({0, 0, c.Width, c.Height}, c.Step, c.Progress);
    for (const TBarRow& row : kBarRows) {
      SCOPED_TRACE(testing::Message() << "effect " << row.Index << " on " << c.Width << "x" << c.Height
                                      << " at " << c.Progress << "% Step " << c.Step << " (X " << e.ExtentX
                                      << ", Y " << e.ExtentY << ", S " << e.StepExtent << ")");
      const raster::TBitmap frame = DrawCodedFrame(row.Index, c.Width, c.Height, c.Progress, c.Step);
      const auto failures = CheckFrameMask(frame, [&](int32_t x, int32_t y) {
        return RowCovers(row, e, x, y) ? TPixelShows::New : TPixelShows::Old;
      });
      for (const std::string& failure : failures) ADD_FAILURE() << failure;
    }
    // 99: only where the bars of 86 and those of 89 both cover the pixel.
    SCOPED_TRACE(testing::Message() << "effect 99 on " << c.Width << "x" << c.Height << " at " << c.Progress
                                    << "% Step " << c.Step);
    const raster::TBitmap frame = DrawCodedFrame(99, c.Width, c.Height, c.Progress, c.Step);
    const auto failures = CheckFrameMask(frame, [&](int32_t x, int32_t y) {
      const bool both = RowCovers(kBarRows[10], e, x, y) && RowCovers(kBarRows[13], e, x, y);
      return both ? TPixelShows::New : TPixelShows::Old;
    });
    for (const std::string& failure : failures) ADD_FAILURE() << failure;
  }
}

TEST(BarEffectsTest, BarsSnapToFullWidthWithinTheStepExtent) {
  // 1000 x 750 with Step 5: S = 56. Effect 61 at 47%: 2X = 940, 940 + 56 is not beyond 1000.
  const raster::TBitmap p47 = DrawCodedFrame(61, 1000, 750, 47, 5);
  EXPECT_EQ(DecodePixel(p47.Pixel(939, 0)), (TPoint{939, 0}));
  EXPECT_EQ(p47.Pixel(940, 0), kOldColour);
  // At 48%: 2X = 960, within 56 of the width, so the first-set bars are full; the second set still waits.
  const raster::TBitmap p48 = DrawCodedFrame(61, 1000, 750, 48, 5);
  EXPECT_EQ(DecodePixel(p48.Pixel(999, 0)), (TPoint{999, 0}));
  EXPECT_EQ(DecodePixel(p48.Pixel(999, 744)), (TPoint{999, 744}));
  EXPECT_EQ(p48.Pixel(0, 5), kOldColour);
  // At 51%: 2X = 1020, the second phase: second-set bars of 20 pixels from the left, which never snap.
  const raster::TBitmap p51 = DrawCodedFrame(61, 1000, 750, 51, 5);
  EXPECT_EQ(DecodePixel(p51.Pixel(19, 5)), (TPoint{19, 5}));
  EXPECT_EQ(p51.Pixel(20, 5), kOldColour);
  EXPECT_EQ(DecodePixel(p51.Pixel(999, 10)), (TPoint{999, 10}));
  // 64 passes no snap: at 99% its bars still end one column short of the far edge.
  const raster::TBitmap both = DrawCodedFrame(64, 1000, 750, 99, 100);
  EXPECT_EQ(both.Pixel(9, 0), kOldColour);
  EXPECT_EQ(DecodePixel(both.Pixel(10, 0)), (TPoint{10, 0}));
  EXPECT_EQ(DecodePixel(both.Pixel(989, 5)), (TPoint{989, 5}));
  EXPECT_EQ(both.Pixel(990, 5), kOldColour);
}

TEST(BarEffectsTest, CrissCrossFromBottomLeftTopRightStartsWithCornerSquares) {
  // 200 x 100 at 5%: 2X = 20, 2Y = 10. Only the crossings of short bars near two corners show: the 5 x 5
  // squares at columns 180 and 190 of rows 0 to 4, and at columns 0 and 10 of rows 90 to 94.
  const raster::TBitmap frame = DrawCodedFrame(99, 200, 100, 5);
  const auto failures = CheckFrameMask(frame, [](int32_t x, int32_t y) {
    const bool square = x % 10 < 5 && ((y < 5 && x >= 180) || (y >= 90 && y < 95 && x < 20));
    return square ? TPixelShows::New : TPixelShows::Old;
  });
  for (const std::string& failure : failures) ADD_FAILURE() << failure;
}

TEST(BarEffectsTest, RegionIsEmptyWithoutPiecesAndClipsNothingAwayItself) {
  EXPECT_TRUE(effects::BuildBarRegion(0, 0, 100, 50, 0, 0, 0).IsEmpty());
  EXPECT_TRUE(effects::BuildBarRegion(0, 0, 100, 50, 0, 1, 2).IsEmpty());
  EXPECT_TRUE(effects::BuildBarRegion(40, 40, 0, 0, 0, 1, 1).IsEmpty());
  // A height that is not a multiple of 10: the last band reaches below the picture and is cut by the draw.
  EXPECT_EQ(effects::BuildBarRegion(100, 0, 100, 12, 0, 2, 0).Extents(), (TRect{0, 0, 100, 15}));
  EXPECT_EQ(effects::BuildBarRegion(150, 0, 100, 12, 0, 2, 0).Extents(), (TRect{0, 0, 100, 20}));
}

}  // namespace
}  // namespace imagesaver::test
