// Effects 118 to 127. Fade and the pivots are pixel operations on Screen (the raster layer's blend and
// rotated copy); the speckles and the random squares build a region and draw the new picture through it.
// Integer division truncates toward zero throughout.
#include "transition/effects/fade_effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "raster/blend.h"
#include "raster/rotate.h"

namespace imagesaver::effects {

using raster::TRect;
using raster::TRegion;
using transition::TEffectFrame;

void BlendPictures(raster::TBitmap& Screen, const raster::TBitmap& Picture, int32_t P) {
  raster::BlendBitmaps(Screen, Picture, P);
}

double PivotAngle(int32_t P) {
  return (100 - P) * std::numbers::pi / 200;
}

void PivotPicture(raster::TBitmap& Screen, const raster::TBitmap& Picture, int32_t px, int32_t py,
                  double theta) {
  raster::CopyRotated(Screen, Picture, {px, py}, std::cos(theta), std::sin(theta));
}

namespace {

// Fade and the pivots compute every pixel from the old content and the new picture: when the new picture
// covers the whole screen, they read the old content where it is kept and write the screen in one pass,
// without restoring it first.
bool OverwritesScreen(const TEffectFrame& f) {
  return f.Picture.Size() == f.Screen.Size() && f.R == f.Screen.Bounds();
}

void Pivot(const TEffectFrame& f, int32_t px, int32_t py) {
  const double theta = PivotAngle(f.Progress);
  if (!OverwritesScreen(f)) {
    PivotPicture(f.Screen, f.Picture, px, py, theta);
    return;
  }
  const raster::TBitmap& old = f.Old();
  raster::CopyRotated(f.OverwriteAll(), old, f.Picture, {px, py}, std::cos(theta), std::sin(theta));
}

// One axis of the speckle front: `extent` is how far the solid front reaches along an axis `length` long,
// `across` the length of the other axis, along which the rows (or columns) are laid.
struct TSpeckleAxis {
  int32_t Extent;
  int32_t Length;
  int32_t Across;
  TSpeckleKind Kind;
};

// A piece as (start, end) along the front's axis and (s, s + f) across it.
using TPlace = TRect (*)(int32_t start, int32_t end, int32_t s, int32_t f);

void AddSpeckles(const TSpeckleAxis& axis, TPlace place, std::vector<TRect>& pieces) {
  const int32_t A = axis.Extent, W = axis.Length;
  const int32_t e = A < W ? W / 10 : 0;
  const int32_t f = std::max(e / 20, 2);
  const int32_t n = e / f;
  const int32_t nearCount = (3 * e / f) / 4;
  const int32_t pitch = f / 2;
  const bool fromEnd = axis.Kind == TSpeckleKind::FromEnd;
  // The random numbers are drawn row by row, the farthest speck first; which specks are set is kept and the
  // pieces are united afterwards, each speck place at a time, from the runs of rows that set it (rows
  // overlap, so a run of set rows is one piece): the same pixels as adding every speck, far cheaper to unite.
  const int32_t rows = axis.Across > 0 ? (axis.Across - 1) / pitch + 1 : 0;
  std::vector<uint8_t> set(static_cast<std::size_t>(rows) * static_cast<std::size_t>(n + 1));
  const auto chosen = [&](int32_t row, int32_t i) -> uint8_t& {
    return set[static_cast<std::size_t>(row) * static_cast<std::size_t>(n + 1) + static_cast<std::size_t>(i)];
  };
  for (int32_t row = 0; row < rows; ++row) {
    for (int32_t i = n; i >= 1; --i) {
      const int32_t nearFront = i <= nearCount ? 1 : 0;
      chosen(row, i) = transition::TEffectFrame::Random(i) <= nearFront ? 1 : 0;
    }
  }
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t start = fromEnd ? W - A - f * i : A + f * i - f;
    for (int32_t row = 0; row < rows;) {
      if (!chosen(row, i)) {
        ++row;
        continue;
      }
      const int32_t first = row * pitch;
      int32_t end = first + f;
      for (++row; row < rows && chosen(row, i) && row * pitch <= end; ++row) end = row * pitch + f;
      pieces.push_back(place(start, start + f, first, end - first));
    }
  }
  // The solid pieces of all rows overlap without gaps (f high, f div 2 apart): one piece.
  if (rows > 0) {
    const int32_t end = (rows - 1) * pitch + f;
    pieces.push_back(fromEnd ? place(W - A, W, 0, end) : place(0, A, 0, end));
  }
}

}  // namespace

TRegion BuildSpeckleRegion(int32_t A, int32_t B, int32_t W, int32_t H, TSpeckleKind HKind,
                           TSpeckleKind VKind) {
  std::vector<TRect> pieces;
  if (HKind != TSpeckleKind::None) {
    AddSpeckles(
        {A, W, H, HKind},
        [](int32_t start, int32_t end, int32_t s, int32_t f) {
          return TRect{start, s, end, s + f};
        },
        pieces);
  }
  if (VKind != TSpeckleKind::None) {
    AddSpeckles(
        {B, H, W, VKind},
        [](int32_t start, int32_t end, int32_t s, int32_t f) {
          return TRect{s, start, s + f, end};
        },
        pieces);
  }
  return TRegion::FromRects(pieces);
}

TRegion BuildRandomSquareRegion(int32_t W, int32_t H, int32_t P) {
  const int32_t d = std::max(std::min(W, H) / 50 + P / 10, 1);
  std::vector<TRect> squares;
  for (int32_t x = 0; x < W; x += d) {
    for (int32_t y = 0; y < H; y += d) {
      if (transition::TEffectFrame::Random(100) < P) squares.push_back({x - d, y - d, x + d, y + d});
    }
  }
  return TRegion::FromRects(squares);
}

void Fade(const TEffectFrame& f) {
  if (!OverwritesScreen(f)) {
    BlendPictures(f.Screen, f.Picture, f.Progress);
    return;
  }
  const raster::TBitmap& old = f.Old();
  raster::BlendBitmaps(f.OverwriteAll(), old, f.Picture, f.Progress);
}

void PivotFromTopLeft(const TEffectFrame& f) {
  Pivot(f, -1, -1);
}

void PivotFromBottomLeft(const TEffectFrame& f) {
  Pivot(f, -1, f.H);
}

void PivotFromTopRight(const TEffectFrame& f) {
  Pivot(f, f.W, -1);
}

void PivotFromBottomRight(const TEffectFrame& f) {
  Pivot(f, f.W, f.H);
}

void SpeckleAppearFromRight(const TEffectFrame& f) {
  f.Draw(BuildSpeckleRegion(f.X, f.Y, f.W, f.H, TSpeckleKind::FromEnd, TSpeckleKind::None));
}

void SpeckleAppearFromLeft(const TEffectFrame& f) {
  f.Draw(BuildSpeckleRegion(f.X, f.Y, f.W, f.H, TSpeckleKind::FromStart, TSpeckleKind::None));
}

void SpeckleAppearFromBottom(const TEffectFrame& f) {
  f.Draw(BuildSpeckleRegion(f.X, f.Y, f.W, f.H, TSpeckleKind::None, TSpeckleKind::FromEnd));
}

void SpeckleAppearFromTop(const TEffectFrame& f) {
  f.Draw(BuildSpeckleRegion(f.X, f.Y, f.W, f.H, TSpeckleKind::None, TSpeckleKind::FromStart));
}

void RandomSquaresAppear(const TEffectFrame& f) {
  f.Draw(BuildRandomSquareRegion(f.W, f.H, f.Progress));
}

}  // namespace imagesaver::effects
