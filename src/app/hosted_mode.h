// Running under a host screensaver daemon: the daemon names the window to draw into in the environment
// variable XSCREENSAVER_WINDOW (and may name another with "-window-id ID" or "--window-id ID"); the saver
// then shows the show in that window until the daemon ends it with SIGTERM.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/window_order.h"

namespace imagesaver::app {

// The host's choice of window: a window, or the one-line reason why the arguments name none.
struct THostWindow {
  platform::WindowHandle Window = 0;
  std::string Error;
};

// Nothing when `environmentWindow` (the value of XSCREENSAVER_WINDOW) is unset or empty: the command line
// then means what it always means. Otherwise the window of "-window-id ID" / "--window-id ID" /
// "--window-id=ID" when the arguments give one, else the environment's; other arguments ("--root", ...)
// are ignored.
std::optional<THostWindow> HostWindowOf(const char* environmentWindow,
                                        const std::vector<std::string>& arguments);

// A window id in decimal or "0x" hexadecimal, from 1 to 0xFFFFFFFF; nothing otherwise.
std::optional<platform::WindowHandle> ParseWindowId(const std::string& text);

// Shows the show inside the window until SIGTERM (exit code 0) or until the window goes away (a one-line
// message, exit code 1). The settings and lists are already loaded.
int RunHosted(int& argc, char** argv, platform::WindowHandle window);

// True when Qt will draw on X11 ($QT_QPA_PLATFORM unset or "xcb") and no X display answers; then the
// caller prints kNoDisplayMessage and ends with exit code 1 rather than letting Qt abort.
bool XDisplayMissing();
inline constexpr const char* kNoDisplayMessage = "no X display: set DISPLAY";

}  // namespace imagesaver::app
