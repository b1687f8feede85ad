// Fuzz target: the picture and music lists of a settings file of any content, read and resolved the way the
// show reads them (markers, folder entries, files looked up again in the sample and data folders), then
// shuffled. Nothing may crash, and every entry kept must be a usable one.
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "fuzz_support.h"
#include "platform/program_path.h"
#include "store/media_list.h"
#include "store/settings.h"

using namespace imagesaver;

namespace {

// A few files and a folder of pictures beside the saver, so that entries can name something real.
void MakeMedia(const fuzz::FuzzFolder& folder) {
  const std::string pictures = folder.DataFolder() + "pics/";
  std::filesystem::create_directories(pictures);
  for (const char* name : {"a.jpg", "B.JPG", "c.gif", "d.bmp", "e.png", "song.mp3"}) {
    std::ofstream(pictures + name) << "x";
    std::ofstream(folder.DataFolder() + name) << "x";
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const fuzz::FuzzFolder folder;
  static const bool made = (MakeMedia(folder), true);
  (void)made;
  fuzz::WriteInput(folder.SettingsPath(), data, size);
  platform::SetProgramFilePath(folder.ProgramPath());
  store::LocateFiles();
  store::LoadSettings();
  struct Listed {
    const char* section;
    store::TMediaList& list;
  };
  for (const Listed& listed :
       {Listed{"Pictures", store::SaverSetting().Pictures}, Listed{"Music", store::SaverSetting().Music}}) {
    store::ReadMediaList(listed.section, listed.list);
    store::ShuffleList(listed.list);
    for (const std::string& entry : listed.list) {
      if (entry.empty()) fuzz::Fail("an empty entry was kept");
    }
  }
  return 0;
}
