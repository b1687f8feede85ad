// Shared libraries loaded at run time and bound by export name.
//
// A Windows library name maps to the platform's shared-object name by one rule: the file name is put in
// lower case, its extension (".dll", ".cpl", ...) is replaced by ".so" and "lib" is put in front; a
// folder part stays as it is. So "MPR.DLL" is "libmpr.so", "PASSWORD.CPL" is "libpassword.so" and
// "mpegdll.dll" is "libmpegdll.so". A name that already ends in ".so" is used as it stands.
// A library named without a folder is searched in the program's own folder first, then in the private
// library folder an installed program keeps beside its program folder (for the program in <prefix>/bin,
// <prefix>/lib/imagesaver), then by the ordinary search of the dynamic loader.
#pragma once

#include <string>
#include <string_view>

namespace imagesaver::platform {

std::string SharedObjectName(std::string_view windowsName);

class SharedLibrary {
 public:
  SharedLibrary() = default;
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;
  SharedLibrary(SharedLibrary&& other) noexcept;
  SharedLibrary& operator=(SharedLibrary&& other) noexcept;

  // Loads the library of that (Windows or platform) name; false when it cannot be loaded.
  bool Load(std::string_view name);
  bool IsLoaded() const { return handle_ != nullptr; }
  // The address of an export, or nullptr.
  void* Symbol(const char* exportName) const;
  template <typename Function>
  Function FunctionNamed(const char* exportName) const {
    return reinterpret_cast<Function>(Symbol(exportName));
  }
  void Unload();

 private:
  void* handle_ = nullptr;
};

}  // namespace imagesaver::platform
