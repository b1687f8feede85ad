// Effects 35 to 57: every frame case against the pieces of each effect's row, and the edge cases of the
// quarter and centre effects with literal numbers.
#include "transition/effects/corner_effects.h"

#include <gtest/gtest.h>

#include "support/coded_picture.h"
#include "transition/effect_test_support.h"

namespace imagesaver::test {
namespace {

using raster::TPoint;
using raster::TRect;

TPieceList Same(std::initializer_list<TRect> areas) {
  TPieceList pieces;
  for (const TRect& area : areas) pieces.push_back({area, area});
  return pieces;
}

const std::vector<TEffectPieces>& CornerEffects() {
  static const std::vector<TEffectPieces> effects = {
      {35,
       [](const TFrameGeometry& g) -> TPieceList {
         return {{{g.W - g.X, g.H - g.Y, g.W, g.H}, g.Whole()}};
       }},
      {36,
       [](const TFrameGeometry& g) -> TPieceList {
         return {{{g.W - g.X, 0, g.W, g.Y}, g.Whole()}};
       }},
      {37,
       [](const TFrameGeometry& g) -> TPieceList {
         return {{{0, 0, g.X, g.Y}, g.Whole()}};
       }},
      {38,
       [](const TFrameGeometry& g) -> TPieceList {
         return {{{0, g.H - g.Y, g.X, g.H}, g.Whole()}};
       }},
      {39,
       [](const TFrameGeometry& g) -> TPieceList {
         return {{{g.W - g.X, g.H - g.Y, 2 * g.W - g.X, 2 * g.H - g.Y}, g.Whole()}};
       }},
      {40,
       [](const TFrameGeometry& g) -> TPieceList {
         return {{{g.W - g.X, g.Y - g.H, 2 * g.W - g.X, g.Y}, g.Whole()}};
       }},
      {41,
       [](const TFrameGeometry& g) -> TPieceList {
         return {{{g.X - g.W, g.Y - g.H, g.X, g.Y}, g.Whole()}};
       }},
      {42,
       [](const TFrameGeometry& g) -> TPieceList {
         return {{{g.X - g.W, g.H - g.Y, g.X, 2 * g.H - g.Y}, g.Whole()}};
       }},
      {43,
       [](const TFrameGeometry& g) {
         return Same({{0, 0, g.X, g.Y}});
       }},
      {44,
       [](const TFrameGeometry& g) {
         return Same({{0, g.H - g.Y, g.X, g.H}});
       }},
      {45,
       [](const TFrameGeometry& g) {
         return Same({{g.W - g.X, g.H - g.Y, g.W, g.H}});
       }},
      {46,
       [](const TFrameGeometry& g) {
         return Same({{g.W - g.X, 0, g.W, g.Y}});
       }},
      {47,
       [](const TFrameGeometry& g) -> TPieceList {
         return {{{0, 0, 2 * g.W - g.X, 2 * g.H - g.Y}, {0, 0, g.X, g.Y}}};
       }},
      {48,
       [](const TFrameGeometry& g) -> TPieceList {
         return {{{0, g.Y - g.H, 2 * g.W - g.X, g.H}, {0, g.H - g.Y, g.X, g.H}}};
       }},
      {49,
       [](const TFrameGeometry& g) -> TPieceList {
         return {{{g.X - g.W, g.Y - g.H, g.W, g.H}, {g.W - g.X, g.H - g.Y, g.W, g.H}}};
       }},
      {50,
       [](const TFrameGeometry& g) -> TPieceList {
         return {{{g.X - g.W, 0, g.W, 2 * g.H - g.Y}, {g.W - g.X, 0, g.W, g.Y}}};
       }},
      {51,
       [](const TFrameGeometry& g) -> TPieceList {
         return {{{g.X - g.W, g.Y - g.H, 2 * g.W - g.X, 2 * g.H - g.Y},
                  {(g.W - g.X) / 2, (g.H - g.Y) / 2, (g.W + g.X) / 2, (g.H + g.Y) / 2}}};
       }},
      {52,
       [](const TFrameGeometry& g) -> TPieceList {
         return {{{(g.W - g.X) / 2, (g.H - g.Y) / 2, (g.W + g.X) / 2, (g.H + g.Y) / 2}, g.Whole()}};
       }},
      {53,
       [](const TFrameGeometry& g) {
         return Same({{(g.W - g.X) / 2, (g.H - g.Y) / 2, (g.W + g.X) / 2, (g.H + g.Y) / 2}});
       }},
      {54,
       [](const TFrameGeometry& g) {
         const int32_t hx = g.X / 2, hy = g.Y / 2;
         return Same({{0, 0, g.W, hy}, {0, g.H - hy, g.W, g.H}, {0, 0, hx, g.H}, {g.W - hx, 0, g.W, g.H}});
       }},
      {55,
       [](const TFrameGeometry& g) {
         const int32_t hx = g.X / 2, hy = g.Y / 2;
         return Same({{0, 0, hx + 1, hy + 1},
                      {0, g.H - hy - 1, hx + 1, g.H},
                      {g.W - hx - 1, g.H - hy - 1, g.W, g.H},
                      {g.W - hx - 1, 0, g.W, hy + 1}});
       }},
      {56,
       [](const TFrameGeometry& g) -> TPieceList {
         const int32_t hx = g.X / 2, hy = g.Y / 2, cx = g.W / 2, cy = g.H / 2;
         return {{{0, 0, hx + 1, hy + 1}, {0, 0, cx + 1, cy + 1}},
                 {{0, g.H - hy, hx + 1, g.H}, {0, cy + 1, cx + 1, g.H}},
                 {{g.W - hx, g.H - hy, g.W, g.H}, {cx + 1, cy + 1, g.W, g.H}},
                 {{g.W - hx, 0, g.W, hy + 1}, {cx + 1, 0, g.W, cy + 1}}};
       }},
      {57,
       [](const TFrameGeometry& g) -> TPieceList {
         const int32_t hx = g.X / 2, hy = g.Y / 2, cx = g.W / 2, cy = g.H / 2;
         return {{{(g.X - g.W) / 2, 0, hx + 1, cy + 1}, {0, 0, cx + 1, cy + 1}},
                 {{cx - 1, (g.Y - g.H) / 2, g.W, hy + 1}, {cx - 1, 0, g.W, cy + 1}},
                 {{g.W - hx, cy - 1, g.W + (g.W - g.X) / 2, g.H}, {cx + 1, cy - 1, g.W, g.H}},
                 {{0, g.H - hy, cx + 1, g.H + (g.H - g.Y) / 2}, {0, cy + 1, cx + 1, g.H}}};
       }},
  };
  return effects;
}

TEST(CornerEffectsTest, EffectsDrawTheirPieces) {
  ExpectEffectsDrawTheirPieces(CornerEffects());
}

// The pixels of a frame that show the new picture.
int CountNewPixels(const raster::TBitmap& frame) {
  int count = 0;
  for (int32_t y = 0; y < frame.Height(); ++y) {
    for (int32_t x = 0; x < frame.Width(); ++x) count += frame.Pixel(x, y) != kOldColour;
  }
  return count;
}

TEST(CornerEffectsTest, RevealInToCentreShowsOnlySideBandsWhileYIsOne) {
  // 200 x 100 at 1%: X = 2, Y = 1, so hy = 0 and the top and bottom bands are empty.
  const raster::TBitmap frame = DrawCodedFrame(54, 200, 100, 1);
  EXPECT_EQ(CountNewPixels(frame), 2 * 100);
  EXPECT_EQ(DecodePixel(frame.Pixel(0, 50)), (TPoint{0, 50}));
  EXPECT_EQ(DecodePixel(frame.Pixel(199, 50)), (TPoint{199, 50}));
}

TEST(CornerEffectsTest, QuarterEffectsWhileTheExtentsAreBelowTwo) {
  // 50 x 40 at 1%: X = Y = 1, so hx = hy = 0.
  const raster::TBitmap reveal = DrawCodedFrame(55, 50, 40, 1);
  EXPECT_EQ(CountNewPixels(reveal), 4);
  for (const TPoint corner : {TPoint{0, 0}, TPoint{0, 39}, TPoint{49, 39}, TPoint{49, 0}}) {
    EXPECT_EQ(DecodePixel(reveal.Pixel(corner.X, corner.Y)), corner);
  }
  // Only the upper left piece of 56 draws: the quarter (0, 0, 26, 21) squeezed into one pixel.
  const raster::TBitmap expand = DrawCodedFrame(56, 50, 40, 1);
  EXPECT_EQ(CountNewPixels(expand), 1);
  EXPECT_EQ(DecodePixel(expand.Pixel(0, 0)), (TPoint{13, 10}));
}

TEST(CornerEffectsTest, QuartersSlideInAtTheLastFrame) {
  // 800 x 600 at 99%: X = 792, Y = 594, cx = 400, cy = 300, hx = 396, hy = 297.
  const raster::TBitmap frame = DrawCodedFrame(57, 800, 600, 99);
  // Upper left piece (-4, 0, 397, 301) from (0, 0, 401, 301), unscaled.
  EXPECT_EQ(DecodePixel(frame.Pixel(0, 0)), (TPoint{4, 0}));
  EXPECT_EQ(DecodePixel(frame.Pixel(396, 298)), (TPoint{400, 298}));
  // Upper right piece (399, -3, 800, 298) from (399, 0, 800, 301), unscaled, drawn over the first.
  EXPECT_EQ(DecodePixel(frame.Pixel(399, 0)), (TPoint{399, 3}));
  // Lower right piece (404, 299, 804, 600) from (401, 299, 800, 600): 399 columns onto 400.
  EXPECT_EQ(DecodePixel(frame.Pixel(404, 599)), (TPoint{401, 599}));
  EXPECT_EQ(DecodePixel(frame.Pixel(799, 599)), (TPoint{795, 599}));
  // Lower left piece (0, 303, 401, 603) from (0, 301, 401, 600), unscaled.
  EXPECT_EQ(DecodePixel(frame.Pixel(0, 303)), (TPoint{0, 301}));
  // The gap the pieces leave between them still shows the old picture.
  EXPECT_EQ(frame.Pixel(401, 298), kOldColour);
}

TEST(CornerEffectsTest, AppearAndContractShowsOnlyTheMagnifiedPart) {
  // 100 x 50 at 10%: X = 10, Y = 5; effect 47 magnifies (0, 0, 10, 5) onto (0, 0, 190, 95), so the screen
  // shows a little more than the left half of the columns and rows of that part.
  const raster::TBitmap frame = DrawCodedFrame(47, 100, 50, 10);
  EXPECT_EQ(CountNewPixels(frame), 100 * 50);
  EXPECT_EQ(DecodePixel(frame.Pixel(0, 0)), (TPoint{0, 0}));
  EXPECT_EQ(DecodePixel(frame.Pixel(99, 49)), (TPoint{5, 2}));
}

}  // namespace
}  // namespace imagesaver::test
