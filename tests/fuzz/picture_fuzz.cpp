// Fuzz target: a picture file of any content, with the extension this target is built for
// (FUZZ_PICTURE_EXTENSION), loaded and prepared the way the show prepares it: decoded through our loader,
// fitted, cropped or stretched to the screen, and placed. Nothing may crash, and a picture that decodes
// has pixels.
#include <QApplication>
#include <cstdint>

#include "fuzz_support.h"
#include "transition/picture_file.h"
#include "transition/vorlascreen.h"

#ifndef FUZZ_PICTURE_EXTENSION
#error "FUZZ_PICTURE_EXTENSION names the picture format, for example \".jpg\""
#endif

using namespace imagesaver;

namespace {

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 240;

QApplication& Application() {
  static int argc = 1;
  static char name[] = "picture_fuzz";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication application(argc, argv);
  return application;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static QApplication& application = Application();
  (void)application;
  static const fuzz::FuzzFolder folder;
  static transition::TVorlascreen* control = [] {
    auto* made = new transition::TVorlascreen();
    made->resize(kScreenWidth, kScreenHeight);
    return made;
  }();
  const std::string path = folder.DataFolder() + "picture" FUZZ_PICTURE_EXTENSION;
  fuzz::WriteInput(path, data, size);

  // The loader on its own, then the whole preparation with one of the three fit modes.
  const transition::TDecodedPicture decoded = transition::DecodePictureFile(path, 0x102030);
  if (decoded.Ok() && (decoded.Bitmap.Width() <= 0 || decoded.Bitmap.Height() <= 0)) {
    fuzz::Fail("a decoded picture has no pixels");
  }
  control->FitMode = static_cast<uint8_t>(size % 3);
  control->Picture().Clear();
  control->LoadPicture(path);
  return 0;
}
