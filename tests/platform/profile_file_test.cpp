// Profile files: reading rules, writes that keep every other byte, crash-safe and refused writes.
#include "platform/profile_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "support/temp_folder.h"

namespace imagesaver::platform {
namespace {

using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

// Only the names are kept, in a sorted set, so comparisons do not depend on the order the folder
// lists its entries.
std::set<std::string> FolderNames(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// Decimal takes an optional sign, and hexadecimal takes a 0x, 0X or $ prefix. Hex is read as a
// 32-bit pattern, so $FFFFFFFF is -1, while decimal must fit int32 itself. Trailing characters, a
// bare prefix or sign, inner spaces and the empty string all give nullopt.
TEST(ParseProfileIntegerTest, AcceptsDecimalAndHexadecimalForms) {
  struct Case {
    const char* text;
    std::optional<int32_t> expected;
  };
  const Case cases[] = {
      {"0", 0},
      {"42", 42},
      {"+7", 7},
      {"-12", -12},
      {"0xFF0000", 16711680},
      {"0XFF0000", 16711680},
      {"$FF0000", 16711680},
      {"$ff", 255},
      {"$FFFFFFFF", -1},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},
      {"$100000000", std::nullopt},
      {"yes", std::nullopt},
      {"", std::nullopt},
      {"12a", std::nullopt},
      {"$", std::nullopt},
      {"0x", std::nullopt},
      {"-", std::nullopt},
      {"1 2", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseProfileInteger(c.text), c.expected) << c.text;
}

// LF and CRLF lines are both read. Lines before the first header belong to no section, and a later
// header that differs only in case is ignored. Only a matching pair of quotes is stripped, so "x'
// stays as written.
TEST(ProfileFileTest, ReadsWithoutRegardToCaseTrimmedAndUnquoted) {
  TempFolder folder;
  const std::string path = folder / "s.002";
  WriteFile(path,
            "; comment\r\nstray=outside any section\r\n[Set]\r\n  ImageSize = 2  \r\nScrName=\"My Show\"\r\n"
            "Quote='x'\r\nHalf=\"x'\r\nnoequals line\r\nEmpty=\r\nDup=first\r\nDup=second\r\n"
            "[set]\r\nLater=in duplicate section\r\n[Caption]\nFontColor=$FF0000\nX=abc\n");
  const ProfileFile file(path);
  EXPECT_EQ(file.ReadInteger("SET", "imagesize", 0), 2);
  EXPECT_EQ(file.ReadString("Set", "ScrName", ""), "My Show");
  EXPECT_EQ(file.ReadString("Set", "Quote", ""), "x");
  EXPECT_EQ(file.ReadString("Set", "Half", ""), "\"x'");
  EXPECT_EQ(file.ReadString("Set", "Dup", ""), "first");
  EXPECT_EQ(file.ReadString("Set", "Later", "default"), "default");  // the first section of a name wins
  EXPECT_EQ(file.ReadString("Set", "stray", "default"), "default");
  EXPECT_EQ(file.ReadInteger("Caption", "FontColor", 0), 16711680);
  // "abc" is not an integer, so the fallback 10 comes back.
  EXPECT_EQ(file.ReadInteger("Caption", "X", 10), 10);
  EXPECT_TRUE(file.ValueExists("Set", "Empty"));
  EXPECT_FALSE(file.ValueExists("Set", "Missing"));
  // The listing keeps file order and repeats duplicates. It includes the empty-valued key but not
  // the line without "=".
  EXPECT_EQ(file.ReadSection("set"),
            (std::vector<std::string>{"ImageSize", "ScrName", "Quote", "Half", "Empty", "Dup", "Dup"}));
  EXPECT_TRUE(file.ReadSection("Nowhere").empty());
}

// Malformed lines read as the platform's profile service reads them (found by asking it the same queries).
TEST(ProfileFileTest, MalformedLinesReadAsThePlatformReadsThem) {
  struct Case {
    const char* content;
    const char* section;
    const char* key;  // nullptr: list the section's keys, each as <name>
    const char* expected;
  };
  const Case cases[] = {
      // A "[" without "]" is no header: it is skipped and the lines after it stay in the section before.
      {"[A]\nx=1\n[B\ny=2\n", "A", "y", "2"},
      {"[A]\nx=1\n[B\ny=2\n", "B", "y", "<d>"},
      {"[A]\nx=1\n[B\ny=2\n", "A", nullptr, "<x><y>"},
      {"[B\ny=2\n[C]\n", "B", "y", "<d>"},
      // Whatever follows the closing bracket is ignored.
      {"[A] ; note\nx=1\n", "A", "x", "1"},
      {"[A]tail\nx=1\n", "A", "x", "1"},
      // A line without "=" is a key without a value: not listed, read as the fallback, hiding a later one.
      {"[A]\nk\nk=5\nj=6\n", "A", "k", "<d>"},
      {"[A]\nk\nk=5\nj=6\n", "A", nullptr, "<k><j>"},
      // A key with an empty name ends the listing; reads of the keys after it still find them.
      {"[A]\nx=1\n=2\ny=3\n", "A", nullptr, "<x>"},
      {"[A]\nx=1\n = 2\ny=3\n", "A", "y", "3"},
      // Only ";" starts a comment.
      {"[A]\n#k=1\n;j=2\n", "A", nullptr, "<#k>"},
  };
  // Each case rewrites the same file and opens a fresh ProfileFile, so no case sees the previous
  // content.
  TempFolder folder;
  for (const Case& c : cases) {
    WriteFile(folder / "s", c.content);
    const ProfileFile file(folder / "s");
    std::string answer;
    if (c.key) {
      answer = file.ReadString(c.section, c.key, "<d>");
    } else {
      for (const auto& name : file.ReadSection(c.section)) answer += "<" + name + ">";
    }
    EXPECT_EQ(answer, c.expected) << c.content << " [" << c.section << "] " << (c.key ? c.key : "(list)");
  }
}

// The first "k" has no value, yet writing "K" replaces that line rather than the later k=5. The
// stored spelling of the key is kept.
TEST(ProfileFileTest, WritingAKeyWithoutValueGivesItOne) {
  TempFolder folder;
  WriteFile(folder / "s", "[A]\nk\nk=5\n");
  ProfileFile file(folder / "s");
  EXPECT_FALSE(file.ValueExists("A", "k"));
  ASSERT_TRUE(file.WriteString("A", "K", "7"));
  EXPECT_EQ(ReadFile(folder / "s"), "[A]\nk=7\nk=5\n");
}

// A flag is read as an integer: nonzero is true and zero is false. "yes" and an empty value are
// not integers, so the fallback is returned.
TEST(ProfileFileTest, BooleansAreIntegers) {
  TempFolder folder;
  WriteFile(folder / "s", "[Set]\nA=yes\nB=2\nC=0\nD=\n");
  const ProfileFile file(folder / "s");
  EXPECT_TRUE(file.ReadBool("Set", "A", true));
  EXPECT_FALSE(file.ReadBool("Set", "A", false));
  EXPECT_TRUE(file.ReadBool("Set", "B", false));
  EXPECT_FALSE(file.ReadBool("Set", "C", true));
  EXPECT_TRUE(file.ReadBool("Set", "D", true));
}

TEST(ProfileFileTest, ValuesAndKeyListingsAreLimited) {
  TempFolder folder;
  std::string content = "[Set]\nLong=" + std::string(5'000'000, 'v') + "\n[Many]\n";
  // 1638 keys of 9 characters take 16,380 bytes with their zeros; the next would pass the buffer.
  for (int i = 0; i < 1700; ++i) content += "key" + std::to_string(100000 + i) + "=1\n";
  WriteFile(folder / "s", content);
  const ProfileFile file(folder / "s");
  // A five-million-character value is cut to kMaxProfileValue characters, not refused.
  EXPECT_EQ(file.ReadString("Set", "Long", "").size(), kMaxProfileValue);
  EXPECT_EQ(file.ReadSection("Many").size(), 1638u);
}

TEST(ProfileFileTest, MissingOrBinaryFileReadsAsDefaults) {
  TempFolder folder;
  const ProfileFile missing(folder / "none");
  EXPECT_EQ(missing.ReadInteger("Set", "X", 7), 7);
  std::string binary;
  // Multiplying by the odd number 37 steps through all 256 byte values, so the file holds every
  // byte including zeros and line ends.
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 37) & 0xFF);
  WriteFile(folder / "bin", binary);
  const ProfileFile garbage(folder / "bin");
  EXPECT_EQ(garbage.ReadInteger("Set", "ImageSize", 3), 3);
}

// The changed key keeps its stored spelling and is written as key=value without spaces. A new key
// goes right after the section's last key, before the blank line. A new section goes at the end of
// the file. New lines use the file's CRLF endings.
TEST(ProfileFileTest, WritesKeepEveryOtherLineByteForByte) {
  TempFolder folder;
  const std::string path = folder / "s.002";
  const std::string head = "; builder comment\r\n\r\n[Set]\r\nImageSize = 0 \r\n";
  const std::string tail = "\r\n[Flash]\r\nFlashFile=a.swf\r\n;end\r\n[Web]\r\nUrl=http://x\r\n";
  WriteFile(path, head + "ScrName=Old\r\n" + tail);
  ProfileFile file(path);
  ASSERT_TRUE(file.WriteString("SET", "scrname", "New Name"));
  ASSERT_TRUE(file.WriteString("Set", "PlayMusic", "1"));
  ASSERT_TRUE(file.WriteString("Caption", "Position", "3"));
  EXPECT_EQ(ReadFile(path),
            head + "ScrName=New Name\r\nPlayMusic=1\r\n" + tail + "[Caption]\r\nPosition=3\r\n");
  EXPECT_EQ(ProfileFile(path).ReadString("Caption", "Position", ""), "3");
}

// A file that does not exist yet is written with CRLF line ends.
TEST(ProfileFileTest, FirstWriteCreatesTheFile) {
  TempFolder folder;
  const std::string path = folder / "new.002";
  ProfileFile file(path);
  ASSERT_TRUE(file.WriteInteger("Set", "ImageInterval", 5));
  EXPECT_EQ(ReadFile(path), "[Set]\r\nImageInterval=5\r\n");
}

// The missing line end is added, using the file's own LF style, so "A=1" and "B=2" do not merge.
TEST(ProfileFileTest, FileWithoutFinalLineEndGetsOneBeforeAppending) {
  TempFolder folder;
  const std::string path = folder / "s";
  WriteFile(path, "[Set]\nA=1");
  ProfileFile file(path);
  ASSERT_TRUE(file.WriteString("Set", "B", "2"));
  EXPECT_EQ(ReadFile(path), "[Set]\nA=1\nB=2\n");
}

// However the writer treats the line breaks, reading the file back must not show a section "Evil".
TEST(ProfileFileTest, LineBreaksInValuesCannotSplitTheFile) {
  TempFolder folder;
  const std::string path = folder / "s";
  ProfileFile file(path);
  ASSERT_TRUE(file.WriteString("Set", "Text", "one\r\n[Evil]\r\nx=1"));
  EXPECT_FALSE(ProfileFile(path).SectionExists("Evil"));
}

// The failed write also leaves the open object's own view at the old value.
TEST(ProfileFileTest, ReadOnlyFileIsRefusedAndUnchanged) {
  TempFolder folder;
  const std::string path = folder / "s";
  WriteFile(path, "[Set]\nA=1\n");
  chmod(path.c_str(), 0444);
  ProfileFile file(path);
  EXPECT_FALSE(file.WriteString("Set", "A", "2"));
  EXPECT_EQ(ReadFile(path), "[Set]\nA=1\n");
  EXPECT_EQ(file.ReadString("Set", "A", ""), "1");
}

// The folder's mode is put back before the checks so the file can be read and the folder removed.
// The single entry left must be the file itself.
TEST(ProfileFileTest, AFailedWriteLeavesTheOldFileWholeAndNoTemporaryBehind) {
  TempFolder folder;
  const std::string sub = folder / "locked";
  std::filesystem::create_directory(sub);
  const std::string path = sub + "/s";
  WriteFile(path, "[Set]\nA=1\n");
  ProfileFile file(path);
  chmod(sub.c_str(), 0555);  // no temporary file can be made beside it
  // root may still write into a read-only folder; then the write simply succeeds and stays whole.
  const bool written = file.WriteString("Set", "A", "2");
  chmod(sub.c_str(), 0755);
  EXPECT_EQ(ReadFile(path), written ? "[Set]\nA=2\n" : "[Set]\nA=1\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(sub), std::filesystem::directory_iterator()),
            1);
}

// The limit is set in a forked child so this process is not limited. SIGXFSZ is ignored so the
// oversized write fails with an error instead of killing the child. Exit code 0 means WriteString
// reported the failure.
TEST(ProfileFileTest, AWriteCutShortByAFullDiskLeavesTheOldFileWhole) {
  TempFolder folder;
  const std::string path = folder / "s";
  const std::string old = "[Set]\nA=1\n";
  WriteFile(path, old);
  ProfileFile file(path);
  // A file-size limit makes the write fail part-way, as a full disk would, even for root.
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{512, 512};
    setrlimit(RLIMIT_FSIZE, &limit);
    _exit(file.WriteString("Set", "A", std::string(4096, 'x')) ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the cut-short write reported success";
  EXPECT_EQ(ReadFile(path), old);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                          std::filesystem::directory_iterator()),
            1);
}

// Bytes of 0x80 and above, in both keys and values, are stored and returned unchanged, with no
// conversion.
TEST(ProfileFileTest, EightBitTextRoundTripsByteForByte) {
  TempFolder folder;
  const std::string path = folder / "s";
  WriteFile(path, "[Set]\nScrName=Caf\xE9\n\x80\xFF=\x93q\x94\n");
  ProfileFile file(path);
  EXPECT_EQ(file.ReadString("Set", "ScrName", ""), "Caf\xE9");
  EXPECT_EQ(file.ReadString("Set", "\x80\xFF", ""), "\x93q\x94");
  ASSERT_TRUE(file.WriteString("Set", "Author",
                               "Ren\xE9"
                               "e"));
  EXPECT_EQ(ReadFile(path),
            "[Set]\nScrName=Caf\xE9\n\x80\xFF=\x93q\x94\nAuthor=Ren\xE9"
            "e\n");
}

// The link must survive, so the save has to replace the file the link points to rather than the
// link.
TEST(ProfileFileTest, WritesThroughALinkKeepTheLink) {
  TempFolder folder;
  WriteFile(folder / "real", "[Set]\nA=1\n");
  std::filesystem::create_symlink(folder / "real", folder / "link");
  ProfileFile file(folder / "link");
  ASSERT_TRUE(file.WriteString("Set", "A", "2"));
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "link"));
  EXPECT_EQ(ReadFile(folder / "real"), "[Set]\nA=2\n");
}

// Only ".imagesaver-" plus six characters counts as a temporary. A link with such a name is kept
// and its target is untouched.
TEST(ProfileFileTest, ASaveRemovesTemporariesOfKilledSavesButNoLiveOnesOrOthers) {
  TempFolder folder;
  WriteFile(folder / "s", "[Set]\nA=1\n");
  WriteFile(folder / ".imagesaver-Stale1", "[Set]\nA=half");
  WriteFile(folder / ".imagesaver-Live01", "[Set]\nA=being written");
  WriteFile(folder / ".imagesaver-toolong", "not ours");
  WriteFile(folder / "picture.jpg", "not ours");
  std::filesystem::create_symlink(folder / "picture.jpg", folder / ".imagesaver-Link01");
  // A save still running holds the lock on its temporary.
  const int live = open((folder / ".imagesaver-Live01").c_str(), O_RDONLY | O_CLOEXEC);
  // flock locks belong to the open file description, so this lock blocks the save's own attempt to
  // lock the file even though both are in one process.
  ASSERT_EQ(flock(live, LOCK_EX), 0);

  ProfileFile file(folder / "s");
  ASSERT_TRUE(file.WriteString("Set", "A", "2"));
  close(live);
  EXPECT_EQ(FolderNames(folder.Path()),
            (std::set<std::string>{"s", ".imagesaver-Live01", ".imagesaver-toolong", "picture.jpg",
                                   ".imagesaver-Link01"}));
  EXPECT_EQ(ReadFile(folder / "picture.jpg"), "not ours");
  EXPECT_EQ(ReadFile(folder / "s"), "[Set]\nA=2\n");
}

// Children save in an endless loop and are killed after delays of 500 microseconds plus 150 per
// round. After each kill the file must still read with A present.
TEST(ProfileFileTest, SavesKilledAtAnyMomentLeaveTheFileWholeAndNothingBehind) {
  TempFolder folder;
  const std::string path = folder / "s";
  WriteFile(path, "[Set]\nA=0\n");
  for (int round = 0; round < 40; ++round) {
    const pid_t child = fork();
    if (child == 0) {
      ProfileFile file(path);
      // The 20000-character value makes each save long enough for a kill to land part-way through
      // writing.
      for (int i = 0;; ++i) file.WriteString("Set", "A", std::to_string(i) + std::string(20000, 'x'));
    }
    usleep(static_cast<useconds_t>(500 + round * 150));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    ASSERT_TRUE(ProfileFile(path).ValueExists("Set", "A")) << "torn after round " << round;
  }
  ProfileFile file(path);
  // A dead child holds no lock, so this save removes every temporary the killed children left,
  // leaving only the file.
  ASSERT_TRUE(file.WriteString("Set", "B", "1"));
  EXPECT_EQ(FolderNames(folder.Path()), std::set<std::string>{"s"});
}

// Writes inside a batch change only the in-memory content until the outermost EndUpdate. An inner
// EndUpdate returns true without touching the file.
TEST(ProfileFileTest, ABatchOfWritesIsSavedOnceAtItsEnd) {
  TempFolder folder;
  const std::string path = folder / "s";
  WriteFile(path, "[Set]\nA=1\n");
  ProfileFile file(path);
  file.BeginUpdate();
  file.BeginUpdate();  // batches nest: only the outermost end saves
  ASSERT_TRUE(file.WriteString("Set", "A", "2"));
  ASSERT_TRUE(file.WriteInteger("Caption", "Position", 3));
  EXPECT_EQ(file.ReadString("Set", "A", ""), "2");  // reads see the batch at once
  EXPECT_TRUE(file.EndUpdate());
  EXPECT_EQ(ReadFile(path), "[Set]\nA=1\n");
  EXPECT_TRUE(file.EndUpdate());
  EXPECT_EQ(ReadFile(path), "[Set]\nA=2\n[Caption]\nPosition=3\n");
  EXPECT_EQ(FolderNames(folder.Path()), std::set<std::string>{"s"});
}

// When the final save fails, EndUpdate returns false and both writes are dropped from memory as
// well, so reads show the file as it is.
TEST(ProfileFileTest, ABatchThatCannotBeSavedIsDroppedWhole) {
  TempFolder folder;
  const std::string path = folder / "s";
  WriteFile(path, "[Set]\nA=1\n");
  chmod(path.c_str(), 0444);
  ProfileFile file(path);
  file.BeginUpdate();
  file.WriteString("Set", "A", "2");
  file.WriteString("Set", "B", "3");
  EXPECT_FALSE(file.EndUpdate());
  EXPECT_EQ(ReadFile(path), "[Set]\nA=1\n");
  EXPECT_EQ(file.ReadString("Set", "A", ""), "1");
  EXPECT_FALSE(file.ValueExists("Set", "B"));
}

}  // namespace
}  // namespace imagesaver::platform
