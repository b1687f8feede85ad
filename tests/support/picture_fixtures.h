// Test support: small picture files made by the tests (JPEG, GIF, PNG, BMP), and header-only files that
// claim absurd sizes.
#pragma once

#include <QImage>
#include <string>
#include <vector>

namespace imagesaver::test {

// Saves through Qt's writers (JPEG quality 95).
void SaveImage(const QImage& image, const std::string& path);

struct GifSpec {
  int screenWidth = 4;
  int screenHeight = 4;
  int left = 0;
  int top = 0;
  int width = 4;
  int height = 4;
  bool interlace = false;
  int transparentIndex = -1;
  std::vector<unsigned char> pixels;  // width * height palette indices
  std::vector<unsigned int> palette;  // 0xRRGGBB, padded to a power of two
};
void SaveGif(const GifSpec& spec, const std::string& path);

// A JPEG whose frame header claims width x height (the rest is a valid small picture).
void SaveJpegClaiming(const std::string& path, int width, int height);
// A BMP header claiming width x height, with no pixel data.
void SaveBmpClaiming(const std::string& path, int width, int height);

}  // namespace imagesaver::test
