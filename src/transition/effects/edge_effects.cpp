// Effects 1 to 34. Each body lists its pieces in drawing order; a later piece covers an earlier one.
// Integer division truncates toward zero throughout.
#include "transition/effects/edge_effects.h"

#include <algorithm>

#include "transition/effects/drawing.h"

namespace imagesaver::effects {

int32_t RollWidth(int32_t extent, int32_t length) {
  if (extent < length / 5) return extent / 2;
  if (length - extent < length / 5) return (length - extent) / 2;
  return length / 10;
}

// Horizontal effects: the front moves along x.

void ExpandFromRight(TBitmap& Screen, const TBitmap& Picture, const TRect& R, uint16_t Step,
                     int32_t Progress) {
  const TFrame f(Screen, Picture, R, Step, Progress);
  f.Copy({f.W - f.X, 0, f.W, f.H}, f.Whole());
}

void ExpandFromLeft(TBitmap& Screen, const TBitmap& Picture, const TRect& R, uint16_t Step,
                    int32_t Progress) {
  const TFrame f(Screen, Picture, R, Step, Progress);
  f.Copy({0, 0, f.X, f.H}, f.Whole());
}

void SlideInFromRight(TBitmap& Screen, const TBitmap& Picture, const TRect& R, uint16_t Step,
                      int32_t Progress) {
  const TFrame f(Screen, Picture, R, Step, Progress);
  f.Copy({f.W - f.X, 0, 2 * f.W - f.X, f.H}, f.Whole());
}

void SlideInFromLeft(TBitmap& Screen, const TBitmap& Picture, const TRect& R, uint16_t Step,
                     int32_t Progress) {
  const TFrame f(Screen, Picture, R, Step, Progress);
  f.Copy({f.X - f.W, 0, f.X, f.H}, f.Whole());
}

void RevealFromLeft(TBitmap& Screen, const TBitmap& Picture, const TRect& R, uint16_t Step,
                    int32_t Progress) {
  const TFrame f(Screen, Picture, R, Step, Progress);
  f.Reveal({0, 0, f.X, f.H});
}

void RevealFromRight(TBitmap& Screen, const TBitmap& Picture, const TRect& R, uint16_t Step,
                     int32_t Progress) {
  const TFrame f(Screen, Picture, R, Step, Progress);
  f.Reveal({f.W - f.X, 0, f.W, f.H});
}

void ExpandInFromRight(TBitmap& Screen, const TBitmap& Picture, const TRect& R, uint16_t Step,
                       int32_t Progress) {
  const TFrame f(Screen, Picture, R, Step, Progress);
  f.Copy({0, 0, 2 * f.W - f.X, f.H}, {0, 0, f.X, f.H});
}

void ExpandInFromLeft(TBitmap& Screen, const TBitmap& Picture, const TRect& R, uint16_t Step,
                      int32_t Progress) {
  const TFrame f(Screen, Picture, R, Step, Progress);
  f.Copy({f.X - f.W, 0, f.W, f.H}, {f.W - f.X, 0, f.W, f.H});
}

void ExpandInToMiddle(TBitmap& Screen, const TBitmap& Picture, const TRect& R, uint16_t Step,
                      int32_t Progress) {
  const TFrame f(Screen, Picture, R, Step, Progress);
  f.Copy({f.X - f.W, 0, 2 * f.W - f.X, f.H}, {(f.W - f.X) / 2, 0, (f.W + f.X) / 2, f.H});
}

void ExpandOutFromMiddle(TBitmap& Screen, const TBitmap& Picture, const TRect& R, uint16_t Step,
                         int32_t Progress) {
  const TFrame f(Screen, Picture, R, Step, Progress);
  f.Copy({(f.W - f.X) / 2, 0, (f.W + f.X) / 2, f.H}, f.Whole());
}

void RevealOutFromMiddle(TBitmap& Screen, const TBitmap& Picture, const TRect& R, uint16_t Step,
                         int32_t Progress) {
  const TFrame f(Screen, Picture, R, Step, Progress);
  f.Reveal({(f.W - f.X) / 2, 0, (f.W + f.X) / 2, f.H});
}

void RevealInFromSides(TBitmap& Screen, const TBitmap& Picture, const TRect& R, uint16_t Step,
                       int32_t Progress) {
  const TFrame f(Screen, Picture, R, Step, Progress);
  f.Reveal({0, 0, f.X / 2 + 1, f.H});
  f.Reveal({f.W - f.X / 2 - 1, 0, f.W, f.H});
}

void ExpandInFromSides(TBitmap& Screen, const TBitmap& Picture, const TRect& R, uint16_t Step,
                       int32_t Progress) {
  const TFrame f(Screen, Picture, R, Step, Progress);
  f.Copy({0, 0, f.X / 2 + 1, f.H}, {0, 0, f.W / 2 + 1, f.H});
  f.Copy({f.W - f.X / 2 - 1, 0, f.W, f.H}, {f.W / 2, 0, f.W, f.H});
}

void UnrollFromLeft(TBitmap& Screen, const TBitmap& Picture, const TRect& R, uint16_t Step,
                    int32_t Progress) {
  const TFrame f(Screen, Picture, R, Step, Progress);
  const int32_t r = RollWidth(f.X, f.W);
  f.Mirrored({f.X, 0, f.X + r, f.H}, {f.X + r, 0, f.X + 2 * r, f.H}, false, true);
  f.Reveal({0, 0, f.X, f.H});
}

void UnrollFromRight(TBitmap& Screen, const TBitmap& Picture, const TRect& R, uint16_t Step,
                     int32_t Progress) {
  const TFrame f(Screen, Picture, R, Step, Progress);
  const int32_t r = RollWidth(f.X, f.W);
  f.Mirrored({f.W - f.X - r, 0, f.W - f.X, f.H}, {f.W - f.X - 2 * r, 0, f.W - f.X - r, f.H}, false, true);
  f.Reveal({f.W - f.X, 0, f.W, f.H});
}

void BuildUpFromRight(TBitmap& Screen, const TBitmap& Picture, const TRect& R, uint16_t Step,
                      int32_t Progress) {
  const TFrame f(Screen, Picture, R, Step, Progress);
  f.Reveal({0, 0, f.X, f.H});
  f.Copy({f.X, 0, f.W, f.H}, {f.X, 0, std::min(f.X + f.W / 20, f.W), f.H});
}

void BuildUpFromLeft(TBitmap& Screen, const TBitmap& Picture, const TRect& R, uint16_t Step,
                     int32_t Progress) {
  const TFrame f(Screen, Picture, R, Step, Progress);
  f.Reveal({f.W - f.X, 0, f.W, f.H});
  f.Copy({0, 0, f.W - f.X, f.H}, {std::max(f.W - f.X - f.W / 20, 0), 0, f.W - f.X, f.H});
}

// Vertical effects: the horizontal ones transposed; the front moves along y.

void ExpandFromBottom(TBitmap& Screen, const TBitmap& Picture, const TRect& R, uint16_t Step,
                      int32_t Progress) {
  const TFrame f(Screen, Picture, R, Step, Progress);
  f.Copy({0, f.H - f.Y, f.W, f.H}, f.Whole());
}

void ExpandFromTop(TBitmap& Screen, const TBitmap& Picture, const TRect& R, uint16_t Step, int32_t Progress) {
  const TFrame f(Screen, Picture, R, Step, Progress);
  f.Copy({0, 0, f.W, f.Y}, f.Whole());
}

void SlideInFromBottom(TBitmap& Screen, const TBitmap& Picture, const TRect& R, uint16_t Step,
                       int32_t Progress) {
  const TFrame f(Screen, Picture, R, Step, Progress);
  f.Copy({0, f.H - f.Y, f.W, 2 * f.H - f.Y}, f.Whole());
}

void SlideInFromTop(TBitmap& Screen, const TBitmap& Picture, const TRect& R, uint16_t Step,
                    int32_t Progress) {
  const TFrame f(Screen, Picture, R, Step, Progress);
  f.Copy({0, f.Y - f.H, f.W, f.Y}, f.Whole());
}

void RevealFromTop(TBitmap& Screen, const TBitmap& Picture, const TRect& R, uint16_t Step, int32_t Progress) {
  const TFrame f(Screen, Picture, R, Step, Progress);
  f.Reveal({0, 0, f.W, f.Y});
}

void RevealFromBottom(TBitmap& Screen, const TBitmap& Picture, const TRect& R, uint16_t Step,
                      int32_t Progress) {
  const TFrame f(Screen, Picture, R, Step, Progress);
  f.Reveal({0, f.H - f.Y, f.W, f.H});
}

void ExpandInFromBottom(TBitmap& Screen, const TBitmap& Picture, const TRect& R, uint16_t Step,
                        int32_t Progress) {
  const TFrame f(Screen, Picture, R, Step, Progress);
  f.Copy({0, 0, f.W, 2 * f.H - f.Y}, {0, 0, f.W, f.Y});
}

void ExpandInFromTop(TBitmap& Screen, const TBitmap& Picture, const TRect& R, uint16_t Step,
                     int32_t Progress) {
  const TFrame f(Screen, Picture, R, Step, Progress);
  f.Copy({0, f.Y - f.H, f.W, f.H}, {0, f.H - f.Y, f.W, f.H});
}

void ExpandInToMiddleHoriz(TBitmap& Screen, const TBitmap& Picture, const TRect& R, uint16_t Step,
                           int32_t Progress) {
  const TFrame f(Screen, Picture, R, Step, Progress);
  f.Copy({0, f.Y - f.H, f.W, 2 * f.H - f.Y}, {0, (f.H - f.Y) / 2, f.W, (f.H + f.Y) / 2});
}

void ExpandOutFromMiddleHoriz(TBitmap& Screen, const TBitmap& Picture, const TRect& R, uint16_t Step,
                              int32_t Progress) {
  const TFrame f(Screen, Picture, R, Step, Progress);
  f.Copy({0, (f.H - f.Y) / 2, f.W, (f.H + f.Y) / 2}, f.Whole());
}

void RevealFromMiddleHoriz(TBitmap& Screen, const TBitmap& Picture, const TRect& R, uint16_t Step,
                           int32_t Progress) {
  const TFrame f(Screen, Picture, R, Step, Progress);
  f.Reveal({0, (f.H - f.Y) / 2, f.W, (f.H + f.Y) / 2});
}

void SlideInFromTopBottom(TBitmap& Screen, const TBitmap& Picture, const TRect& R, uint16_t Step,
                          int32_t Progress) {
  const TFrame f(Screen, Picture, R, Step, Progress);
  f.Reveal({0, 0, f.W, f.Y / 2 + 1});
  f.Reveal({0, f.H - f.Y / 2 - 1, f.W, f.H});
}

void ExpandInFromTopBottom(TBitmap& Screen, const TBitmap& Picture, const TRect& R, uint16_t Step,
                           int32_t Progress) {
  const TFrame f(Screen, Picture, R, Step, Progress);
  f.Copy({0, 0, f.W, f.Y / 2 + 1}, {0, 0, f.W, f.H / 2 + 1});
  f.Copy({0, f.H - f.Y / 2 - 1, f.W, f.H}, {0, f.H / 2, f.W, f.H});
}

void UnrollFromTop(TBitmap& Screen, const TBitmap& Picture, const TRect& R, uint16_t Step, int32_t Progress) {
  const TFrame f(Screen, Picture, R, Step, Progress);
  const int32_t r = RollWidth(f.Y, f.H);
  f.Mirrored({0, f.Y, f.W, f.Y + r}, {0, f.Y + r, f.W, f.Y + 2 * r}, true, false);
  f.Reveal({0, 0, f.W, f.Y});
}

void UnrollFromBottom(TBitmap& Screen, const TBitmap& Picture, const TRect& R, uint16_t Step,
                      int32_t Progress) {
  const TFrame f(Screen, Picture, R, Step, Progress);
  const int32_t r = RollWidth(f.Y, f.H);
  f.Mirrored({0, f.H - f.Y - r, f.W, f.H - f.Y}, {0, f.H - f.Y - 2 * r, f.W, f.H - f.Y - r}, true, false);
  f.Reveal({0, f.H - f.Y, f.W, f.H});
}

void ExpandFromBottomBuildUp(TBitmap& Screen, const TBitmap& Picture, const TRect& R, uint16_t Step,
                             int32_t Progress) {
  const TFrame f(Screen, Picture, R, Step, Progress);
  f.Reveal({0, 0, f.W, f.Y});
  f.Copy({0, f.Y, f.W, f.H}, {0, f.Y, f.W, std::min(f.Y + f.H / 20, f.H)});
}

void ExpandInFromTopBuildUp(TBitmap& Screen, const TBitmap& Picture, const TRect& R, uint16_t Step,
                            int32_t Progress) {
  const TFrame f(Screen, Picture, R, Step, Progress);
  f.Reveal({0, f.H - f.Y, f.W, f.H});
  f.Copy({0, 0, f.W, f.H - f.Y}, {0, std::max(f.H - f.Y - f.H / 20, 0), f.W, f.H - f.Y});
}

}  // namespace imagesaver::effects
