// Gathering one row of 24-bit pixels through a table of source offsets: the inner loop of every stretched
// or mirrored copy. Where the processor has byte shuffles, pixels move in 16-byte blocks.
#pragma once

#include <cstdint>
#include <vector>

namespace imagesaver::raster {

class TRowGather {
 public:
  // Pixel i of a gathered row comes from byte offset offsets[i] of the source row. The source must be
  // followed by TBitmap::kTailSlack readable bytes (every TBitmap is).
  explicit TRowGather(std::vector<int32_t> offsets);

  // Writes the row's pixels to out[0 .. 3 * count) from the source row `in`; nothing else is written.
  void Run(uint8_t* out, const uint8_t* in) const;

 private:
  // Up to five pixels whose sources lie within kLoads consecutive 16-byte loads from byte Source of the
  // source row; the shuffled 16 bytes are stored at byte Out of the row (the bytes past the block's pixels
  // are rewritten by what follows).
  template <int kLoads>
  struct TBlock {
    int32_t Source;
    int32_t Out;
    uint8_t Mask[16 * kLoads];
  };

  template <int kLoads>
  int32_t PlanBlocks(std::vector<TBlock<kLoads>>& blocks) const;

  std::vector<int32_t> offsets_;
  // One of the two is used: single loads for magnified rows, double loads for squeezed ones.
  std::vector<TBlock<1>> narrowBlocks_;
  std::vector<TBlock<2>> wideBlocks_;
  // The pixels from here on are moved one by one.
  int32_t scalarFrom_ = 0;
};

}  // namespace imagesaver::raster
