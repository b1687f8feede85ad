// The frame description every effect receives.
#include "transition/effect_proc.h"

#include "platform/random.h"
#include "raster/blit.h"

namespace imagesaver::transition {

// Computes the frame geometry with one CalcEffectExtents call and hands it to the private
// constructor, so W, H, X, Y and StepExtent always agree with each other.
TEffectFrame::TEffectFrame(raster::TBitmap& screen, const raster::TBitmap& picture, const raster::TRect& r,
                           uint16_t step, int32_t progress)
    : TEffectFrame(screen, picture, r, step, progress, CalcEffectExtents(r, step, progress)) {}

// Screen binds a reference to writes_; writes_ is declared before Screen in the class, so it is
// already constructed when Screen takes it.
TEffectFrame::TEffectFrame(raster::TBitmap& screen, const raster::TBitmap& picture, const raster::TRect& r,
                           uint16_t step, int32_t progress, const TEffectExtents& extents)
    : Screen(screen, writes_),
      Picture(picture),
      R(r),
      W(extents.Width),
      H(extents.Height),
      X(extents.ExtentX),
      Y(extents.ExtentY),
      StepExtent(extents.StepExtent),
      Step(step),
      Progress(progress) {}

TEffectFrame::TEffectFrame(raster::TBitmap& screen, const raster::TBitmap& picture, const raster::TRect& r,
                           uint16_t step, int32_t progress, const raster::TBitmap& snapshot,
                           raster::TRegion stale)
    : TEffectFrame(screen, picture, r, step, progress) {
  writes_.DeferRestore(snapshot, std::move(stale));
}

TEffectFrame::TEffectFrame(raster::TBitmap& screen, const raster::TBitmap& picture, const raster::TRect& r,
                           uint16_t step, int32_t progress, const raster::TBitmap& snapshot)
    : TEffectFrame(screen, picture, r, step, progress) {
  // Unlike DeferRestore, this leaves deferred_ false, so copies and draws settle the whole restore
  // first unless TakePostponedRestore hands it out.
  writes_.PostponeRestore(snapshot);
}

const raster::TBitmap& TEffectFrame::Old() const {
  // old_ is never cleared by Settle, so deferred and postponed frames keep returning the snapshot;
  // only a plain frame returns the screen.
  return writes_.Old() != nullptr ? *writes_.Old() : Screen.bitmap_;
}

raster::TBitmap& TEffectFrame::OverwriteAll() const {
  const raster::TRect area = R.Intersected(Screen.Bounds());
  // Restores only what lies outside the area, before the effect writes.
  writes_.Overwritten(area);
  writes_.Settle(Screen.bitmap_);
  // Touched is set along with DirectAccess, so Writes() and Changes() report the declared area
  // instead of everything.
  writes_.DirectAccess = writes_.Touched = true;
  writes_.Declared.Add(area);
  writes_.Changed.Add(area);
  return Screen.bitmap_;
}

void TEffectFrame::Copy(const raster::TRect& to, const raster::TRect& from) const {
  if (!writes_.IsDeferred()) {
    // The restore must come first, or a later Settle would paint the snapshot back over the copy.
    writes_.Settle(Screen.bitmap_);
    writes_.Declared.Add(raster::StretchCopy(Screen.bitmap_, to, Picture, from));
    return;
  }
  // The screen holds the previous frame here (or the snapshot): only what differs is copied and noted.
  raster::TRect changed;
  const raster::TRect written =
      raster::StretchCopy(Screen.bitmap_, to, Picture, from, Screen.bitmap_.Bounds(), changed);
  writes_.Declared.Add(written);
  // Marking the destination as overwritten keeps FinishFrame's restore from painting the snapshot
  // over the copy.
  writes_.Overwritten(written);
  writes_.Changed.Add(changed);
}

void TEffectFrame::Draw(const raster::TRegion& region) const {
  Draw(raster::TRegion(region));
}

void TEffectFrame::Draw(raster::TRegion&& region) const {
  const raster::TRect area = R.Intersected(Screen.Bounds()).Intersected(Picture.Bounds());
  // Non-null only before anything is overwritten in a postponed frame; the snapshot then fills
  // everything outside the region.
  if (const raster::TBitmap* old = writes_.TakePostponedRestore()) {
    // The whole restore is still to come: made in the same pass, around the region.
    raster::DrawThroughRegionOver(Screen.bitmap_, Picture, *old, region, area);
  } else {
    // A deferred frame skips settling here; the region is recorded as overwritten below, so
    // FinishFrame restores around it.
    if (!writes_.IsDeferred()) writes_.Settle(Screen.bitmap_);
    raster::DrawThroughRegion(Screen.bitmap_, Picture, region, area);
  }
  // Most regions lie within R already: then what was drawn is the region itself.
  const raster::TRect extents = region.Extents();
  // A region reaching past R is clipped, so Declared and Changed hold only the pixels actually
  // drawn.
  if (extents.Intersected(area) != extents) region &= raster::TRegion(area);
  // One shared region is added to all three records below.
  const auto drawn = std::make_shared<const raster::TRegion>(std::move(region));
  if (writes_.IsDeferred()) {
    writes_.Overwritten(drawn);
    writes_.Changed.Add(drawn);
  }
  writes_.Declared.Add(drawn);
}

void TEffectFrame::Touch(const raster::TRect& area) const {
  // A declared area need not be written in full: what it held before must be the snapshot.
  writes_.Settle(Screen.bitmap_);
  writes_.Touched = true;
  writes_.Declared.Add(area);
  writes_.Changed.Add(area);
}

void TEffectFrame::FinishFrame() const {
  writes_.Settle(Screen.bitmap_);
}

raster::TWrittenArea TEffectFrame::Changes() const {
  // Without a deferred restore, before settling, or after undeclared direct access, nothing
  // narrower than everything is known.
  if (!writes_.IsDeferred() || !writes_.IsSettled() || (writes_.DirectAccess && !writes_.Touched))
    return raster::TWrittenArea::Everything();
  return writes_.Changed;
}

raster::TWrittenArea TEffectFrame::Writes() const {
  if (writes_.DirectAccess && !writes_.Touched) return raster::TWrittenArea::Everything();
  return writes_.Declared;
}

int32_t TEffectFrame::Random(int32_t range) {
  return platform::Random(range);
}

void TFrameWrites::DeferRestore(const raster::TBitmap& snapshot, raster::TRegion stale) {
  deferred_ = true;
  // snapshot_ is cleared once settled, while old_ stays for Old().
  old_ = snapshot_ = &snapshot;
  stale_ = std::move(stale);
  overwritten_ = raster::TWrittenArea();
}

void TFrameWrites::PostponeRestore(const raster::TBitmap& snapshot) {
  old_ = snapshot_ = &snapshot;
  stale_ = raster::TRegion(snapshot.Bounds());
  overwritten_ = raster::TWrittenArea();
}

const raster::TBitmap* TFrameWrites::TakePostponedRestore() {
  // Once any pixel is noted as overwritten, the restore has to skip it, so a single whole-screen
  // pass is no longer possible.
  if (deferred_ || snapshot_ == nullptr || !overwritten_.IsEmpty()) return nullptr;
  const raster::TBitmap* snapshot = snapshot_;
  snapshot_ = nullptr;
  stale_ = raster::TRegion();
  return snapshot;
}

void TFrameWrites::Settle(raster::TBitmap& screen) {
  if (snapshot_ == nullptr) return;
  // A postponed frame with nothing overwritten restores by one full copy instead of a region draw.
  if (!deferred_ && overwritten_.IsEmpty()) {
    raster::DrawBitmap(screen, {0, 0}, *snapshot_);
    snapshot_ = nullptr;
    stale_ = raster::TRegion();
    return;
  }
  const raster::TRegion covered = overwritten_.Within(screen.Bounds());
  // The stale area minus what the effect covered: stale rows 0 to 9 with rows 0 to 4 covered
  // leaves rows 5 to 9.
  const raster::TRegion restore = stale_ ^ (stale_ & covered);
  raster::DrawThroughRegion(screen, *snapshot_, restore, screen.Bounds());
  // Restored pixels may differ from the previous frame, so they count as changed.
  Changed.Add(restore);
  snapshot_ = nullptr;
  stale_ = raster::TRegion();
}

}  // namespace imagesaver::transition
