// Effects 142 to 150. Every effect builds its region from this frame's geometry alone and draws the new
// picture through it; nothing is random and nothing is kept between frames. Integer division truncates
// toward zero throughout.
#include "transition/effects/rotating_effects.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace imagesaver::effects {
namespace {

using raster::TPoint;
using raster::TRect;
using raster::TRegion;
using transition::TEffectFrame;

// The nearest integer, halves to the even neighbour (the default rounding mode of the processor).
int32_t RoundHalfEven(double v) {
  return static_cast<int32_t>(std::nearbyint(v));
}

// The stripes that widen from their middle lines across the picture, with pitch b along an extent of
// `length`: stripe k covers [k*b + b/2 - d, k*b + b/2 + d) with d = b*P/200, while its start lies below
// `length`. Each span is handed to `add` as (start, end).
template <typename Add>
void WideningStripes(int32_t b, int32_t progress, int32_t length, Add&& add) {
  const int32_t d = b * progress / 200;
  for (int64_t k = 0;; ++k) {
    const int64_t middle = k * b + b / 2;
    if (middle - d >= length) break;
    add(static_cast<int32_t>(middle - d), static_cast<int32_t>(middle + d));
  }
}

// 145 to 148: the widening stripes (pitch = the extent across them divided by S) united with the strips of
// an uneven blind of pitch X or Y, each strip showing P percent of its pitch. A zero pitch would never end a
// strip loop; such a frame draws nothing of the new picture.
void Rectangles(const TEffectFrame& f, bool horizontalStripes, bool fromFarSide) {
  const int32_t S = f.StepExtent;
  const int32_t across = horizontalStripes ? f.H : f.W;  // the extent the stripes are laid along
  const int32_t along = horizontalStripes ? f.W : f.H;   // the extent the blind strips are laid along
  const int32_t pitch = horizontalStripes ? f.X : f.Y;
  if (S <= 0 || across / S <= 0 || pitch <= 0) return;
  const int32_t b = across / S;
  const int32_t v = pitch * f.Progress / 100;
  std::vector<TRect> pieces;
  WideningStripes(b, f.Progress, across, [&](int32_t start, int32_t end) {
    pieces.push_back(horizontalStripes ? TRect{0, start, f.W, end} : TRect{start, 0, end, f.H});
  });
  for (int64_t k = 0;; ++k) {
    const int64_t offset = k * pitch;
    int64_t start = 0;
    int64_t end = 0;
    if (fromFarSide) {
      if (along - offset < 0) break;
      start = along - offset - v;
      end = along - offset;
    } else {
      if (offset >= along) break;
      start = offset;
      end = offset + v;
    }
    const auto s = static_cast<int32_t>(start);
    const auto e = static_cast<int32_t>(end);
    pieces.push_back(horizontalStripes ? TRect{s, 0, e, f.H} : TRect{0, s, f.W, e});
  }
  f.Draw(TRegion::FromRects(pieces));
}

// 149 and 150: the polygon through `points`, turned about the centre by P * pi / 50.
void TurnedPolygon(const TEffectFrame& f, std::span<TPoint> points) {
  const int32_t cx = f.W / 2;
  const int32_t cy = f.H / 2;
  RotatePoints(points, cx, cy, f.Progress * std::numbers::pi / 50);
  f.Draw(raster::PolygonRegion(points, f.R));
}

// 143 and 144: the wedge from twelve o'clock, P points 3.6 degrees apart, clockwise or anticlockwise.
void Sweep(const TEffectFrame& f, double direction) {
  const int32_t cx = f.W / 2;
  const int32_t cy = f.H / 2;
  const auto r =
      static_cast<int32_t>(std::ceil(std::sqrt(static_cast<double>(cx) * cx + static_cast<double>(cy) * cy)));
  const double start = -std::numbers::pi / 2;
  const double end = direction * f.Progress * std::numbers::pi / 50 - std::numbers::pi / 2;
  f.Draw(PieRegion(cx, cy, r, start, end, f.Progress, f.R));
}

}  // namespace

TRegion PieRegion(int32_t cx, int32_t cy, int32_t r, double start, double end, int32_t n,
                  const TRect& limit) {
  if (n <= 0) return {};
  std::vector<TPoint> points;
  points.reserve(static_cast<std::size_t>(n) + 1);
  points.push_back({cx, cy});
  for (int32_t k = 0; k < n; ++k) {
    const double a = start + k * (end - start) / n;
    points.push_back({cx + RoundHalfEven(r * std::cos(a)), cy + RoundHalfEven(r * std::sin(a))});
  }
  return raster::PolygonRegion(points, limit);
}

void RotatePoints(std::span<TPoint> points, int32_t cx, int32_t cy, double theta) {
  const double s = std::sin(theta);
  const double c = std::cos(theta);
  for (TPoint& p : points) {
    const double dx = p.X - cx;
    const double dy = p.Y - cy;
    p = {cx + RoundHalfEven(dx * c - dy * s), cy + RoundHalfEven(dx * s + dy * c)};
  }
}

// "Rectangular shred": (N + 1)^2 rectangles of 2*(X div S) by 2*(Y div S), centred on a grid of pitch
// W div N by H div N that includes the picture's edges and corners. With S = 0 there is no grid; the frame
// then draws nothing of the new picture. Rectangles that are empty or lie wholly outside the picture add
// nothing to what is drawn and are left out, which keeps the piece list small for a very large Step.
void RectangularShred(const TEffectFrame& f) {
  const int32_t S = f.StepExtent;
  if (S <= 0) return;
  const int32_t hx = f.X / S;
  const int32_t hy = f.Y / S;
  if (hx <= 0 || hy <= 0) return;
  const int32_t N = S > 1 ? S / 2 : S;
  const int32_t gx = f.W / N;
  const int32_t gy = f.H / N;
  std::vector<TRect> pieces;
  for (int32_t n = N; n >= 0; --n) {
    const int64_t y = static_cast<int64_t>(n) * gy;
    if (y - hy >= f.H || y + hy <= 0) continue;
    for (int32_t m = N; m >= 0; --m) {
      const int64_t x = static_cast<int64_t>(m) * gx;
      if (x - hx >= f.W || x + hx <= 0) continue;
      pieces.push_back({static_cast<int32_t>(x - hx), static_cast<int32_t>(y - hy),
                        static_cast<int32_t>(x + hx), static_cast<int32_t>(y + hy)});
    }
  }
  f.Draw(TRegion::FromRects(pieces));
}

void SweepClockwise(const TEffectFrame& f) {
  Sweep(f, 1);
}

void SweepAnticlockwise(const TEffectFrame& f) {
  Sweep(f, -1);
}

void RectanglesAppearFromLeft(const TEffectFrame& f) {
  Rectangles(f, true, false);
}

void RectanglesAppearFromRight(const TEffectFrame& f) {
  Rectangles(f, true, true);
}

void RectanglesAppearFromTop(const TEffectFrame& f) {
  Rectangles(f, false, false);
}

void RectanglesAppearFromBottom(const TEffectFrame& f) {
  Rectangles(f, false, true);
}

void RotationalRectangle(const TEffectFrame& f) {
  const int32_t cx = f.W / 2;
  const int32_t cy = f.H / 2;
  const int32_t hx = f.X / 2;
  const int32_t hy = f.Y / 2;
  TPoint points[] = {{cx - hx, cy - hy}, {cx + hx, cy - hy}, {cx + hx, cy + hy}, {cx - hx, cy + hy}};
  TurnedPolygon(f, points);
}

void RotationalStar(const TEffectFrame& f) {
  const int32_t cx = f.W / 2;
  const int32_t cy = f.H / 2;
  const int32_t hx = f.X / 2;
  const int32_t hy = f.Y / 2;
  TPoint points[] = {{cx - 2 * f.X, cy}, {cx - hx, cy - hy}, {cx, cy - 2 * f.Y}, {cx + hx, cy - hy},
                     {cx + 2 * f.X, cy}, {cx + hx, cy + hy}, {cx, cy + 2 * f.Y}, {cx - hx, cy + hy}};
  TurnedPolygon(f, points);
}

}  // namespace imagesaver::effects
