// Choosing a pixel routine's path from what the processor running the program offers.
#include "raster/pixel_path.h"

namespace imagesaver::raster {
namespace {

struct TProcessor {
  bool Avx512 = false;
  bool Avx2 = false;
  bool Sse2 = false;
};

const TProcessor& Processor() {
  static const TProcessor processor = [] {
    TProcessor p;
#if defined(__x86_64__) || defined(__i386__)
    // The checks count a feature only where the operating system saves its registers too.
    p.Avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vbmi");
    p.Avx2 = __builtin_cpu_supports("avx2");
    p.Sse2 = __builtin_cpu_supports("sse2");
#endif
    return p;
  }();
  return processor;
}

}  // namespace

bool IsPixelPathAvailable(TPixelPath path) {
  switch (path) {
    case TPixelPath::Avx512:
      return Processor().Avx512;
    case TPixelPath::Avx2:
      return Processor().Avx2;
    case TPixelPath::Sse2:
      return Processor().Sse2;
    case TPixelPath::Fastest:
    case TPixelPath::Portable:
      return true;
  }
  return false;
}

TPixelPath ResolvePixelPath(TPixelPath path) {
  if (path == TPixelPath::Fastest) path = TPixelPath::Avx512;
  if (path == TPixelPath::Avx512 && Processor().Avx512) return TPixelPath::Avx512;
  if (path == TPixelPath::Avx512) path = TPixelPath::Avx2;
  if (path == TPixelPath::Avx2 && Processor().Avx2) return TPixelPath::Avx2;
  if ((path == TPixelPath::Avx2 || path == TPixelPath::Sse2) && Processor().Sse2) return TPixelPath::Sse2;
  return TPixelPath::Portable;
}

}  // namespace imagesaver::raster
