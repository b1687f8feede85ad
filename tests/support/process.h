// Test support: runs one of our programs as a child process, with extra environment variables, and
// collects its exit code and output.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace imagesaver::test {

struct ProcessResult {
  int exitCode = -1;  // -1 when it did not end in time (it is then killed)
  std::string out;
  std::string err;
};

using Environment = std::map<std::string, std::string>;

// How many file descriptors this process holds open now.
std::size_t OpenDescriptorCount();

class ChildProcess {
 public:
  // argv[0] is the program path, used as the child's argv[0] as well.
  ChildProcess(const std::vector<std::string>& argv, const Environment& extraEnv = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Waits for the end (killing the child after the timeout) and returns what it printed.
  ProcessResult Wait(std::chrono::milliseconds timeout = std::chrono::seconds(30));
  bool Running();

 private:
  // Reaps the child if it has ended; true when it has.
  bool Reap(bool block);

  pid_t pid_ = -1;
  std::optional<int> exitCode_;
  int outFd_ = -1;
  int errFd_ = -1;
  std::string outPath_;
  std::string errPath_;
};

inline ProcessResult RunProcess(const std::vector<std::string>& argv, const Environment& extraEnv = {},
                                std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
  return ChildProcess(argv, extraEnv).Wait(timeout);
}

// The path of one of our built programs.
std::string BinPath(const std::string& program);

}  // namespace imagesaver::test
