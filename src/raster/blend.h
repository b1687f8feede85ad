// Mixing one 24-bit picture into another byte by byte: the cross-fade between two pictures of the same size.
#pragma once

#include <cstdint>

#include "raster/bitmap.h"
#include "raster/pixel_path.h"

namespace imagesaver::raster {

// One byte of the mix: target·(100 − percent) div 100 + source·percent div 100. The two products are divided
// separately, each rounding down, so the result never exceeds 255. `percent` is 0 to 100.
constexpr uint8_t BlendByte(uint8_t target, uint8_t source, int32_t percent) {
  return static_cast<uint8_t>(target * (100 - percent) / 100 + source * percent / 100);
}

// Applies BlendByte to the first `count` bytes of `target` with the bytes of `source`. Whole blocks of bytes
// go through the processor's vector unit where it has one; the result is the same byte for byte.
void BlendBytes(uint8_t* target, const uint8_t* source, int32_t count, int32_t percent,
                TPixelPath path = TPixelPath::Fastest);
// The same mix written elsewhere: target[i] = BlendByte(old[i], source[i]). `target` is either `old` itself
// or apart from both inputs.
void BlendBytes(uint8_t* target, const uint8_t* old, const uint8_t* source, int32_t count, int32_t percent,
                TPixelPath path = TPixelPath::Fastest);

// Takes each of the first `count` bytes from `source` where `mask` holds 0xFF and from `background` where it
// holds 0 (any other mask byte takes the bits of each where they are set). `target` may be `background`.
void SelectBytes(uint8_t* target, const uint8_t* source, const uint8_t* background, const uint8_t* mask,
                 int32_t count, TPixelPath path = TPixelPath::Fastest);

// Blends `source` into `target` over the pixels both have (the overlap of their sizes), row by row from the
// top; a percent outside 0 to 100 is brought to the nearer end.
void BlendBitmaps(TBitmap& target, const TBitmap& source, int32_t percent,
                  TPixelPath path = TPixelPath::Fastest);
// Writes the blend of `old` and `source` into `target` over the pixels all three have, in one pass: the
// result `target` would hold after a copy of `old` and BlendBitmaps with `source`. `target` may be `old`.
void BlendBitmaps(TBitmap& target, const TBitmap& old, const TBitmap& source, int32_t percent,
                  TPixelPath path = TPixelPath::Fastest);

}  // namespace imagesaver::raster
