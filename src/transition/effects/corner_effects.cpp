// Effects 35 to 57. Each body lists its pieces in drawing order; a later piece covers an earlier one.
// Integer division truncates toward zero throughout (it matters where a negative difference is halved).
#include "transition/effects/corner_effects.h"

#include "transition/effects/drawing.h"

namespace imagesaver::effects {

// Corner effects.

void ExpandFromBottomRight(const TEffectFrame& f) {
  f.Copy({f.W - f.X, f.H - f.Y, f.W, f.H}, f.R);
}

void ExpandFromTopRight(const TEffectFrame& f) {
  f.Copy({f.W - f.X, 0, f.W, f.Y}, f.R);
}

void ExpandFromTopLeft(const TEffectFrame& f) {
  f.Copy({0, 0, f.X, f.Y}, f.R);
}

void ExpandFromBottomLeft(const TEffectFrame& f) {
  f.Copy({0, f.H - f.Y, f.X, f.H}, f.R);
}

void SlideInFromBottomRight(const TEffectFrame& f) {
  f.Copy({f.W - f.X, f.H - f.Y, 2 * f.W - f.X, 2 * f.H - f.Y}, f.R);
}

void SlideInFromTopRight(const TEffectFrame& f) {
  f.Copy({f.W - f.X, f.Y - f.H, 2 * f.W - f.X, f.Y}, f.R);
}

void SlideInFromTopLeft(const TEffectFrame& f) {
  f.Copy({f.X - f.W, f.Y - f.H, f.X, f.Y}, f.R);
}

void SlideInFromBottomLeft(const TEffectFrame& f) {
  f.Copy({f.X - f.W, f.H - f.Y, f.X, 2 * f.H - f.Y}, f.R);
}

void RevealFromTopLeft(const TEffectFrame& f) {
  f.Reveal({0, 0, f.X, f.Y});
}

void RevealFromBottomLeft(const TEffectFrame& f) {
  f.Reveal({0, f.H - f.Y, f.X, f.H});
}

void RevealFromBottomRight(const TEffectFrame& f) {
  f.Reveal({f.W - f.X, f.H - f.Y, f.W, f.H});
}

void RevealFromTopRight(const TEffectFrame& f) {
  f.Reveal({f.W - f.X, 0, f.W, f.Y});
}

void AppearAndContractToTopLeft(const TEffectFrame& f) {
  f.Copy({0, 0, 2 * f.W - f.X, 2 * f.H - f.Y}, {0, 0, f.X, f.Y});
}

void AppearAndContractToBottomLeft(const TEffectFrame& f) {
  f.Copy({0, f.Y - f.H, 2 * f.W - f.X, f.H}, {0, f.H - f.Y, f.X, f.H});
}

void AppearAndContractToBottomRight(const TEffectFrame& f) {
  f.Copy({f.X - f.W, f.Y - f.H, f.W, f.H}, {f.W - f.X, f.H - f.Y, f.W, f.H});
}

void AppearAndContractToTopRight(const TEffectFrame& f) {
  f.Copy({f.X - f.W, 0, f.W, 2 * f.H - f.Y}, {f.W - f.X, 0, f.W, f.Y});
}

// Centre effects.

void AppearAndContractToMiddle(const TEffectFrame& f) {
  f.Copy({f.X - f.W, f.Y - f.H, 2 * f.W - f.X, 2 * f.H - f.Y},
         {(f.W - f.X) / 2, (f.H - f.Y) / 2, (f.W + f.X) / 2, (f.H + f.Y) / 2});
}

void ExpandOutFromCentre(const TEffectFrame& f) {
  f.Copy({(f.W - f.X) / 2, (f.H - f.Y) / 2, (f.W + f.X) / 2, (f.H + f.Y) / 2}, f.R);
}

void RevealOutFromCentre(const TEffectFrame& f) {
  f.Reveal({(f.W - f.X) / 2, (f.H - f.Y) / 2, (f.W + f.X) / 2, (f.H + f.Y) / 2});
}

// Effects with several pieces. hx, hy: half the extents; cx, cy: the middle column and row.

void RevealInToCentre(const TEffectFrame& f) {
  const int32_t hx = f.X / 2, hy = f.Y / 2;
  f.Reveal({0, 0, f.W, hy});          // top band
  f.Reveal({0, f.H - hy, f.W, f.H});  // bottom band
  f.Reveal({0, 0, hx, f.H});          // left band
  f.Reveal({f.W - hx, 0, f.W, f.H});  // right band
}

void QuartersRevealInToMiddle(const TEffectFrame& f) {
  const int32_t hx = f.X / 2, hy = f.Y / 2;
  f.Reveal({0, 0, hx + 1, hy + 1});
  f.Reveal({0, f.H - hy - 1, hx + 1, f.H});
  f.Reveal({f.W - hx - 1, f.H - hy - 1, f.W, f.H});
  f.Reveal({f.W - hx - 1, 0, f.W, hy + 1});
}

void QuartersExpandToMiddle(const TEffectFrame& f) {
  const int32_t hx = f.X / 2, hy = f.Y / 2;
  const int32_t cx = f.W / 2, cy = f.H / 2;
  f.Copy({0, 0, hx + 1, hy + 1}, {0, 0, cx + 1, cy + 1});
  f.Copy({0, f.H - hy, hx + 1, f.H}, {0, cy + 1, cx + 1, f.H});
  f.Copy({f.W - hx, f.H - hy, f.W, f.H}, {cx + 1, cy + 1, f.W, f.H});
  f.Copy({f.W - hx, 0, f.W, hy + 1}, {cx + 1, 0, f.W, cy + 1});
}

void QuartersSlideInToMiddle(const TEffectFrame& f) {
  const int32_t hx = f.X / 2, hy = f.Y / 2;
  const int32_t cx = f.W / 2, cy = f.H / 2;
  // Upper left quarter in from the left, upper right down from the top, lower right in from the right,
  // lower left up from the bottom.
  f.Copy({(f.X - f.W) / 2, 0, hx + 1, cy + 1}, {0, 0, cx + 1, cy + 1});
  f.Copy({cx - 1, (f.Y - f.H) / 2, f.W, hy + 1}, {cx - 1, 0, f.W, cy + 1});
  f.Copy({f.W - hx, cy - 1, f.W + (f.W - f.X) / 2, f.H}, {cx + 1, cy - 1, f.W, f.H});
  f.Copy({0, f.H - hy, cx + 1, f.H + (f.H - f.Y) / 2}, {0, cy + 1, cx + 1, f.H});
}

}  // namespace imagesaver::effects
