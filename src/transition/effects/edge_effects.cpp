// Effects 1 to 34. Each body lists its pieces in drawing order; a later piece covers an earlier one.
// Integer division truncates toward zero throughout.
#include "transition/effects/edge_effects.h"

#include <algorithm>

#include "transition/effects/drawing.h"

namespace imagesaver::effects {

// With length 1000, extent 150 gives 75, extent 500 gives 100 and extent 950 gives 25. The width
// falls to 0 at both ends and is 100 on either side of extents 200 and 800, so it never jumps.
int32_t RollWidth(int32_t extent, int32_t length) {
  if (extent < length / 5) return extent / 2;
  if (length - extent < length / 5) return (length - extent) / 2;
  return length / 10;
}

// Horizontal effects: the front moves along x.

void ExpandFromRight(const TEffectFrame& f) {
  f.Copy({f.W - f.X, 0, f.W, f.H}, f.R);
}

void ExpandFromLeft(const TEffectFrame& f) {
  f.Copy({0, 0, f.X, f.H}, f.R);
}

void SlideInFromRight(const TEffectFrame& f) {
  // With W = 100 and X = 30 this rectangle spans 70 to 170: always W wide, with its left edge on
  // the front.
  f.Copy({f.W - f.X, 0, 2 * f.W - f.X, f.H}, f.R);
}

void SlideInFromLeft(const TEffectFrame& f) {
  f.Copy({f.X - f.W, 0, f.X, f.H}, f.R);
}

void RevealFromLeft(const TEffectFrame& f) {
  f.Reveal({0, 0, f.X, f.H});
}

void RevealFromRight(const TEffectFrame& f) {
  f.Reveal({f.W - f.X, 0, f.W, f.H});
}

void ExpandInFromRight(const TEffectFrame& f) {
  // The first rectangle is 2W - X wide and the second X wide. Both are W wide at X = W, and they
  // differ more as X shrinks.
  f.Copy({0, 0, 2 * f.W - f.X, f.H}, {0, 0, f.X, f.H});
}

void ExpandInFromLeft(const TEffectFrame& f) {
  f.Copy({f.X - f.W, 0, f.W, f.H}, {f.W - f.X, 0, f.W, f.H});
}

void ExpandInToMiddle(const TEffectFrame& f) {
  // With W = 100 and X = 40 the rectangles span -60 to 160 and 30 to 70, both centred on x = 50.
  f.Copy({f.X - f.W, 0, 2 * f.W - f.X, f.H}, {(f.W - f.X) / 2, 0, (f.W + f.X) / 2, f.H});
}

void ExpandOutFromMiddle(const TEffectFrame& f) {
  // The two edges truncate separately. With W = 101 and X = 40 they are 30 and 70: 40 wide, and
  // the one spare column falls on the right.
  f.Copy({(f.W - f.X) / 2, 0, (f.W + f.X) / 2, f.H}, f.R);
}

void RevealOutFromMiddle(const TEffectFrame& f) {
  f.Reveal({(f.W - f.X) / 2, 0, (f.W + f.X) / 2, f.H});
}

void RevealInFromSides(const TEffectFrame& f) {
  // Each strip is one column wider than X / 2, so at X = W they overlap and no old column is left.
  // W = 101 gives 0 to 51 and 50 to 101.
  f.Reveal({0, 0, f.X / 2 + 1, f.H});
  f.Reveal({f.W - f.X / 2 - 1, 0, f.W, f.H});
}

void ExpandInFromSides(const TEffectFrame& f) {
  // The halves of R overlap in the same way: W = 101 gives 0 to 51 and 50 to 101.
  f.Copy({0, 0, f.X / 2 + 1, f.H}, {0, 0, f.W / 2 + 1, f.H});
  f.Copy({f.W - f.X / 2 - 1, 0, f.W, f.H}, {f.W / 2, 0, f.W, f.H});
}

void UnrollFromLeft(const TEffectFrame& f) {
  const int32_t r = RollWidth(f.X, f.W);
  // The flipped copy also covers column X - 1. The Reveal after it restores that column, so this
  // order matters.
  Mirrored(f, {f.X, 0, f.X + r, f.H}, {f.X + r, 0, f.X + 2 * r, f.H}, false, true);
  f.Reveal({0, 0, f.X, f.H});
}

void UnrollFromRight(const TEffectFrame& f) {
  const int32_t r = RollWidth(f.X, f.W);
  // The band ends at the front W - X and is filled from the r columns before it. The Reveal after
  // it again restores the column the flip spills onto.
  Mirrored(f, {f.W - f.X - r, 0, f.W - f.X, f.H}, {f.W - f.X - 2 * r, 0, f.W - f.X - r, f.H}, false, true);
  f.Reveal({f.W - f.X, 0, f.W, f.H});
}

void BuildUpFromRight(const TEffectFrame& f) {
  f.Reveal({0, 0, f.X, f.H});
  // With W = 400 and X = 100 the rectangles span 100 to 400 and 100 to 120. The min keeps the thin
  // strip inside the picture near the end.
  f.Copy({f.X, 0, f.W, f.H}, {f.X, 0, std::min(f.X + f.W / 20, f.W), f.H});
}

void BuildUpFromLeft(const TEffectFrame& f) {
  f.Reveal({f.W - f.X, 0, f.W, f.H});
  // The max keeps the strip's left edge at 0 or more when the front nears the left edge.
  f.Copy({0, 0, f.W - f.X, f.H}, {std::max(f.W - f.X - f.W / 20, 0), 0, f.W - f.X, f.H});
}

// Vertical effects: the horizontal ones transposed; the front moves along y.

void ExpandFromBottom(const TEffectFrame& f) {
  f.Copy({0, f.H - f.Y, f.W, f.H}, f.R);
}

void ExpandFromTop(const TEffectFrame& f) {
  f.Copy({0, 0, f.W, f.Y}, f.R);
}

void SlideInFromBottom(const TEffectFrame& f) {
  f.Copy({0, f.H - f.Y, f.W, 2 * f.H - f.Y}, f.R);
}

void SlideInFromTop(const TEffectFrame& f) {
  f.Copy({0, f.Y - f.H, f.W, f.Y}, f.R);
}

void RevealFromTop(const TEffectFrame& f) {
  f.Reveal({0, 0, f.W, f.Y});
}

void RevealFromBottom(const TEffectFrame& f) {
  f.Reveal({0, f.H - f.Y, f.W, f.H});
}

void ExpandInFromBottom(const TEffectFrame& f) {
  f.Copy({0, 0, f.W, 2 * f.H - f.Y}, {0, 0, f.W, f.Y});
}

void ExpandInFromTop(const TEffectFrame& f) {
  f.Copy({0, f.Y - f.H, f.W, f.H}, {0, f.H - f.Y, f.W, f.H});
}

void ExpandInToMiddleHoriz(const TEffectFrame& f) {
  f.Copy({0, f.Y - f.H, f.W, 2 * f.H - f.Y}, {0, (f.H - f.Y) / 2, f.W, (f.H + f.Y) / 2});
}

void ExpandOutFromMiddleHoriz(const TEffectFrame& f) {
  f.Copy({0, (f.H - f.Y) / 2, f.W, (f.H + f.Y) / 2}, f.R);
}

void RevealFromMiddleHoriz(const TEffectFrame& f) {
  f.Reveal({0, (f.H - f.Y) / 2, f.W, (f.H + f.Y) / 2});
}

void SlideInFromTopBottom(const TEffectFrame& f) {
  // These are the rows of RevealInFromSides: each band is one row more than Y / 2, so the two
  // bands meet.
  f.Reveal({0, 0, f.W, f.Y / 2 + 1});
  f.Reveal({0, f.H - f.Y / 2 - 1, f.W, f.H});
}

void ExpandInFromTopBottom(const TEffectFrame& f) {
  f.Copy({0, 0, f.W, f.Y / 2 + 1}, {0, 0, f.W, f.H / 2 + 1});
  f.Copy({0, f.H - f.Y / 2 - 1, f.W, f.H}, {0, f.H / 2, f.W, f.H});
}

void UnrollFromTop(const TEffectFrame& f) {
  const int32_t r = RollWidth(f.Y, f.H);
  // The flip spills onto row Y - 1, which the following Reveal restores.
  Mirrored(f, {0, f.Y, f.W, f.Y + r}, {0, f.Y + r, f.W, f.Y + 2 * r}, true, false);
  f.Reveal({0, 0, f.W, f.Y});
}

void UnrollFromBottom(const TEffectFrame& f) {
  const int32_t r = RollWidth(f.Y, f.H);
  Mirrored(f, {0, f.H - f.Y - r, f.W, f.H - f.Y}, {0, f.H - f.Y - 2 * r, f.W, f.H - f.Y - r}, true, false);
  f.Reveal({0, f.H - f.Y, f.W, f.H});
}

void ExpandFromBottomBuildUp(const TEffectFrame& f) {
  f.Reveal({0, 0, f.W, f.Y});
  // The min keeps the H / 20 band inside the picture as Y nears H.
  f.Copy({0, f.Y, f.W, f.H}, {0, f.Y, f.W, std::min(f.Y + f.H / 20, f.H)});
}

void ExpandInFromTopBuildUp(const TEffectFrame& f) {
  f.Reveal({0, f.H - f.Y, f.W, f.H});
  f.Copy({0, 0, f.W, f.H - f.Y}, {0, std::max(f.H - f.Y - f.H / 20, 0), f.W, f.H - f.Y});
}

}  // namespace imagesaver::effects
