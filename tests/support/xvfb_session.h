// Test support for end-to-end tests: a private X server (Xvfb) on a free display, with one monitor or
// several side by side, programs started on it with their own environment, xdotool to find and drive their
// windows, and a client connection of the test's own for screenshots, windows, focus and grabs. Everything
// it started is ended, by process id, when the session ends, and is killed by the system when the test
// process dies without ending it.
#pragma once

#include <sys/types.h>

#include <QImage>
#include <QRect>
#include <QSize>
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
  int exitCode = -1;   // 128 + signal number when the command was killed; -1 when it could not start
  std::string output;  // standard output
};

// True when the program can be found on PATH.
bool ProgramAvailable(const std::string& name);

// An X11 window id.
using XWindow = unsigned long;

class XvfbSession {
 public:
  // Starts Xvfb on a display number it picks itself (24 bits) and waits until it accepts clients. The
  // monitors lie side by side from the left, the first one primary; with more than one, the screen is as
  // wide as all of them and each is a RandR monitor of its own (set with xrandr, which must be installed).
  explicit XvfbSession(const std::vector<QSize>& monitors = {QSize(1024, 768)});
  // Ends every program started through the session that still runs, then the server.
  ~XvfbSession();
  XvfbSession(const XvfbSession&) = delete;
  XvfbSession& operator=(const XvfbSession&) = delete;

  bool Started() const { return server_ > 0 && !display_.empty(); }
  const std::string& Display() const { return display_; }
  pid_t ServerProcess() const { return server_; }

  // Starts a program on the session's display: our environment with DISPLAY set, Qt on its X11 platform,
  // and the given changes. Returns its process id, or -1.
  pid_t Launch(const std::vector<std::string>& arguments, const EnvChanges& changes = {});
  // Runs a command on the session's display to its end (killed after the timeout).
  CommandResult Run(const std::vector<std::string>& arguments, std::chrono::milliseconds timeout = 10s);
  // Waits for a program started by Launch to end: its exit code, or none when it still runs at the timeout.
  std::optional<int> WaitForExit(pid_t program, std::chrono::milliseconds timeout = 10s);

  // The id of the first visible window whose title matches the regular expression (xdotool search), as
  // soon as one appears, or none at the timeout.
  std::optional<std::string> FindWindow(const std::string& titlePattern,
                                        std::chrono::milliseconds timeout = 10s);
  // Clicks the left button at a point of a window's client area.
  bool ClickAt(const std::string& window, int x, int y);
  // Input through the XTEST extension, as a user would give it: a key by its X name ("a", "Escape"), a
  // button (1 left, 2 middle, 3 right) where the pointer is, and the pointer moved to a point of the screen.
  bool PressKey(const std::string& key);
  bool Click(int button);
  // Moves the pointer through `count` points, `gapMs` apart, each one producing one motion event.
  bool MovePointer(int count, int gapMs);

 private:
  std::vector<std::string> ChildEnvironment(const EnvChanges& changes) const;
  bool SetMonitors(const std::vector<QSize>& monitors);
  void Stop(pid_t process);

  pid_t server_ = -1;
  std::string display_;
  std::vector<pid_t> programs_;
  int pointerStep_ = 0;
};

// A client connection of the test to an X display: screenshots, windows of its own, focus, stacking and
// grabs. Windows it created go away with the connection.
class XClient {
 public:
  explicit XClient(const std::string& display);
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;

  bool Connected() const { return display_ != nullptr; }
  XWindow Root() const;

  // What the screen shows in the area (root coordinates), in RGB32; a null image on failure.
  QImage Grab(const QRect& area) const;
  QRgb PixelAt(int x, int y) const { return Grab(QRect(x, y, 1, 1)).pixel(0, 0); }

  // A plain mapped top-level window with a background colour and a title; 0 on failure.
  XWindow CreateWindow(const QRect& geometry, QRgb background, const std::string& title);
  void DestroyWindow(XWindow window);
  void Raise(XWindow window);
  void SetFocus(XWindow window);
  XWindow Focus() const;
  // The window's rectangle in root coordinates; nothing when it does not exist.
  std::optional<QRect> Geometry(XWindow window) const;
  // The parent of a window, and the children of a window in stacking order, bottom first.
  XWindow Parent(XWindow window) const;
  std::vector<XWindow> Children(XWindow window) const;
  // True when another client holds the keyboard (or the pointer): a grab of our own is refused.
  bool KeyboardGrabbedElsewhere() const;
  bool PointerGrabbedElsewhere() const;
  // Whether the cursor the screen shows now has any pixel that is not transparent; nothing when the server
  // cannot say (no XFIXES extension).
  std::optional<bool> CursorVisible() const;

 private:
  void* display_ = nullptr;  // the Xlib Display, kept out of this header with Xlib's macros
};

// True when the colours differ by at most `tolerance` in every channel.
bool SimilarColour(QRgb a, QRgb b, int tolerance = 24);

}  // namespace imagesaver::test
