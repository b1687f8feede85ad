// Effects 58, 59, 69, 70, 80 to 85 and 110 to 117. Each builds one region from W, H, X and Y, cut to the
// rows of R so that shapes reaching far beyond the picture cost no more than their visible part, and draws
// the new picture through it. Integer division truncates toward zero.
#include "transition/effects/curved_effects.h"

#include <array>
#include <vector>

namespace imagesaver::effects {

using raster::TPoint;
using raster::TRect;
using raster::TRegion;
using transition::TEffectFrame;

namespace {

TRegion RoundRect(const TEffectFrame& f, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t w,
                  int32_t h) {
  return raster::RoundRectRegion(x1, y1, x2, y2, w, h, f.R);
}

TRegion Triangle(const TEffectFrame& f, TPoint a, TPoint b, TPoint c) {
  return TriangleRegion(a, b, c, f.R);
}

}  // namespace

TRegion TriangleRegion(TPoint a, TPoint b, TPoint c, const TRect& limit) {
  const std::array<TPoint, 3> corners{a, b, c};
  return raster::PolygonRegion(corners, limit);
}

// Curved reveals: the rounded end of a rounded rectangle far larger than the picture is the front.

void CurvedRevealFromLeft(const TEffectFrame& f) {
  f.Draw(RoundRect(f, -2 * f.W, -5, 2 * f.X, f.H + 5, 2 * f.W, 2 * f.W));
}

void CurvedRevealFromRight(const TEffectFrame& f) {
  f.Draw(RoundRect(f, f.W - 2 * f.X, -5, 3 * f.W, f.H + 5, 2 * f.W, 2 * f.W));
}

void CurvedRevealFromTop(const TEffectFrame& f) {
  f.Draw(RoundRect(f, -5, -2 * f.H, f.W + 5, 2 * f.Y, 2 * f.H, 2 * f.H));
}

void CurvedRevealFromBottom(const TEffectFrame& f) {
  f.Draw(RoundRect(f, -5, f.H - 2 * f.Y, f.W + 5, 3 * f.H, 2 * f.H, 2 * f.H));
}

void CurvedRevealFromTopLeft(const TEffectFrame& f) {
  f.Draw(RoundRect(f, -2 * f.W, -2 * f.H, 2 * f.X, 2 * f.Y, 2 * f.W, 2 * f.H));
}

void CurvedRevealFromTopRight(const TEffectFrame& f) {
  f.Draw(RoundRect(f, f.W - 2 * f.X, -2 * f.H, 3 * f.W, 2 * f.Y, 2 * f.W, 2 * f.H));
}

void CurvedRevealFromBottomLeft(const TEffectFrame& f) {
  f.Draw(RoundRect(f, -2 * f.W, f.H - 2 * f.Y, 2 * f.X, 3 * f.H, 2 * f.W, 2 * f.H));
}

// Its corner ellipse is 2H wide as well as high: a quarter circle on a landscape picture.
void CurvedRevealFromBottomRight(const TEffectFrame& f) {
  f.Draw(RoundRect(f, f.W - 2 * f.X, f.H - 2 * f.Y, 3 * f.W, 3 * f.H, 2 * f.H, 2 * f.H));
}

// Circular reveals: a rounded rectangle whose corner ellipse is 90 percent of its size.

void CircularRevealFromCentre(const TEffectFrame& f) {
  const int32_t cx = f.W / 2;
  const int32_t cy = f.H / 2;
  f.Draw(RoundRect(f, cx - f.X, cy - f.Y, cx + f.X, cy + f.Y, (9 * f.X) / 5, (9 * f.Y) / 5));
}

// The shrinking hole of the old picture is the rounded rectangle; the new picture is R outside it.
void CircularRevealToCentre(const TEffectFrame& f) {
  TRegion region(f.R);
  region ^= RoundRect(f, f.X - f.W / 2, f.Y - f.H / 2, (3 * f.W) / 2 - f.X, (3 * f.H) / 2 - f.Y,
                      (9 * (f.W - f.X)) / 5, (9 * (f.H - f.Y)) / 5);
  f.Draw(region);
}

// Diagonal reveals: one right triangle in a corner whose legs are 2X and 2Y.

void RevealDiagonalFromTopLeft(const TEffectFrame& f) {
  f.Draw(Triangle(f, {0, 0}, {2 * f.X, 0}, {0, 2 * f.Y}));
}

void RevealDiagonalFromTopRight(const TEffectFrame& f) {
  f.Draw(Triangle(f, {f.W, 0}, {f.W - 2 * f.X, 0}, {f.W, 2 * f.Y}));
}

void RevealDiagonalFromBottomLeft(const TEffectFrame& f) {
  f.Draw(Triangle(f, {0, f.H}, {2 * f.X, f.H}, {0, f.H - 2 * f.Y}));
}

void RevealDiagonalFromBottomRight(const TEffectFrame& f) {
  f.Draw(Triangle(f, {f.W, f.H}, {f.W - 2 * f.X, f.H}, {f.W, f.H - 2 * f.Y}));
}

// Diagonal sweeps: two wedges hinged on opposite edges that meet on the diagonal from the top left to the
// bottom right corner.

void DiagonalSweepFromTopLeftBottomRightAnticlockwise(const TEffectFrame& f) {
  TRegion region = Triangle(f, {0, f.H}, {0, 0}, {f.X, f.H});
  region |= Triangle(f, {f.W, f.H}, {f.W, 0}, {f.W - f.X, 0});
  f.Draw(region);
}

void DiagonalSweepFromTopLeftBottomRightClockwise(const TEffectFrame& f) {
  TRegion region = Triangle(f, {f.W, 0}, {0, 0}, {f.W, f.Y});
  region |= Triangle(f, {f.W, f.H}, {0, f.H}, {0, f.H - f.Y});
  f.Draw(region);
}

// Four wedges from the centre; their bases grow by Y along the side edges and by X along the top and bottom
// edges, so all four reach their corners together.
void StarburstClockwiseFromCenter(const TEffectFrame& f) {
  const TPoint c{f.W / 2, f.H / 2};
  TRegion region = Triangle(f, c, {0, f.H}, {0, f.H - f.Y});
  region |= Triangle(f, {0, 0}, {f.X, 0}, c);
  region |= Triangle(f, {f.W - f.X, f.H}, c, {f.W, f.H});
  region |= Triangle(f, c, {f.W, 0}, {f.W, f.Y});
  f.Draw(region);
}

// One right triangle per cell of a 10 by 10 grid, growing from the cell's top left corner; the legs are the
// same for every cell. The triangles' spans are gathered row by row of cells (j outer, i inner) and made
// into one region in a single pass, which gives the same pixels as uniting the 100 triangles one by one.
void TriangularShredToTopLeft(const TEffectFrame& f) {
  constexpr int32_t kCells = 10;
  const int32_t t = f.X / 5;
  const int32_t u = f.W > 0 ? transition::MulDiv(t, f.H, f.W) : 0;
  if (t <= 0 || u <= 0) return;
  std::vector<TRect> spans;
  for (int32_t j = 0; j < kCells; ++j) {
    const int32_t y0 = f.H * j / kCells;
    for (int32_t i = 0; i < kCells; ++i) {
      const int32_t x0 = f.W * i / kCells;
      Triangle(f, {x0, y0}, {x0 + t, y0}, {x0, y0 + u}).ForEachRect([&](const TRect& r) {
        spans.push_back(r);
      });
    }
  }
  f.Draw(TRegion::FromRects(spans));
}

}  // namespace imagesaver::effects
