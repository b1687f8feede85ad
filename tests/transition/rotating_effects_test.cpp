// Effects 142 to 150 (rectangular shred, clock sweeps, rectangles, rotating rectangle and star): every
// frame against a region the test builds itself from the frame's size, extents and Progress, by uniting
// the shapes one by one (the new picture's own pixels inside it, the old picture everywhere else); the
// family's edge cases with literal numbers; and degenerate pictures and steps.
#include "transition/effects/rotating_effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "raster/region.h"
#include "support/coded_picture.h"
#include "transition/effect_extents.h"
#include "transition/effect_test_support.h"

namespace imagesaver::test {
namespace {

using raster::TPoint;
using raster::TRect;
using raster::TRegion;

struct TGeometry {
  int32_t W, H, X, Y, S, P;
};

int32_t Even(double v) {
  return static_cast<int32_t>(std::nearbyint(v));
}

TRegion Rects(const std::vector<TRect>& rects) {
  TRegion region;
  for (const TRect& r : rects) region |= TRegion(r);
  return region;
}

TRegion Turned(const TGeometry& g, std::vector<TPoint> points) {
  const double theta = g.P * std::numbers::pi / 50;
  const int32_t cx = g.W / 2, cy = g.H / 2;
  for (TPoint& p : points) {
    const double dx = p.X - cx, dy = p.Y - cy;
    p = {cx + Even(dx * std::cos(theta) - dy * std::sin(theta)),
         cy + Even(dx * std::sin(theta) + dy * std::cos(theta))};
  }
  return raster::PolygonRegion(points, {0, 0, g.W, g.H});
}

TRegion Wedge(const TGeometry& g, double direction) {
  const int32_t cx = g.W / 2, cy = g.H / 2;
  const int32_t r = static_cast<int32_t>(std::ceil(std::hypot(cx, cy)));
  std::vector<TPoint> points = {{cx, cy}};
  for (int32_t k = 0; k < g.P; ++k) {
    const double a = -std::numbers::pi / 2 + direction * k * std::numbers::pi / 50;
    points.push_back({cx + Even(r * std::cos(a)), cy + Even(r * std::sin(a))});
  }
  return raster::PolygonRegion(points, {0, 0, g.W, g.H});
}

// 145 to 148 as the table reads; a zero pitch draws nothing.
TRegion StripesAndBlind(const TGeometry& g, bool horizontal, bool far) {
  const int32_t across = horizontal ? g.H : g.W, along = horizontal ? g.W : g.H,
                pitch = horizontal ? g.X : g.Y;
  if (g.S == 0 || across / g.S == 0 || pitch == 0) return {};
  const int32_t b = across / g.S, d = b * g.P / 200, v = pitch * g.P / 100;
  std::vector<TRect> rects;
  for (int32_t k = 0; k * b + b / 2 - d < across; ++k) {
    const int32_t s = k * b + b / 2 - d, e = k * b + b / 2 + d;
    rects.push_back(horizontal ? TRect{0, s, g.W, e} : TRect{s, 0, e, g.H});
  }
  for (int32_t k = 0; far ? along - k * pitch >= 0 : k * pitch < along; ++k) {
    const int32_t s = far ? along - k * pitch - v : k * pitch, e = s + v;
    rects.push_back(horizontal ? TRect{s, 0, e, g.H} : TRect{0, s, g.W, e});
  }
  return Rects(rects);
}

TRegion Expected(int index, const TGeometry& g) {
  const int32_t cx = g.W / 2, cy = g.H / 2, hx = g.X / 2, hy = g.Y / 2;
  switch (index) {
    case 142: {
      if (g.S == 0) return {};
      const int32_t rx = g.X / g.S, ry = g.Y / g.S, N = g.S > 1 ? g.S / 2 : g.S;
      std::vector<TRect> rects;
      if (rx > 0 && ry > 0) {
        for (int32_t n = N; n >= 0; --n)
          for (int32_t m = N; m >= 0; --m)
            rects.push_back({m * (g.W / N) - rx, n * (g.H / N) - ry, m * (g.W / N) + rx, n * (g.H / N) + ry});
      }
      return TRegion::FromRects(rects);
    }
    case 143:
      return Wedge(g, 1);
    case 144:
      return Wedge(g, -1);
    case 145:
      return StripesAndBlind(g, true, false);
    case 146:
      return StripesAndBlind(g, true, true);
    case 147:
      return StripesAndBlind(g, false, false);
    case 148:
      return StripesAndBlind(g, false, true);
    case 149:
      return Turned(g, {{cx - hx, cy - hy}, {cx + hx, cy - hy}, {cx + hx, cy + hy}, {cx - hx, cy + hy}});
    default:
      return Turned(g, {{cx - 2 * g.X, cy},
                        {cx - hx, cy - hy},
                        {cx, cy - 2 * g.Y},
                        {cx + hx, cy - hy},
                        {cx + 2 * g.X, cy},
                        {cx + hx, cy + hy},
                        {cx, cy + 2 * g.Y},
                        {cx - hx, cy + hy}});
  }
}

// The first mismatch of a frame against a region: the new picture's own pixel inside it, the old colour
// outside; empty when the frame is right.
std::string FrameMismatch(const raster::TBitmap& frame, const TRegion& region) {
  for (int32_t y = 0; y < frame.Height(); ++y) {
    for (int32_t x = 0; x < frame.Width(); ++x) {
      const raster::TColor pixel = frame.Pixel(x, y);
      const bool inside = region.Contains({x, y});
      const auto decoded = DecodePixel(pixel);
      if (inside ? !(decoded && decoded->X == x && decoded->Y == y) : pixel != kOldColour)
        return "pixel " + std::to_string(x) + "," + std::to_string(y) +
               (inside ? " should be new" : " should be old");
    }
  }
  return {};
}

struct TCase {
  int32_t Width, Height, Progress;
  uint16_t Step;
};

TEST(RotatingEffectsTest, EveryFrameShowsTheNewPictureExactlyThroughItsRegion) {
  std::vector<TCase> cases = {{320, 240, 50, 4},   {240, 320, 25, 4},  {301, 199, 73, 3},  {200, 150, 1, 4},
                              {200, 150, 99, 4},   {1024, 768, 99, 1}, {160, 120, 40, 10}, {90, 90, 60, 100},
                              {1, 1, 50, 255},     {2, 1000, 99, 1},   {1000, 2, 1, 255},  {1000, 2, 50, 0},
                              {333, 100, 99, 255}, {100, 333, 1, 0}};
  for (const TFrameCase& c : FrameCases()) cases.push_back({c.Width, c.Height, c.Progress, 4});
  for (const TCase& c : cases) {
    const auto e = transition::CalcEffectExtents({0, 0, c.Width, c.Height}, c.Step, c.Progress);
    const TGeometry g{e.Width, e.Height, e.ExtentX, e.ExtentY, e.StepExtent, c.Progress};
    for (int index = 142; index <= 150; ++index) {
      const raster::TBitmap frame = DrawCodedFrame(index, c.Width, c.Height, c.Progress, c.Step);
      EXPECT_EQ(FrameMismatch(frame, Expected(index, g)), "")
          << "effect " << index << " on " << c.Width << "x" << c.Height << " at P " << c.Progress << ", Step "
          << c.Step;
    }
  }
}

bool IsNew(const raster::TBitmap& frame, int32_t x, int32_t y) {
  return frame.Pixel(x, y) != kOldColour;
}

TEST(RotatingEffectsTest, EdgeCasesOfTheFamily) {
  // 142 with Step 1 on 1024 wide at P 99: S = 11, N = 5, a pitch of 204 against rectangles 2 * 92 wide, so
  // a gap of 20 columns stays open between the first two.
  const raster::TBitmap shred = DrawCodedFrame(142, 1024, 768, 99, 1);
  EXPECT_TRUE(IsNew(shred, 91, 10));
  for (int32_t x = 92; x < 112; ++x) EXPECT_FALSE(IsNew(shred, x, 10)) << x;
  EXPECT_TRUE(IsNew(shred, 112, 10));

  // 143 at P 25 runs from twelve o'clock to 86.4 degrees clockwise, just short of three o'clock.
  const raster::TBitmap sweep = DrawCodedFrame(143, 400, 300, 25);
  const int32_t cx = 200, cy = 150;
  EXPECT_TRUE(IsNew(sweep, cx + 5, cy - 100));    // just right of twelve
  EXPECT_FALSE(IsNew(sweep, cx - 5, cy - 100));   // just left of twelve
  EXPECT_TRUE(IsNew(sweep, cx + 100, cy - 10));   // 84 degrees
  EXPECT_FALSE(IsNew(sweep, cx + 100, cy - 3));   // 88 degrees
  EXPECT_FALSE(IsNew(sweep, cx + 100, cy + 10));  // past three o'clock
  // 144 is its mirror image about the vertical through the centre.
  const raster::TBitmap back = DrawCodedFrame(144, 400, 300, 25);
  EXPECT_TRUE(IsNew(back, cx - 100, cy - 10));
  EXPECT_FALSE(IsNew(back, cx + 5, cy - 100));

  // 149 at P 50 is turned by half a circle and so covers the unturned rectangle, half the picture's size.
  const raster::TBitmap half = DrawCodedFrame(149, 400, 300, 50);
  const TRegion unturned = raster::PolygonRegion(
      std::vector<TPoint>{{100, 75}, {300, 75}, {300, 225}, {100, 225}}, {0, 0, 400, 300});
  EXPECT_EQ(FrameMismatch(half, unturned), "");

  // 145 with H = 768 and Step 4: b = 16, so at P 50 (d = 4) the stripes cover rows 4 to 11, 20 to 27, ...
  const raster::TBitmap stripes = DrawCodedFrame(145, 1024, 768, 50);
  const int32_t x = 1023;  // right of every blind strip at this Progress
  for (int32_t y = 0; y < 32; ++y) EXPECT_EQ(IsNew(stripes, x, y), (y % 16) >= 4 && (y % 16) < 12) << y;
}

}  // namespace
}  // namespace imagesaver::test
