// Listing a picture folder at start-up: a folder of many thousands of files (JPEG, GIF, bitmap and other
// names, some differing only in case) expanded into the Pictures list. Target: 100,000 files in under a
// second.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "store/media_list.h"

namespace imagesaver::store {
namespace {

// One folder per size, made once per run and removed at exit.
class PictureFolders {
 public:
  ~PictureFolders() {
    std::error_code ignored;
    if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
  }
  const std::string& Folder(int files) {
    auto& folder = folders_[files];
    if (!folder.empty()) return folder;
    if (root_.empty()) {
      std::string pattern = (std::filesystem::temp_directory_path() / "media-list-bench-XXXXXX").string();
      root_ = mkdtemp(pattern.data()) ? pattern : "";
    }
    folder = root_ + "/" + std::to_string(files) + "/";
    std::filesystem::create_directories(folder);
    const char* extensions[] = {".jpg", ".gif", ".bmp", ".JPG", ".png"};
    for (int i = 0; i < files; ++i) {
      const std::string name =
          folder + "picture" + std::to_string(i % (files - files / 10)) + extensions[i % 5];
      close(open(name.c_str(), O_WRONLY | O_CREAT, 0644));
    }
    return folder;
  }

 private:
  std::string root_;
  std::map<int, std::string> folders_;
};

PictureFolders& Folders() {
  static PictureFolders folders;
  return folders;
}

void BM_AddFolderPictures(benchmark::State& state) {
  const auto files = static_cast<int>(state.range(0));
  const std::string folder = Folders().Folder(files);
  std::size_t listed = 0;
  for (auto _ : state) {
    TMediaList list;
    AddFolderPictures(folder, list);
    listed = list.size();
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["listed"] = static_cast<double>(listed);
}
BENCHMARK(BM_AddFolderPictures)->Arg(2'000)->Arg(20'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace imagesaver::store

BENCHMARK_MAIN();
