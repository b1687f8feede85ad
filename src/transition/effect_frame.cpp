// One frame of a transition drawn the way the transition control draws it.
#include "transition/effect_frame.h"

#include "raster/blit.h"

namespace imagesaver::transition {

TFrameContent DrawEffectFrame(raster::TBitmap& screen, const raster::TBitmap& snapshot,
                              const raster::TBitmap& picture, int style, uint16_t step, int32_t progress,
                              const std::function<void()>& beforeEffect) {
  if (screen.Size() != picture.Size()) screen.SetSize(picture.Width(), picture.Height());
  if (snapshot.Size() == screen.Size()) {
    raster::DrawBitmap(screen, {0, 0}, snapshot);
  } else {
    raster::StretchCopy(screen, screen.Bounds(), snapshot, snapshot.Bounds());
  }
  if (beforeEffect) beforeEffect();
  if (progress <= 0) return TFrameContent::OldContent;
  if (progress >= 100) {
    raster::DrawBitmap(screen, {0, 0}, picture);
    return TFrameContent::NewPicture;
  }
  const TEffect* effect = FindEffect(style);
  if (effect == nullptr || effect->Proc == nullptr) return TFrameContent::NoEffect;
  effect->Proc(TEffectFrame(screen, picture, picture.Bounds(), step, progress));
  return TFrameContent::EffectShare;
}

}  // namespace imagesaver::transition
