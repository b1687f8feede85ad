// Checks an effect frame against the pieces the effect's table lists: every pixel a piece covers must come
// from the source pixel under its centre, every other pixel must still show the old colour.
#pragma once

#include <string>
#include <vector>

#include "raster/bitmap.h"
#include "raster/geometry.h"

namespace imagesaver::test {

struct TExpectedPiece {
  raster::TRect To;
  raster::TRect From;
  // Drawn through MirrorCopy with these flags.
  bool FlipVertical = false;
  bool FlipHorizontal = false;
};

// The geometry of a frame: the picture's width W and height H, and the extents X and Y the new picture has
// reached (CalcEffectExtents' ExtentX and ExtentY).
struct TFrameGeometry {
  int32_t W = 0;
  int32_t H = 0;
  int32_t X = 0;
  int32_t Y = 0;
  raster::TRect Whole() const { return {0, 0, W, H}; }
};

// The same pieces with x and y, left and top, right and bottom exchanged.
TFrameGeometry Transposed(const TFrameGeometry& g);
std::vector<TExpectedPiece> Transposed(const std::vector<TExpectedPiece>& pieces);

// The first few mismatches between `frame` (drawn over kOldColour from a CodedPicture of the frame's size)
// and the pieces drawn in order; empty when the frame is right.
std::vector<std::string> CheckFramePieces(const raster::TBitmap& frame,
                                          const std::vector<TExpectedPiece>& pieces);

}  // namespace imagesaver::test
