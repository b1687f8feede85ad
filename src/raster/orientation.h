// Picture orientation as cameras record it (values 1 to 8): the turn or mirror that brings a stored
// picture upright.
#pragma once

#include <cstdint>

#include "raster/bitmap.h"

namespace imagesaver::raster {

// 1 upright, 2 mirrored left-right, 3 turned half round, 4 mirrored top-bottom, 5 mirrored along the
// main diagonal, 6 to be turned a quarter clockwise, 7 mirrored along the other diagonal, 8 to be turned
// a quarter anticlockwise. Any other value counts as upright.
using TOrientation = int32_t;

// True for the orientations whose upright picture has width and height swapped (5 to 8).
bool SwapsSides(TOrientation orientation);

// The stored picture brought upright.
TBitmap Upright(const TBitmap& stored, TOrientation orientation);

}  // namespace imagesaver::raster
