// One frame of every available effect, drawn the way the transition control draws it (the old-picture
// snapshot restored into the screen bitmap, then the effect procedure), beside one plain whole-frame copy,
// at 1920x1080 and 3840x2160, Step 4, Progress 50, and for the region effects also at the Progress where
// their region has the most rectangles. The target is every rectangle effect within 3x of the copy and
// every region effect within 5x.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "raster/bitmap.h"
#include "raster/blit.h"
#include "transition/effect_catalogue.h"
#include "transition/effect_frame.h"

namespace {

using imagesaver::raster::TBitmap;
namespace transition = imagesaver::transition;

constexpr uint16_t kStep = 4;
constexpr int32_t kProgress = 50;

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

// The Progress at which an effect's region has the most rectangles, where that is not Progress 50 (0 for
// none): the bars and criss-cross, whose lattice is finest around there, and the shreds.
int32_t PeakProgress(int effect) {
  if (effect >= 60 && effect <= 63) return 51;  // bars: the first set complete, the second starting
  if ((effect >= 86 && effect <= 93) || effect == 98 || effect == 99) return 47;  // criss-cross lattices
  if (effect >= 76 && effect <= 79) return 25;                                    // shreds across the columns
  if (effect >= 100 && effect <= 109) return 11;                                  // shreds of both fronts
  return 0;
}

void EffectFrame(benchmark::State& state, int32_t width, int32_t height, int effect, int32_t progress) {
  TPictures& p = PicturesFor(width, height);
  for (auto _ : state) {
    transition::DrawEffectFrame(p.Screen, p.Snapshot, p.Picture, effect, kStep, progress);
    benchmark::DoNotOptimize(p.Screen.Bits());
    benchmark::ClobberMemory();
  }
}

void RegisterAll() {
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
      if (const int32_t peak = PeakProgress(index); peak != 0) {
        const std::string at = name + size + "/P" + std::to_string(peak);
        benchmark::RegisterBenchmark(at.c_str(), EffectFrame, width, height, index, peak)
            ->Unit(benchmark::kMicrosecond);
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
