// Program entry: the run mode chosen by the command line, the start-up of the shell and the
// change-password mode.
#pragma once

#include <string>
#include <vector>

#include "platform/window_order.h"

namespace imagesaver::app {

enum class TRunMode { Settings, FullScreen, Preview, ChangePassword };

// The name of the single-instance lock.
inline constexpr const char* kInstanceLockName = "vorlaxsoftscreensaverimage";

struct TCommandLine {
  TRunMode RunMode = TRunMode::Settings;
  platform::WindowHandle ParentWindow = 0;        // preview and change-password modes
  platform::WindowHandle PreviousForeground = 0;  // full-screen mode
};

// The process-wide values, set once by ParseCommandLine.
TCommandLine& CommandLine();

// Reads the arguments after the program name.
TCommandLine ParseCommandLine(const std::vector<std::string>& arguments);
// A signed 32-bit number (sign and decimal digits, or "$" and hexadecimal digits); 0 otherwise.
platform::WindowHandle ParseParentHandle(const std::string& argument);

// Seeds the random generator, locates and loads the settings, reads the media lists and shuffles the
// pictures once for the order "Intelligent Random".
void InitShell();

// Calls "PwdChangePasswordA" of the system folder's "MPR.DLL"; every failure is silent.
void RunChangePassword(platform::WindowHandle parent);

// True when the preview shows one fixed picture: Build_UseStaticPreview is set and Build_StaticImage
// resolves.
bool UseStaticPreview();

// The main program; returns the process's exit code.
int RunSaver(int argc, char** argv);

}  // namespace imagesaver::app
