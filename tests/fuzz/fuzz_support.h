// Fuzz support: a private folder per fuzzing process, laid out as a saver (program path, settings file,
// registry and program-files stand-ins inside it), and the input written to a file in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace imagesaver::fuzz {

class FuzzFolder {
 public:
  // Creates the folder and points the settings store's environment into it.
  FuzzFolder();
  ~FuzzFolder();
  FuzzFolder(const FuzzFolder&) = delete;
  FuzzFolder& operator=(const FuzzFolder&) = delete;

  // The saver's folder, ending with "/"; its program is "fuzz.scr", its settings file "fuzz.002".
  const std::string& DataFolder() const { return data_; }
  std::string ProgramPath() const { return data_ + "fuzz.scr"; }
  std::string SettingsPath() const { return data_ + "fuzz.002"; }

 private:
  std::string root_;
  std::string data_;
};

// Replaces the file's content with the input.
void WriteInput(const std::string& path, const uint8_t* data, std::size_t size);

// Stops the fuzzer with a message: a property the target checks does not hold.
[[noreturn]] void Fail(const std::string& message);

}  // namespace imagesaver::fuzz
