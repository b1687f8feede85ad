// Runs effects of the catalogue on test pictures and checks their frames against expected pieces.
#pragma once

#include <vector>

#include "raster/bitmap.h"
#include "transition/piece_check.h"

namespace imagesaver::test {

// The pieces of one effect for a frame geometry.
using TPieceList = std::vector<TExpectedPiece>;
using TPieceMaker = TPieceList (*)(const TFrameGeometry&);

struct TEffectPieces {
  int Index;
  TPieceMaker Pieces;
};

struct TFrameCase {
  int32_t Width;
  int32_t Height;
  int32_t Progress;
};

// Sizes and progress values that exercise landscape, portrait and square pictures, odd halves, the first
// and last frames, tiny pictures and the roll-width thresholds.
const std::vector<TFrameCase>& FrameCases();

// Draws entry `index` at `progress` over a picture of kOldColour from a CodedPicture of the given size.
raster::TBitmap DrawCodedFrame(int index, int32_t width, int32_t height, int32_t progress, uint16_t step = 4);

// For every frame case, draws each effect and checks it against its pieces.
void ExpectEffectsDrawTheirPieces(const std::vector<TEffectPieces>& effects);

}  // namespace imagesaver::test
