// Effects 128 to 141. A push moves the old picture within Screen first (a copy of Screen onto itself that
// reads the content Screen had before it), then copies the entering part of the new picture into the space
// it freed. A blind unites its strips and draws the new picture through them.
#include "transition/effects/push_effects.h"

#include <vector>

#include "raster/blit.h"

namespace imagesaver::effects {

using raster::TRect;
using raster::TRegion;
using transition::TEffectFrame;

namespace {

// The old picture's move: `from` of Screen onto `to` of Screen, as if copied from an unchanged duplicate.
void MoveOld(const TEffectFrame& f, const TRect& to, const TRect& from) {
  raster::StretchCopyWithin(f.Screen, to, from);
}

// The pitch `length` div `count`; 0 (no strips) when count is 0 or exceeds the length.
int32_t EvenPitch(int32_t length, int32_t count) {
  return count > 0 ? length / count : 0;
}

}  // namespace

void PushRight(const TEffectFrame& f) {
  MoveOld(f, {f.X, 0, f.W, f.H}, {0, 0, f.W - f.X, f.H});
  f.Copy({0, 0, f.X, f.H}, {f.W - f.X, 0, f.W, f.H});
}

void PushLeft(const TEffectFrame& f) {
  MoveOld(f, {0, 0, f.W - f.X, f.H}, {f.X, 0, f.W, f.H});
  f.Copy({f.W - f.X, 0, f.W, f.H}, {0, 0, f.X, f.H});
}

void PushAndSqueezeRight(const TEffectFrame& f) {
  MoveOld(f, {f.X, 0, f.W, f.H}, f.R);
  f.Copy({0, 0, f.X, f.H}, {f.W - f.X, 0, f.W, f.H});
}

void PushAndSqueezeLeft(const TEffectFrame& f) {
  MoveOld(f, {0, 0, f.W - f.X, f.H}, f.R);
  f.Copy({f.W - f.X, 0, f.W, f.H}, {0, 0, f.X, f.H});
}

void PushDown(const TEffectFrame& f) {
  MoveOld(f, {0, f.Y, f.W, f.H}, {0, 0, f.W, f.H - f.Y});
  f.Copy({0, 0, f.W, f.Y}, {0, f.H - f.Y, f.W, f.H});
}

void PushUp(const TEffectFrame& f) {
  MoveOld(f, {0, 0, f.W, f.H - f.Y}, {0, f.Y, f.W, f.H});
  f.Copy({0, f.H - f.Y, f.W, f.H}, {0, 0, f.W, f.Y});
}

void PushAndSqueezeDown(const TEffectFrame& f) {
  MoveOld(f, {0, f.Y, f.W, f.H}, f.R);
  f.Copy({0, 0, f.W, f.Y}, {0, f.H - f.Y, f.W, f.H});
}

void PushAndSqueezeUp(const TEffectFrame& f) {
  MoveOld(f, {0, 0, f.W, f.H - f.Y}, f.R);
  f.Copy({0, f.H - f.Y, f.W, f.H}, {0, 0, f.W, f.Y});
}

TRegion BlindRegion(int32_t W, int32_t H, int32_t P, int32_t pitch, TBlindEdge edge) {
  if (pitch < 1) return {};
  const auto v = static_cast<int32_t>(int64_t{pitch} * P / 100);
  const int32_t length = edge == TBlindEdge::Left || edge == TBlindEdge::Right ? W : H;
  std::vector<TRect> strips;
  // at = k·pitch, kept in 64 bits so the last step past the length cannot overflow.
  for (int64_t at = 0; edge == TBlindEdge::Left || edge == TBlindEdge::Top ? at < length : length - at >= 0;
       at += pitch) {
    const auto k = static_cast<int32_t>(at);
    switch (edge) {
      case TBlindEdge::Left:
        strips.push_back({k, 0, k + v, H});
        break;
      case TBlindEdge::Right:
        strips.push_back({W - k - v, 0, W - k, H});
        break;
      case TBlindEdge::Top:
        strips.push_back({0, k, W, k + v});
        break;
      case TBlindEdge::Bottom:
        strips.push_back({0, H - k - v, W, H - k});
        break;
    }
  }
  return TRegion::FromRects(strips);
}

void BlindVertically(const TEffectFrame& f) {
  f.Draw(BlindRegion(f.W, f.H, f.Progress, EvenPitch(f.W, f.StepExtent), TBlindEdge::Left));
}

void BlindHorizontally(const TEffectFrame& f) {
  f.Draw(BlindRegion(f.W, f.H, f.Progress, EvenPitch(f.H, f.StepExtent), TBlindEdge::Top));
}

void UnevenBlindFromLeft(const TEffectFrame& f) {
  f.Draw(BlindRegion(f.W, f.H, f.Progress, f.X, TBlindEdge::Left));
}

void UnevenBlindFromRight(const TEffectFrame& f) {
  f.Draw(BlindRegion(f.W, f.H, f.Progress, f.X, TBlindEdge::Right));
}

void UnevenBlindFromTop(const TEffectFrame& f) {
  f.Draw(BlindRegion(f.W, f.H, f.Progress, f.Y, TBlindEdge::Top));
}

void UnevenBlindFromBottom(const TEffectFrame& f) {
  f.Draw(BlindRegion(f.W, f.H, f.Progress, f.Y, TBlindEdge::Bottom));
}

}  // namespace imagesaver::effects
