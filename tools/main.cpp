// imagesaver-tool: shows authors what a saver will read and play. One subcommand per first argument.
#include <QtGlobal>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "commands.h"

namespace imagesaver::tool {
namespace {

// name is matched against the first argument; usage follows "imagesaver-tool " in help; run gets
// the arguments after the name.
struct Command {
  const char* name;
  const char* usage;
  int (*run)(const std::vector<std::string>&);
};

// Help lists commands in this order. Continuation lines of a usage are indented to line up under
// its description.
const Command kCommands[] = {
    {"settings", "settings SAVER            every setting the saver SAVER reads", RunSettings},
    {"media", "media SAVER               the saver's resolved Pictures and Music lists", RunMedia},
    {"effects", "effects                   every effect index with its name and whether it is available",
     RunEffects},
    {"render",
     "render --effect N --progress P [--step S] OLD NEW OUT\n"
     "                            one frame of effect N from picture OLD to NEW (BMP, or PNG for .png);\n"
     "                            P from 1 to 99 (percent done), S from 1 to 100 (percent per frame)",
     RunRender},
    {"gallery",
     "gallery OLD NEW OUT.png|OUT.bmp [--progress 25,50,75] [--step S]\n"
     "                            a labelled contact sheet of every available effect (progress 1 to 99)",
     RunGallery},
    {"prepare",
     "prepare --size WxH [--fit N] [--color C] [--random-position] [--caption TEXT --caption-pos N\n"
     "                            [--caption-xy X,Y]] [--last LASTFILE] [--pad-to-client] IN OUT\n"
     "                            picture IN prepared for showing on a WxH screen, written to OUT;\n"
     "                            --fit 0 shrinks larger pictures, 1 crops them, 2 scales every picture;\n"
     "                            --color is the background as a number, red in the low byte (0xFF0000 "
     "blue);\n"
     "                            --caption-pos 0 none, 1 below the picture, 2 above it, 3 screen bottom,\n"
     "                            4 screen top, 5 at --caption-xy",
     RunPrepare},
    {"new",
     "new NAME --pictures DIR [--music DIR] [--into FOLDER] [--force]\n"
     "                            a saver NAME (a link to imagesaver) and its settings file, in FOLDER "
     "(else\n"
     "                            here), showing every picture of DIR and playing the sound files of DIR",
     RunNew},
    {"scramble", "scramble IN OUT           picture file IN stored scrambled as OUT (and back again)",
     RunScramble},
};

// The handler that was installed before QuietQtMessages. Messages allowed through go to it.
QtMessageHandler qtDefaultHandler = nullptr;

// A command-line tool prints its own output and errors only: Qt's notes and warnings about its
// surroundings ("XDG_RUNTIME_DIR not set", font and platform notes) are dropped. The program's own trace
// (category "imagesaver", off unless turned on) and Qt's critical errors still get through.
void QuietQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // The category may be null. Any category starting with "imagesaver" counts as the program's own.
  const bool ours = context.category && std::string_view(context.category).starts_with("imagesaver");
  if (!ours && type != QtCriticalMsg && type != QtFatalMsg) return;
  qtDefaultHandler(type, context, message);
}

void PrintUsage(std::FILE* out) {
  std::fprintf(out, "usage: imagesaver-tool COMMAND ...\n");
  for (const Command& command : kCommands) std::fprintf(out, "  imagesaver-tool %s\n", command.usage);
}

}  // namespace

// Bad arguments and unreadable input share this one exit code.
int Fail(const std::string& message) {
  std::fprintf(stderr, "imagesaver-tool: %s\n", message.c_str());
  return kUsageError;
}

}  // namespace imagesaver::tool

int main(int argc, char** argv) {
  using namespace imagesaver::tool;
  // Installed first, so messages from every command are filtered.
  qtDefaultHandler = qInstallMessageHandler(QuietQtMessages);
  if (argc < 2) return Fail("missing command (try --help)");
  const std::string name = argv[1];
  // Help goes to standard output with exit code 0. A missing command above fails with exit code 2.
  if (name == "--help" || name == "-h" || name == "help") {
    PrintUsage(stdout);
    return 0;
  }
  // The program name and the command name are dropped; the command sees only the rest.
  const std::vector<std::string> arguments(argv + 2, argv + argc);
  for (const Command& command : kCommands) {
    // The first matching name runs, and its exit code becomes the program's.
    if (name == command.name) return command.run(arguments);
  }
  return Fail("unknown command '" + name + "' (try --help)");
}
