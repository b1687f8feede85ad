// Test support: child processes through fork and exec, their output in temporary files.
#include "support/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <thread>

#include "support/temp_folder.h"

namespace imagesaver::test {
namespace {

// This creates a unique empty file and returns its name. The descriptor is closed because the
// child reopens the file by path.
std::string TempFile() {
  std::string pattern = (std::filesystem::temp_directory_path() / "imagesaver-out-XXXXXX").string();
  const int fd = mkstemp(pattern.data());
  if (fd >= 0) close(fd);
  return pattern;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const Environment& extraEnv)
    : outPath_(TempFile()), errPath_(TempFile()) {
  // The parent's pid is taken before the fork so that the child can check it after prctl.
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    // The child dies with the test, even when the test crashes before its destructor could end it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent had already ended before prctl ran, no death signal would ever come, so the
    // child quits at once.
    if (getppid() != parent) _exit(127);
    // There is no O_CREAT, so these open the files that TempFile already made.
    const int out = open(outPath_.c_str(), O_WRONLY | O_TRUNC);
    const int err = open(errPath_.c_str(), O_WRONLY | O_TRUNC);
    dup2(out, 1);
    dup2(err, 2);
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    // An empty value removes the variable rather than setting it to an empty string.
    for (const auto& [name, value] : extraEnv) {
      if (value.empty()) {
        unsetenv(name.c_str());
      } else {
        setenv(name.c_str(), value.c_str(), 1);
      }
    }
    std::vector<char*> args;
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    // execv does not search PATH, so argv[0] must be a real path. Exit code 127 is reached only
    // when exec fails.
    execv(args[0], args.data());
    _exit(127);
  }
}

ChildProcess::~ChildProcess() {
  // A set exitCode_ means the child was already reaped. Otherwise it is killed and waited for, so
  // no zombie is left.
  if (!exitCode_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    Reap(true);
  }
  unlink(outPath_.c_str());
  unlink(errPath_.c_str());
}

bool ChildProcess::Reap(bool block) {
  if (exitCode_) return true;
  if (pid_ <= 0) {
    exitCode_ = -1;
    return true;
  }
  int status = 0;
  const pid_t done = waitpid(pid_, &status, block ? 0 : WNOHANG);
  if (done == 0) return false;
  // A normal exit gives its status, and a signal gives 128 plus the signal number, so SIGKILL
  // gives 137. A waitpid error gives -1.
  exitCode_ = done < 0 ? -1 : (WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  return true;
}

bool ChildProcess::Running() {
  return !Reap(false);
}

ProcessResult ChildProcess::Wait(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  bool killed = false;
  // This polls every 10 ms without blocking until the child ends or the deadline passes.
  while (!Reap(false)) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid_, SIGKILL);
      Reap(true);
      killed = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ProcessResult result;
  // A timed-out child reports -1 even though exitCode_ then holds its signal code.
  result.exitCode = killed ? -1 : *exitCode_;
  result.out = ReadFile(outPath_);
  result.err = ReadFile(errPath_);
  return result;
}

std::string BinPath(const std::string& program) {
  return std::string(IMAGESAVER_BIN_DIR) + "/" + program;
}

std::size_t OpenDescriptorCount() {
  const std::filesystem::directory_iterator entries("/proc/self/fd");
  return static_cast<std::size_t>(std::distance(entries, std::filesystem::directory_iterator()));
}

}  // namespace imagesaver::test
