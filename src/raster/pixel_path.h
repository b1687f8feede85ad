// The implementations a pixel routine can choose from: the processor's vector units where it has them, and
// plain code that runs everywhere. Every path gives the same bytes; tests run each one against the others.
#pragma once

namespace imagesaver::raster {

enum class TPixelPath {
  Fastest,   // the best path the processor offers
  Avx512,    // 512-bit vectors with byte permutes (AVX-512 F, BW and VBMI); where a routine has no such
             // path of its own, it takes its AVX2 path
  Avx2,      // 256-bit integer and four-lane double vectors
  Sse2,      // 128-bit integer vectors
  Portable,  // one value at a time
};

// Whether the processor running the program can take `path` (Fastest and Portable always).
bool IsPixelPathAvailable(TPixelPath path);

// `path` itself when available; Fastest becomes the best available path; an unavailable path falls back to
// the next slower one.
TPixelPath ResolvePixelPath(TPixelPath path);

// Whether a resolved path may use the AVX2 instructions: the AVX2 path, and the AVX-512 path of a routine
// that has none of its own.
constexpr bool UsesAvx2(TPixelPath resolved) {
  return resolved == TPixelPath::Avx512 || resolved == TPixelPath::Avx2;
}

}  // namespace imagesaver::raster
