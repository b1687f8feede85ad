// The transition control's costs: loading and preparing a picture beside the reference JPEG decoder on
// the same file, a GIF whose canvas is 82 megapixels (a tiny file that only claims it, and one that fills
// it) with its time and peak memory, one frame of a transition through to the screen (a reveal, a slide and
// a region effect) beside a plain whole-frame copy, and the memory a 4K transition holds. Run on an X server
// with IMAGESAVER_XSERVER_PID set (bench/xserver_frame_cpu.sh does this), it also measures the processor
// time of whole transitions shown in a window, ours and the X server's.
#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QWindow>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include "platform/allocator.h"
#include "raster/blit.h"
#include "transition/effect_catalogue.h"
#include "transition/picture_file.h"
#include "transition/vorlascreen.h"

extern char** environ;

namespace imagesaver {
namespace {

using raster::TBitmap;
using raster::TSize;

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    auto path = std::filesystem::temp_directory_path() / "imagesaver-bench";
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

// A photo-like JPEG: smooth gradients with fine noise, so the decoder has real work to do.
std::string PhotoJpeg(int width, int height) {
  const auto path = Folder() / ("photo-" + std::to_string(width) + "x" + std::to_string(height) + ".jpg");
  if (std::filesystem::exists(path)) return path.string();
  QImage image(width, height, QImage::Format_RGB32);
  std::mt19937 noise(7);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const int n = static_cast<int>(noise() % 24);
      row[x] = qRgb((x * 255 / width + n) % 256, (y * 255 / height + n) % 256,
                    ((x + y) * 128 / (width + height) + n));
    }
  }
  image.save(QString::fromStdString(path.string()), "JPG", 90);
  return path.string();
}

// The same photo as a phone stores a picture taken upright: the EXIF orientation 6 (turn a quarter
// clockwise) in an APP1 block after the start marker, so the loader decodes it and turns it.
std::string TurnedPhotoJpeg(int width, int height) {
  const auto path =
      Folder() / ("photo-" + std::to_string(width) + "x" + std::to_string(height) + "-turned.jpg");
  if (std::filesystem::exists(path)) return path.string();
  std::ifstream in(PhotoJpeg(width, height), std::ios::binary);
  std::string jpeg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string block =
      std::string("Exif\0\0MM\0\x2a\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x06\0\0\0\0\0\0", 32);
  const std::size_t length = block.size() + 2;
  jpeg.insert(2, std::string("\xFF\xE1", 2) + static_cast<char>(length >> 8) +
                     static_cast<char>(length & 0xFF) + block);
  std::ofstream(path, std::ios::binary) << jpeg;
  return path.string();
}

// The scale numerator (of 8) the loader picks for a picture shrunk into the box.
int ChosenScale(TSize picture, TSize box) {
  const TSize needed = transition::FitSize(picture, box);
  for (int m = 1; m < 8; ++m) {
    if ((picture.Width * m + 7) / 8 >= needed.Width && (picture.Height * m + 7) / 8 >= needed.Height)
      return m;
  }
  return 8;
}

void LoadPicture(benchmark::State& state, int width, int height, bool turned) {
  const std::string file = turned ? TurnedPhotoJpeg(width, height) : PhotoJpeg(width, height);
  transition::TVorlascreen control;
  control.SetAutoSize(false);
  control.resize(1920, 1080);
  for (auto _ : state) control.LoadPicture(file);
  state.counters["scale_of_8"] = ChosenScale({width, height}, {1920, 1080});
}

void ReferenceDecoder(benchmark::State& state, int width, int height) {
  const std::string file = PhotoJpeg(width, height);
  const std::string scale = std::to_string(ChosenScale({width, height}, {1920, 1080})) + "/8";
  std::vector<std::string> words = {"djpeg", "-scale", scale, "-outfile", "/dev/null", file};
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawnp(&pid, "djpeg", nullptr, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("djpeg is not installed");
      return;
    }
    int status = 0;
    waitpid(pid, &status, 0);
  }
}

constexpr int kGifWidth = 10000, kGifHeight = 8200;

// A one-colour GIF whose logical screen is kGifWidth x kGifHeight: with `filled` its image covers the
// screen (a few hundred kilobytes), otherwise the image is one pixel and the file under 100 bytes.
std::string LargeCanvasGif(bool filled) {
  const auto path = Folder() / (filled ? "canvas-filled.gif" : "canvas-claimed.gif");
  if (std::filesystem::exists(path)) return path.string();
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  GifColorType colours[2] = {{20, 90, 160}, {250, 250, 250}};
  ColorMapObject* map = GifMakeMapObject(2, colours);
  EGifPutScreenDesc(gif, kGifWidth, kGifHeight, 1, 0, map);
  const int width = filled ? kGifWidth : 1, height = filled ? kGifHeight : 1;
  EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
  std::vector<GifPixelType> row(static_cast<std::size_t>(width), 1);
  for (int y = 0; y < height; ++y) EGifPutLine(gif, row.data(), width);
  GifFreeMapObject(map);
  EGifCloseFile(gif, &error);
  return path.string();
}

long StatusKb(const std::string& field) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with(field)) return std::stol(line.substr(field.size()));
  }
  return 0;
}

// Loading and preparing the GIF for a 1920 x 1080 screen; peak_MiB is the resident high-water mark
// above what the process held before the load (the mark is reset for each load).
void LargeCanvasGifLoad(benchmark::State& state, bool filled) {
  const std::string file = LargeCanvasGif(filled);
  transition::TVorlascreen control;
  control.SetAutoSize(false);
  control.resize(1920, 1080);
  double peak = 0;
  for (auto _ : state) {
    control.Picture().Clear();
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = StatusKb("VmRSS:");
    control.LoadPicture(file);
    peak = std::max(peak, static_cast<double>(StatusKb("VmHWM:") - before) / 1024.0);
  }
  state.counters["peak_MiB"] = peak;
  state.counters["canvas_MiB"] = double{kGifWidth} * kGifHeight * 3 / (1024.0 * 1024.0);
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(file));
}

// A picture with structure along both axes, so that no frame can take a shortcut over uniform memory
// (a slide moves content that differs from what it covers).
TBitmap Picture(int width, int height, uint8_t shade) {
  TBitmap bitmap(width, height);
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = bitmap.Row(y);
    for (int32_t i = 0; i < width * 3; ++i) row[i] = static_cast<uint8_t>(shade + i * 7 + (y & 15));
  }
  return bitmap;
}

// A shown control in manual mode with a transition prepared; each frame is drawn by setting Progress.
struct PreparedTransition {
  explicit PreparedTransition(int width, int height, int style = 5) {
    control.SetAutoSize(false);
    control.SetThreaded(false);  // the first transition ends before the measured one is prepared
    control.resize(width, height);
    control.show();
    QCoreApplication::processEvents();
    control.SetStyle(0);
    control.Picture().Assign(Picture(width, height, 40));
    control.Execute();
    control.repaint();
    control.SetManual(true);
    control.SetStyle(static_cast<transition::TShowStyle>(style));
    control.Picture().Assign(Picture(width, height, 160));
    control.Execute();
  }
  ~PreparedTransition() { control.Stop(); }
  transition::TVorlascreen control;
};

// The frames of whole transitions at Step 4, one after another: each wrap back to the start draws the
// first frame of a new transition, which repaints the whole picture.
void ControlFrame(benchmark::State& state, int width, int height, int style) {
  PreparedTransition transition(width, height, style);
  int progress = 0;
  for (auto _ : state) {
    progress = progress >= 96 ? 4 : progress + 4;
    transition.control.SetProgress(progress);
  }
}

// The processor time per frame of whole transitions shown in a window on an X server: ours (all threads)
// and the X server's, read from /proc before and after.
double ProcessSeconds(const std::string& pid) {
  std::ifstream in("/proc/" + pid + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  long long ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14 || i == 15) ticks += std::stoll(field);
  }
  return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void ShownTransitions(benchmark::State& state, int width, int height, int style) {
  const std::string server = qEnvironmentVariable("IMAGESAVER_XSERVER_PID").toStdString();
  PreparedTransition transition(width, height, style);
  QElapsedTimer waiting;
  waiting.start();
  while (!(transition.control.windowHandle() && transition.control.windowHandle()->isExposed()) &&
         waiting.elapsed() < 3000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  QCoreApplication::processEvents();
  const double ours0 = ProcessSeconds("self"), server0 = ProcessSeconds(server);
  int64_t frames = 0;
  for (auto _ : state) {
    for (int progress = 4; progress <= 100; progress += 4, ++frames) {
      transition.control.SetProgress(progress);
      QCoreApplication::processEvents();
    }
    transition.control.SetProgress(0);
    ++frames;
  }
  QApplication::sync();
  const double ours = ProcessSeconds("self") - ours0, theirs = ProcessSeconds(server) - server0;
  state.counters["our_ms_per_frame"] = 1000.0 * ours / static_cast<double>(frames);
  state.counters["xserver_ms_per_frame"] = 1000.0 * theirs / static_cast<double>(frames);
  state.counters["total_ms_per_frame"] = 1000.0 * (ours + theirs) / static_cast<double>(frames);
}

void WholeFrameCopy(benchmark::State& state, int width, int height) {
  const TBitmap source = Picture(width, height, 90);
  TBitmap target(width, height);
  for (auto _ : state) {
    raster::DrawBitmap(target, {0, 0}, source);
    benchmark::DoNotOptimize(target.Bits());
  }
}

std::size_t AllocatedBytes() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// The memory held while a 3840 x 2160 transition runs: the control's bitmaps, its paint buffer and the
// window's backing store, measured as allocated bytes above what the process held before the control.
void TransitionMemory(benchmark::State& state) {
  for (auto _ : state) {
    const std::size_t before = AllocatedBytes();
    std::size_t peak = before;
    {
      PreparedTransition transition(3840, 2160);
      for (int progress = 1; progress <= 100; progress += 9) {
        transition.control.SetProgress(progress);
        peak = std::max(peak, AllocatedBytes());
      }
    }
    state.counters["peak_MiB"] = static_cast<double>(peak - before) / (1024.0 * 1024.0);
    state.counters["frame_MiB"] = 3840.0 * 2160 * 3 / (1024.0 * 1024.0);
    state.counters["left_after_MiB"] = static_cast<double>(AllocatedBytes()) / (1024.0 * 1024.0) -
                                       static_cast<double>(before) / (1024.0 * 1024.0);
  }
}

void RegisterAll() {
  for (const auto& [width, height] : {std::pair{6000, 4000}, std::pair{1920, 1080}}) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    benchmark::RegisterBenchmark(("LoadPicture/" + size).c_str(), LoadPicture, width, height, false)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("LoadPicture/" + size + "/turned").c_str(), LoadPicture, width, height,
                                 true)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("ReferenceDecoder/" + size).c_str(), ReferenceDecoder, width, height)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  for (const bool filled : {false, true}) {
    benchmark::RegisterBenchmark(filled ? "LargeCanvasGif/filled" : "LargeCanvasGif/claimed",
                                 LargeCanvasGifLoad, filled)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(2);
  }
  // A reveal (5), a slide (3) and a region effect (84, once it is built).
  const std::pair<const char*, int> styles[] = {{"Reveal", 5}, {"Slide", 3}, {"Region", 84}};
  const bool onXServer = !qEnvironmentVariableIsEmpty("IMAGESAVER_XSERVER_PID");
  for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{3840, 2160}}) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    benchmark::RegisterBenchmark(("WholeFrameCopy/" + size).c_str(), WholeFrameCopy, width, height)
        ->Unit(benchmark::kMicrosecond);
    for (const auto& [kind, style] : styles) {
      if (!transition::IsEffectAvailable(style)) continue;
      const std::string name = std::string(kind) + std::to_string(style) + "/" + size;
      benchmark::RegisterBenchmark(("ControlFrame/" + name).c_str(), ControlFrame, width, height, style)
          ->Unit(benchmark::kMicrosecond);
      if (onXServer) {
        benchmark::RegisterBenchmark(("ShownTransitions/" + name).c_str(), ShownTransitions, width, height,
                                     style)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(8);
      }
    }
  }
  benchmark::RegisterBenchmark("TransitionMemory/3840x2160", TransitionMemory)->Iterations(1);
}

}  // namespace
}  // namespace imagesaver

int main(int argc, char** argv) {
  // Frames are measured as the program runs them, with its allocator settings.
  imagesaver::platform::TuneAllocator();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  imagesaver::RegisterAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
