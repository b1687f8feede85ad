// The MP3 decoder library's decoding rate in PCM-file mode, in seconds of audio per second of processor
// time, beside mpg123 decoding the same file to a null output in the same run.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "music/mpeg_library.h"
#include "platform/shared_library.h"

namespace {

// The rates below divide this length of generated audio by the processor seconds a decode took.
constexpr double kAudioSeconds = 60.0;
constexpr int kRate = 44100;
constexpr int32_t kPcmFileMode = 2;

// Whole seconds plus microseconds, so {2, 500000} gives 2.5.
double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6;
}

double CpuSeconds(const rusage& usage) {
  return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

// RUSAGE_SELF counts every thread of this process, so decoding done on threads other than the
// caller's is included.
double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return CpuSeconds(usage);
}

// Lowest byte first: 0x12345678 with 4 bytes is written as 78 56 34 12, and with 2 bytes only 78
// 56.
void PutLittleEndian(std::ofstream& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A minute of stereo sound with some body (a sweep, a chord and noise) encoded at 192 kbit/s.
class SoundFile {
 public:
  // The folder carries the process id so two runs do not share files; ok_ stays false when lame is
  // missing or fails, and both benchmarks then skip.
  SoundFile() {
    folder_ = std::filesystem::temp_directory_path() / ("mpegdll-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    const std::string wav = (folder_ / "music.wav").string();
    mp3_ = (folder_ / "music.mp3").string();
    WriteWav(wav);
    const std::string command = "lame --quiet -b 192 '" + wav + "' '" + mp3_ + "'";
    ok_ = std::system(command.c_str()) == 0;
  }
  ~SoundFile() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  bool ok() const { return ok_; }
  const std::string& mp3() const { return mp3_; }

 private:
  static void WriteWav(const std::string& path) {
    // 60 s at 44100 Hz is 2,646,000 frames of 4 bytes (two 16-bit channels), so the data chunk is
    // 10,584,000 bytes and the RIFF size 36 more.
    const auto samples = static_cast<uint32_t>(kAudioSeconds * kRate);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    PutLittleEndian(out, 36 + samples * 4, 4);
    out.write("WAVEfmt ", 8);
    // The fmt chunk as five little-endian words: its size 16, format 1 with 2 channels, the rate,
    // the byte rate (rate x 4), and block align 4 with 16 bits per sample.
    for (uint32_t v : {16u, 1u | (2u << 16), static_cast<uint32_t>(kRate), static_cast<uint32_t>(kRate * 4),
                       4u | (16u << 16)})
      PutLittleEndian(out, v, 4);
    out.write("data", 4);
    PutLittleEndian(out, samples * 4, 4);
    std::mt19937 noise(1);
    std::uniform_real_distribution<double> spread(-1.0, 1.0);
    for (uint32_t i = 0; i < samples; ++i) {
      const double t = static_cast<double>(i) / kRate;
      const double sweep = std::sin(2 * M_PI * (200 + 40 * t) * t);
      const double chord =
          std::sin(2 * M_PI * 261.6 * t) + std::sin(2 * M_PI * 329.6 * t) + std::sin(2 * M_PI * 392 * t);
      for (int channel = 0; channel < 2; ++channel) {
        // The loudest sum is 0.3 + 0.45 + 0.1 + 0.15 = 1.0 on the second channel, so times 12000
        // it stays inside the 16-bit range.
        const double value =
            0.3 * sweep + 0.15 * chord + 0.1 * spread(noise) + (channel ? 0.05 : 0.0) * chord;
        // Going through int16_t keeps the two's-complement pattern of negative samples.
        PutLittleEndian(out, static_cast<uint16_t>(static_cast<int16_t>(value * 12000)), 2);
      }
    }
  }

  std::filesystem::path folder_;
  std::string mp3_;
  bool ok_ = false;
};

// Made on first use and shared by both benchmarks, so lame runs once; the destructor removes the
// folder at exit.
SoundFile& Sound() {
  static SoundFile sound;
  return sound;
}

// Stays 0 unless BM_Mpg123Decode ran first, and then the ratio counter is left out.
double mpg123Rate = 0;  // seconds of audio per processor second, from the mpg123 run

void BM_Mpg123Decode(benchmark::State& state) {
  if (!Sound().ok()) return state.SkipWithError("lame could not make the sound file");
  double cpu = 0;
  for (auto _ : state) {
    pid_t child = 0;
    std::string file = Sound().mp3();
    char program[] = "mpg123", quiet[] = "-q", outfile[] = "-O", null[] = "/dev/null";
    char* argv[] = {program, quiet, outfile, null, file.data(), nullptr};
    if (posix_spawnp(&child, "mpg123", nullptr, nullptr, argv, environ) != 0)
      return state.SkipWithError("mpg123 is not there");
    int status = 0;
    rusage usage{};
    // wait4 returns the child's own resource use, so its processor time, not the wall time, is
    // recorded.
    wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return state.SkipWithError("mpg123 failed");
    state.SetIterationTime(CpuSeconds(usage));
    cpu += CpuSeconds(usage);
  }
  // With 5 iterations taking 2.0 processor seconds in all, the rate is 60 x 5 / 2 = 150.
  mpg123Rate = kAudioSeconds * static_cast<double>(state.iterations()) / cpu;
  state.counters["audio_s_per_cpu_s"] = mpg123Rate;
}

void BM_MpegdllDecode(benchmark::State& state) {
  if (!Sound().ok()) return state.SkipWithError("lame could not make the sound file");
  imagesaver::platform::SharedLibrary library;
  if (!library.Load("mpegdll.dll")) return state.SkipWithError("libmpegdll.so is not beside the program");
  imagesaver::music::TMPEGLibrary lib;
  // init is called only after Bind succeeds.
  if (!lib.Bind(library) || !lib.init()) return state.SkipWithError("the library cannot be bound or started");
  double cpu = 0;
  for (auto _ : state) {
    uint8_t endFlag = 0;
    // Read before Open, so opening and closing the file count toward the decode.
    const double start = ProcessCpuSeconds();
    lib.Open(Sound().mp3().c_str(), 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    lib.SetOutputDevice(kPcmFileMode, "/dev/null");
    if (lib.Play(0, 0, &endFlag) != 0) return state.SkipWithError("Play failed");
    // The loop polls endFlag through atomic_ref each millisecond, so every read really reaches
    // memory until it becomes nonzero.
    while (std::atomic_ref<uint8_t>(endFlag).load() == 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    lib.Close();
    // The difference covers this thread's polling as well as the decoding itself.
    const double used = ProcessCpuSeconds() - start;
    state.SetIterationTime(used);
    cpu += used;
  }
  const double rate = kAudioSeconds * static_cast<double>(state.iterations()) / cpu;
  state.counters["audio_s_per_cpu_s"] = rate;
  if (mpg123Rate > 0) state.counters["vs_mpg123"] = rate / mpg123Rate;
}

// mpg123 first, so that the library's run can state its ratio.
BENCHMARK(BM_Mpg123Decode)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MpegdllDecode)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
