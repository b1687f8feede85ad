// One frame of a transition drawn the way the transition control draws it.
#include "transition/effect_frame.h"

#include "raster/blit.h"

namespace imagesaver::transition {
namespace {

// Brings `screen` back to the snapshot. `stale` is where it may differ from the snapshot, or null when that
// is not known.
void RestoreSnapshot(raster::TBitmap& screen, const raster::TBitmap& snapshot,
                     const raster::TWrittenArea* stale) {
  if (snapshot.Size() != screen.Size()) {
    raster::StretchCopy(screen, screen.Bounds(), snapshot, snapshot.Bounds());
  } else if (stale == nullptr || stale->IsEverything()) {
    raster::DrawBitmap(screen, {0, 0}, snapshot);
  } else if (!stale->IsEmpty()) {
    raster::DrawThroughRegion(screen, snapshot, stale->Within(screen.Bounds()), screen.Bounds());
  }
}

TFrameContent DrawContent(raster::TBitmap& screen, const raster::TBitmap& picture, int style, uint16_t step,
                          int32_t progress, raster::TWrittenArea& wrote) {
  if (progress <= 0) return TFrameContent::OldContent;
  if (progress >= 100) {
    raster::DrawBitmap(screen, {0, 0}, picture);
    wrote.AddEverything();
    return TFrameContent::NewPicture;
  }
  const TEffect* effect = FindEffect(style);
  if (effect == nullptr || effect->Proc == nullptr) {
    wrote.AddEverything();
    return TFrameContent::NoEffect;
  }
  const TEffectFrame frame(screen, picture, picture.Bounds(), step, progress);
  effect->Proc(frame);
  wrote.Add(frame.Writes());
  return TFrameContent::EffectShare;
}

}  // namespace

TFrameContent DrawEffectFrame(raster::TBitmap& screen, const raster::TBitmap& snapshot,
                              const raster::TBitmap& picture, int style, uint16_t step, int32_t progress,
                              const std::function<void()>& beforeEffect, raster::TWrittenArea* written) {
  const bool resized = screen.Size() != picture.Size();
  if (resized) screen.SetSize(picture.Width(), picture.Height());
  RestoreSnapshot(screen, snapshot, resized ? nullptr : written);
  // Until this frame is drawn (a hook or an effect may fail half-way), nothing is known about the screen.
  if (written != nullptr) *written = raster::TWrittenArea::Everything();
  raster::TWrittenArea wrote;
  if (beforeEffect) {
    beforeEffect();
    wrote.AddEverything();
  }
  const TFrameContent content = DrawContent(screen, picture, style, step, progress, wrote);
  if (written != nullptr) *written = std::move(wrote);
  return content;
}

}  // namespace imagesaver::transition
