// Effects 58, 59, 69, 70, 80 to 85 and 110 to 117: every frame against a mask composed in the test from the
// shapes of each effect's row, triangles against the pixels they plainly cover or miss, the edge cases of
// the curved and circular reveals with literal numbers, and degenerate pictures.
#include "transition/effects/curved_effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "support/coded_picture.h"
#include "transition/effect_extents.h"
#include "transition/effect_test_support.h"

namespace imagesaver::test {
namespace {

using raster::TBitmap;
using raster::TPoint;
using raster::TRect;
using raster::TRegion;

struct TRoundRect {
  TRect Box;
  int32_t EllipseWidth;
  int32_t EllipseHeight;
};
using TTriangle = std::array<TPoint, 3>;

// The shapes of one frame as an effect's row names them.
struct TShapes {
  std::vector<TRoundRect> RoundRects;
  std::vector<TTriangle> Triangles;
  // The region is R combined by exclusive-or with the shapes.
  bool ExclusiveOrWithWhole = false;
};

struct TShapeRow {
  int Index;
  TShapes (*Shapes)(const TFrameGeometry&);
};

TShapes Round(TRect box, int32_t w, int32_t h) {
  return {{{box, w, h}}, {}, false};
}

TShapes Triangles(std::vector<TTriangle> triangles) {
  return {{}, std::move(triangles), false};
}

const std::vector<TShapeRow>& CurvedEffects() {
  static const std::vector<TShapeRow> rows = {
      {58,
       [](const TFrameGeometry& g) {
         return Round({-2 * g.W, -5, 2 * g.X, g.H + 5}, 2 * g.W, 2 * g.W);
       }},
      {59,
       [](const TFrameGeometry& g) {
         return Round({g.W - 2 * g.X, -5, 3 * g.W, g.H + 5}, 2 * g.W, 2 * g.W);
       }},
      {69,
       [](const TFrameGeometry& g) {
         return Round({-5, -2 * g.H, g.W + 5, 2 * g.Y}, 2 * g.H, 2 * g.H);
       }},
      {70,
       [](const TFrameGeometry& g) {
         return Round({-5, g.H - 2 * g.Y, g.W + 5, 3 * g.H}, 2 * g.H, 2 * g.H);
       }},
      {80,
       [](const TFrameGeometry& g) {
         return Round({-2 * g.W, -2 * g.H, 2 * g.X, 2 * g.Y}, 2 * g.W, 2 * g.H);
       }},
      {81,
       [](const TFrameGeometry& g) {
         return Round({g.W - 2 * g.X, -2 * g.H, 3 * g.W, 2 * g.Y}, 2 * g.W, 2 * g.H);
       }},
      {82,
       [](const TFrameGeometry& g) {
         return Round({-2 * g.W, g.H - 2 * g.Y, 2 * g.X, 3 * g.H}, 2 * g.W, 2 * g.H);
       }},
      {83,
       [](const TFrameGeometry& g) {
         return Round({g.W - 2 * g.X, g.H - 2 * g.Y, 3 * g.W, 3 * g.H}, 2 * g.H, 2 * g.H);
       }},
      {84,
       [](const TFrameGeometry& g) {
         const int32_t cx = g.W / 2, cy = g.H / 2;
         return Round({cx - g.X, cy - g.Y, cx + g.X, cy + g.Y}, 9 * g.X / 5, 9 * g.Y / 5);
       }},
      {85,
       [](const TFrameGeometry& g) {
         TShapes shapes = Round({g.X - g.W / 2, g.Y - g.H / 2, 3 * g.W / 2 - g.X, 3 * g.H / 2 - g.Y},
                                9 * (g.W - g.X) / 5, 9 * (g.H - g.Y) / 5);
         shapes.ExclusiveOrWithWhole = true;
         return shapes;
       }},
      {110,
       [](const TFrameGeometry& g) {
         return Triangles({{{{0, 0}, {2 * g.X, 0}, {0, 2 * g.Y}}}});
       }},
      {111,
       [](const TFrameGeometry& g) {
         return Triangles({{{{g.W, 0}, {g.W - 2 * g.X, 0}, {g.W, 2 * g.Y}}}});
       }},
      {112,
       [](const TFrameGeometry& g) {
         return Triangles({{{{0, g.H}, {2 * g.X, g.H}, {0, g.H - 2 * g.Y}}}});
       }},
      {113,
       [](const TFrameGeometry& g) {
         return Triangles({{{{g.W, g.H}, {g.W - 2 * g.X, g.H}, {g.W, g.H - 2 * g.Y}}}});
       }},
      {114,
       [](const TFrameGeometry& g) {
         return Triangles({{{{0, g.H}, {0, 0}, {g.X, g.H}}}, {{{g.W, g.H}, {g.W, 0}, {g.W - g.X, 0}}}});
       }},
      {115,
       [](const TFrameGeometry& g) {
         return Triangles({{{{g.W, 0}, {0, 0}, {g.W, g.Y}}}, {{{g.W, g.H}, {0, g.H}, {0, g.H - g.Y}}}});
       }},
      {116,
       [](const TFrameGeometry& g) {
         const TPoint c{g.W / 2, g.H / 2};
         return Triangles({{{c, {0, g.H}, {0, g.H - g.Y}}},
                           {{{0, 0}, {g.X, 0}, c}},
                           {{{g.W - g.X, g.H}, c, {g.W, g.H}}},
                           {{c, {g.W, 0}, {g.W, g.Y}}}});
       }},
      {117,
       [](const TFrameGeometry& g) {
         const int32_t t = g.X / 5;
         const int32_t u = transition::MulDiv(t, g.H, g.W);
         std::vector<TTriangle> triangles;
         for (int32_t j = 0; j < 10; ++j) {
           for (int32_t i = 0; i < 10; ++i) {
             const int32_t x0 = g.W * i / 10, y0 = g.H * j / 10;
             triangles.push_back({{{x0, y0}, {x0 + t, y0}, {x0, y0 + u}}});
           }
         }
         return Triangles(std::move(triangles));
       }},
  };
  return rows;
}

// The region the shapes make, united one by one as the rows say.
TRegion ExpectedRegion(const TShapes& shapes, const TRect& whole) {
  TRegion region;
  for (const TRoundRect& r : shapes.RoundRects) {
    region |= raster::RoundRectRegion(r.Box.Left, r.Box.Top, r.Box.Right, r.Box.Bottom, r.EllipseWidth,
                                      r.EllipseHeight, whole);
  }
  for (const TTriangle& t : shapes.Triangles) region |= raster::PolygonRegion(t, whole);
  if (shapes.ExclusiveOrWithWhole) region ^= TRegion(whole);
  return region & TRegion(whole);
}

// The first few pixels where the frame is not the new picture's own pixel inside the mask, or not the old
// colour outside it.
std::vector<std::string> CheckFrameMask(const TBitmap& frame, const TRegion& mask) {
  std::vector<std::string> failures;
  for (int32_t y = 0; y < frame.Height() && failures.size() < 5; ++y) {
    for (int32_t x = 0; x < frame.Width() && failures.size() < 5; ++x) {
      const bool inside = mask.Contains({x, y});
      const raster::TColor pixel = frame.Pixel(x, y);
      if (inside ? DecodePixel(pixel) != TPoint{x, y} : pixel != kOldColour) {
        std::ostringstream out;
        out << "pixel (" << x << ", " << y << ") should be " << (inside ? "new" : "old");
        failures.push_back(out.str());
      }
    }
  }
  return failures;
}

TFrameGeometry GeometryOf(int32_t width, int32_t height, int32_t progress, uint16_t step = 4) {
  const auto e = transition::CalcEffectExtents({0, 0, width, height}, step, progress);
  return {e.Width, e.Height, e.ExtentX, e.ExtentY};
}

std::vector<TFrameCase> MaskCases() {
  std::vector<TFrameCase> cases = FrameCases();
  cases.insert(cases.end(), {{1000, 750, 50}, {1000, 750, 68}, {1024, 768, 33}, {600, 1000, 41}});
  return cases;
}

TEST(CurvedEffectsTest, FramesShowTheNewPictureExactlyInsideTheirShapes) {
  for (const TFrameCase& c : MaskCases()) {
    const TFrameGeometry g = GeometryOf(c.Width, c.Height, c.Progress);
    for (const TShapeRow& row : CurvedEffects()) {
      SCOPED_TRACE(testing::Message() << "effect " << row.Index << " on " << c.Width << "x" << c.Height
                                      << " at " << c.Progress << "% (X " << g.X << ", Y " << g.Y << ")");
      const TBitmap frame = DrawCodedFrame(row.Index, c.Width, c.Height, c.Progress);
      for (const std::string& failure : CheckFrameMask(frame, ExpectedRegion(row.Shapes(g), g.Whole()))) {
        ADD_FAILURE() << failure;
      }
    }
  }
}

// Twice the signed area of (a, b, p): positive when p lies left of the line from a to b (y downward).
int64_t Cross(TPoint a, TPoint b, int64_t px, int64_t py) {
  return (int64_t{b.X} - a.X) * (py - a.Y) - (int64_t{b.Y} - a.Y) * (px - a.X);
}

// Whether the pixel's unit square lies entirely inside the closed triangle (never for a degenerate one), and
// whether it lies entirely on the outer side of one of the triangle's edges or outside its bounding box.
// Whatever rule a rasteriser uses for the pixels an edge cuts, the first kind must be filled and the second
// left out.
struct TSquareSide {
  bool Inside;
  bool Outside;
};

TSquareSide SquareSide(const TTriangle& t, int32_t x, int32_t y) {
  const int64_t area = Cross(t[0], t[1], t[2].X, t[2].Y);
  const int64_t corners[4][2] = {{x, y}, {x + 1, y}, {x, y + 1}, {x + 1, y + 1}};
  bool inside = area != 0;
  bool outside = false;
  for (int e = 0; e < 3; ++e) {
    const TPoint a = t[e], b = t[(e + 1) % 3];
    int insideCorners = 0, outsideCorners = 0;
    for (const auto& p : corners) {
      const int64_t side = area >= 0 ? Cross(a, b, p[0], p[1]) : -Cross(a, b, p[0], p[1]);
      insideCorners += side >= 0;
      outsideCorners += side <= 0;
    }
    inside = inside && insideCorners == 4;
    outside = outside || (area != 0 && outsideCorners == 4);
  }
  const auto [minX, maxX] = std::minmax({t[0].X, t[1].X, t[2].X});
  const auto [minY, maxY] = std::minmax({t[0].Y, t[1].Y, t[2].Y});
  outside = outside || x + 1 <= minX || x >= maxX || y + 1 <= minY || y >= maxY;
  return {inside, outside};
}

TEST(CurvedEffectsTest, TrianglesFillThePixelsInsideThemAndNothingOutside) {
  for (const TFrameCase& c : MaskCases()) {
    const TFrameGeometry g = GeometryOf(c.Width, c.Height, c.Progress);
    for (const TShapeRow& row : CurvedEffects()) {
      const TShapes shapes = row.Shapes(g);
      if (shapes.Triangles.empty()) continue;
      SCOPED_TRACE(testing::Message() << "effect " << row.Index << " on " << c.Width << "x" << c.Height
                                      << " at " << c.Progress << "%");
      // Per pixel: 1 when some triangle plainly covers it, 2 when an edge cuts it (either way is right), 0
      // when every triangle plainly misses it.
      std::vector<uint8_t> cover(static_cast<std::size_t>(g.W) * static_cast<std::size_t>(g.H), 0);
      for (const TTriangle& t : shapes.Triangles) {
        const auto [minX, maxX] = std::minmax({t[0].X, t[1].X, t[2].X});
        const auto [minY, maxY] = std::minmax({t[0].Y, t[1].Y, t[2].Y});
        for (int32_t y = std::max(minY, 0); y < std::min(maxY, g.H); ++y) {
          for (int32_t x = std::max(minX, 0); x < std::min(maxX, g.W); ++x) {
            const TSquareSide side = SquareSide(t, x, y);
            uint8_t& mark = cover[static_cast<std::size_t>(y) * g.W + x];
            if (side.Inside) mark = 1;
            if (!side.Outside && mark == 0) mark = 2;
          }
        }
      }
      const TBitmap frame = DrawCodedFrame(row.Index, c.Width, c.Height, c.Progress);
      int failures = 0;
      for (int32_t y = 0; y < g.H && failures < 5; ++y) {
        for (int32_t x = 0; x < g.W && failures < 5; ++x) {
          const uint8_t mark = cover[static_cast<std::size_t>(y) * g.W + x];
          const bool isNew = frame.Pixel(x, y) != kOldColour;
          if ((mark == 1 && !isNew) || (mark == 0 && isNew)) {
            ++failures;
            ADD_FAILURE() << "pixel (" << x << ", " << y << ") should be " << (mark == 1 ? "new" : "old");
          }
        }
      }
    }
  }
}

bool IsNew(const TBitmap& frame, int32_t x, int32_t y) {
  return DecodePixel(frame.Pixel(x, y)) == TPoint{x, y};
}

int CountNewPixels(const TBitmap& frame) {
  int count = 0;
  for (int32_t y = 0; y < frame.Height(); ++y) {
    for (int32_t x = 0; x < frame.Width(); ++x) count += frame.Pixel(x, y) != kOldColour;
  }
  return count;
}

TEST(CurvedEffectsTest, CurvedRevealFromLeftTouchesTheRightEdgeAtHalfway) {
  // 1024 x 768 at 50%: X = 512, so the tip is at x = 2X = W (a rounded rectangle may leave out its right
  // column, so the tip pixel is the last or the last but one); the half-ellipse front, W wide and H + 10
  // high, meets the top and bottom rows near the left corners.
  const TBitmap frame = DrawCodedFrame(58, 1024, 768, 50);
  EXPECT_TRUE(IsNew(frame, 1022, 384));
  EXPECT_TRUE(IsNew(frame, 0, 0));
  EXPECT_TRUE(IsNew(frame, 0, 767));
  EXPECT_FALSE(IsNew(frame, 1023, 0));
  EXPECT_FALSE(IsNew(frame, 1023, 767));
  EXPECT_FALSE(IsNew(frame, 256, 0));
  EXPECT_FALSE(IsNew(frame, 256, 767));
}

TEST(CurvedEffectsTest, BottomRightCornerIsAQuarterCircleOfRadiusH) {
  // 1024 x 768 at 50%: the shape of 83 starts at (0, 0) with a corner ellipse of 1536 x 1536, so its top
  // side is straight from x = 768 on; the ellipse 2048 x 1536 of its mirror images would end the curve
  // only at x = 1024 and leave (800, 5) old.
  const TBitmap frame = DrawCodedFrame(83, 1024, 768, 50);
  EXPECT_TRUE(IsNew(frame, 800, 5));
  // 82 is the mirror image of 80 and of the same size: there the mirrored pixel (223, 5) stays old.
  const TBitmap mirror = DrawCodedFrame(82, 1024, 768, 50);
  EXPECT_FALSE(IsNew(mirror, 223, 5));
}

TEST(CurvedEffectsTest, CircularRevealsCoverThePictureAtTheirThresholds) {
  struct Case {
    int Index;
    int32_t Progress;
    int ExpectedNewPixels;  // -1: some but not all
  };
  const Case cases[] = {
      {84, 67, -1},                        // a corner pixel still old
      {84, 68, 1000 * 750},                // the shape first contains the four corners
      {84, 99, 1000 * 750}, {85, 1, 0},    // the rounded rectangle still contains all of R
      {85, 32, 0},          {85, 33, -1},  // the new picture shows in the corners
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "effect " << c.Index << " at " << c.Progress << "%");
    const TBitmap frame = DrawCodedFrame(c.Index, 1000, 750, c.Progress);
    const int count = CountNewPixels(frame);
    if (c.ExpectedNewPixels >= 0) {
      EXPECT_EQ(count, c.ExpectedNewPixels);
    } else {
      EXPECT_GT(count, 0);
      EXPECT_LT(count, 1000 * 750);
    }
  }
  // At 33% the new picture shows in all four corners and not at the centre.
  const TBitmap frame = DrawCodedFrame(85, 1000, 750, 33);
  for (const TPoint p : {TPoint{0, 0}, TPoint{999, 0}, TPoint{0, 749}, TPoint{999, 749}}) {
    EXPECT_TRUE(IsNew(frame, p.X, p.Y)) << p.X << ", " << p.Y;
  }
  EXPECT_FALSE(IsNew(frame, 500, 375));
}

TEST(CurvedEffectsTest, TriangularShredKeepsACornerOfEveryCellOld) {
  // 1005 x 703 at 90%: cells are 100 or 101 pixels wide, 70 or 71 high; the legs t = 181 and u = 127 are
  // the same for every cell, so each cell's top left pixel is new and its bottom right one still old.
  const TBitmap frame = DrawCodedFrame(117, 1005, 703, 90);
  for (int32_t j = 0; j < 10; ++j) {
    for (int32_t i = 0; i < 10; ++i) {
      const int32_t x1 = 1005 * (i + 1) / 10, y1 = 703 * (j + 1) / 10;
      EXPECT_TRUE(IsNew(frame, 1005 * i / 10, 703 * j / 10)) << i << ", " << j;
      EXPECT_EQ(frame.Pixel(x1 - 1, y1 - 1), kOldColour) << i << ", " << j;
    }
  }
}

TEST(CurvedEffectsTest, DegeneratePicturesAndStepsDrawOnlyInsideTheShapes) {
  const raster::TSize sizes[] = {{1, 1}, {3, 700}, {700, 3}, {2, 2}};
  for (const raster::TSize size : sizes) {
    for (const int32_t progress : {1, 2, 50, 99}) {
      for (const uint16_t step : {uint16_t{0}, uint16_t{255}}) {
        const TFrameGeometry g = GeometryOf(size.Width, size.Height, progress, step);
        for (const TShapeRow& row : CurvedEffects()) {
          SCOPED_TRACE(testing::Message() << "effect " << row.Index << " on " << size.Width << "x"
                                          << size.Height << " at " << progress << "%, step " << step);
          const TBitmap frame = DrawCodedFrame(row.Index, size.Width, size.Height, progress, step);
          for (const std::string& failure : CheckFrameMask(frame, ExpectedRegion(row.Shapes(g), g.Whole()))) {
            ADD_FAILURE() << failure;
          }
        }
      }
    }
  }
  // On 3 x 700 at 1%, X rounds to 0: the curved fronts from the left lie wholly left of R and the triangles
  // are degenerate, so nothing of the new picture shows.
  for (const int index : {58, 80, 82, 110, 117}) {
    EXPECT_EQ(CountNewPixels(DrawCodedFrame(index, 3, 700, 1)), 0) << "effect " << index;
  }
}

}  // namespace
}  // namespace imagesaver::test
