// Test support under test: the servers and programs an end-to-end test starts end with the test, even when
// the test process crashes.
#include "support/xvfb_session.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/process.h"

namespace imagesaver::test {
namespace {

// Running and not yet a zombie waiting to be reaped.
bool Alive(pid_t process) {
  std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const auto close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

// Run in a child test process by the test below: starts a server and a program that would run for ten
// minutes, prints their process ids and dies without running any destructor.
TEST(XvfbSessionTest, DISABLED_CrashingTest) {
  if (!std::getenv("IMAGESAVER_CRASHING_TEST")) GTEST_SKIP();
  XvfbSession session;
  const pid_t program = session.Launch({"sleep", "600"});
  std::printf("pids %d %d\n", session.ServerProcess(), program);
  std::fflush(stdout);
  std::abort();
}

TEST(XvfbSessionTest, ServerAndProgramsEndWhenTheTestCrashes) {
  if (!ProgramAvailable("Xvfb")) GTEST_SKIP() << "needs Xvfb";
  const std::string self = std::filesystem::read_symlink("/proc/self/exe");
  const ProcessResult crashed = RunProcess(
      {self, "--gtest_also_run_disabled_tests", "--gtest_filter=XvfbSessionTest.DISABLED_CrashingTest"},
      {{"IMAGESAVER_CRASHING_TEST", "1"}});
  std::istringstream printed(crashed.out.substr(std::min(crashed.out.find("pids "), crashed.out.size())));
  std::string word;
  pid_t server = 0, program = 0;
  printed >> word >> server >> program;
  ASSERT_GT(server, 0) << crashed.out << crashed.err;
  ASSERT_GT(program, 0) << crashed.out << crashed.err;
  for (int i = 0; i < 300 && (Alive(server) || Alive(program)); ++i) std::this_thread::sleep_for(10ms);
  const bool serverLeft = Alive(server), programLeft = Alive(program);
  if (serverLeft) kill(server, SIGKILL);
  if (programLeft) kill(program, SIGKILL);
  EXPECT_FALSE(serverLeft);
  EXPECT_FALSE(programLeft);
}

}  // namespace
}  // namespace imagesaver::test
