// Effects 60 to 64, 71 to 75 and 86 to 99. The bars lie in 5-pixel bands: the first set at 10k to 10k+4,
// the second set at 10k+5 to 10k+9. Each effect body is its row of arguments to BuildBarRegion.
#include "transition/effects/bar_effects.h"

#include <vector>

namespace imagesaver::effects {

using raster::TRect;
using raster::TRegion;
using transition::TEffectFrame;

namespace {

// Collects the bar pieces of one direction. The pieces are written as horizontal bars: `from` and `to`
// along the bar (0 to length), `top` and `bottom` across the bands (0 to across); for vertical bars
// (`columns`) the two axes are exchanged, so kind 1 grows from the bottom and kind 2 from the top.
class TBarPieces {
 public:
  TBarPieces(std::vector<TRect>& pieces, bool columns) : pieces_(pieces), columns_(columns) {}

  void Add(int32_t from, int32_t top, int32_t to, int32_t bottom) {
    pieces_.push_back(columns_ ? TRect{top, from, bottom, to} : TRect{from, top, to, bottom});
  }

 private:
  std::vector<TRect>& pieces_;
  const bool columns_;
};

// Second phase (extent beyond length): every first-set band is complete, and the second-set bars have
// grown extent - length from the far edge (kinds 1 and 4) or the near edge (kinds 2 and 5).
void AddSecondPhase(TBarPieces& bars, int32_t extent, int32_t length, int32_t across, int32_t kind) {
  for (int32_t y = 5; y < across + 5; y += 10) {
    bars.Add(0, y - 5, length, y);
    if (kind == 1 || kind == 4) {
      bars.Add(2 * length - extent, y, length, y + 5);
    } else if (kind == 2 || kind == 5) {
      bars.Add(0, y, extent - length, y + 5);
    }
  }
}

// First phase: the first-set bars grow from the far edge (kinds 1 and 5) or the near edge (2 and 4);
// kind 3 grows the first set from the far edge and the second set from the near edge at once. Bars
// within `snap` of full length are drawn at full length.
void AddFirstPhase(TBarPieces& bars, int32_t extent, int32_t length, int32_t across, int32_t snap,
                   int32_t kind) {
  if (extent + snap > length) extent = length;
  for (int32_t y = 0; y < across + 5; y += 10) {
    if (kind == 1 || kind == 5) {
      bars.Add(length - extent, y, length, y + 5);
    } else if (kind == 2 || kind == 4) {
      bars.Add(0, y, extent, y + 5);
    } else if (kind == 3) {
      bars.Add(length - extent, y, length, y + 5);
      bars.Add(0, y + 5, extent, y + 10);
    }
  }
}

void AddBars(std::vector<TRect>& pieces, int32_t extent, int32_t length, int32_t across, int32_t snap,
             int32_t kind, bool columns) {
  if (kind == 0) return;
  TBarPieces bars(pieces, columns);
  if (extent > length) {
    AddSecondPhase(bars, extent, length, across, kind);
  } else {
    AddFirstPhase(bars, extent, length, across, snap, kind);
  }
}

void DrawBars(const TEffectFrame& f, int32_t A, int32_t B, int32_t snap, int32_t hKind, int32_t vKind) {
  f.Draw(BuildBarRegion(A, B, f.W, f.H, snap, hKind, vKind));
}

}  // namespace

TRegion BuildBarRegion(int32_t A, int32_t B, int32_t W, int32_t H, int32_t Snap, int32_t HKind,
                       int32_t VKind) {
  // One or two pieces per ten rows and per ten columns, gathered first and made into one region at once.
  std::vector<TRect> pieces;
  AddBars(pieces, A, W, H, Snap, HKind, false);
  AddBars(pieces, B, H, W, Snap, VKind, true);
  return TRegion::FromRects(pieces);
}

// Horizontal bars.

void BarsInFromRight(const TEffectFrame& f) {
  DrawBars(f, 2 * f.X, 0, f.StepExtent, 1, 0);
}

void BarsInFromLeft(const TEffectFrame& f) {
  DrawBars(f, 2 * f.X, 0, f.StepExtent, 2, 0);
}

void BarsLeftThenRight(const TEffectFrame& f) {
  DrawBars(f, 2 * f.X, 0, f.StepExtent, 4, 0);
}

void BarsRightThenLeft(const TEffectFrame& f) {
  DrawBars(f, 2 * f.X, 0, f.StepExtent, 5, 0);
}

void BarsFromBothSides(const TEffectFrame& f) {
  DrawBars(f, f.X, 0, 0, 3, 0);
}

// Vertical bars.

void BarsFromBottom(const TEffectFrame& f) {
  DrawBars(f, 0, 2 * f.Y, f.StepExtent, 0, 1);
}

void BarsFromTop(const TEffectFrame& f) {
  DrawBars(f, 0, 2 * f.Y, f.StepExtent, 0, 2);
}

void BarsTopThenBottom(const TEffectFrame& f) {
  DrawBars(f, 0, 2 * f.Y, f.StepExtent, 0, 4);
}

void BarsBottomThenTop(const TEffectFrame& f) {
  DrawBars(f, 0, 2 * f.Y, f.StepExtent, 0, 5);
}

void BarsFromTopAndBottom(const TEffectFrame& f) {
  DrawBars(f, 0, f.Y, 0, 0, 3);
}

// Criss-cross: both directions at once; a pixel shows the new picture where either bar covers it.

void CrissCrossRevealFromBottomRight(const TEffectFrame& f) {
  DrawBars(f, 2 * f.X, 2 * f.Y, f.StepExtent, 1, 1);
}

void CrissCrossRevealFromTopRight(const TEffectFrame& f) {
  DrawBars(f, 2 * f.X, 2 * f.Y, f.StepExtent, 1, 2);
}

void CrissCrossRevealFromBottomLeft(const TEffectFrame& f) {
  DrawBars(f, 2 * f.X, 2 * f.Y, f.StepExtent, 2, 1);
}

void CrissCrossRevealFromTopLeft(const TEffectFrame& f) {
  DrawBars(f, 2 * f.X, 2 * f.Y, f.StepExtent, 2, 2);
}

void CrissCrossRevealBounceFromTopLeft(const TEffectFrame& f) {
  DrawBars(f, 2 * f.X, 2 * f.Y, f.StepExtent, 4, 4);
}

void CrissCrossRevealBounceFromBottomLeft(const TEffectFrame& f) {
  DrawBars(f, 2 * f.X, 2 * f.Y, f.StepExtent, 4, 5);
}

void CrissCrossRevealBounceFromTopRight(const TEffectFrame& f) {
  DrawBars(f, 2 * f.X, 2 * f.Y, f.StepExtent, 5, 4);
}

void CrissCrossRevealBounceFromBottomRight(const TEffectFrame& f) {
  DrawBars(f, 2 * f.X, 2 * f.Y, f.StepExtent, 5, 5);
}

void CrissCrossRevealFromRightTopAndBottom(const TEffectFrame& f) {
  DrawBars(f, f.X, f.Y, f.StepExtent, 1, 3);
}

void CrissCrossRevealFromLeftTopAndBottom(const TEffectFrame& f) {
  DrawBars(f, f.X, f.Y, f.StepExtent, 2, 3);
}

void CrissCrossRevealFromLeftRightAndBottom(const TEffectFrame& f) {
  DrawBars(f, f.X, f.Y, f.StepExtent, 3, 1);
}

void CrissCrossRevealFromLeftRightAndTop(const TEffectFrame& f) {
  DrawBars(f, f.X, f.Y, f.StepExtent, 3, 2);
}

void CrissCrossRevealFromTopLeftRightAndBottom(const TEffectFrame& f) {
  DrawBars(f, f.X, f.Y, 0, 3, 3);
}

// Only where the bars from the bottom right (as 86) and those from the top left (as 89) both cover a pixel.
void CrissCrossRevealFromBottomLeftTopRight(const TEffectFrame& f) {
  f.Draw(BuildBarRegion(2 * f.X, 2 * f.Y, f.W, f.H, f.StepExtent, 1, 1) &
         BuildBarRegion(2 * f.X, 2 * f.Y, f.W, f.H, f.StepExtent, 2, 2));
}

}  // namespace imagesaver::effects
