// The subcommands of imagesaver-tool, the authors' companion command.
#pragma once

#include <string>
#include <vector>

namespace imagesaver::tool {

// Exit code for bad arguments and unusable input.
inline constexpr int kUsageError = 2;

// Prints "imagesaver-tool: <message>" on standard error and returns kUsageError.
int Fail(const std::string& message);

int RunSettings(const std::vector<std::string>& arguments);
int RunMedia(const std::vector<std::string>& arguments);
int RunPrepare(const std::vector<std::string>& arguments);
int RunScramble(const std::vector<std::string>& arguments);
int RunEffects(const std::vector<std::string>& arguments);
int RunRender(const std::vector<std::string>& arguments);
int RunGallery(const std::vector<std::string>& arguments);
int RunNew(const std::vector<std::string>& arguments);

}  // namespace imagesaver::tool
