// Picture files for imagesaver-tool: input pictures through the show's own decoders (chosen by extension,
// as the show chooses them), frames out as BMP or PNG.
#include "picture_files.h"

#include <QImage>
#include <QString>
#include <filesystem>

#include "platform/paths.h"
#include "platform/text.h"
#include "raster/bitmap_file.h"
#include "transition/bitmap_image.h"
#include "transition/picture_file.h"

namespace imagesaver::tool {
// Maps each decoding error to a short phrase for an error line; None falls through to an empty
// string, so callers only use this after a decode has failed.
const char* PictureErrorReason(transition::TPictureError error) {
  switch (error) {
    case transition::TPictureError::Unreadable:
      return "cannot be read";
    case transition::TPictureError::Corrupt:
      return "not a picture of its type, or damaged";
    case transition::TPictureError::TooLarge:
      return "too large";
    case transition::TPictureError::UnknownFormat:
      return "unknown picture type";
    case transition::TPictureError::None:
      break;
  }
  return "";
}

bool IsPictureFile(const std::string& path) {
  std::error_code ignored;
  // The error_code form reports a missing path or a failing status call as false instead of
  // throwing; a folder is not a regular file either, so it is rejected here too.
  return std::filesystem::is_regular_file(path, ignored);
}

std::optional<raster::TBitmap> ReadPicture(const std::string& path, std::string& error) {
  // Checking the file first gives a missing path the plain "no such file" message instead of a
  // decoder reason.
  if (!IsPictureFile(path)) {
    error = "no such file";
    return std::nullopt;
  }
  transition::TDecodedPicture picture = transition::DecodePictureFile(path, 0);
  if (!picture.Ok()) {
    error = PictureErrorReason(picture.Error);
    return std::nullopt;
  }
  // The decoded picture is dropped after this, so its bitmap is moved out rather than kept.
  return std::move(picture.Bitmap);
}

bool WriteFrame(const raster::TBitmap& frame, const std::string& path) {
  // The extension is compared in upper case, so "a.png" and "a.Png" both give PNG; any other name,
  // including one without an extension, gives BMP.
  if (platform::UpperExtension(path) == ".PNG") return WritePng(frame, path);
  return raster::SaveBitmapFile(frame, path);
}

bool WritePng(const raster::TBitmap& frame, const std::string& path) {
  // The format is passed explicitly, so the file is PNG whatever its name ends in.
  return transition::ImageView(frame).save(QString::fromStdString(path), "PNG");
}

}  // namespace imagesaver::tool
