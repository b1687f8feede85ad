// "prepare": a picture prepared for showing exactly as the show prepares it for a screen of a given size,
// so authors see how it will look and reviewers can check each preparation step.
#include <cstdio>

#include "commands.h"
#include "picture_files.h"
#include "platform/profile_file.h"
#include "tool_arguments.h"
#include "transition/vorlascreen.h"

namespace imagesaver::tool {
namespace {

const char* kUsage =
    "usage: imagesaver-tool prepare --size WxH [--fit N] [--color C] [--random-position] [--caption TEXT "
    "--caption-pos N [--caption-xy X,Y]] [--last LASTFILE] [--pad-to-client] IN OUT";

// "A<separator>B" as two whole numbers within [low, high].
std::optional<std::pair<int, int>> ParsePair(const std::string& text, char separator, int low, int high) {
  const auto cut = text.find(separator);
  if (cut == std::string::npos) return std::nullopt;
  const auto first = ParseNumber(text.substr(0, cut), low, high);
  const auto second = ParseNumber(text.substr(cut + 1), low, high);
  if (!first || !second) return std::nullopt;
  return std::pair{*first, *second};
}

// Sets the control's preparation fields from the options; false with the message in `error`.
bool Configure(const TArguments& arguments, transition::TVorlascreen& control, std::string& error) {
  const auto size =
      ParsePair(arguments.Options.count("size") ? arguments.Options.at("size") : "", 'x', 1, 32767);
  if (!size) {
    error = "--size must be WIDTHxHEIGHT, each from 1 to 32767";
    return false;
  }
  control.SetAutoSize(false);
  control.resize(size->first, size->second);
  int fit = 0, captionPosition = 0;
  if (!NumberOption(arguments, "fit", 0, 255, 0, fit, error)) return false;
  control.FitMode = static_cast<uint8_t>(fit);
  if (arguments.Options.count("color")) {
    const auto colour = platform::ParseProfileInteger(arguments.Options.at("color"));
    if (!colour) {
      error = "--color must be a colour number (red in the low byte), not '" + arguments.Options.at("color") +
              "'";
      return false;
    }
    control.SetColor(*colour);
  }
  control.RandomPosition = arguments.Flags.count("random-position") > 0;
  control.PadToClient = arguments.Flags.count("pad-to-client") > 0;
  if (arguments.Options.count("caption")) {
    if (!NumberOption(arguments, "caption-pos", 0, 255, std::nullopt, captionPosition, error)) return false;
    control.CaptionText = arguments.Options.at("caption");
    control.CaptionPosition = static_cast<uint8_t>(captionPosition);
    // The caption font the settings start with: 9 points, white.
    control.CaptionFont = QFont("MS Sans Serif", 9);
    control.CaptionFontColor = 16777215;
    if (arguments.Options.count("caption-xy")) {
      const auto at = ParsePair(arguments.Options.at("caption-xy"), ',', -1000000, 1000000);
      if (!at) {
        error = "--caption-xy must be X,Y";
        return false;
      }
      control.CaptionX = at->first;
      control.CaptionY = at->second;
    }
  } else if (arguments.Options.count("caption-pos") || arguments.Options.count("caption-xy")) {
    error = "--caption-pos and --caption-xy go with --caption";
    return false;
  }
  return true;
}

}  // namespace

int RunPrepare(const std::vector<std::string>& words) {
  std::string error;
  const auto arguments =
      SplitArguments(words, {"size", "fit", "color", "caption", "caption-pos", "caption-xy", "last"}, error,
                     {"random-position", "pad-to-client"});
  if (!arguments) return Fail(error + " (" + kUsage + ")");
  if (arguments->Positionals.size() != 2) return Fail(kUsage);
  const std::string& in = arguments->Positionals[0];
  const std::string& out = arguments->Positionals[1];

  EnsureApplication();
  transition::TVorlascreen control;
  if (!Configure(*arguments, control, error)) return Fail(error + " (" + kUsage + ")");
  // The show skips a picture it cannot read; the tool says why.
  for (const std::string& path :
       {in, arguments->Options.count("last") ? arguments->Options.at("last") : in}) {
    if (!ReadPicture(path, error)) return Fail("cannot read picture '" + path + "': " + error);
  }
  if (arguments->Options.count("last")) control.LoadPicture(arguments->Options.at("last"));
  control.LoadPicture(in);

  const raster::TBitmap& prepared = control.Picture().Bitmap();
  if (!WriteFrame(prepared, out)) return Fail("cannot write '" + out + "'");
  const raster::TRect& content = control.ContentRect();
  std::printf("size=%dx%d content=%d,%d,%d,%d\n", prepared.Width(), prepared.Height(), content.Left,
              content.Top, content.Right, content.Bottom);
  return 0;
}

}  // namespace imagesaver::tool
