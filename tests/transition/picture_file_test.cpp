// Picture decoders: every format the show reads, transparency flattened, reduced-scale JPEG decoding,
// and bad files refused without a crash.
#include "transition/picture_file.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "support/picture_fixtures.h"
#include "support/temp_folder.h"

namespace imagesaver::transition {
namespace {

using raster::MakeColor;
using raster::TSize;
using test::TempFolder;

// A colour that none of the test palettes uses, so a pixel equal to it can only come from
// flattened transparency or from screen area outside the GIF image.
constexpr raster::TColor kBackground = MakeColor(10, 20, 30);

// Compares channel by channel within a tolerance because JPEG is lossy; the orientation checks
// pass 24 for the extra blur of small blocks.
bool Near(raster::TColor a, raster::TColor b, int tolerance = 12) {
  return std::abs(raster::RedOf(a) - raster::RedOf(b)) <= tolerance &&
         std::abs(raster::GreenOf(a) - raster::GreenOf(b)) <= tolerance &&
         std::abs(raster::BlueOf(a) - raster::BlueOf(b)) <= tolerance;
}

// Left half red, right half blue; the tests sample close to the outer edges, away from the blurred
// middle boundary, so the checks hold at any scale.
QImage TwoColours(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(QColor(200, 40, 40));
  for (int y = 0; y < height; ++y) {
    for (int x = width / 2; x < width; ++x) image.setPixel(x, y, qRgb(30, 60, 220));
  }
  return image;
}

// Each expected size still covers the picture fitted into the box; for example a 700 x 700 box
// fits 800 x 600 to 700 x 525, which is exactly seven eighths of it, while an 800 x 599 box fits
// it to 798 x 599, which seven eighths (700 x 525) no longer covers, so the full size comes back.
TEST(PictureFileTest, DecodesJpegAtFullOrReducedScale) {
  TempFolder folder;
  test::SaveImage(TwoColours(800, 600), folder / "p.jpg");
  struct Case {
    std::optional<TSize> minimum;
    TSize expected;
  };
  // The box the picture will be shrunk into; 800 x 600 in a 150 x 150 box becomes 150 x 112.
  const Case cases[] = {
      {std::nullopt, {800, 600}},     {TSize{150, 150}, {200, 150}}, {TSize{100, 75}, {100, 75}},
      {TSize{101, 1000}, {200, 150}}, {TSize{700, 700}, {700, 525}}, {TSize{1600, 1200}, {800, 600}},
      {TSize{800, 599}, {800, 600}},
  };
  for (const Case& c : cases) {
    // SourceSize must stay the file's 800 x 600 whatever scale was decoded, so callers can still
    // tell the real picture size.
    const TDecodedPicture picture = DecodeJpeg(folder / "p.jpg", c.minimum);
    ASSERT_TRUE(picture.Ok());
    EXPECT_EQ(picture.Bitmap.Size(), c.expected);
    EXPECT_EQ(picture.SourceSize, (TSize{800, 600}));
    EXPECT_TRUE(Near(picture.Bitmap.Pixel(2, 2), MakeColor(200, 40, 40)));
    // Sampling three pixels in from the decoded width keeps the blue check inside the right half
    // at every scale.
    EXPECT_TRUE(Near(picture.Bitmap.Pixel(c.expected.Width - 3, 2), MakeColor(30, 60, 220)));
  }
}

// The 3 x 9 image sits at (1, 2) on a 6 x 12 screen; the result must be the whole screen, with
// background wherever the image does not reach.
TEST(PictureFileTest, DecodesGifFirstImageOntoItsScreenWithTransparencyFlattened) {
  TempFolder folder;
  test::GifSpec spec;
  spec.screenWidth = 6;
  spec.screenHeight = 12;
  spec.left = 1;
  spec.top = 2;
  spec.width = 3;
  spec.height = 9;
  spec.transparentIndex = 2;
  spec.palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  // With width 3 and i % 3, every row reads 0, 1, 2, so the column alone picks the index: image
  // column 0 red, column 1 green, column 2 transparent.
  for (int i = 0; i < 27; ++i) spec.pixels.push_back(static_cast<unsigned char>(i % 3));
  // Both row orders must give the same picture, so the interlaced file checks that rows are put
  // back in place.
  for (const bool interlace : {false, true}) {
    spec.interlace = interlace;
    test::SaveGif(spec, folder / "p.gif");
    const TDecodedPicture picture = DecodeGif(folder / "p.gif", kBackground);
    ASSERT_TRUE(picture.Ok());
    EXPECT_EQ(picture.Bitmap.Size(), (TSize{6, 12}));
    EXPECT_EQ(picture.Bitmap.Pixel(0, 0), kBackground);            // outside the image
    EXPECT_EQ(picture.Bitmap.Pixel(1, 2), MakeColor(255, 0, 0));   // index 0
    // Screen (2, 10) is image column 1, row 8: index (8 * 3 + 1) % 3 = 1, green.
    EXPECT_EQ(picture.Bitmap.Pixel(2, 10), MakeColor(0, 255, 0));  // index 1, a late interlaced row
    EXPECT_EQ(picture.Bitmap.Pixel(3, 2), kBackground);            // index 2 is transparent
  }
}

// An ARGB picture that is fully transparent except its top left pixel shows whether transparency
// is replaced by the background colour.
TEST(PictureFileTest, ImageReaderFlattensTransparencyOnlyWhenAsked) {
  TempFolder folder;
  QImage image(4, 4, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  image.setPixel(0, 0, qRgba(255, 255, 0, 255));
  test::SaveImage(image, folder / "p.png");
  // The extension is passed apart from the path, in upper case, and chooses the decoder.
  const TDecodedPicture flat = DecodeWithImageReader(folder / "p.png", ".PNG", kBackground, true);
  ASSERT_TRUE(flat.Ok());
  EXPECT_EQ(flat.Bitmap.Pixel(0, 0), MakeColor(255, 255, 0));
  EXPECT_EQ(flat.Bitmap.Pixel(3, 3), kBackground);

  test::SaveImage(TwoColours(10, 4), folder / "p.bmp");
  const TDecodedPicture bmp = DecodeWithImageReader(folder / "p.bmp", ".BMP", kBackground, false);
  ASSERT_TRUE(bmp.Ok());
  EXPECT_EQ(bmp.Bitmap.Pixel(0, 0), MakeColor(200, 40, 40));
  EXPECT_EQ(bmp.Bitmap.Pixel(9, 3), MakeColor(30, 60, 220));
}

// A tiny GIF may claim a huge logical screen, or an image far larger than its data could ever hold.
TEST(PictureFileTest, GifCanvasFollowsTheImageWhereTheScreenDwarfsIt) {
  // One GIF file per case; the expected canvas is either the whole screen or only the 4 x 4 image
  // when the screen is far larger.
  struct Case {
    int screenWidth, screenHeight, left, top;
    int claimedWidth, claimedHeight;  // patched into the image descriptor; 0 keeps the real 4 x 4
    TPictureError error;
    raster::TSize size;
  };
  // A 200 x 100 screen (20,000 pixels) is kept, while 1100 x 1000 (1.1 million) already falls back
  // to the image; the last case makes the image itself claim 81 million pixels, which must be
  // refused as Corrupt.
  const Case cases[] = {
      {9000, 9000, 0, 0, 0, 0, TPictureError::None, {4, 4}},        // 81 megapixels of background
      {60000, 60000, 500, 700, 0, 0, TPictureError::None, {4, 4}},  // beyond the cap, and offset
      {200, 100, 10, 10, 0, 0, TPictureError::None, {200, 100}},    // a small screen is kept whole
      {1100, 1000, 0, 0, 0, 0, TPictureError::None, {4, 4}},        // just over a megapixel
      {9000, 9000, 0, 0, 9000, 9000, TPictureError::Corrupt, {}},   // far more pixels than its bytes
  };
  TempFolder folder;
  for (const Case& c : cases) {
    test::GifSpec spec;
    spec.screenWidth = c.screenWidth;
    spec.screenHeight = c.screenHeight;
    spec.left = c.left;
    spec.top = c.top;
    spec.palette = {0x102030, 0xFFFFFF};
    // Sixteen pixels of index 1, the white palette entry, fill the default 4 x 4 image.
    spec.pixels.assign(16, 1);
    test::SaveGif(spec, folder / "tiny.gif");
    if (c.claimedWidth > 0) {
      std::string bytes = test::ReadFile(folder / "tiny.gif");
      // 13 bytes are the 6-byte signature plus the 7-byte screen descriptor, and 6 more are two
      // palette entries of 3 bytes; the image descriptor starts with ','.
      const std::size_t descriptor = 13 + 6;  // header, screen, two-colour palette
      ASSERT_EQ(bytes[descriptor], ',');
      // Within the image descriptor, width sits at offset 5 and height at offset 7, after the
      // separator and the two 2-byte position fields.
      for (const auto& [at, value] : {std::pair{5, c.claimedWidth}, std::pair{7, c.claimedHeight}}) {
        // GIF stores 16-bit fields low byte first.
        bytes[descriptor + at] = static_cast<char>(value & 0xFF);
        bytes[descriptor + at + 1] = static_cast<char>(value >> 8);
      }
      test::WriteFile(folder / "tiny.gif", bytes);
    }
    const TDecodedPicture picture = DecodeGif(folder / "tiny.gif", 0);
    EXPECT_EQ(picture.Error, c.error) << c.screenWidth << "x" << c.screenHeight;
    EXPECT_EQ(picture.Bitmap.Size(), c.size) << c.screenWidth << "x" << c.screenHeight;
    // A canvas four wide is the image alone, so its bottom right pixel must be the white index 1.
    if (picture.Ok() && c.size.Width == 4) {
      EXPECT_EQ(picture.Bitmap.Pixel(3, 3), MakeColor(255, 255, 255));
    }
  }
}

// Every bad input must come back as an error value, and the kind of error tells a missing file
// (Unreadable) from bad content (Corrupt) and from size (TooLarge).
TEST(PictureFileTest, BadFilesAreRefusedWithoutACrash) {
  TempFolder folder;
  test::WriteFile(folder / "text.jpg", "this is not a picture");
  test::WriteFile(folder / "text.gif", "GIF89a but nothing more");
  test::WriteFile(folder / "text.png", "\x89PNG\r\n\x1a\n broken");
  test::WriteFile(folder / "p.xyz", "whatever");
  test::SaveJpegClaiming(folder / "huge.jpg", 60000, 60000);
  test::SaveBmpClaiming(folder / "huge.bmp", 60000, 60000);

  // Empty files: the BMP case only requires failure, without naming the error kind.
  for (const char* name : {"empty.jpg", "empty.gif", "empty.bmp"}) test::WriteFile(folder / name, "");
  EXPECT_EQ(DecodeJpeg(folder / "empty.jpg").Error, TPictureError::Corrupt);
  EXPECT_EQ(DecodeGif(folder / "empty.gif", 0).Error, TPictureError::Corrupt);
  EXPECT_FALSE(DecodeWithImageReader(folder / "empty.bmp", ".BMP", 0, false).Ok());
  // The extension decides: a PNG named .gif is no GIF, and a folder is no picture.
  QImage png(4, 4, QImage::Format_RGB32);
  png.fill(Qt::red);
  // Saved as PNG data under a .gif name, so the GIF decoder must see bytes it cannot parse.
  png.save(QString::fromStdString(folder / "png.gif"), "PNG");
  EXPECT_EQ(DecodeGif(folder / "png.gif", 0).Error, TPictureError::Corrupt);
  // A directory with a picture's extension cannot be opened, which counts as Unreadable rather
  // than Corrupt.
  std::filesystem::create_directory(folder / "folder.png");
  EXPECT_EQ(DecodeWithImageReader(folder / "folder.png", ".PNG", 0, true).Error, TPictureError::Unreadable);
  EXPECT_EQ(DecodeJpeg(folder / "text.jpg").Error, TPictureError::Corrupt);
  EXPECT_EQ(DecodeJpeg(folder / "missing.jpg").Error, TPictureError::Unreadable);
  EXPECT_EQ(DecodeJpeg(folder / "huge.jpg").Error, TPictureError::TooLarge);
  EXPECT_EQ(DecodeGif(folder / "text.gif", 0).Error, TPictureError::Corrupt);
  EXPECT_EQ(DecodeGif(folder / "missing.gif", 0).Error, TPictureError::Unreadable);
  EXPECT_EQ(DecodeWithImageReader(folder / "text.png", ".PNG", 0, true).Error, TPictureError::Corrupt);
  // A PNG whose last chunk claims 1.6 GB in a file of a few hundred bytes is refused before it is decoded.
  png.save(QString::fromStdString(folder / "lying.png"), "PNG");
  {
    std::string bytes = test::ReadFile(folder / "lying.png");
    const std::size_t iend = bytes.rfind("IEND");
    ASSERT_NE(iend, std::string::npos);
    // Inserts a whole 18-byte chunk just before the IEND chunk's 4-byte length: a big-endian
    // length field, the type tEXt, six data bytes and a zero CRC, so the claimed length far
    // exceeds what the file holds.
    bytes.insert(iend - 4, std::string("\x64\x00\x00\x25tEXtdate\x00x\x00\x00\x00\x00", 18));
    test::WriteFile(folder / "lying.png", bytes);
  }
  EXPECT_EQ(DecodeWithImageReader(folder / "lying.png", ".PNG", 0, true).Error, TPictureError::Corrupt);
  EXPECT_FALSE(DecodeWithImageReader(folder / "huge.bmp", ".BMP", 0, false).Ok());
  // An unknown extension and no extension at all both give UnknownFormat.
  EXPECT_EQ(DecodeWithImageReader(folder / "p.xyz", ".XYZ", 0, true).Error, TPictureError::UnknownFormat);
  EXPECT_EQ(DecodeWithImageReader(folder / "p", "", 0, true).Error, TPictureError::UnknownFormat);
}

// Half the bytes still hold the top rows, so the decode succeeds at full size and its top left is
// red.
TEST(PictureFileTest, TruncatedJpegShowsWhatArrived) {
  TempFolder folder;
  test::SaveImage(TwoColours(512, 512), folder / "p.jpg");
  const std::string bytes = test::ReadFile(folder / "p.jpg");
  test::WriteFile(folder / "cut.jpg", bytes.substr(0, bytes.size() / 2));
  const TDecodedPicture picture = DecodeJpeg(folder / "cut.jpg");
  ASSERT_TRUE(picture.Ok());
  EXPECT_EQ(picture.Bitmap.Size(), (TSize{512, 512}));
  EXPECT_TRUE(Near(picture.Bitmap.Pixel(2, 2), MakeColor(200, 40, 40)));
}

// ---- EXIF orientation ----

// Six colours, one per block of the upright picture, which is three blocks wide and two high:
//   A B C
//   D E F
constexpr int kBlock = 16;
// Colours far apart on at least one channel, so a tolerance of 24 cannot confuse two blocks.
const std::map<char, QRgb> kBlockColours = {{'A', qRgb(220, 30, 30)},  {'B', qRgb(30, 200, 30)},
                                            {'C', qRgb(30, 30, 220)},  {'D', qRgb(230, 230, 30)},
                                            {'E', qRgb(30, 220, 220)}, {'F', qRgb(220, 30, 220)}};
const std::vector<std::string> kUpright = {"ABC", "DEF"};

// Each letter becomes a kBlock x kBlock square; every row string must have the same length as
// rows[0].
QImage Blocks(const std::vector<std::string>& rows) {
  QImage image(static_cast<int>(rows[0].size()) * kBlock, static_cast<int>(rows.size()) * kBlock,
               QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x)
      image.setPixel(x, y, kBlockColours.at(rows[y / kBlock][x / kBlock]));
  }
  return image;
}

// A 16-bit value in the byte order named by the TIFF header: MM is big-endian, II little-endian.
std::string Short(bool bigEndian, uint16_t value) {
  return bigEndian ? std::string{char(value >> 8), char(value & 0xFF)}
                   : std::string{char(value & 0xFF), char(value >> 8)};
}

// An APP1 EXIF block whose first image directory holds one entry: the orientation as a SHORT.
std::string OrientationBlock(uint16_t orientation, bool bigEndian = true) {
  // Byte-order mark, the number 42 and an offset of 8, so the first directory starts right after
  // this 8-byte header.
  std::string tiff = bigEndian ? std::string("MM\0\x2a\0\0\0\x08", 8) : std::string("II\x2a\0\x08\0\0\0", 8);
  tiff += Short(bigEndian, 1);                                                      // one entry
  tiff += Short(bigEndian, 0x0112) + Short(bigEndian, 3);                           // orientation, SHORT
  tiff += bigEndian ? std::string("\0\0\0\x01", 4) : std::string("\x01\0\0\0", 4);  // one value
  // A SHORT fits in the entry's 4-byte value field, so it is stored there and padded with two zero
  // bytes.
  tiff += Short(bigEndian, orientation) + std::string(2, '\0');
  tiff += std::string(4, '\0');  // no next directory
  return std::string("Exif\0\0", 6) + tiff;
}

// The JPEG file of the picture with the APP1 block put right after its start marker.
void SaveJpegWithApp1(const QImage& image, const std::string& block, const std::string& path) {
  test::SaveImage(image, path);
  std::string jpeg = test::ReadFile(path);
  // A JPEG segment length counts its own two length bytes but not the FF E1 marker.
  const std::size_t length = block.size() + 2;
  const std::string segment = std::string("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + block;
  // Offset 2 is just after the two-byte start-of-image marker, so the new block becomes the first
  // segment.
  jpeg.insert(2, segment);
  test::WriteFile(path, jpeg);
}

// Checks the size first, then samples each block's centre, away from the blur JPEG leaves at block
// edges.
void ExpectBlocks(const raster::TBitmap& bitmap, const std::vector<std::string>& rows, int block) {
  ASSERT_EQ(bitmap.Size(),
            (TSize{static_cast<int32_t>(rows[0].size()) * block, static_cast<int32_t>(rows.size()) * block}));
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const QRgb want = kBlockColours.at(rows[r][c]);
      const auto x = static_cast<int32_t>(c) * block + block / 2,
                 y = static_cast<int32_t>(r) * block + block / 2;
      EXPECT_TRUE(Near(bitmap.Pixel(x, y), MakeColor(qRed(want), qGreen(want), qBlue(want)), 24))
          << "block " << rows[r][c] << " at row " << r << ", column " << c;
    }
  }
}

// Each stored layout is what the decoder must turn back into ABC over DEF; orientations 5 to 8
// store a picture two blocks wide and three high, and the cases mix both byte orders.
TEST(PictureFileTest, JpegComesUprightForEveryExifOrientation) {
  // How a camera stores the upright picture for each orientation value.
  struct Case {
    uint16_t orientation;
    std::vector<std::string> stored;
    bool bigEndian;
  };
  const Case cases[] = {
      {1, {"ABC", "DEF"}, true},     {2, {"CBA", "FED"}, false},    {3, {"FED", "CBA"}, true},
      {4, {"DEF", "ABC"}, false},    {5, {"AD", "BE", "CF"}, true}, {6, {"CF", "BE", "AD"}, false},
      {7, {"FC", "EB", "DA"}, true}, {8, {"DA", "EB", "FC"}, true},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE("orientation " + std::to_string(c.orientation));
    const std::string path = folder / ("o" + std::to_string(c.orientation) + ".jpg");
    SaveJpegWithApp1(Blocks(c.stored), OrientationBlock(c.orientation, c.bigEndian), path);
    const TDecodedPicture picture = DecodePictureFile(path, 0);
    ASSERT_TRUE(picture.Ok());
    // SourceSize is the upright size, 48 x 32, even when the stored picture is 32 x 48.
    EXPECT_EQ(picture.SourceSize, (TSize{3 * kBlock, 2 * kBlock}));
    ExpectBlocks(picture.Bitmap, kUpright, kBlock);
  }
}

// The box is half the upright size, so the expected result is the half-scale decode, 24 x 16, with
// 8-pixel blocks.
TEST(PictureFileTest, ReducedScaleDecodingFitsTheUprightPicture) {
  // Stored 32 x 48, upright 48 x 32: a 24 x 16 box takes the half-scale decode, turned upright.
  TempFolder folder;
  for (const auto& [orientation, stored] :
       {std::pair{6, std::vector<std::string>{"CF", "BE", "AD"}}, {8, {"DA", "EB", "FC"}}}) {
    const std::string path = folder / "turned.jpg";
    SaveJpegWithApp1(Blocks(stored), OrientationBlock(static_cast<uint16_t>(orientation)), path);
    const TDecodedPicture picture = DecodeJpeg(path, TSize{24, 16});
    ASSERT_TRUE(picture.Ok());
    EXPECT_EQ(picture.SourceSize, (TSize{48, 32}));
    ExpectBlocks(picture.Bitmap, kUpright, kBlock / 2);
  }
}

TEST(PictureFileTest, DamagedOrOddExifBlocksLoadAsStored) {
  // The stored picture is the upright one turned; a block that cannot be read leaves it as stored.
  const std::vector<std::string> stored = {"CF", "BE", "AD"};
  // A directory that claims 65535 entries, each an orientation tag of type SHORT with a huge
  // count; the loop stops near 65000 bytes, so the segment length (size + 2) still fits in 16
  // bits.
  std::string hugeDirectory = std::string("Exif\0\0MM\0\x2a\0\0\0\x08\xFF\xFF", 16);
  while (hugeDirectory.size() < 65000)
    hugeDirectory += std::string("\x01\x12\0\x03\xFF\xFF\xFF\xF0\xFF\xFF\xFF\x00", 12);
  const std::string cases[] = {
      std::string("Exif\0\0", 6),                           // header only
      std::string("Exif\0\0MM\0\x2a\xFF\xFF\xFF\x00", 14),  // directory far outside the block
      std::string("Exif\0\0XX\0\x2a\0\0\0\x08\0\x01", 16),  // no byte order
      OrientationBlock(6).substr(0, 20),                    // cut inside the entry
      OrientationBlock(9),                                  // values outside 1 to 8
      OrientationBlock(0),
      std::string("JFXX\0") + OrientationBlock(6),  // not an EXIF block
      hugeDirectory,                                // 65535 entries claiming huge values
  };
  TempFolder folder;
  int n = 0;
  // Every damaged block must still decode, and show the picture exactly as stored, without turning
  // it.
  for (const std::string& block : cases) {
    SCOPED_TRACE("case " + std::to_string(n));
    const std::string path = folder / ("bad" + std::to_string(n++) + ".jpg");
    SaveJpegWithApp1(Blocks(stored), block, path);
    const TDecodedPicture picture = DecodePictureFile(path, 0);
    ASSERT_TRUE(picture.Ok());
    ExpectBlocks(picture.Bitmap, stored, kBlock);
  }
}

// 1600 x 1000 into 1280 x 1024 scales by width (0.8) to 1280 x 800; 1000 x 900 into 1600 x 600
// scales by height to 666.7, kept as 666; a smaller picture is enlarged; a zero side gives 0 x 0.
TEST(PictureFileTest, FitSizeKeepsTheShapeInsideTheBox) {
  EXPECT_EQ(FitSize({1600, 1000}, {1280, 1024}), (TSize{1280, 800}));
  EXPECT_EQ(FitSize({1000, 900}, {1600, 600}), (TSize{666, 600}));
  EXPECT_EQ(FitSize({100, 50}, {400, 400}), (TSize{400, 200}));
  EXPECT_EQ(FitSize({0, 50}, {400, 400}), (TSize{0, 0}));
}

}  // namespace
}  // namespace imagesaver::transition
