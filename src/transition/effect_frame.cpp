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

void RunEffect(const TEffect& effect, const TEffectFrame& frame, raster::TWrittenArea& wrote,
               raster::TWrittenArea* changed) {
  effect.Proc(frame);
  frame.FinishFrame();
  wrote.Add(frame.Writes());
  if (changed != nullptr) *changed = frame.Changes();
}

}  // namespace

TFrameContent DrawEffectFrame(raster::TBitmap& screen, const raster::TBitmap& snapshot,
                              const raster::TBitmap& picture, int style, uint16_t step, int32_t progress,
                              const std::function<void()>& beforeEffect, TFrameTrack* track) {
  const bool resized = screen.Size() != picture.Size();
  if (resized) screen.SetSize(picture.Width(), picture.Height());
  const raster::TWrittenArea* stale = track != nullptr && !resized ? &track->Written : nullptr;
  const TEffect* effect = progress > 0 && progress < 100 ? FindEffect(style) : nullptr;
  const bool drawsEffect = effect != nullptr && effect->Proc != nullptr;
  // Without a hook to see the restored screen, an effect frame restores only what the effect's own
  // copies leave uncovered (a reveal covers all that the previous frame wrote).
  const bool deferred = drawsEffect && !beforeEffect && stale != nullptr && !stale->IsEverything() &&
                        snapshot.Size() == screen.Size();
  // Any other effect frame restores the whole screen when the effect first reaches it, which an effect
  // that overwrites all of it spares.
  const bool postponed = drawsEffect && !beforeEffect && !deferred && snapshot.Size() == screen.Size();
  if (!deferred && !postponed) RestoreSnapshot(screen, snapshot, stale);
  const raster::TRegion staleArea = deferred ? stale->Within(screen.Bounds()) : raster::TRegion();
  // Until this frame is drawn (a hook or an effect may fail half-way), nothing is known about the screen.
  raster::TWrittenArea previous;
  if (track != nullptr) {
    previous = resized ? raster::TWrittenArea::Everything() : std::move(track->Written);
    track->Written = track->Changed = raster::TWrittenArea::Everything();
  }
  raster::TWrittenArea wrote;
  raster::TWrittenArea changed = raster::TWrittenArea::Everything();
  if (beforeEffect) {
    beforeEffect();
    wrote.AddEverything();
  }
  TFrameContent content = TFrameContent::EffectShare;
  if (progress <= 0) {
    content = TFrameContent::OldContent;
  } else if (progress >= 100) {
    raster::DrawBitmap(screen, {0, 0}, picture);
    wrote.AddEverything();
    content = TFrameContent::NewPicture;
  } else if (!drawsEffect) {
    wrote.AddEverything();
    content = TFrameContent::NoEffect;
  } else if (deferred) {
    RunEffect(*effect, TEffectFrame(screen, picture, picture.Bounds(), step, progress, snapshot, staleArea),
              wrote, &changed);
  } else if (postponed) {
    RunEffect(*effect, TEffectFrame(screen, picture, picture.Bounds(), step, progress, snapshot), wrote,
              nullptr);
  } else {
    RunEffect(*effect, TEffectFrame(screen, picture, picture.Bounds(), step, progress), wrote, nullptr);
  }
  if (track != nullptr) {
    // A frame drawn over a whole or partial restore differs from the last one where either of them wrote.
    if (!deferred) {
      changed = std::move(previous);
      changed.Add(wrote);
    }
    track->Written = std::move(wrote);
    track->Changed = std::move(changed);
  }
  return content;
}

}  // namespace imagesaver::transition
