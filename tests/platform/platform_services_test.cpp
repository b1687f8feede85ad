// Platform services: program path, library names and search, text conversion, paths.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/paths.h"
#include "platform/program_path.h"
#include "platform/shared_library.h"
#include "platform/text.h"
#include "support/temp_folder.h"

namespace imagesaver::platform {
namespace {

using test::ScopedEnv;
using test::TempFolder;
using test::WriteFile;

// The executable bin/imagesaver gets a link named "My Show", and PATH starts with a folder that
// does not exist, so a bare name is found only by searching past that entry. An empty name gives
// the fallback that every unresolvable name returns.
TEST(ProgramPathTest, ResolvesArgvZeroWithoutFollowingLinks) {
  TempFolder folder;
  const std::string program = folder / "bin/imagesaver";
  WriteFile(program, "#!/bin/sh\n");
  chmod(program.c_str(), 0755);
  std::filesystem::create_symlink(program, folder / "bin/My Show");
  ScopedEnv path("PATH", "/nonexistent:" + (folder / "bin"));
  const std::string self = ResolveProgramPath("");

  // An absolute path comes back as given, link not followed. A bare name comes back as the PATH
  // folder joined with the name. A name that is not on PATH, or a path that does not exist, falls
  // back to the running test program itself.
  EXPECT_EQ(ResolveProgramPath(folder / "bin/My Show"), folder / "bin/My Show");
  EXPECT_EQ(ResolveProgramPath("My Show"), folder / "bin/My Show");
  EXPECT_EQ(ResolveProgramPath("missing"), self);
  EXPECT_EQ(ResolveProgramPath(folder / "nowhere/x"), self);
  EXPECT_NE(self.find("imagesaver_tests"), std::string::npos);

  // A relative path with a slash is joined to the working folder without removing its "./". These
  // checks use EXPECT, not ASSERT, so a failure cannot skip restoring the working folder for later
  // tests.
  const std::string cwd = std::filesystem::current_path();
  std::filesystem::current_path(folder.Path());
  EXPECT_EQ(ResolveProgramPath("./bin/My Show"), folder / "./bin/My Show");
  std::filesystem::current_path(cwd);
}

TEST(SharedLibraryTest, MapsWindowsNamesToSharedObjects) {
  // The extension is dropped, the name is lower-cased and given "lib" and ".so", and the folder
  // part keeps its case. Backslashes become slashes. A name already ending in ".so" is unchanged,
  // and a name without an extension still gets the prefix.
  const std::pair<const char*, const char*> cases[] = {
      {"MPR.DLL", "libmpr.so"},
      {"PASSWORD.CPL", "libpassword.so"},
      {"mpegdll.dll", "libmpegdll.so"},
      {"/usr/lib/x/MPR.DLL", "/usr/lib/x/libmpr.so"},
      {"C:\\Windows\\System\\MPR.DLL", "C:/Windows/System/libmpr.so"},
      {"libz.so", "libz.so"},
      {"NOEXT", "libnoext.so"},
  };
  for (const auto& [windows, platform] : cases) EXPECT_EQ(SharedObjectName(windows), platform) << windows;
}

// A library loads from a full path, or by bare name from the folder of the program path, which is
// set here and then put back. A failed load leaves every symbol lookup null.
TEST(SharedLibraryTest, LoadsByPathOrFromTheProgramFolderAndFindsExports) {
  const std::string system = IMAGESAVER_TEST_SYSTEM_DIR;
  SharedLibrary byPath;
  ASSERT_TRUE(byPath.Load(system + "/MPR.DLL"));
  EXPECT_NE(byPath.Symbol("PwdChangePasswordA"), nullptr);
  EXPECT_EQ(byPath.Symbol("NoSuchExport"), nullptr);

  const std::string program = ProgramFilePath();
  SetProgramFilePath(system + "/saver");
  SharedLibrary beside;
  EXPECT_TRUE(beside.Load("MPR.DLL"));
  SetProgramFilePath(program);

  SharedLibrary missing;
  EXPECT_FALSE(missing.Load("/nonexistent/MPR.DLL"));
  EXPECT_EQ(missing.Symbol("PwdChangePasswordA"), nullptr);
}

// Single bytes become their multi-byte UTF-8 forms, and ASCII passes through unchanged. 0x81 has
// no character in code page 1252, so it becomes the replacement character U+FFFD.
TEST(TextTest, Cp1252BecomesUtf8ForDisplay) {
  EXPECT_EQ(Cp1252ToUtf8("Caf\xE9 \x80 \x93q\x94 plain"),
            "Caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D plain");
  EXPECT_EQ(Cp1252ToUtf8("\x81"), "\xEF\xBF\xBD");
}

// Backslash and slash both split, and the folder part keeps its trailing separator; a name without
// a separator has an empty folder part. A drive colon also ends the folder, so "C:z.jpg" gives
// "z.jpg".
TEST(PathsTest, SplitsStoredPathsAtEitherSeparator) {
  EXPECT_EQ(FolderPart("C:\\Savers\\My Show.scr"), "C:\\Savers\\");
  EXPECT_EQ(FolderPart("/home/a/b.jpg"), "/home/a/");
  EXPECT_EQ(FolderPart("b.jpg"), "");
  EXPECT_EQ(FileNamePart("C:\\x/y\\z.jpg"), "z.jpg");
  EXPECT_EQ(FileNamePart("C:z.jpg"), "z.jpg");
  EXPECT_EQ(NativePath("a\\b/c"), "a/b/c");
}

// Only a dot in the last path component counts, so dots in "a.b" and "x.d" are ignored. A file
// without a dot gives an empty string.
TEST(PathsTest, UpperExtension) {
  EXPECT_EQ(platform::UpperExtension("C:\\a.b\\pic.jpeg"), ".JPEG");
  EXPECT_EQ(platform::UpperExtension("/x/y.Gif"), ".GIF");
  EXPECT_EQ(platform::UpperExtension("/x.d/noext"), "");
}

// The runtime folder is taken only when it is a real folder of this user closed to everyone else;
// otherwise the process makes a folder of its own under the system's temp folder.
TEST(PathsTest, PrivateTempFolderIsClosedToOthers) {
  // Four candidate runtime folders: mode 0700, mode 0777, a link to the 0700 folder, and one that
  // does not exist.
  TempFolder folder;
  std::filesystem::create_directories(folder / "private");
  std::filesystem::permissions(folder / "private", std::filesystem::perms::owner_all);
  std::filesystem::create_directories(folder / "open");
  std::filesystem::permissions(folder / "open", std::filesystem::perms::all);
  std::filesystem::create_directory_symlink(folder / "private", folder / "link");
  std::filesystem::create_directories(folder / "tmp");
  // TMPDIR points into the test folder, so the fallback folders are made there rather than in the
  // system temp folder.
  ScopedEnv tmp("TMPDIR", folder / "tmp");
  const std::pair<std::string, bool> cases[] = {{folder / "private", true},
                                                {folder / "open", false},
                                                {folder / "link", false},
                                                {folder / "gone", false}};
  for (const auto& [runtime, taken] : cases) {
    ScopedEnv env("XDG_RUNTIME_DIR", runtime);
    const std::string chosen = PrivateTempFolder();
    if (taken) {
      EXPECT_EQ(chosen, runtime + "/");
      continue;
    }
    // lstat is used, not stat, so a link cannot pass as the made folder. The mode must be exactly
    // 0700.
    ASSERT_NE(chosen.find("/imagesaver-"), std::string::npos) << runtime << " gave " << chosen;
    struct stat info {};
    ASSERT_EQ(lstat(chosen.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u) << runtime;
  }
}

}  // namespace
}  // namespace imagesaver::platform
