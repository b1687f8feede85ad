// Picture files decoded into 24-bit bitmaps: JPEG through libjpeg, GIF through giflib, every other
// format through Qt's image reader, chosen by the file's extension.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/bitmap.h"

namespace imagesaver::transition {

// Pictures whose header claims more pixels than this, or a side longer than kMaxPictureSide, are refused
// before anything is allocated for them.
inline constexpr int64_t kMaxPicturePixels = 100'000'000;
inline constexpr int32_t kMaxPictureSide = 32767;

bool PictureSizeAllowed(int64_t width, int64_t height);

enum class TPictureError { None, Unreadable, Corrupt, TooLarge, UnknownFormat };

struct TDecodedPicture {
  platform::TBitmap Bitmap;
  TPictureError Error = TPictureError::None;
  bool Ok() const { return Error == TPictureError::None; }
};

// The extension from its last "." on, in upper case (".JPG"); empty without one.
std::string UpperExtension(std::string_view fileName);

// Decodes a JPEG file. With minimumSize, the picture is decoded at the smallest reduced scale (1/2, 1/4
// or 1/8) that still gives at least that size, since it will be shrunk to it anyway.
TDecodedPicture DecodeJpeg(const std::string& path, std::optional<platform::TSize> minimumSize = std::nullopt);

// Decodes the first image of a GIF file onto its logical screen; transparent and uncovered pixels take
// the background colour.
TDecodedPicture DecodeGif(const std::string& path, platform::TColorRef background);

// Decodes any other format Qt's image reader knows for the extension; transparency is flattened onto the
// background colour when `flatten` is set (otherwise the alpha channel is dropped).
TDecodedPicture DecodeWithImageReader(const std::string& path, std::string_view upperExtension,
                                      platform::TColorRef background, bool flatten);

}  // namespace imagesaver::transition
