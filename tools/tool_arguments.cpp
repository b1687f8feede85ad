// Command-line arguments of imagesaver-tool's subcommands.
#include "tool_arguments.h"

#include <QGuiApplication>
#include <charconv>

namespace imagesaver::tool {

std::optional<TArguments> SplitArguments(const std::vector<std::string>& words,
                                         const std::set<std::string>& valued, std::string& error,
                                         const std::set<std::string>& flags) {
  TArguments result;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (!word.starts_with("--")) {
      result.Positionals.push_back(word);
      continue;
    }
    const std::size_t equals = word.find('=');
    const std::string name = word.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    if (flags.contains(name) && equals == std::string::npos) {
      result.Flags.insert(name);
      continue;
    }
    if (!valued.contains(name)) {
      error = "unknown option '" + word + "'";
      return std::nullopt;
    }
    if (equals != std::string::npos) {
      result.Options[name] = word.substr(equals + 1);
    } else if (i + 1 < words.size()) {
      result.Options[name] = words[++i];
    } else {
      error = "option --" + name + " needs a value";
      return std::nullopt;
    }
  }
  return result;
}

// A whole decimal number within [low, high], or nothing.
std::optional<int> ParseNumber(const std::string& text, int low, int high) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [next, problem] = std::from_chars(text.data(), end, value);
  if (text.empty() || problem != std::errc() || next != end || value < low || value > high)
    return std::nullopt;
  return value;
}

// Reads option `name` as a number in [low, high]; `fallback` when it is absent, and an error when it is
// absent without one. False with the message in `error`.
bool NumberOption(const TArguments& arguments, const std::string& name, int low, int high,
                  std::optional<int> fallback, int& value, std::string& error) {
  const auto found = arguments.Options.find(name);
  if (found == arguments.Options.end()) {
    if (!fallback) error = "missing --" + name;
    value = fallback.value_or(0);
    return fallback.has_value();
  }
  const std::optional<int> parsed = ParseNumber(found->second, low, high);
  if (!parsed) {
    error = "--" + name + " must be a whole number from " + std::to_string(low) + " to " +
            std::to_string(high) + ", not '" + found->second + "'";
    return false;
  }
  value = *parsed;
  return true;
}

void EnsureApplication() {
  if (QGuiApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "imagesaver-tool";
  static char* argv[] = {name, nullptr};
  // Made complete after Qt's own statics, so it is destroyed before them at exit.
  static QGuiApplication application(argc, argv);
}

}  // namespace imagesaver::tool
