// The hosted run mode: the host's window from the environment and arguments, the show inside it, and the
// clean end on SIGTERM.
#include "app/hosted_mode.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <charconv>
#include <csignal>
#include <cstdio>

#include "music/music.h"
#include "show/hack_form.h"

namespace imagesaver::app {
namespace {

// The write end of the pipe that turns SIGTERM into an event of the event loop.
int terminationPipe[2] = {-1, -1};

void OnTerminate(int) {
  const char byte = 1;
  // Only a signal-safe write here; a full pipe already holds a wake-up.
  [[maybe_unused]] const ssize_t written = write(terminationPipe[1], &byte, 1);
}

// Has SIGTERM (and SIGINT, SIGHUP) end the event loop with exit code 0 instead of killing the process.
bool InstallTerminationHandler(QApplication& application) {
  if (pipe2(terminationPipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  auto* notifier = new QSocketNotifier(terminationPipe[0], QSocketNotifier::Read, &application);
  QObject::connect(notifier, &QSocketNotifier::activated, &application, [] { QCoreApplication::exit(0); });
  struct sigaction action {};
  action.sa_handler = OnTerminate;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
  return true;
}

std::string Hex(platform::WindowHandle window) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", window);
  return text;
}

}  // namespace

std::optional<platform::WindowHandle> ParseWindowId(const std::string& text) {
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const char* first = text.data() + (hex ? 2 : 0);
  const char* last = text.data() + text.size();
  unsigned long long value = 0;
  const auto [end, error] = std::from_chars(first, last, value, hex ? 16 : 10);
  if (first == last || error != std::errc() || end != last || value == 0 || value > 0xFFFFFFFFull)
    return std::nullopt;
  return static_cast<platform::WindowHandle>(value);
}

std::optional<THostWindow> HostWindowOf(const char* environmentWindow,
                                        const std::vector<std::string>& arguments) {
  if (!environmentWindow || !*environmentWindow) return std::nullopt;
  std::string source = "XSCREENSAVER_WINDOW";
  std::string text = environmentWindow;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "-window-id" || argument == "--window-id") {
      source = argument;
      text = i + 1 < arguments.size() ? arguments[i + 1] : "";
      ++i;
    } else if (argument.starts_with("--window-id=")) {
      source = "--window-id";
      text = argument.substr(std::string("--window-id=").size());
    }
  }
  THostWindow result;
  if (const auto window = ParseWindowId(text)) {
    result.Window = *window;
  } else {
    result.Error = source + " '" + text + "' is not a window id (decimal or 0x-hexadecimal)";
  }
  return result;
}

bool XDisplayMissing() {
  const QByteArray platformName = qgetenv("QT_QPA_PLATFORM");
  if (!platformName.isEmpty() && !platformName.startsWith("xcb")) return false;
  return !platform::DisplayReachable();
}

int RunHosted(int& argc, char** argv, platform::WindowHandle window) {
  QApplication application(argc, argv);
  if (!platform::WindowRect(window)) {
    std::fprintf(stderr, "imagesaver: no window %s to draw into\n", Hex(window).c_str());
    return 1;
  }
  InstallTerminationHandler(application);
  int result = 0;
  {
    show::THostedShowForm form(window, [window] {
      std::fprintf(stderr, "imagesaver: the window %s went away\n", Hex(window).c_str());
      QCoreApplication::exit(1);
    });
    form.show();
    result = application.exec();
    form.EndShow();
  }
  // The players go before the application object does.
  music::FreeMusicPlayers();
  return result;
}

}  // namespace imagesaver::app
