// Command-line arguments of imagesaver-tool's subcommands: "--name value" options, flags, positional
// arguments and whole numbers within a range; and the application object the drawing commands need.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace imagesaver::tool {

struct TArguments {
  std::map<std::string, std::string> Options;
  std::set<std::string> Flags;
  std::vector<std::string> Positionals;
};

// Splits the words into options of the `valued` names ("--name value" or "--name=value"), flags of the
// `flags` names ("--name") and positional arguments. Nothing, with the message in `error`, for an unknown
// option or a missing value.
std::optional<TArguments> SplitArguments(const std::vector<std::string>& words,
                                         const std::set<std::string>& valued, std::string& error,
                                         const std::set<std::string>& flags = {});

// A whole decimal number within [low, high], or nothing.
std::optional<int> ParseNumber(const std::string& text, int low, int high);

// Reads option `name` as a number in [low, high]; `fallback` when it is absent, and an error when it is
// absent without one. False with the message in `error`.
bool NumberOption(const TArguments& arguments, const std::string& name, int low, int high,
                  std::optional<int> fallback, int& value, std::string& error);

// Creates the application object once (on the offscreen platform unless one is chosen), for commands
// that draw text or use widgets.
void EnsureApplication();

}  // namespace imagesaver::tool
