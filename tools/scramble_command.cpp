// "scramble": stores a picture file scrambled, as a saver with scrambled pictures expects it (every byte
// combined with the show's scrambling mask; scrambling a scrambled file restores it).
#include "commands.h"
#include "platform/paths.h"
#include "transition/scrambled_picture.h"

namespace imagesaver::tool {

int RunScramble(const std::vector<std::string>& arguments) {
  if (arguments.size() != 2 || arguments[0].starts_with("--") || arguments[1].starts_with("--")) {
    return Fail("usage: imagesaver-tool scramble IN OUT");
  }
  if (!platform::FileExists(arguments[0])) return Fail("cannot read '" + arguments[0] + "'");
  if (!transition::UnscrambleFile(arguments[0], arguments[1]))
    return Fail("cannot write '" + arguments[1] + "'");
  return 0;
}

}  // namespace imagesaver::tool
