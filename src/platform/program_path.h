// The program file's path: the name the program was started by, so that a link named after a saver is
// that saver. The data folder, the saver name and the settings file derive from it.
#pragma once

#include <string>
#include <string_view>

namespace imagesaver::platform {

// argv[0] resolved as the shell found it: a name with a "/" against the working folder, a bare name
// through PATH; links are not resolved. /proc/self/exe when argv[0] cannot be resolved.
std::string ResolveProgramPath(std::string_view argv0);

void SetProgramFilePath(std::string path);
// The path set at start (ResolveProgramPath of argv[0]); /proc/self/exe until then.
const std::string& ProgramFilePath();

// The folder of the program's own file, with every link resolved and a final "/" (/proc/self/exe); empty
// when the system does not say.
std::string RealProgramFolder();

}  // namespace imagesaver::platform
