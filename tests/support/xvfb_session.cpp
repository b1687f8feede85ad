// Test support for end-to-end tests: a private Xvfb server, programs on it, xdotool, and the test's own
// X client.
#include "support/xvfb_session.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <thread>

extern char** environ;

namespace imagesaver::test {
namespace {

using Clock = std::chrono::steady_clock;

// Spawns a program with the given environment; its standard input reads nothing, its standard output goes
// to outputFd (or nowhere when -1), its standard error stays ours unless quiet. Optionally an inherited
// descriptor (source, target). Returns the process id, or -1 when it could not start.
//
// The child is killed when the test process dies, even by a crash or a kill that runs no destructor, so no
// server or program outlives its test (a leftover holding the test's standard error keeps CTest waiting).
// Only async-signal-safe calls run between fork and exec.
pid_t Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
            int outputFd, bool quiet, std::optional<std::pair<int, int>> inherited = std::nullopt) {
  if (arguments.empty()) return -1;
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  // The child reports a failed exec through this pipe; a successful exec closes it unread.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return -1;

  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);  // the test died before the line above took effect
    const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    dup2(null, STDIN_FILENO);
    dup2(outputFd >= 0 ? outputFd : null, STDOUT_FILENO);
    if (quiet) dup2(null, STDERR_FILENO);
    if (inherited) dup2(inherited->first, inherited->second);
    execvpe(argv[0], argv.data(), envp.data());
    const int error = errno;
    [[maybe_unused]] const ssize_t written = write(report[1], &error, sizeof error);
    _exit(127);
  }
  close(report[1]);
  int error = 0;
  const bool failed = pid < 0 || read(report[0], &error, sizeof error) == sizeof error;
  close(report[0]);
  if (pid > 0 && failed) waitpid(pid, nullptr, 0);
  return failed ? -1 : pid;
}

std::vector<std::string> OurEnvironment() {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) environment.emplace_back(*entry);
  return environment;
}

std::vector<std::string> Changed(std::vector<std::string> environment, const EnvChanges& changes) {
  for (const auto& [name, value] : changes) {
    const std::string prefix = name + "=";
    std::erase_if(environment, [&](const std::string& entry) { return entry.starts_with(prefix); });
    if (value) environment.push_back(prefix + *value);
  }
  return environment;
}

int ExitCode(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Waits for the process until the deadline; its exit code, or none when it still runs.
std::optional<int> WaitUntil(pid_t process, Clock::time_point deadline) {
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(process, &status, WNOHANG);
    if (done == process) return ExitCode(status);
    if (done < 0) return -1;
    if (Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(10ms);
  }
}

// Reads what the descriptor delivers until it closes or the deadline passes.
std::string ReadUntil(int fd, Clock::time_point deadline, bool stopAtNewline) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(left)) <= 0) break;
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count <= 0) break;
    text.append(buffer, static_cast<std::size_t>(count));
    if (stopAtNewline && text.find('\n') != std::string::npos) break;
  }
  return text;
}

}  // namespace

bool ProgramAvailable(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string_view folders = path ? path : "";
  while (!folders.empty()) {
    const auto colon = folders.find(':');
    const std::filesystem::path candidate = std::filesystem::path(folders.substr(0, colon)) / name;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
  }
  return false;
}

XvfbSession::XvfbSession(const std::vector<QSize>& monitors) {
  int width = 0, height = 0;
  for (const QSize& monitor : monitors) {
    width += monitor.width();
    height = std::max(height, monitor.height());
  }
  // Xvfb picks a free display number itself and writes it to the descriptor once it accepts clients. It
  // must not reset when its last client goes, which would drop the monitors set below.
  int pipeFds[2];
  if (width <= 0 || pipe2(pipeFds, O_CLOEXEC) != 0) return;
  const int target = pipeFds[1] == 3 ? 4 : 3;
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  server_ = Spawn(
      {"Xvfb", "-displayfd", std::to_string(target), "-screen", "0", screen, "-nolisten", "tcp", "-noreset"},
      OurEnvironment(), -1, true, std::pair{pipeFds[1], target});
  close(pipeFds[1]);
  if (server_ > 0) {
    const std::string number = ReadUntil(pipeFds[0], Clock::now() + 15s, true);
    if (!number.empty() && std::isdigit(static_cast<unsigned char>(number[0]))) {
      display_ = ":" + std::to_string(std::atoi(number.c_str()));
    }
  }
  close(pipeFds[0]);
  if (Started() && monitors.size() > 1 && !SetMonitors(monitors)) display_.clear();
}

bool XvfbSession::SetMonitors(const std::vector<QSize>& monitors) {
  // The first monitor takes over the screen's one output, so the output is not a monitor of its own too;
  // the others have none. Sizes in millimetres at 96 dots per inch.
  int left = 0;
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    const QSize& size = monitors[i];
    const std::string geometry =
        std::to_string(size.width()) + "/" + std::to_string(size.width() * 254 / 960) + "x" +
        std::to_string(size.height()) + "/" + std::to_string(size.height() * 254 / 960) + "+" +
        std::to_string(left) + "+0";
    const std::string name = (i == 0 ? "*" : "") + std::string("M") + std::to_string(i);
    if (Run({"xrandr", "--setmonitor", name, geometry, i == 0 ? "screen" : "none"}).exitCode != 0)
      return false;
    left += size.width();
  }
  const CommandResult listed = Run({"xrandr", "--listmonitors"});
  return listed.output.find("Monitors: " + std::to_string(monitors.size())) != std::string::npos;
}

XvfbSession::~XvfbSession() {
  for (const pid_t program : programs_) Stop(program);
  if (server_ > 0) Stop(server_);
}

void XvfbSession::Stop(pid_t process) {
  if (WaitUntil(process, Clock::now())) return;
  kill(process, SIGTERM);
  if (WaitUntil(process, Clock::now() + 3s)) return;
  kill(process, SIGKILL);
  WaitUntil(process, Clock::now() + 3s);
}

std::vector<std::string> XvfbSession::ChildEnvironment(const EnvChanges& changes) const {
  EnvChanges all = {{"DISPLAY", display_}, {"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", std::nullopt}};
  all.insert(all.end(), changes.begin(), changes.end());
  return Changed(OurEnvironment(), all);
}

pid_t XvfbSession::Launch(const std::vector<std::string>& arguments, const EnvChanges& changes) {
  if (!Started()) return -1;
  const pid_t program = Spawn(arguments, ChildEnvironment(changes), -1, false);
  if (program > 0) programs_.push_back(program);
  return program;
}

CommandResult XvfbSession::Run(const std::vector<std::string>& arguments, std::chrono::milliseconds timeout) {
  CommandResult result;
  int pipeFds[2];
  if (!Started() || pipe2(pipeFds, O_CLOEXEC) != 0) return result;
  const pid_t command = Spawn(arguments, ChildEnvironment({}), pipeFds[1], true);
  close(pipeFds[1]);
  if (command <= 0) {
    close(pipeFds[0]);
    return result;
  }
  const auto deadline = Clock::now() + timeout;
  result.output = ReadUntil(pipeFds[0], deadline, false);
  close(pipeFds[0]);
  if (const auto code = WaitUntil(command, deadline)) {
    result.exitCode = *code;
  } else {
    Stop(command);
  }
  return result;
}

std::optional<int> XvfbSession::WaitForExit(pid_t program, std::chrono::milliseconds timeout) {
  const auto code = WaitUntil(program, Clock::now() + timeout);
  if (code) std::erase(programs_, program);
  return code;
}

std::optional<std::string> XvfbSession::FindWindow(const std::string& titlePattern,
                                                   std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    const CommandResult found = Run({"xdotool", "search", "--onlyvisible", "--name", titlePattern});
    if (found.exitCode == 0 && !found.output.empty()) return found.output.substr(0, found.output.find('\n'));
    std::this_thread::sleep_for(50ms);
  }
  return std::nullopt;
}

bool XvfbSession::ClickAt(const std::string& window, int x, int y) {
  return Run({"xdotool", "mousemove", "--window", window, std::to_string(x), std::to_string(y), "click", "1"})
             .exitCode == 0;
}

bool XvfbSession::PressKey(const std::string& key) {
  return Run({"xdotool", "key", key}).exitCode == 0;
}

bool XvfbSession::Click(int button) {
  return Run({"xdotool", "click", std::to_string(button)}).exitCode == 0;
}

bool XvfbSession::MovePointer(int count, int gapMs) {
  // A zigzag near the screen's corner, never twice on the same point in a row.
  std::vector<std::string> command{"xdotool"};
  const std::string gap = std::to_string(gapMs / 1000.0);
  for (int i = 0; i < count; ++i) {
    ++pointerStep_;
    command.insert(command.end(), {"mousemove", std::to_string(100 + 7 * (pointerStep_ % 20)),
                                   std::to_string(100 + 5 * (pointerStep_ % 2)), "sleep", gap});
  }
  return Run(command, std::chrono::milliseconds(10'000 + count * gapMs * 2)).exitCode == 0;
}

// ---- XClient ----

namespace {

Display* AsDisplay(void* display) {
  return static_cast<Display*>(display);
}

// A window that has gone away meanwhile raises an X error; the test then sees no window.
int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

XClient::XClient(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
  XSetErrorHandler(IgnoreXError);
}

XClient::~XClient() {
  if (display_) XCloseDisplay(AsDisplay(display_));
}

XWindow XClient::Root() const {
  return display_ ? DefaultRootWindow(AsDisplay(display_)) : 0;
}

QImage XClient::Grab(const QRect& area) const {
  if (!display_ || area.isEmpty()) return {};
  Display* display = AsDisplay(display_);
  XImage* image = XGetImage(display, Root(), area.x(), area.y(), static_cast<unsigned>(area.width()),
                            static_cast<unsigned>(area.height()), AllPlanes, ZPixmap);
  if (!image) return {};
  QImage result(area.size(), QImage::Format_RGB32);
  for (int y = 0; y < area.height(); ++y) {
    for (int x = 0; x < area.width(); ++x) {
      // A 24-bit TrueColor screen: red, green and blue in the pixel's usual places.
      result.setPixel(x, y, static_cast<QRgb>(XGetPixel(image, x, y)) | 0xFF000000u);
    }
  }
  XDestroyImage(image);
  return result;
}

XWindow XClient::CreateWindow(const QRect& geometry, QRgb background, const std::string& title) {
  if (!display_) return 0;
  Display* display = AsDisplay(display_);
  const Window window = XCreateSimpleWindow(
      display, Root(), geometry.x(), geometry.y(), static_cast<unsigned>(geometry.width()),
      static_cast<unsigned>(geometry.height()), 0, 0, background & 0xFFFFFFu);
  XStoreName(display, window, title.c_str());
  XMapRaised(display, window);
  XSync(display, False);
  // Mapped is not yet viewable for a moment; wait until the server says so.
  for (int i = 0; i < 200; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable) break;
    std::this_thread::sleep_for(5ms);
  }
  return window;
}

void XClient::DestroyWindow(XWindow window) {
  if (!display_) return;
  XDestroyWindow(AsDisplay(display_), window);
  XSync(AsDisplay(display_), False);
}

void XClient::Raise(XWindow window) {
  if (!display_) return;
  XRaiseWindow(AsDisplay(display_), window);
  XSync(AsDisplay(display_), False);
}

void XClient::SetFocus(XWindow window) {
  if (!display_) return;
  XSetInputFocus(AsDisplay(display_), window, RevertToPointerRoot, CurrentTime);
  XSync(AsDisplay(display_), False);
}

XWindow XClient::Focus() const {
  if (!display_) return 0;
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(AsDisplay(display_), &focus, &revert);
  return focus;
}

std::optional<QRect> XClient::Geometry(XWindow window) const {
  if (!display_) return std::nullopt;
  Display* display = AsDisplay(display_);
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes)) return std::nullopt;
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(display, window, attributes.root, 0, 0, &x, &y, &child);
  return QRect(x, y, attributes.width, attributes.height);
}

XWindow XClient::Parent(XWindow window) const {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!display_ || !XQueryTree(AsDisplay(display_), window, &root, &parent, &children, &count)) return 0;
  if (children) XFree(children);
  return parent;
}

std::vector<XWindow> XClient::Children(XWindow window) const {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!display_ || !XQueryTree(AsDisplay(display_), window, &root, &parent, &children, &count)) return {};
  std::vector<XWindow> result(children, children + count);
  if (children) XFree(children);
  return result;
}

bool XClient::KeyboardGrabbedElsewhere() const {
  if (!display_) return false;
  Display* display = AsDisplay(display_);
  const int status = XGrabKeyboard(display, Root(), False, GrabModeAsync, GrabModeAsync, CurrentTime);
  if (status == GrabSuccess) XUngrabKeyboard(display, CurrentTime);
  XSync(display, False);
  return status == AlreadyGrabbed;
}

bool XClient::PointerGrabbedElsewhere() const {
  if (!display_) return false;
  Display* display = AsDisplay(display_);
  const int status = XGrabPointer(display, Root(), False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None,
                                  None, CurrentTime);
  if (status == GrabSuccess) XUngrabPointer(display, CurrentTime);
  XSync(display, False);
  return status == AlreadyGrabbed;
}

std::optional<bool> XClient::CursorVisible() const {
  // Two requests of the XFIXES extension, spoken directly: QueryVersion (4.0, which the server needs before
  // anything else) and GetCursorImage, whose reply holds the cursor's size at bytes 12 and 14 and its
  // ARGB pixels from byte 32 on.
  if (!display_) return std::nullopt;
  const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> owned(
      xcb_connect(DisplayString(AsDisplay(display_)), nullptr), xcb_disconnect);
  xcb_connection_t* connection = owned.get();
  if (xcb_connection_has_error(connection)) return std::nullopt;
  static xcb_extension_t xfixes = {"XFIXES", 0};
  const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xfixes);
  if (!extension || !extension->present) return std::nullopt;
  const auto request = [&](uint8_t minor, std::vector<uint32_t> body) -> std::vector<uint8_t> {
    std::vector<uint8_t> bytes(4 + body.size() * 4);
    if (!body.empty()) std::memcpy(bytes.data() + 4, body.data(), body.size() * 4);
    iovec parts[3] = {{}, {}, {bytes.data(), bytes.size()}};  // xcb uses the two before the request
    xcb_protocol_request_t header = {1, &xfixes, minor, 0};
    const unsigned sequence = xcb_send_request(connection, XCB_REQUEST_CHECKED, parts + 2, &header);
    xcb_generic_error_t* error = nullptr;
    auto* reply = static_cast<uint8_t*>(xcb_wait_for_reply(connection, sequence, &error));
    std::free(error);
    if (!reply) return {};
    uint32_t extra = 0;
    std::memcpy(&extra, reply + 4, 4);
    std::vector<uint8_t> result(reply, reply + 32 + extra * 4);
    std::free(reply);
    return result;
  };
  if (request(0, {4, 0}).empty()) return std::nullopt;
  const std::vector<uint8_t> image = request(4, {});
  if (image.size() < 32) return std::nullopt;
  uint16_t width = 0, height = 0;
  std::memcpy(&width, image.data() + 12, 2);
  std::memcpy(&height, image.data() + 14, 2);
  if (image.size() < 32 + std::size_t{width} * height * 4) return std::nullopt;
  for (std::size_t i = 0; i < std::size_t{width} * height; ++i) {
    uint32_t pixel = 0;
    std::memcpy(&pixel, image.data() + 32 + i * 4, 4);
    if ((pixel >> 24) != 0) return true;
  }
  return false;
}

bool SimilarColour(QRgb a, QRgb b, int tolerance) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

}  // namespace imagesaver::test
