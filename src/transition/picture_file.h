// Picture files decoded into 24-bit bitmaps: JPEG through libjpeg, GIF through giflib, every other
// format through Qt's image reader, chosen by the file's extension.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "raster/bitmap.h"

namespace imagesaver::transition {

// Pictures whose header claims more pixels than this, or a side longer than kMaxPictureSide, are refused
// before anything is allocated for them.
inline constexpr int64_t kMaxPicturePixels = 100'000'000;
inline constexpr int32_t kMaxPictureSide = 32767;

bool PictureSizeAllowed(int64_t width, int64_t height);

enum class TPictureError { None, Unreadable, Corrupt, TooLarge, UnknownFormat };

struct TDecodedPicture {
  raster::TBitmap Bitmap;
  raster::TSize SourceSize;  // the picture's own size; larger than Bitmap's when decoded reduced
  TPictureError Error = TPictureError::None;
  bool Ok() const { return Error == TPictureError::None; }
};

// The size a picture of `picture` size takes when scaled to fit inside `box`, keeping its shape: the
// side with the larger ratio touches the box, the other is truncated. Empty sizes give {0, 0}.
raster::TSize FitSize(raster::TSize picture, raster::TSize box);

// Decodes a JPEG file, brought upright by the orientation its EXIF block records (SourceSize is the
// upright size; a damaged EXIF block counts as none). With shrinkInto, a picture larger than that box is
// decoded at the smallest scale M/8 that still covers the size it will be shrunk to (FitSize), since it is
// shrunk anyway.
TDecodedPicture DecodeJpeg(const std::string& path, std::optional<raster::TSize> shrinkInto = std::nullopt);

// Decodes the first image of a GIF file onto its logical screen; transparent and uncovered pixels take
// the background colour.
TDecodedPicture DecodeGif(const std::string& path, raster::TColor background);

// Decodes any other format Qt's image reader knows for the extension; transparency is flattened onto the
// background colour when `flatten` is set (otherwise the alpha channel is dropped).
TDecodedPicture DecodeWithImageReader(const std::string& path, std::string_view upperExtension,
                                      raster::TColor background, bool flatten);

// Decodes a picture file by its extension: JPEG (".JPG", ".JPEG") with shrinkInto as DecodeJpeg takes
// it, GIF flattened onto the background, anything else through the image reader, flattened unless it is
// a bitmap (".BMP").
TDecodedPicture DecodePictureFile(const std::string& path, raster::TColor background,
                                  std::optional<raster::TSize> shrinkInto = std::nullopt);

}  // namespace imagesaver::transition
