// Test support for end-to-end tests: a private Xvfb server, programs on it, xdotool.
#include "support/xvfb_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <thread>

extern char** environ;

namespace imagesaver::test {
namespace {

using Clock = std::chrono::steady_clock;

// Spawns a program with the given environment; its standard input reads nothing, its standard output goes
// to outputFd (or nowhere when -1), its standard error stays ours unless quiet. Optionally an inherited
// descriptor (source, target). Returns the process id, or -1.
pid_t Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment, int outputFd,
            bool quiet, std::optional<std::pair<int, int>> inherited = std::nullopt) {
  if (arguments.empty()) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (outputFd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  if (quiet) posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  if (inherited) posix_spawn_file_actions_adddup2(&actions, inherited->first, inherited->second);

  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);

  pid_t pid = -1;
  const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : -1;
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

XvfbSession::XvfbSession() {
  // Xvfb picks a free display number itself and writes it to the descriptor once it accepts clients.
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return;
  const int target = pipeFds[1] == 3 ? 4 : 3;
  server_ = Spawn({"Xvfb", "-displayfd", std::to_string(target), "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                  OurEnvironment(), -1, true, std::pair{pipeFds[1], target});
  close(pipeFds[1]);
  if (server_ > 0) {
    const std::string number = ReadUntil(pipeFds[0], Clock::now() + 15s, true);
    if (!number.empty() && std::isdigit(static_cast<unsigned char>(number[0]))) {
      display_ = ":" + std::to_string(std::atoi(number.c_str()));
    }
  }
  close(pipeFds[0]);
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

}  // namespace imagesaver::test
