// Effects 118 to 127: fade and the pivots against their formulas on whole frames, the pivot's first frames,
// the speckle and random-square regions by their bounds and structure, and degenerate frames of 118 to 141.
#include "transition/effects/fade_effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/random.h"
#include "support/coded_picture.h"
#include "support/direct_rotation.h"
#include "transition/effect_test_support.h"

namespace imagesaver::test {
namespace {

using effects::TSpeckleKind;
using raster::TBitmap;
using raster::TPoint;
using raster::TRect;
using raster::TRegion;

TEST(FadeTest, HalfwayExamples) {
  // Old white, new green: the red and blue bytes mix 255 with 0, the green bytes 255 with 255.
  TBitmap screen = PlainPicture(3, 1, raster::MakeColor(255, 255, 255));
  const TBitmap picture = PlainPicture(3, 1, raster::MakeColor(0, 255, 0));
  effects::Fade(transition::TEffectFrame(screen, picture, picture.Bounds(), 4, 50));
  EXPECT_EQ(screen.Pixel(2, 0), raster::MakeColor(127, 254, 127));
}

TEST(FadeTest, WholeFramesFollowTheFormula) {
  std::vector<TFrameCase> cases = FrameCases();
  cases.insert(cases.end(), {{2, 1000, 1}, {1000, 2, 99}, {1921, 3, 50}});
  for (const TFrameCase& c : cases) {
    const TBitmap old = PlainPicture(c.Width, c.Height), picture = CodedPicture(c.Width, c.Height);
    const TBitmap frame = DrawCodedFrame(118, c.Width, c.Height, c.Progress);
    for (int32_t y = 0; y < c.Height; ++y) {
      for (int32_t i = 0; i < c.Width * 3; ++i) {
        const int d = old.Row(y)[i], n = picture.Row(y)[i];
        ASSERT_EQ(frame.Row(y)[i], d * (100 - c.Progress) / 100 + n * c.Progress / 100)
            << c.Width << "x" << c.Height << " at " << c.Progress << "%, row " << y << ", byte " << i;
      }
    }
  }
}

TEST(PivotTest, WholeFramesFollowTheDirectFormula) {
  struct Pivot {
    int Index;
    bool Right, Bottom;
  };
  const Pivot pivots[] = {{119, false, false}, {120, false, true}, {121, true, false}, {122, true, true}};
  const raster::TSize sizes[] = {{203, 97}, {97, 203}, {1, 1}, {2, 1000}, {1000, 2}};
  for (const raster::TSize size : sizes) {
    const int32_t w = size.Width, h = size.Height;
    for (const Pivot& pivot : pivots) {
      for (const int32_t progress : {1, 2, 25, 50, 77, 99}) {
        SCOPED_TRACE(testing::Message()
                     << "effect " << pivot.Index << " on " << w << "x" << h << " at " << progress << "%");
        const double theta = (100 - progress) * std::numbers::pi / 200;
        const TPoint at{pivot.Right ? w : -1, pivot.Bottom ? h : -1};
        ASSERT_EQ(
            DrawCodedFrame(pivot.Index, w, h, progress),
            DirectRotation(PlainPicture(w, h), CodedPicture(w, h), at, std::cos(theta), std::sin(theta)));
      }
    }
  }
}

int CountNewPixels(const TBitmap& frame) {
  int count = 0;
  for (int32_t y = 0; y < frame.Height(); ++y) {
    for (int32_t x = 0; x < frame.Width(); ++x) count += frame.Pixel(x, y) != kOldColour;
  }
  return count;
}

TEST(PivotTest, TopLeftPivotStartsAsAThinWedgeAlongTheTopAndSwingsDown) {
  // At Progress 1 the picture is turned 89.1 degrees: its left columns lie along the top row of the screen.
  const TBitmap first = DrawCodedFrame(119, 400, 300, 1);
  const double slope = std::tan(std::numbers::pi / 200);
  for (int32_t y = 0; y < 300; ++y) {
    for (int32_t x = 0; x < 400; ++x) {
      if (first.Pixel(x, y) == kOldColour) continue;
      ASSERT_LE(y, (x + 1) * slope + 1) << "(" << x << ", " << y << ") lies outside the wedge";
      const auto source = DecodePixel(first.Pixel(x, y));
      ASSERT_TRUE(source.has_value());
      EXPECT_LE(source->X, 6);
      EXPECT_NEAR(source->Y, x, 2);
    }
  }
  EXPECT_EQ(first.Pixel(0, 0), kOldColour);
  EXPECT_NE(first.Pixel(298, 0), kOldColour);  // the picture's left column is 300 long
  EXPECT_LT(CountNewPixels(first), CountNewPixels(DrawCodedFrame(119, 400, 300, 2)));
  EXPECT_LT(CountNewPixels(DrawCodedFrame(119, 400, 300, 2)),
            CountNewPixels(DrawCodedFrame(119, 400, 300, 3)));
}

TRegion Mirrored(const TRegion& region, int32_t width) {
  std::vector<TRect> rects;
  region.ForEachRect([&](const TRect& r) {
    rects.push_back({width - r.Right, r.Top, width - r.Left, r.Bottom});
  });
  return TRegion::FromRects(rects);
}

TRegion Transposed(const TRegion& region) {
  std::vector<TRect> rects;
  region.ForEachRect([&](const TRect& r) { rects.push_back({r.Top, r.Left, r.Bottom, r.Right}); });
  return TRegion::FromRects(rects);
}

TEST(SpeckleTest, SolidFrontAndSpecksOnTheGridOfTheZone) {
  struct Case {
    int32_t W, H, A, f, n;
  };
  const Case cases[] = {
      {1024, 40, 300, 5, 20},  // the design's zone: e = 102
      {300, 40, 100, 2, 15},   // narrow: f = 2, rows every pixel
      {1920, 30, 500, 9, 21},  // e = 192
      {100, 10, 100, 2, 0},    // the front has reached the edge: no zone, no specks
      {7, 3, 2, 2, 0},         // e = 0 on a tiny picture
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " with A " << c.A);
    platform::RandomSeed(5);
    const TRegion region =
        effects::BuildSpeckleRegion(c.A, 0, c.W, c.H, TSpeckleKind::FromStart, TSpeckleKind::None);
    // Rows are f high and start every f div 2 pixels; each has its solid piece and the speck next to the
    // front.
    const int32_t lastRow = (c.H - 1) / (c.f / 2) * (c.f / 2);
    const TRegion solid({0, 0, c.A + (c.n > 0 ? c.f : 0), lastRow + c.f});
    EXPECT_EQ(region | solid, region);
    if (c.n == 0) {
      EXPECT_EQ(region, solid);
    }
    const TRect extents = region.Extents();
    EXPECT_EQ(extents.Top, 0);
    EXPECT_EQ(extents.Bottom, lastRow + c.f);
    EXPECT_LE(extents.Right, c.A + c.n * c.f);
    region.ForEachRect([&](const TRect& r) {
      if (r.Left >= c.A) {
        EXPECT_EQ((r.Left - c.A) % c.f, 0);
      }
      if (r.Right > c.A) {
        EXPECT_EQ((r.Right - c.A) % c.f, 0);
      }
    });
  }
}

// The horizontal speckle front built piece by piece as its steps read: each row's solid piece and its specks,
// united one by one.
TRegion SpecklesPieceByPiece(int32_t A, int32_t W, int32_t H, bool fromRight) {
  const int32_t e = A < W ? W / 10 : 0, f = std::max(e / 20, 2), n = e / f;
  TRegion region;
  for (int32_t s = 0; s < H; s += f / 2) {
    TRegion row(fromRight ? TRect{W - A, s, W, s + f} : TRect{0, s, A, s + f});
    for (int32_t i = n; i >= 1; --i) {
      const int32_t nearFront = i <= (3 * e / f) / 4 ? 1 : 0;
      if (platform::Random(i) > nearFront) continue;
      row |= TRegion(fromRight ? TRect{W - A - f * i, s, W - A - f * i + f, s + f}
                               : TRect{A + f * i - f, s, A + f * i, s + f});
    }
    region |= row;
  }
  return region;
}

TEST(SpeckleTest, SameRegionAsUnitingEveryPieceInTurn) {
  struct Case {
    int32_t A, W, H;
  };
  for (const Case c : {Case{300, 1024, 60}, Case{40, 300, 33}, Case{0, 500, 9}, Case{999, 1000, 4}}) {
    for (const bool fromRight : {false, true}) {
      const TSpeckleKind kind = fromRight ? TSpeckleKind::FromEnd : TSpeckleKind::FromStart;
      platform::RandomSeed(17);
      const TRegion built = effects::BuildSpeckleRegion(c.A, 0, c.W, c.H, kind, TSpeckleKind::None);
      platform::RandomSeed(17);
      EXPECT_EQ(built, SpecklesPieceByPiece(c.A, c.W, c.H, fromRight)) << c.W << "x" << c.H << ", A " << c.A;
    }
  }
}

TEST(SpeckleTest, TheFourFrontsAreOneShapeMirroredAndTransposed) {
  // With the same random numbers, from the right is from the left mirrored, and the vertical fronts are the
  // horizontal ones with x and y exchanged.
  const auto build = [](int32_t A, int32_t B, int32_t W, int32_t H, TSpeckleKind h, TSpeckleKind v) {
    platform::RandomSeed(9);
    return effects::BuildSpeckleRegion(A, B, W, H, h, v);
  };
  for (const TSpeckleKind kind : {TSpeckleKind::FromStart, TSpeckleKind::FromEnd}) {
    EXPECT_EQ(build(0, 230, 60, 800, TSpeckleKind::None, kind),
              Transposed(build(230, 0, 800, 60, kind, TSpeckleKind::None)));
  }
  EXPECT_EQ(build(230, 0, 800, 60, TSpeckleKind::FromEnd, TSpeckleKind::None),
            Mirrored(build(230, 0, 800, 60, TSpeckleKind::FromStart, TSpeckleKind::None), 800));
  EXPECT_TRUE(build(0, 0, 800, 60, TSpeckleKind::None, TSpeckleKind::None).IsEmpty());
}

TEST(SpeckleTest, FarSpecksAreRarerThanNearOnes) {
  // W = 1024: f = 5, n = 20; speck i is set with chance 2/i up to i = 15 and 1/i beyond. A tested pixel lies
  // in three rows of specks (rows start every 2 pixels and are 5 high), so it shows speck 15 in about 35% and
  // speck 16 in about 18% of the samples.
  int near = 0, far = 0;
  for (uint64_t seed = 0; seed < 40; ++seed) {
    platform::RandomSeed(seed);
    const TRegion region =
        effects::BuildSpeckleRegion(300, 0, 1024, 200, TSpeckleKind::FromStart, TSpeckleKind::None);
    for (int32_t s = 0; s < 200; s += 10) {
      near += region.Contains({300 + 5 * 14 + 2, s});  // i = 15
      far += region.Contains({300 + 5 * 15 + 2, s});   // i = 16
    }
  }
  EXPECT_GT(near, 3 * far / 2);
  EXPECT_GT(far, 0);
}

TEST(RandomSquaresTest, SquaresTwoStepsWideOnTheGrid) {
  struct Case {
    int32_t W, H, P, d;
  };
  const Case cases[] = {
      {100, 80, 5, 1}, {100, 80, 35, 4}, {1024, 768, 1, 15}, {1024, 768, 99, 24}, {1, 1, 50, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " at " << c.P << "%");
    platform::RandomSeed(3);
    const TRegion region = effects::BuildRandomSquareRegion(c.W, c.H, c.P);
    region.ForEachRect([&](const TRect& r) {
      for (const int32_t edge : {r.Left, r.Top, r.Right, r.Bottom}) ASSERT_EQ(((edge % c.d) + c.d) % c.d, 0);
    });
    const TRect extents = region.Extents();
    const int32_t lastX = (c.W - 1) / c.d * c.d, lastY = (c.H - 1) / c.d * c.d;
    if (!region.IsEmpty()) {
      EXPECT_GE(extents.Left, -c.d);
      EXPECT_GE(extents.Top, -c.d);
      EXPECT_LE(extents.Right, lastX + c.d);
      EXPECT_LE(extents.Bottom, lastY + c.d);
    }
  }
}

TEST(RandomSquaresTest, OneRandomNumberPerGridPoint) {
  // 1024 x 768 at 1%: d = 15, a grid of 69 x 52 = 3588 points.
  platform::RandomSeed(21);
  effects::BuildRandomSquareRegion(1024, 768, 1);
  const int32_t after = platform::Random(1 << 30);
  platform::RandomSeed(21);
  for (int i = 0; i < 3588; ++i) platform::Random(100);
  EXPECT_EQ(platform::Random(1 << 30), after);
}

TEST(RandomSquaresTest, FramesShowOnlyUnscaledNewPixelsAndATinyProgressMayShowNone) {
  int unchanged = 0;
  for (uint64_t seed = 0; seed < 20; ++seed) {
    platform::RandomSeed(seed);
    const TBitmap frame = DrawCodedFrame(127, 3, 2, 1);
    unchanged += CountNewPixels(frame) == 0;
    for (int32_t y = 0; y < 2; ++y) {
      for (int32_t x = 0; x < 3; ++x) {
        if (frame.Pixel(x, y) != kOldColour) {
          EXPECT_EQ(DecodePixel(frame.Pixel(x, y)), (TPoint{x, y}));
        }
      }
    }
  }
  EXPECT_GT(unchanged, 0);
}

TEST(DegenerateFramesTest, EffectsFrom118To141EndAndDrawOnlyWhatThePicturesHold) {
  const raster::TSize sizes[] = {{1, 1}, {2, 1000}, {1000, 2}};
  for (int index = 118; index <= 141; ++index) {
    for (const raster::TSize size : sizes) {
      for (const uint16_t step : {uint16_t{0}, uint16_t{1}, uint16_t{255}}) {
        for (const int32_t progress : {1, 99}) {
          SCOPED_TRACE(testing::Message() << "effect " << index << " on " << size.Width << "x" << size.Height
                                          << ", Step " << step << ", " << progress << "%");
          const TBitmap frame = DrawCodedFrame(index, size.Width, size.Height, progress, step);
          if (index == 118) continue;  // a blend shows mixed colours
          for (int32_t y = 0; y < size.Height; ++y) {
            for (int32_t x = 0; x < size.Width; ++x) {
              const raster::TColor colour = frame.Pixel(x, y);
              if (colour == kOldColour) continue;
              const auto source = DecodePixel(colour);
              ASSERT_TRUE(source && source->X < size.Width && source->Y < size.Height)
                  << "(" << x << ", " << y << ")";
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace imagesaver::test
