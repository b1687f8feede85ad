// The effect procedure: the contract between the transition control and every effect. An effect receives
// one frame description and draws the new picture's share of that frame.
#pragma once

#include <cstdint>
#include <memory>

#include "raster/bitmap.h"
#include "raster/geometry.h"
#include "raster/region.h"
#include "raster/written_area.h"
#include "transition/effect_extents.h"

namespace imagesaver::transition {

// What a frame has written into its screen, collected while the effect draws: the copies of the frame
// report their destinations; direct writes report nothing by themselves (see TFrameScreen). It also holds
// the frame's deferred restore: the part of the screen that still shows the previous frame instead of the
// snapshot, restored only where the effect's copies do not cover it anyway. A frame with a deferred
// restore starts from the previous frame, so it also knows which pixels it changed from that frame.
class TFrameWrites {
 public:
  raster::TWrittenArea Declared;
  bool Touched = false;       // the effect declared its own writes with Touch
  bool DirectAccess = false;  // the effect reached the screen's pixels itself
  // Pixels that may differ from the previous frame (deferred restores only).
  raster::TWrittenArea Changed;

  // Defers restoring `stale` (inside the screen) from `snapshot`, which has the screen's size.
  void DeferRestore(const raster::TBitmap& snapshot, raster::TRegion stale);
  // Postpones the whole restore of the screen from `snapshot` (of the screen's size) until the effect first
  // reaches the screen; nothing of what the screen held before is tracked.
  void PostponeRestore(const raster::TBitmap& snapshot);
  bool IsDeferred() const { return deferred_; }
  // The snapshot of a postponed whole restore not made yet, handed to a drawing that writes every pixel of
  // the screen itself (the frame counts as settled from then on); null otherwise.
  const raster::TBitmap* TakePostponedRestore();
  // The old content the screen is restored from, or null when the screen already holds it.
  const raster::TBitmap* Old() const { return old_; }
  bool IsSettled() const { return snapshot_ == nullptr; }
  // Notes pixels the effect has overwritten completely, whatever they held before.
  void Overwritten(const raster::TRect& rect) { overwritten_.Add(rect); }
  void Overwritten(std::shared_ptr<const raster::TRegion> region) { overwritten_.Add(std::move(region)); }
  // Completes the deferred restore: the screen now holds the snapshot except where the effect has drawn.
  // Runs before the effect reads or writes the screen by itself, and after the effect.
  void Settle(raster::TBitmap& screen);

 private:
  bool deferred_ = false;
  const raster::TBitmap* old_ = nullptr;
  const raster::TBitmap* snapshot_ = nullptr;
  raster::TRegion stale_;
  raster::TWrittenArea overwritten_;
};

// The frame's screen bitmap as an effect sees it: reading its size is free; everything that hands out its
// pixels (Pixel, Row, Bits, SetPixel, or the bitmap itself for a raster routine) first completes the
// frame's deferred restore, so the effect sees the old content, and is noted: a frame whose effect reached
// the pixels without declaring what it wrote (TEffectFrame::Touch) counts as having written the whole
// screen.
class TFrameScreen {
 public:
  static constexpr int32_t kBytesPerPixel = raster::TBitmap::kBytesPerPixel;
  static constexpr int32_t kTailSlack = raster::TBitmap::kTailSlack;

  TFrameScreen(raster::TBitmap& bitmap, TFrameWrites& writes) : bitmap_(bitmap), writes_(writes) {}
  TFrameScreen(const TFrameScreen&) = delete;
  TFrameScreen& operator=(const TFrameScreen&) = delete;

  int32_t Width() const { return bitmap_.Width(); }
  int32_t Height() const { return bitmap_.Height(); }
  raster::TSize Size() const { return bitmap_.Size(); }
  raster::TRect Bounds() const { return bitmap_.Bounds(); }
  bool IsEmpty() const { return bitmap_.IsEmpty(); }
  int32_t Stride() const { return bitmap_.Stride(); }
  raster::TColor Pixel(int32_t x, int32_t y) const { return Bitmap().Pixel(x, y); }

  uint8_t* Row(int32_t y) const { return Bitmap().Row(y); }
  uint8_t* Bits() const { return Bitmap().Bits(); }
  void SetPixel(int32_t x, int32_t y, raster::TColor colour) const { Bitmap().SetPixel(x, y, colour); }
  void SetSize(int32_t width, int32_t height) const { Bitmap().SetSize(width, height); }
  // The bitmap itself, for the raster routines.
  raster::TBitmap& Bitmap() const {
    writes_.DirectAccess = true;
    writes_.Settle(bitmap_);
    return bitmap_;
  }
  operator raster::TBitmap&() const { return Bitmap(); }

 private:
  friend struct TEffectFrame;

  raster::TBitmap& bitmap_;
  TFrameWrites& writes_;
};

// One call of an effect. `Screen` holds the old content on entry (the control restores its snapshot before
// every call) and receives the frame; `Picture` is the new picture, never changed, of the same size; R is
// (0, 0, its width, its height). W, H, X, Y and StepExtent are the frame geometry of CalcEffectExtents
// (Width, Height, ExtentX, ExtentY); Step (1..100) is the progress gained per frame and Progress (1..99)
// the percentage done. An effect keeps nothing between calls.
//
// The frame records where the effect wrote, so that the next frame restores and repaints only that area.
// Copy, Reveal and Draw record their own destinations. An effect that writes `Screen` itself (its rows,
// its pixels, or the bitmap handed to a raster routine) must declare every area it writes that way with
// Touch, before or after writing; one that declares nothing is taken to have written the whole screen,
// which is always correct and only slower. The control may leave parts of the previous frame on `Screen`
// until the effect first reaches its pixels; the effect never sees them.
//
// An effect that computes every pixel of R from the old content and the new picture alone (a blend, a
// rotated copy that keeps the old pixel where it has no source) reads the old content from Old() and writes
// into OverwriteAll(), which spares the frame restoring a screen that is about to be overwritten.
struct TEffectFrame {
  TEffectFrame(raster::TBitmap& screen, const raster::TBitmap& picture, const raster::TRect& r, uint16_t step,
               int32_t progress);
  // A frame whose screen still shows the previous frame in `stale` rather than `snapshot` (of the screen's
  // size): the restore happens only where the effect does not draw over it. FinishFrame completes it.
  TEffectFrame(raster::TBitmap& screen, const raster::TBitmap& picture, const raster::TRect& r, uint16_t step,
               int32_t progress, const raster::TBitmap& snapshot, raster::TRegion stale);
  // A frame whose screen does not hold the old content yet: it is restored from `snapshot` (of the screen's
  // size) when the effect first reaches the screen, unless the effect overwrites all of it.
  TEffectFrame(raster::TBitmap& screen, const raster::TBitmap& picture, const raster::TRect& r, uint16_t step,
               int32_t progress, const raster::TBitmap& snapshot);
  TEffectFrame(const TEffectFrame&) = delete;
  TEffectFrame& operator=(const TEffectFrame&) = delete;

  // Stretches the rectangle `from` of the new picture onto the rectangle `to` of the screen (a plain copy
  // when the sizes agree); whatever falls outside the screen is cut away.
  void Copy(const raster::TRect& to, const raster::TRect& from) const;
  // An unscaled piece: the new picture's own pixels in `area`.
  void Reveal(const raster::TRect& area) const { Copy(area, area); }
  // The clip-region draw: the whole new picture, unscaled at (0, 0), through `region`; parts of the region
  // outside R have no effect, and an empty region draws nothing.
  void Draw(const raster::TRegion& region) const;
  void Draw(raster::TRegion&& region) const;
  // Declares that the effect wrote (or may have written) `area` of the screen by itself. Areas outside the
  // screen are cut away; a reversed rectangle counts by the pixels it spans.
  void Touch(const raster::TRect& area) const;
  // The old content, of the screen's size: the snapshot the screen is restored from, or the screen itself
  // when it already holds it (then it is the very bitmap OverwriteAll returns).
  const raster::TBitmap& Old() const;
  // Declares that the effect writes every pixel of R (cut to the screen) itself, each computed from Old() and
  // Picture only, and returns the screen for that. What the screen held there is not restored first, so it
  // must not be read; the rest of the screen holds the old content.
  raster::TBitmap& OverwriteAll() const;
  // A uniform integer in [0, range) from the program's single random generator (0 when range is not
  // positive); the random effects draw all their numbers through this.
  static int32_t Random(int32_t range);

  // Completes a deferred restore after the effect has drawn.
  void FinishFrame() const;
  // What this frame has written so far: the recorded destinations, or everything when the screen was
  // written without a declaration.
  raster::TWrittenArea Writes() const;
  // For a frame with a deferred restore, after FinishFrame: where the screen may differ from the previous
  // frame (nothing is known without a deferred restore: everything).
  raster::TWrittenArea Changes() const;

 private:
  mutable TFrameWrites writes_;

 public:
  const TFrameScreen Screen;
  const raster::TBitmap& Picture;
  const raster::TRect R;
  const int32_t W;
  const int32_t H;
  const int32_t X;
  const int32_t Y;
  const int32_t StepExtent;
  const uint16_t Step;
  const int32_t Progress;

 private:
  TEffectFrame(raster::TBitmap& screen, const raster::TBitmap& picture, const raster::TRect& r, uint16_t step,
               int32_t progress, const TEffectExtents& extents);
};

using TEffectFunction = void(const TEffectFrame& f);
using TEffectProc = TEffectFunction*;

}  // namespace imagesaver::transition
