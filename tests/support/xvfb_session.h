// Test support for end-to-end tests: a private X server (Xvfb) on a free display, programs started on it
// with their own environment, and xdotool to find and drive their windows. Everything it started is
// ended, by process id, when the session ends.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace imagesaver::test {

using namespace std::chrono_literals;

// Changes to a child's environment: a variable set to a value, or removed when the value is empty.
using EnvChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;

struct CommandResult {
  int exitCode = -1;  // 128 + signal number when the command was killed; -1 when it could not start
  std::string output;  // standard output
};

// True when the program can be found on PATH.
bool ProgramAvailable(const std::string& name);

class XvfbSession {
 public:
  // Starts Xvfb on a display number it picks itself (1024 x 768, 24 bits) and waits until it accepts clients.
  XvfbSession();
  // Ends every program started through the session that still runs, then the server.
  ~XvfbSession();
  XvfbSession(const XvfbSession&) = delete;
  XvfbSession& operator=(const XvfbSession&) = delete;

  bool Started() const { return server_ > 0 && !display_.empty(); }
  const std::string& Display() const { return display_; }

  // Starts a program on the session's display: our environment with DISPLAY set, Qt on its X11 platform,
  // and the given changes. Returns its process id, or -1.
  pid_t Launch(const std::vector<std::string>& arguments, const EnvChanges& changes = {});
  // Runs a command on the session's display to its end (killed after the timeout).
  CommandResult Run(const std::vector<std::string>& arguments, std::chrono::milliseconds timeout = 10s);
  // Waits for a program started by Launch to end: its exit code, or none when it still runs at the timeout.
  std::optional<int> WaitForExit(pid_t program, std::chrono::milliseconds timeout = 10s);

  // The id of the first visible window whose title matches the regular expression (xdotool search), as
  // soon as one appears, or none at the timeout.
  std::optional<std::string> FindWindow(const std::string& titlePattern, std::chrono::milliseconds timeout = 10s);
  // Clicks the left button at a point of a window's client area.
  bool ClickAt(const std::string& window, int x, int y);

 private:
  std::vector<std::string> ChildEnvironment(const EnvChanges& changes) const;
  void Stop(pid_t process);

  pid_t server_ = -1;
  std::string display_;
  std::vector<pid_t> programs_;
};

}  // namespace imagesaver::test
