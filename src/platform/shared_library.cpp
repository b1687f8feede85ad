// Shared libraries through dlopen, with the Windows-name mapping rule.
#include "platform/shared_library.h"

#include <dlfcn.h>

#include <utility>
#include <vector>

#include "platform/paths.h"
#include "platform/program_path.h"
#include "platform/text.h"

namespace imagesaver::platform {

std::string SharedObjectName(std::string_view windowsName) {
  const std::string folder = NativePath(FolderPart(windowsName));
  std::string file = FileNamePart(windowsName);
  if (file.size() > 3 && file.ends_with(".so")) return folder + file;
  for (char& c : file) c = ToLowerAscii(c);
  const auto dot = file.rfind('.');
  if (dot != std::string::npos) file.erase(dot);
  return folder + "lib" + file + ".so";
}

SharedLibrary::~SharedLibrary() {
  Unload();
}

SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)) {}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept {
  if (this != &other) {
    Unload();
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

bool SharedLibrary::Load(std::string_view name) {
  Unload();
  const std::string objectName = SharedObjectName(name);
  if (objectName.find('/') == std::string::npos) {
    // The private folder is found from the program's real file, so a saver started through a link from
    // anywhere finds it. It is searched here rather than left to a run path in the program, which the loader
    // applies only to libraries the program itself opens (not to those opened through a library that wraps
    // the opening, as a sanitizer does).
    std::vector<std::string> folders = {FolderPart(ProgramFilePath())};
#ifdef IMAGESAVER_PRIVATE_LIBRARY_FOLDER
    if (const std::string real = RealProgramFolder(); !real.empty())
      folders.push_back(real + IMAGESAVER_PRIVATE_LIBRARY_FOLDER "/");
#endif
    for (const std::string& folder : folders) {
      const std::string candidate = folder + objectName;
      if (FileExists(candidate)) handle_ = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (handle_) break;
    }
  }
  if (!handle_) handle_ = dlopen(objectName.c_str(), RTLD_NOW | RTLD_LOCAL);
  return handle_ != nullptr;
}

void* SharedLibrary::Symbol(const char* exportName) const {
  return handle_ ? dlsym(handle_, exportName) : nullptr;
}

void SharedLibrary::Unload() {
  if (handle_) dlclose(std::exchange(handle_, nullptr));
}

}  // namespace imagesaver::platform
