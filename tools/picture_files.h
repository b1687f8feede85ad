// Picture files for imagesaver-tool: reading input pictures into 24-bit bitmaps and writing frames out.
#pragma once

#include <optional>
#include <string>

#include "raster/bitmap.h"
#include "transition/picture_file.h"

namespace imagesaver::tool {

// True when `path` names a regular file (a picture may be in it).
bool IsPictureFile(const std::string& path);

// Why a picture could not be decoded, in a few words for an error line.
const char* PictureErrorReason(transition::TPictureError error);

// Reads a picture in any format the image reader knows (BMP, PNG, JPEG, GIF, ...), chosen by the file's
// extension and contents. Nothing on failure, with the reason in `error`.
std::optional<raster::TBitmap> ReadPicture(const std::string& path, std::string& error);

// Writes a PNG file when `path` ends in ".png" (any case), a 24-bit BMP file otherwise. False on failure.
bool WriteFrame(const raster::TBitmap& frame, const std::string& path);

// Writes a PNG file whatever the name. False on failure.
bool WritePng(const raster::TBitmap& frame, const std::string& path);

}  // namespace imagesaver::tool
