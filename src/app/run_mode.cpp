// Program entry: single-instance guard, command line, shell start-up and the change-password mode.
#include "app/run_mode.h"

#include <QApplication>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "app/hosted_mode.h"
#include "dialog/distribute_config_form.h"
#include "music/music.h"
#include "platform/instance_lock.h"
#include "platform/paths.h"
#include "platform/profile_file.h"
#include "platform/program_path.h"
#include "platform/random.h"
#include "platform/shared_library.h"
#include "platform/text.h"
#include "show/fullscreen_form.h"
#include "show/preview_forms.h"
#include "store/media_list.h"
#include "store/settings.h"

namespace imagesaver::app {
namespace {

constexpr int kHostedLockAttempts = 30;
constexpr std::chrono::milliseconds kHostedLockRetry{100};

// The change-password export of the system folder's "MPR.DLL": registry key name, parent window, two
// reserved values; the result is not used.
using PwdChangePasswordProc = uint32_t (*)(const char* regKeyName, uint32_t parentWindow, uint32_t reserved1,
                                           uint32_t reserved2);

// The main window of the run mode; none in the change-password mode.
std::unique_ptr<QWidget> CreateMainWindow(const TCommandLine& commandLine) {
  switch (commandLine.RunMode) {
    case TRunMode::Settings:
      return std::make_unique<dialog::TDistributeConfigForm>();
    case TRunMode::FullScreen:
      return std::make_unique<show::TFullscreenForm>();
    case TRunMode::Preview:
      if (UseStaticPreview()) return std::make_unique<show::TCommercePreviewForm>(commandLine.ParentWindow);
      return std::make_unique<show::TPreviewForm>(commandLine.ParentWindow);
    case TRunMode::ChangePassword:
      break;
  }
  return nullptr;
}

// Initialises the application, creates the main window of the run mode and runs the event loop until that
// window closes. Without a main window the program ends at once.
int RunMainWindow(int& argc, char** argv, const TCommandLine& commandLine) {
  // Qt would abort the program without a display; a clear line and exit code 1 instead.
  if (XDisplayMissing()) {
    std::fprintf(stderr, "imagesaver: %s\n", kNoDisplayMessage);
    return 1;
  }
  QApplication application(argc, argv);
  int result = 0;
  {
    const std::unique_ptr<QWidget> mainWindow = CreateMainWindow(commandLine);
    if (!mainWindow) return 0;
    if (auto* dialog = qobject_cast<QDialog*>(mainWindow.get())) {
      QObject::connect(dialog, &QDialog::finished, &application, &QCoreApplication::quit);
    }
    mainWindow->show();
    result = application.exec();
  }
  // The players go before the application object does.
  music::FreeMusicPlayers();
  if (commandLine.RunMode == TRunMode::FullScreen)
    platform::SetForegroundWindow(commandLine.PreviousForeground);
  return result;
}

// The single-instance lock. A hosted copy waits a moment for it: the host starts the next copy as soon as
// it has told the last one to end (when it cycles, or is activated again at once), and that one needs a
// moment to stop.
bool TakeInstanceLock(bool hosted) {
  if (platform::AcquireInstanceLock(kInstanceLockName)) return true;
  if (!hosted) return false;
  for (int attempt = 0; attempt < kHostedLockAttempts; ++attempt) {
    std::this_thread::sleep_for(kHostedLockRetry);
    if (platform::AcquireInstanceLock(kInstanceLockName)) return true;
  }
  return false;
}

}  // namespace

TCommandLine& CommandLine() {
  static TCommandLine commandLine;
  return commandLine;
}

TCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  TCommandLine result;
  if (arguments.empty()) return result;
  const std::string mode = platform::ToUpperAscii(arguments[0]);
  // Only the character after the switch character counts. An argument of the switch character alone
  // (nothing after it) opens the settings, like no argument at all.
  if (mode.size() < 2) return result;
  const bool hasSecond = arguments.size() >= 2;
  switch (mode[1]) {
    case 'A':
      if (hasSecond) {
        result.RunMode = TRunMode::ChangePassword;
        result.ParentWindow = ParseParentHandle(arguments[1]);
      }
      break;
    case 'C':
      break;
    case 'P':
      if (hasSecond) {
        result.RunMode = TRunMode::Preview;
        result.ParentWindow = ParseParentHandle(arguments[1]);
      }
      break;
    default:
      result.RunMode = TRunMode::FullScreen;
      result.PreviousForeground = platform::ForegroundWindow();
      break;
  }
  return result;
}

platform::WindowHandle ParseParentHandle(const std::string& argument) {
  if (argument.find_first_of("xX") != std::string::npos) return 0;  // "0x" is not a form this argument takes
  const auto number = platform::ParseProfileInteger(argument);
  return number ? static_cast<platform::WindowHandle>(*number) : 0;
}

void InitShell() {
  platform::Randomize();
  store::LocateFiles();
  store::LoadSettings();
  auto& setting = store::SaverSetting();
  store::ReadMediaList("Pictures", setting.Pictures);
  store::ReadMediaList("Music", setting.Music);
  if (store::Is(setting.ImageSequence, store::TPictureOrder::IntelligentRandom))
    store::ShuffleList(setting.Pictures);
}

void RunChangePassword(platform::WindowHandle parent) {
  std::string path = platform::SystemFolder();
  if (path.empty() || path.back() != '/') path += '/';
  path += "MPR.DLL";
  platform::SharedLibrary library;
  if (!library.Load(path)) return;  // absorbed: no password library
  const auto change = library.FunctionNamed<PwdChangePasswordProc>("PwdChangePasswordA");
  if (change) change("SCRSAVE", parent, 0, 0);
}

bool UseStaticPreview() {
  auto& setting = store::SaverSetting();
  return setting.Build_UseStaticPreview && store::ResolveItem(setting.Build_StaticImage);
}

int RunSaver(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  // Started by a host screensaver daemon: the show goes into the window it names.
  const auto host = HostWindowOf(std::getenv("XSCREENSAVER_WINDOW"), arguments);
  if (host && !host->Error.empty()) {
    std::fprintf(stderr, "imagesaver: %s\n", host->Error.c_str());
    return 1;
  }
  // A second copy ends at once, whatever its arguments: no window, no settings read.
  if (!TakeInstanceLock(host.has_value())) return 0;
  platform::SetProgramFilePath(platform::ResolveProgramPath(argc > 0 ? argv[0] : ""));
  if (host) {
    if (XDisplayMissing()) {
      std::fprintf(stderr, "imagesaver: %s\n", kNoDisplayMessage);
      return 1;
    }
    InitShell();
    return RunHosted(argc, argv, host->Window);
  }
  CommandLine() = ParseCommandLine(arguments);
  InitShell();
  const TCommandLine& commandLine = CommandLine();
  if (commandLine.RunMode == TRunMode::ChangePassword) {
    if (commandLine.ParentWindow != 0) RunChangePassword(commandLine.ParentWindow);
    return 0;
  }
  return RunMainWindow(argc, argv, commandLine);
}

}  // namespace imagesaver::app
