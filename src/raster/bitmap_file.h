// Bitmap files: the uncompressed 24-bit BMP form of a TBitmap, written and read without any other library.
#pragma once

#include <optional>
#include <string>

#include "raster/bitmap.h"

namespace imagesaver::raster {

// Writes `bitmap` as a 24-bit uncompressed BMP file (bottom-up rows). False when the file cannot be written.
bool SaveBitmapFile(const TBitmap& bitmap, const std::string& path);

// Reads an uncompressed 24-bit BMP file (bottom-up or top-down rows). Nothing for a missing file, another
// pixel format or a damaged or truncated file.
std::optional<TBitmap> LoadBitmapFile(const std::string& path);

}  // namespace imagesaver::raster
