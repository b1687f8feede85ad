// Effects 58, 59, 69, 70, 80 to 85 and 110 to 117: the new picture shows through one shape per frame that
// grows with Progress: a rounded rectangle reaching far beyond the picture (curved reveals), a rounded
// rectangle about the centre (circular reveals), or triangles (diagonal reveals and sweeps, the starburst and
// the triangular shred).
#pragma once

#include "raster/geometry.h"
#include "raster/region.h"
#include "transition/effect_proc.h"

namespace imagesaver::effects {

using transition::TEffectFunction;

// The filled triangle with corners a, b and c as a polygon region; only its rows inside `limit` are
// rasterised. A degenerate triangle is empty.
raster::TRegion TriangleRegion(raster::TPoint a, raster::TPoint b, raster::TPoint c,
                               const raster::TRect& limit);

// Each name declares one effect procedure.
TEffectFunction CurvedRevealFromLeft;                              // 58
TEffectFunction CurvedRevealFromRight;                             // 59
TEffectFunction CurvedRevealFromTop;                               // 69
TEffectFunction CurvedRevealFromBottom;                            // 70
TEffectFunction CurvedRevealFromTopLeft;                           // 80
TEffectFunction CurvedRevealFromTopRight;                          // 81
TEffectFunction CurvedRevealFromBottomLeft;                        // 82
TEffectFunction CurvedRevealFromBottomRight;                       // 83
TEffectFunction CircularRevealFromCentre;                          // 84
TEffectFunction CircularRevealToCentre;                            // 85
TEffectFunction RevealDiagonalFromTopLeft;                         // 110
TEffectFunction RevealDiagonalFromTopRight;                        // 111
TEffectFunction RevealDiagonalFromBottomLeft;                      // 112
TEffectFunction RevealDiagonalFromBottomRight;                     // 113
TEffectFunction DiagonalSweepFromTopLeftBottomRightAnticlockwise;  // 114
TEffectFunction DiagonalSweepFromTopLeftBottomRightClockwise;      // 115
TEffectFunction StarburstClockwiseFromCenter;                      // 116
TEffectFunction TriangularShredToTopLeft;                          // 117

}  // namespace imagesaver::effects
