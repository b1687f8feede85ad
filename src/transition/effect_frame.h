// One frame of a transition: the old content restored into the screen bitmap, then the new picture's share
// of the frame drawn over it. The transition control and the authors' tool both draw frames through it.
#pragma once

#include <cstdint>
#include <functional>

#include "raster/bitmap.h"
#include "raster/written_area.h"
#include "transition/effect_catalogue.h"

namespace imagesaver::transition {

// What a frame shows after DrawEffectFrame.
enum class TFrameContent {
  OldContent,   // progress 0: the snapshot alone
  EffectShare,  // the effect procedure drew the new picture's share
  NewPicture,   // progress 100: the whole new picture
  NoEffect,     // a style without a procedure (0, or an effect not built): the snapshot alone; the caller
                // draws the frame its own way (custom drawing, or the whole picture at once)
};

// What a caller keeps between the frames of one transition drawn into one screen bitmap, so that each
// frame restores, and the caller repaints, only what needs it.
struct TFrameTrack {
  // Where the screen differs from the snapshot: what the last frame wrote. Unknown at the start.
  raster::TWrittenArea Written = raster::TWrittenArea::Everything();
  // Where the last frame differs from the one before it.
  raster::TWrittenArea Changed = raster::TWrittenArea::Everything();
};

// Sizes `screen` like `picture`, copies `snapshot` over it (stretched when its size differs), calls
// `beforeEffect` (when given), then draws entry `style` at `progress`: nothing more at 0, the whole picture
// at 100 or above, otherwise the effect procedure with R = (0, 0, picture width, picture height).
//
// With `track`, only the area the previous frame wrote is restored, which gives the same screen as a whole
// restore because everything else still holds the snapshot; an effect frame restores it only where the
// effect's own copies do not draw over it, and in full as soon as the effect reaches the screen's pixels
// itself. A hook counts as writing everywhere, and so does a NoEffect frame (the caller draws it its own
// way).
TFrameContent DrawEffectFrame(raster::TBitmap& screen, const raster::TBitmap& snapshot,
                              const raster::TBitmap& picture, int style, uint16_t step, int32_t progress,
                              const std::function<void()>& beforeEffect = {}, TFrameTrack* track = nullptr);

}  // namespace imagesaver::transition
