// Bitmap files: the uncompressed 24-bit BMP form of a TBitmap.
#include "raster/bitmap_file.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace imagesaver::raster {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
// Larger pictures than this are taken for damaged headers.
constexpr int64_t kMaxSide = 1 << 15;

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The caller must keep at + bytes within the data; LoadBitmapFile checks for at least 54 bytes,
// and its reads end at byte 34.
uint32_t GetLe(const std::vector<uint8_t>& in, std::size_t at, int bytes) {
  uint32_t value = 0;
  for (int i = 0; i < bytes; ++i)
    value |= static_cast<uint32_t>(in[at + static_cast<std::size_t>(i)]) << (8 * i);
  return value;
}

}  // namespace

bool SaveBitmapFile(const TBitmap& bitmap, const std::string& path) {
  // BMP rows are padded to 4 bytes, like TBitmap's rows.
  const uint32_t rowBytes = (static_cast<uint32_t>(bitmap.Width()) * 3 + 3) & ~3u;
  const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(bitmap.Height());
  std::vector<uint8_t> out;
  out.reserve(kFileHeaderSize + kInfoHeaderSize + imageBytes);
  out.push_back('B');
  out.push_back('M');
  // File size: the 54 header bytes plus the pixel bytes.
  PutLe(out, static_cast<uint32_t>(kFileHeaderSize + kInfoHeaderSize) + imageBytes, 4);
  PutLe(out, 0, 4);
  // Pixel data begins right after the two headers.
  PutLe(out, kFileHeaderSize + kInfoHeaderSize, 4);
  PutLe(out, kInfoHeaderSize, 4);
  PutLe(out, static_cast<uint32_t>(bitmap.Width()), 4);
  PutLe(out, static_cast<uint32_t>(bitmap.Height()), 4);
  PutLe(out, 1, 2);   // planes
  PutLe(out, 24, 2);  // bits per pixel
  PutLe(out, 0, 4);   // no compression
  PutLe(out, imageBytes, 4);
  PutLe(out, 2835, 4);  // 72 dots per inch
  PutLe(out, 2835, 4);
  PutLe(out, 0, 4);
  PutLe(out, 0, 4);
  // Between 0 and 3 zero bytes end each row.
  const std::vector<uint8_t> padding(rowBytes - static_cast<uint32_t>(bitmap.Width()) * 3, 0);
  // A positive height in the header means bottom-up rows, so the bottom row is written first.
  for (int32_t y = bitmap.Height() - 1; y >= 0; --y) {
    out.insert(out.end(), bitmap.Row(y), bitmap.Row(y) + bitmap.Width() * 3);
    out.insert(out.end(), padding.begin(), padding.end());
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  file.close();
  // The stream's state after close reflects a failed open, write or close.
  return static_cast<bool>(file);
}

std::optional<TBitmap> LoadBitmapFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  const std::vector<uint8_t> in((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (in.size() < kFileHeaderSize + kInfoHeaderSize || in[0] != 'B' || in[1] != 'M') return std::nullopt;
  const uint32_t dataOffset = GetLe(in, 10, 4);
  const uint32_t headerSize = GetLe(in, 14, 4);
  const auto width = static_cast<int32_t>(GetLe(in, 18, 4));
  const auto height = static_cast<int32_t>(GetLe(in, 22, 4));
  const uint32_t bitsPerPixel = GetLe(in, 28, 2);
  const uint32_t compression = GetLe(in, 30, 4);
  // A larger info header is accepted; the pixels are found through dataOffset, so any extra header
  // fields are skipped.
  if (headerSize < kInfoHeaderSize || bitsPerPixel != 24 || compression != 0) return std::nullopt;
  const bool topDown = height < 0;
  // Negating in 64 bits keeps a height of INT32_MIN from overflowing.
  const int64_t rows = topDown ? -int64_t{height} : height;
  if (width <= 0 || width > kMaxSide || rows == 0 || rows > kMaxSide) return std::nullopt;
  const std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
  // dataOffset is tested first so that the subtraction cannot wrap; with both sides at most 32768,
  // rowBytes·rows is at most 98304·32768, which fits even a 32-bit size_t.
  if (dataOffset > in.size() || in.size() - dataOffset < rowBytes * static_cast<std::size_t>(rows)) {
    return std::nullopt;
  }
  TBitmap bitmap(width, static_cast<int32_t>(rows));
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    // For a bottom-up file with 3 rows, bitmap row 0 comes from file row 2.
    const int32_t fileRow = topDown ? y : bitmap.Height() - 1 - y;
    // Only width·3 bytes are copied, which skips the file's row padding; the bitmap's own padding
    // stays zero from the constructor.
    std::memcpy(bitmap.Row(y), in.data() + dataOffset + static_cast<std::size_t>(fileRow) * rowBytes,
                static_cast<std::size_t>(width) * 3);
  }
  return bitmap;
}

}  // namespace imagesaver::raster
