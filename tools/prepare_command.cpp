// "prepare": a picture prepared for showing exactly as the show prepares it for a screen of a given size,
// so authors see how it will look and reviewers can check each preparation step.
#include <cstdio>
#include <vector>

#include "commands.h"
#include "picture_files.h"
#include "platform/profile_file.h"
#include "store/setting_values.h"
#include "tool_arguments.h"
#include "transition/picture_preparation.h"

namespace imagesaver::tool {
namespace {

// Parsing and configuration errors are followed by this text in parentheses; a wrong count of
// positionals prints it alone.
const char* kUsage =
    "usage: imagesaver-tool prepare --size WxH [--fit 0|1|2] [--color C] [--random-position] [--caption TEXT "
    "--caption-pos 0..5 [--caption-xy X,Y]] [--last LASTFILE] [--pad-to-client] IN OUT";

// "A<separator>B" as two whole numbers within [low, high].
std::optional<std::pair<int, int>> ParsePair(const std::string& text, char separator, int low, int high) {
  // The split is at the first separator, so "800x600" gives (800, 600), while "800x600x2" fails
  // because "600x2" is not a whole number.
  const auto cut = text.find(separator);
  if (cut == std::string::npos) return std::nullopt;
  const auto first = ParseNumber(text.substr(0, cut), low, high);
  const auto second = ParseNumber(text.substr(cut + 1), low, high);
  // Both halves must parse and fall within the same [low, high]; either failing gives nothing.
  if (!first || !second) return std::nullopt;
  return std::pair{*first, *second};
}

// Sets the preparation options from the command line; false with the message in `error`.
bool Configure(const TArguments& arguments, transition::TPreparationOptions& options, std::string& error) {
  // A missing --size is parsed as an empty string, which has no separator and fails, so --size is
  // in effect required.
  const auto size =
      ParsePair(arguments.Options.count("size") ? arguments.Options.at("size") : "", 'x', 1, 32767);
  if (!size) {
    error = "--size must be WIDTHxHEIGHT, each from 1 to 32767";
    return false;
  }
  options.Screen = {size->first, size->second};
  int fit = 0, captionPosition = 0;
  // Without --fit the mode is 0; the upper bound is the last picture-size mode.
  if (!NumberOption(arguments, "fit", 0, static_cast<int>(store::TPictureSize::StretchToScreen), 0, fit,
                    error))
    return false;
  options.FitMode = static_cast<uint8_t>(fit);
  if (arguments.Options.count("color")) {
    const auto colour = platform::ParseProfileInteger(arguments.Options.at("color"));
    if (!colour) {
      error = "--color must be a colour number (red in the low byte), not '" + arguments.Options.at("color") +
              "'";
      return false;
    }
    options.Color = *colour;
  }
  options.RandomPosition = arguments.Flags.count("random-position") > 0;
  options.PadToClient = arguments.Flags.count("pad-to-client") > 0;
  // When --caption is given, --caption-pos is required (no fallback), while --caption-xy stays
  // optional.
  if (arguments.Options.count("caption")) {
    if (!NumberOption(arguments, "caption-pos", 0, static_cast<int>(store::TCaptionPosition::AtXY),
                      std::nullopt, captionPosition, error))
      return false;
    options.CaptionText = arguments.Options.at("caption");
    options.CaptionPosition = static_cast<uint8_t>(captionPosition);
    // The caption font the settings start with: 9 points, white.
    options.CaptionFont = QFont("MS Sans Serif", 9);
    // The value is 0xFFFFFF, every colour byte at 255.
    options.CaptionFontColor = 16777215;
    if (arguments.Options.count("caption-xy")) {
      const auto at = ParsePair(arguments.Options.at("caption-xy"), ',', -1000000, 1000000);
      if (!at) {
        error = "--caption-xy must be X,Y";
        return false;
      }
      options.CaptionX = at->first;
      options.CaptionY = at->second;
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

  transition::TPreparationOptions options;
  if (!Configure(*arguments, options, error)) return Fail(error + " (" + kUsage + ")");
  // The application object is created before any picture is prepared, since preparing may draw the
  // caption text.
  EnsureApplication();  // the caption's font

  // Each picture is decoded once, by the load that prepares it. The show skips a picture it cannot read;
  // the tool says why.
  std::optional<raster::TBitmap> lastPicture;
  transition::TPicture picture;
  raster::TRect content;
  std::vector<std::string> paths;
  // With --last that picture goes first, so it is loaded and prepared before IN; IN is always the
  // last path.
  if (arguments->Options.count("last")) paths.push_back(arguments->Options.at("last"));
  paths.push_back(in);
  for (const std::string& path : paths) {
    // A missing file is reported before decoding, with the same message as ReadPicture gives.
    if (!IsPictureFile(path)) return Fail("cannot read picture '" + path + "': no such file");
    transition::TPicture loaded;
    // The picture is decoded within a box derived from the preparation options and filled with the
    // chosen colour.
    const auto failure =
        transition::LoadPictureFile(loaded, path, options.Color, transition::ReducedDecodeBox(options));
    if (failure != transition::TPictureError::None) {
      return Fail("cannot read picture '" + path + "': " + PictureErrorReason(failure));
    }
    // Each pass overwrites content and picture, so only IN's content rectangle and prepared bitmap
    // remain after the loop.
    content = transition::PreparePicture(loaded, options, lastPicture);
    picture = std::move(loaded);
  }

  const raster::TBitmap& prepared = picture.Bitmap();
  // The frame is written as PNG or BMP, chosen by OUT's extension.
  if (!WriteFrame(prepared, out)) return Fail("cannot write '" + out + "'");
  // The prepared size and the content rectangle go to standard output, in the form "size=WxH
  // content=L,T,R,B".
  std::printf("size=%dx%d content=%d,%d,%d,%d\n", prepared.Width(), prepared.Height(), content.Left,
              content.Top, content.Right, content.Bottom);
  return 0;
}

}  // namespace imagesaver::tool
