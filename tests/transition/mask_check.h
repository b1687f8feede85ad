// Checks a region effect's frame pixel by pixel against an expected mask: where the mask says new, the frame
// must show the new picture's own pixel (unscaled, from the same place); where it says old, the old colour.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "raster/bitmap.h"

namespace imagesaver::test {

// What one pixel of a frame may show. Either: the pixel lies where a random front may or may not reach.
enum class TPixelShows { Old, New, Either };

using TFrameMask = std::function<TPixelShows(int32_t x, int32_t y)>;

// The first few mismatches between `frame` (drawn over kOldColour from a CodedPicture of the frame's size)
// and `mask`; empty when the frame is right.
std::vector<std::string> CheckFrameMask(const raster::TBitmap& frame, const TFrameMask& mask);

}  // namespace imagesaver::test
