// Effects 58, 59, 69, 70, 80 to 85 and 110 to 117. Each builds one region from W, H, X and Y, cut to the
// rows of R so that shapes reaching far beyond the picture cost no more than their visible part, and draws
// the new picture through it. Integer division truncates toward zero.
#include "transition/effects/curved_effects.h"

#include <algorithm>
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

// One right triangle per cell of a 10 by 10 grid, growing from the cell's top left corner; the legs t and u
// are the same for every cell, so every cell's triangle is the same shape moved by whole pixels: it is
// rasterised once, at the origin, and each row of the picture gathers the spans of the cells that reach it,
// merged where they overlap or touch. That gives the same pixels as uniting the 100 triangles, built row by
// row of cells (j outer, i inner), one by one, without a hundred rasterisations and region merges. The rows
// are drawn in batches of about a thousand spans: the same pixels as one draw through the whole region,
// with small regions that need no large allocation per frame.
void TriangularShredToTopLeft(const TEffectFrame& f) {
  constexpr int32_t kCells = 10;
  constexpr std::size_t kBatch = 1024;
  const int32_t t = f.X / 5;
  const int32_t u = f.W > 0 ? transition::MulDiv(t, f.H, f.W) : 0;
  if (t <= 0 || u <= 0 || f.R.IsEmpty()) return;
  const TRegion shape = TriangleRegion({0, 0}, {t, 0}, {0, u}, {-t, -u, 2 * t, 2 * u});
  if (shape.IsEmpty()) return;
  // The shape's span in each of its rows (a triangle has at most one per row).
  const TRect extents = shape.Extents();
  std::vector<TRect> shapeRows(static_cast<std::size_t>(extents.Height()));
  shape.ForEachRect([&](const TRect& r) {
    for (int32_t y = r.Top; y < r.Bottom; ++y) shapeRows[static_cast<std::size_t>(y - extents.Top)] = r;
  });
  std::array<int32_t, kCells> x0{};
  std::array<int32_t, kCells> y0{};
  for (int32_t k = 0; k < kCells; ++k) {
    x0[k] = f.W * k / kCells;
    y0[k] = f.H * k / kCells;
  }
  std::vector<TRect> spans;
  spans.reserve(kBatch + static_cast<std::size_t>(kCells) * kCells);
  std::vector<TRect> row;
  row.reserve(static_cast<std::size_t>(kCells) * kCells);
  for (int32_t y = f.R.Top; y < f.R.Bottom; ++y) {
    row.clear();
    for (int32_t j = 0; j < kCells; ++j) {
      const int32_t d = y - y0[j] - extents.Top;
      if (d < 0 || d >= extents.Height()) continue;
      const TRect& s = shapeRows[static_cast<std::size_t>(d)];
      if (s.IsEmpty()) continue;
      for (int32_t i = 0; i < kCells; ++i) {
        const TRect span = TRect{x0[i] + s.Left, y, x0[i] + s.Right, y + 1}.Intersected(f.R);
        if (!span.IsEmpty()) row.push_back(span);
      }
    }
    std::sort(row.begin(), row.end(), [](const TRect& a, const TRect& b) { return a.Left < b.Left; });
    for (const TRect& span : row) {
      if (!spans.empty() && spans.back().Top == y && span.Left <= spans.back().Right) {
        spans.back().Right = std::max(spans.back().Right, span.Right);
      } else {
        spans.push_back(span);
      }
    }
    if (spans.size() >= kBatch) {
      f.Draw(TRegion::FromRects(spans));
      spans.clear();
    }
  }
  f.Draw(TRegion::FromRects(spans));
}

}  // namespace imagesaver::effects
