// Effects 65 to 68, 76 to 79 and 100 to 109. Each effect body is its row of arguments to BuildShredRegion.
// Integer division truncates toward zero throughout.
#include "transition/effects/shred_effects.h"

#include <vector>

namespace imagesaver::effects {

using raster::TRect;
using raster::TRegion;
using transition::TEffectFrame;

namespace {

// The band pieces of one front, written for the horizontal front: `from` and `to` along the front's axis
// (0 to length), `top` and `bottom` across the bands; for the vertical front (`columns`) the axes are
// exchanged, so kind 1 comes from the bottom and kind 2 from the top. Bands start every 5 lines, so a
// column's band is column number top / 5.
struct TShredPieces {
  std::vector<TRect> Rows;
  std::vector<raster::TColumnPiece> Columns;

  void Add(int32_t from, int32_t top, int32_t to, int32_t bottom, bool columns) {
    if (columns) {
      Columns.push_back({top / 5, from, to});
    } else {
      Rows.push_back(TRect{from, top, to, bottom});
    }
  }
};

// The jitter of one band's end: the difference of two draws, -(c-1) to c-1, most often near 0.
int32_t Jitter(int32_t c) {
  const int32_t r1 = TEffectFrame::Random(c);
  const int32_t r2 = TEffectFrame::Random(c);
  return r1 - r2;
}

// One front over `length` along its axis and `across` across the bands. Bands start every 5 lines and are
// 5 + across mod 5 lines high, so the last one reaches `across`. The jitter stops once the front has
// reached full extent.
void AddShreds(TShredPieces& shreds, int32_t extent, int32_t length, int32_t across, int32_t kind,
               bool columns) {
  if (kind == 0) return;
  const int32_t c = extent < length ? length / 7 : 0;
  const int32_t bandHeight = 5 + across % 5;
  for (int32_t t = 0; t < across; t += 5) {
    const int32_t b = t + bandHeight;
    if (kind == 1) {
      shreds.Add(length - extent + Jitter(c), t, length, b, columns);
    } else if (kind == 2) {
      shreds.Add(0, t, extent + Jitter(c), b, columns);
    } else if (kind == 3) {
      shreds.Add((length - extent + Jitter(c)) / 2, t, length / 2, b, columns);
      shreds.Add(length / 2, t, (length + extent + Jitter(c)) / 2, b, columns);
    } else if (kind == 4) {
      shreds.Add(length - (extent + Jitter(c)) / 2, t, length, b, columns);
      shreds.Add(0, t, (extent + Jitter(c)) / 2, b, columns);
    }
  }
}

void DrawShreds(const TEffectFrame& f, int32_t A, int32_t B, int32_t hKind, int32_t vKind) {
  f.Draw(BuildShredRegion(A, B, f.W, f.H, hKind, vKind));
}

}  // namespace

TRegion BuildShredRegion(int32_t A, int32_t B, int32_t W, int32_t H, int32_t HKind, int32_t VKind) {
  // Hundreds of pieces per frame, gathered first and made into one region per front at once: the row
  // pieces as they are, the column pieces swept into bands, since their ragged ends differ in height.
  TShredPieces pieces;
  AddShreds(pieces, A, W, H, HKind, false);
  AddShreds(pieces, B, H, W, VKind, true);
  const int32_t columnWidth = 5 + W % 5;
  return TRegion::FromRects(pieces.Rows) | raster::ColumnsRegion(pieces.Columns, 5, columnWidth);
}

// One front along x.

void UnevenShredFromRight(const TEffectFrame& f) {
  DrawShreds(f, f.X, 0, 1, 0);
}

void UnevenShredFromLeft(const TEffectFrame& f) {
  DrawShreds(f, f.X, 0, 2, 0);
}

void UnevenShredOutFromMiddleHoriz(const TEffectFrame& f) {
  DrawShreds(f, f.X, 0, 3, 0);
}

void UnevenShredInToMiddleHoriz(const TEffectFrame& f) {
  DrawShreds(f, f.X, 0, 4, 0);
}

// One front along y.

void UnevenShredFromBottom(const TEffectFrame& f) {
  DrawShreds(f, 0, f.Y, 0, 1);
}

void UnevenShredFromTop(const TEffectFrame& f) {
  DrawShreds(f, 0, f.Y, 0, 2);
}

void UnevenShredFromHorizon(const TEffectFrame& f) {
  DrawShreds(f, 0, f.Y, 0, 3);
}

void UnevenShredInToHorizon(const TEffectFrame& f) {
  DrawShreds(f, 0, f.Y, 0, 4);
}

// Both fronts: a pixel shows the new picture where either front covers it.

void UnevenShredFromBottomAndRight(const TEffectFrame& f) {
  DrawShreds(f, f.X, f.Y, 1, 1);
}

void UnevenShredFromTopAndRight(const TEffectFrame& f) {
  DrawShreds(f, f.X, f.Y, 1, 2);
}

void UnevenShredFromBottomAndLeft(const TEffectFrame& f) {
  DrawShreds(f, f.X, f.Y, 2, 1);
}

void UnevenShredFromTopAndLeft(const TEffectFrame& f) {
  DrawShreds(f, f.X, f.Y, 2, 2);
}

void UnevenShredFromHorizAndRight(const TEffectFrame& f) {
  DrawShreds(f, f.X, f.Y, 1, 3);
}

void UnevenShredFromHorizAndLeft(const TEffectFrame& f) {
  DrawShreds(f, f.X, f.Y, 2, 3);
}

void UnevenShredFromBottomAndVertMiddle(const TEffectFrame& f) {
  DrawShreds(f, f.X, f.Y, 3, 1);
}

void UnevenShredFromTopAndVertMiddle(const TEffectFrame& f) {
  DrawShreds(f, f.X, f.Y, 3, 2);
}

void UnevenShredFromCentre(const TEffectFrame& f) {
  DrawShreds(f, f.X, f.Y, 3, 3);
}

void UnevenShredToCentre(const TEffectFrame& f) {
  DrawShreds(f, f.X, f.Y, 4, 4);
}

}  // namespace imagesaver::effects
