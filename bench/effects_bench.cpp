// One frame of every available effect, drawn the way the transition control draws it (the old-picture
// snapshot restored into the screen bitmap, then the effect procedure), beside one plain whole-frame copy,
// at 1920x1080 and 3840x2160, Step 4, Progress 50, and the region effects also at the Progress where their
// region has the most rectangles (the table below). The target is every rectangle effect within 3x of the
// copy and every region effect within 5x.
//
// AveragedFrame/N runs effect N through Progress 1 to 99 frame after frame, restoring only what the previous
// frame wrote, as the control does; its time is the average frame of a transition. With
// IMAGESAVER_BENCH_OLD and IMAGESAVER_BENCH_NEW naming two 24-bit BMP files of one size, it draws those
// pictures (bench/compare_xfade.sh uses this).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/allocator.h"
#include "raster/bitmap.h"
#include "raster/bitmap_file.h"
#include "raster/blit.h"
#include "transition/effect_catalogue.h"
#include "transition/effect_frame.h"

namespace {

using imagesaver::raster::TBitmap;
namespace transition = imagesaver::transition;

constexpr uint16_t kStep = 4;
constexpr int32_t kProgress = 50;

// The region effects' costliest frames: the Progress at 1920x1080 where an effect's region has the most
// rectangles, when that is not 50. Each family adds its rows.
struct TExtraProgress {
  int Index;
  int32_t Progress;
};
constexpr TExtraProgress kExtraProgress[] = {
    // bars: the first set complete, the second starting
    {60, 51},
    {61, 51},
    {62, 51},
    {63, 51},
    // shreds across the columns, and shreds of both fronts
    {76, 25},
    {77, 25},
    {78, 25},
    {79, 25},
    {100, 11},
    {101, 11},
    {102, 11},
    {103, 11},
    {104, 11},
    {105, 11},
    {106, 11},
    {107, 11},
    {108, 11},
    {109, 11},
    // criss-cross lattices, finest just before halfway
    {86, 47},
    {87, 47},
    {88, 47},
    {89, 47},
    {90, 47},
    {91, 47},
    {92, 47},
    {93, 47},
    {98, 47},
    {99, 47},
    // the diagonal sweeps and the starburst
    {114, 57},
    {115, 99},
    {116, 98},
};

// A picture with some structure, so no copy can take a shortcut over uniform memory.
TBitmap Pattern(int32_t width, int32_t height, int seed) {
  TBitmap bitmap(width, height);
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = bitmap.Row(y);
    for (int32_t i = 0; i < width * TBitmap::kBytesPerPixel; ++i) row[i] = static_cast<uint8_t>(i * seed + y);
  }
  return bitmap;
}

struct TPictures {
  TBitmap Snapshot;
  TBitmap Picture;
  TBitmap Screen;
};

TPictures& PicturesFor(int32_t width, int32_t height) {
  static TPictures hd{Pattern(1920, 1080, 3), Pattern(1920, 1080, 7), TBitmap(1920, 1080)};
  static TPictures uhd{Pattern(3840, 2160, 3), Pattern(3840, 2160, 7), TBitmap(3840, 2160)};
  return width == 1920 && height == 1080 ? hd : uhd;
}

void WholeFrameCopy(benchmark::State& state, int32_t width, int32_t height) {
  TPictures& p = PicturesFor(width, height);
  for (auto _ : state) {
    imagesaver::raster::StretchCopy(p.Screen, p.Screen.Bounds(), p.Snapshot, p.Snapshot.Bounds());
    benchmark::DoNotOptimize(p.Screen.Bits());
    benchmark::ClobberMemory();
  }
}

void EffectFrame(benchmark::State& state, int32_t width, int32_t height, int effect, int32_t progress) {
  TPictures& p = PicturesFor(width, height);
  for (auto _ : state) {
    transition::DrawEffectFrame(p.Screen, p.Snapshot, p.Picture, effect, kStep, progress);
    benchmark::DoNotOptimize(p.Screen.Bits());
    benchmark::ClobberMemory();
  }
}

// The two pictures named by the environment, or patterns at 1920x1080.
const TPictures& ComparedPictures() {
  static const TPictures pictures = [] {
    const char* oldFile = std::getenv("IMAGESAVER_BENCH_OLD");
    const char* newFile = std::getenv("IMAGESAVER_BENCH_NEW");
    if (oldFile != nullptr && newFile != nullptr) {
      auto oldPicture = imagesaver::raster::LoadBitmapFile(oldFile);
      auto newPicture = imagesaver::raster::LoadBitmapFile(newFile);
      if (oldPicture && newPicture && oldPicture->Size() == newPicture->Size()) {
        TBitmap screen(oldPicture->Width(), oldPicture->Height());
        return TPictures{std::move(*oldPicture), std::move(*newPicture), std::move(screen)};
      }
      std::fprintf(stderr, "effects_bench: cannot read two BMP pictures of one size; using patterns\n");
    }
    return TPictures{Pattern(1920, 1080, 3), Pattern(1920, 1080, 7), TBitmap(1920, 1080)};
  }();
  return pictures;
}

void AveragedFrame(benchmark::State& state, int effect) {
  const TPictures& p = ComparedPictures();
  TBitmap screen = p.Screen;
  transition::TFrameTrack track;
  int32_t progress = 0;
  for (auto _ : state) {
    progress = progress >= 99 ? 1 : progress + 1;
    transition::DrawEffectFrame(screen, p.Snapshot, p.Picture, effect, kStep, progress, {}, &track);
    benchmark::DoNotOptimize(screen.Bits());
    benchmark::ClobberMemory();
  }
}

void RegisterAll() {
  for (int index = 1; index <= transition::kEffectCount; ++index) {
    if (!transition::IsEffectAvailable(index)) continue;
    benchmark::RegisterBenchmark(("AveragedFrame/" + std::to_string(index)).c_str(), AveragedFrame, index)
        ->Unit(benchmark::kMicrosecond);
  }
  const std::pair<int32_t, int32_t> sizes[] = {{1920, 1080}, {3840, 2160}};
  for (const auto& [width, height] : sizes) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    benchmark::RegisterBenchmark(("WholeFrameCopy/" + size).c_str(), WholeFrameCopy, width, height)
        ->Unit(benchmark::kMicrosecond);
    for (int index = 1; index <= transition::kEffectCount; ++index) {
      if (!transition::IsEffectAvailable(index)) continue;
      char name[32];
      std::snprintf(name, sizeof name, "Effect%03d/", index);
      benchmark::RegisterBenchmark((name + size).c_str(), EffectFrame, width, height, index, kProgress)
          ->Unit(benchmark::kMicrosecond);
      for (const TExtraProgress& extra : kExtraProgress) {
        if (extra.Index != index) continue;
        const std::string progress = "/P" + std::to_string(extra.Progress);
        benchmark::RegisterBenchmark((name + size + progress).c_str(), EffectFrame, width, height, index,
                                     extra.Progress)
            ->Unit(benchmark::kMicrosecond);
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Frames are measured as the program runs them, with its allocator settings.
  imagesaver::platform::TuneAllocator();
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
