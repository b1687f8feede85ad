// Test support: picture files made by the tests.
#include "support/picture_fixtures.h"

#include <gif_lib.h>

#include <cstdint>
#include <fstream>

#include "support/temp_folder.h"

namespace imagesaver::test {

void SaveImage(const QImage& image, const std::string& path) {
  // A null format lets Qt choose the writer from the path's extension; the result of the save is
  // not checked.
  image.save(QString::fromStdString(path), nullptr, 95);
}

void SaveGif(const GifSpec& spec, const std::string& path) {
  std::vector<GifColorType> colours;
  // Each 0xRRGGBB entry is split into bytes, and each cast keeps only the low byte, so 0x123456 >>
  // 8 becomes 0x34.
  for (unsigned int rgb : spec.palette) {
    colours.push_back(GifColorType{static_cast<GifByteType>(rgb >> 16), static_cast<GifByteType>(rgb >> 8),
                                   static_cast<GifByteType>(rgb)});
  }
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  ColorMapObject* map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
  // This selects GIF89, the version that allows the graphics control extension written below.
  EGifSetGifVersion(gif, true);
  // The palette becomes the global colour map, with a colour resolution of 8 and background index
  // 0.
  EGifPutScreenDesc(gif, spec.screenWidth, spec.screenHeight, 8, 0, map);
  if (spec.transparentIndex >= 0) {
    // In the graphics control block, flag byte 0x01 means a transparent index is present; the
    // delay is 0 and the index comes last.
    const GifByteType control[4] = {0x01, 0, 0, static_cast<GifByteType>(spec.transparentIndex)};
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control);
  }
  EGifPutImageDesc(gif, spec.left, spec.top, spec.width, spec.height, spec.interlace, nullptr);
  std::vector<int> order;
  if (spec.interlace) {
    // Interlaced rows go out in four passes: every 8th row from 0, every 8th from 4, every 4th
    // from 2, then every 2nd from 1. A height of 4 gives the order 0, 2, 1, 3.
    for (int pass = 0; pass < 4; ++pass) {
      const int offsets[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
      for (int y = offsets[pass]; y < spec.height; y += steps[pass]) order.push_back(y);
    }
  } else {
    for (int y = 0; y < spec.height; ++y) order.push_back(y);
  }
  for (int y : order) {
    // `pixels` must hold width × height indices; row y is the slice [y·width, (y+1)·width).
    std::vector<GifByteType> row(spec.pixels.begin() + y * spec.width,
                                 spec.pixels.begin() + (y + 1) * spec.width);
    EGifPutLine(gif, row.data(), spec.width);
  }
  GifFreeMapObject(map);
  EGifCloseFile(gif, &error);
}

void SaveJpegClaiming(const std::string& path, int width, int height) {
  QImage small(8, 8, QImage::Format_RGB32);
  small.fill(Qt::red);
  SaveImage(small, path);
  std::string bytes = ReadFile(path);
  // The baseline frame header: FF C0, length, precision, height, width.
  const auto sof = bytes.find("\xFF\xC0");
  // After the marker come a 2-byte length and a 1-byte precision, then the big-endian 16-bit
  // height and width; a size above 65535 keeps only its low 16 bits.
  bytes[sof + 5] = static_cast<char>(height >> 8);
  bytes[sof + 6] = static_cast<char>(height & 0xFF);
  bytes[sof + 7] = static_cast<char>(width >> 8);
  bytes[sof + 8] = static_cast<char>(width & 0xFF);
  WriteFile(path, bytes);
}

void SaveBmpClaiming(const std::string& path, int width, int height) {
  // The 54 bytes are a 14-byte file header followed by a 40-byte info header; put32 writes
  // little-endian.
  std::string header(54, '\0');
  const auto put32 = [&](std::size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) header[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  header[0] = 'B';
  header[1] = 'M';
  // Both the file size and the pixel-data offset are 54, because nothing follows the header.
  put32(2, 54);
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));
  // This sets 1 plane and 24 bits per pixel; compression and image size stay zero.
  header[26] = 1;
  header[28] = 24;
  WriteFile(path, header);
}

}  // namespace imagesaver::test
