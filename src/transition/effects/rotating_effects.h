// Effects 142 to 150: a grid of growing rectangles, the clock-hand sweeps, the stripes-and-blind
// "Rectangles", and the shapes that grow from the centre while they turn a full circle. Each builds one
// region per frame and draws the new picture through it.
#pragma once

#include <cstdint>
#include <span>

#include "raster/geometry.h"
#include "raster/region.h"
#include "transition/effect_proc.h"

namespace imagesaver::effects {

using transition::TEffectFunction;

// The pie wedge about (cx, cy): the polygon through the centre and the n points at distance r from it at the
// angles start + k * (end - start) / n for k = 0 .. n - 1 (radians, clockwise on the screen), each rounded to
// the nearest pixel with halves to even. Only rows inside `limit` are rasterised.
raster::TRegion PieRegion(int32_t cx, int32_t cy, int32_t r, double start, double end, int32_t n,
                          const raster::TRect& limit);

// Turns every point about (cx, cy) by theta radians (clockwise on the screen), rounding to the nearest pixel
// with halves to even; the sine and cosine are computed once.
void RotatePoints(std::span<raster::TPoint> points, int32_t cx, int32_t cy, double theta);

// Each name declares one effect procedure.
TEffectFunction RectangularShred;            // 142
TEffectFunction SweepClockwise;              // 143
TEffectFunction SweepAnticlockwise;          // 144
TEffectFunction RectanglesAppearFromLeft;    // 145
TEffectFunction RectanglesAppearFromRight;   // 146
TEffectFunction RectanglesAppearFromTop;     // 147
TEffectFunction RectanglesAppearFromBottom;  // 148
TEffectFunction RotationalRectangle;         // 149
TEffectFunction RotationalStar;              // 150

}  // namespace imagesaver::effects
