// One frame of a transition drawn the way the transition control draws it.
#include "transition/effect_frame.h"

#include "platform/blit.h"

namespace imagesaver::transition {

void DrawEffectFrame(platform::TBitmap& screen, const platform::TBitmap& snapshot,
                     const platform::TBitmap& picture, int style, uint16_t step, int32_t progress) {
  if (screen.Size() != picture.Size()) screen.SetSize(picture.Width(), picture.Height());
  platform::StretchCopy(screen, screen.Bounds(), snapshot, snapshot.Bounds());
  if (progress <= 0) return;
  const TEffect* effect = FindEffect(style);
  if (progress >= 100 || effect == nullptr || effect->Proc == nullptr) {
    platform::DrawBitmap(screen, {0, 0}, picture);
    return;
  }
  effect->Proc(screen, picture, picture.Bounds(), step, progress);
}

}  // namespace imagesaver::transition
