// The saver program end to end: the change-password mode with a recording password library, and the
// single-instance guard with two real copies.
#include <gtest/gtest.h>
#include <signal.h>

#include <thread>

#include "support/process.h"
#include "support/temp_folder.h"

namespace imagesaver::test {
namespace {

// Each test gets a private runtime folder and a saver link named "Test Show" to the built program,
// so the single-instance lock and the settings stay per test.
class SaverProgramTest : public ::testing::Test {
 protected:
  SaverProgramTest() {
    std::filesystem::create_directories(folder_ / "runtime");
    std::filesystem::permissions(folder_ / "runtime", std::filesystem::perms::owner_all);
    std::filesystem::create_directories(folder_ / "saver");
    std::filesystem::create_symlink(BinPath("imagesaver"), Saver());
  }
  std::string Saver() const { return folder_ / "saver/Test Show"; }
  std::string Record() const { return folder_ / "record.txt"; }
  // The MPR_ variables reach the recording password library under IMAGESAVER_SYSTEM_DIR; the tests
  // pass "20000" where the first copy must still be running while others start. An empty DISPLAY
  // keeps every copy off any X server.
  Environment Env(const std::string& sleepMs = "") const {
    return {{"XDG_RUNTIME_DIR", folder_ / "runtime"},
            {"XDG_CONFIG_HOME", folder_ / "config"},
            {"IMAGESAVER_SYSTEM_DIR", IMAGESAVER_TEST_SYSTEM_DIR},
            {"MPR_RECORD_FILE", Record()},
            {"MPR_SLEEP_MS", sleepMs},
            {"DISPLAY", ""}};
  }
  // Polls every 10 ms, at most 500 times (about 5 s), until the record has content; on timeout it
  // returns quietly and the next assertion reports it.
  void WaitForRecord() const {
    for (int i = 0; i < 500 && ReadFile(Record()).empty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

  TempFolder folder_;
};

TEST_F(SaverProgramTest, ChangePasswordCallsTheSystemLibraryOnlyWithAParentWindow) {
  struct Case {
    std::vector<std::string> arguments;
    std::string record;
  };
  // "$4D2" is 1234 in hex, so both spellings record the same call; a handle of 0 or one that is no
  // number records nothing.
  const Case cases[] = {
      {{"/a", "1234"}, "SCRSAVE 1234 0 0\n"},
      {{"-A", "$4D2"}, "SCRSAVE 1234 0 0\n"},
      {{"/a", "0"}, ""},
      {{"/a", "xyz"}, ""},
  };
  for (const Case& c : cases) {
    // Removing the record first means an empty read shows that this case made no call.
    std::filesystem::remove(Record());
    std::vector<std::string> argv{Saver()};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    const ProcessResult result = RunProcess(argv, Env());
    EXPECT_EQ(result.exitCode, 0) << c.arguments[0];
    EXPECT_EQ(ReadFile(Record()), c.record)
        << c.arguments[0] << " " << (c.arguments.size() > 1 ? c.arguments[1] : "");
    EXPECT_EQ(result.out + result.err, "");
  }
}

TEST_F(SaverProgramTest, MissingPasswordLibraryIsSilent) {
  Environment env = Env();
  // That folder is never created, so no password library is found.
  env["IMAGESAVER_SYSTEM_DIR"] = folder_ / "empty-system";
  const ProcessResult result = RunProcess({Saver(), "/a", "1234"}, env);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out + result.err, "");
}

TEST_F(SaverProgramTest, SecondCopyEndsAtOnceWhateverItsArguments) {
  ChildProcess first({Saver(), "/a", "1"}, Env("20000"));
  // The second copies start only once the first has reached the library and so holds the lock.
  WaitForRecord();
  ASSERT_EQ(ReadFile(Record()), "SCRSAVE 1 0 0\n");
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"/a", "2"}, {"/s"}, {"/c"}, {}, {"/p", "5"}}) {
    std::vector<std::string> argv{Saver()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // A copy that does not end at once runs into this 10 s limit instead of waiting on the first.
    const ProcessResult second = RunProcess(argv, Env(), std::chrono::seconds(10));
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.out + second.err, "");
    EXPECT_TRUE(first.Running());
  }
  EXPECT_EQ(ReadFile(Record()), "SCRSAVE 1 0 0\n");  // no second copy reached the password library
}

TEST_F(SaverProgramTest, ACrashedCopyDoesNotBlockTheNextStart) {
  {
    ChildProcess first({Saver(), "/a", "1"}, Env("20000"));
    WaitForRecord();
    ASSERT_TRUE(first.Running());
  }  // killed with SIGKILL here
  // Only the third run's call may now appear in the record.
  std::filesystem::remove(Record());
  EXPECT_EQ(RunProcess({Saver(), "/a", "3"}, Env()).exitCode, 0);
  EXPECT_EQ(ReadFile(Record()), "SCRSAVE 3 0 0\n");
}

}  // namespace
}  // namespace imagesaver::test
