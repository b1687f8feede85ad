// The allocator settings.
#include "platform/allocator.h"

#include <cstdlib>  // defines __GLIBC__ on the C library that has these settings

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace imagesaver::platform {
namespace {

// Blocks up to this size come from the heap: far more than a frame's largest region buffer, less than one
// 1920x1080 picture (about 6 MB), so pictures are still mapped and returned on their own.
constexpr int kMmapThreshold = 4 * 1024 * 1024;
// Free memory at the heap's top beyond this goes back to the system.
constexpr int kTrimThreshold = 64 * 1024 * 1024;

}  // namespace

void TuneAllocator() {
#if defined(__GLIBC__)
  static const bool tuned = [] {
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
    return true;
  }();
  (void)tuned;
#endif
}

}  // namespace imagesaver::platform
