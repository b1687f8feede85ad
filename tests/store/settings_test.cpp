// The settings store: locating the saver's files, reading every key with its rules, saving it back.
#include "store/settings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/saver_fixture.h"

namespace imagesaver::store {
namespace {

using test::ReadFile;
using test::SaverFixture;
using test::WriteFile;

TEST(LocateFilesTest, DerivesFoldersFromTheProgramPath) {
  // The program is placed as "My Show.scr". The saver name is its bare name, and the settings file
  // is that name with ".002" in the data folder.
  SaverFixture saver("My Show.scr");
  saver.Load();
  const auto& paths = ShellPaths();
  EXPECT_EQ(paths.DataFolder, saver.DataFolder());
  EXPECT_EQ(paths.SaverName, "My Show");
  EXPECT_EQ(paths.SettingsFile, saver.DataFolder() + "My Show.002");
  // The temp image path has no extension.
  EXPECT_EQ(paths.TempImageFile, saver.DataFolder() + "tempimagefile");
  EXPECT_EQ(paths.InstallFolder, saver.Folder() / "programs/vorlax/Screensaver/");

  // Once a "Screensaver Pro" program folder exists, Load picks it as the install folder over the
  // plain one.
  std::filesystem::create_directories(saver.Folder() / "programs/vorlax/Screensaver Pro");
  saver.Load();
  EXPECT_EQ(ShellPaths().InstallFolder, saver.Folder() / "programs/vorlax/Screensaver Pro/");
}

TEST(LocateFilesTest, InstallFolderComesFromTheRegistry) {
  struct Case {
    const char* registry;
    std::string expected;  // empty: the default program folder
  };
  // The saver's own key wins, matched regardless of case and of a leading backslash. Otherwise the
  // fallback key is used, and keys of other savers are ignored. A "/" is always appended to the
  // value.
  const Case cases[] = {
      {"[Software\\Vorlaxsoft\\My Show]\n@=D:\\Art\n", "D:\\Art/"},
      {"[\\Software\\Vorlaxsoft\\my show]\n@=D:\\Art\\\n", "D:\\Art\\/"},  // the separator is added even so
      {"[Software\\Vorlaxsoft\\VorlaPro]\n@=/srv/pro\n", "/srv/pro/"},
      {"[Software\\Vorlaxsoft\\My Show]\n@=/srv/own\n[Software\\Vorlaxsoft\\VorlaPro]\n@=/srv/pro\n",
       "/srv/own/"},
      // An empty value of the saver's own key gives the default folder without looking at VorlaPro.
      {"[Software\\Vorlaxsoft\\My Show]\n@=\n[Software\\Vorlaxsoft\\VorlaPro]\n@=/srv/pro\n", ""},
      {"[Software\\Vorlaxsoft\\Other]\n@=/srv/other\n", ""},
  };
  for (const Case& c : cases) {
    SaverFixture saver("My Show.scr");
    saver.WriteRegistry(c.registry);
    saver.Load();
    const std::string expected =
        c.expected.empty() ? saver.Folder() / "programs/vorlax/Screensaver/" : c.expected;
    EXPECT_EQ(ShellPaths().InstallFolder, expected) << c.registry;
  }
}

TEST(LoadSettingsTest, MissingFileGivesEveryDefault) {
  SaverFixture saver;
  saver.Load();
  const TSaverSetting& s = SaverSetting();
  // These are the defaults when no settings file exists.
  EXPECT_EQ(s.ImageSequence, 1);
  EXPECT_EQ(s.ImageInterval, 3);
  EXPECT_EQ(s.EffectSpeed2, 3);
  EXPECT_TRUE(s.PlayMusic);
  EXPECT_TRUE(s.MousePress);
  EXPECT_EQ(s.ScrName, "Screensaver Setting");
  EXPECT_EQ(s.Build_BannerImage, "vorlaxbanner.jpg");
  EXPECT_EQ(s.FontName, "MS Sans Serif");
  EXPECT_EQ(s.FontColor, 16777215);
  EXPECT_EQ(s.X, 10);
  EXPECT_EQ(s.WebMaxInterval, 15);
  EXPECT_EQ(s.Back_Image_Path, ShellPaths().InstallFolder + "background/");
  EXPECT_EQ(s.Effects, ParseEffectSet(kDefaultUseEffects));
  // The default effect set holds 105 effects.
  EXPECT_EQ(s.Effects.count(), 105u);
}

TEST(LoadSettingsTest, AppliesTheReadingRulesOfEachKey) {
  struct Case {
    const char* lines;  // lines of section [Set] or, after a "[Caption]" line, of that section
    std::string (*actual)(const TSaverSetting&);
    std::string expected;
  };
  const auto imageSize = [](const TSaverSetting& s) { return std::to_string(s.ImageSize); };
  const auto fontColor = [](const TSaverSetting& s) { return std::to_string(s.FontColor); };
  const auto playMusic = [](const TSaverSetting& s) { return std::to_string(s.PlayMusic); };
  const auto position = [](const TSaverSetting& s) { return std::to_string(static_cast<int>(s.Position)); };
  const auto effects = [](const TSaverSetting& s) { return FormatEffectSet(s.Effects); };
  const auto background = [](const TSaverSetting& s) { return s.Back_Image_Filename; };
  // ImageSize keeps only its low byte: 257 gives 1, -1 gives 255, and text gives 0. FontColor
  // accepts "0x" and "$" hex. PlayMusic is true for "yes" or any nonzero number. A Position
  // outside 0..5 gives 0. In useeffects only items followed by a comma count, 0 and 151 are
  // rejected, "$A" is 10 and "+3" is 3, "0x4" and "5 " are dropped, and the result comes back
  // sorted.
  const Case cases[] = {
      {"ImageSize=257", imageSize, "1"},
      {"ImageSize=-1", imageSize, "255"},
      {"ImageSize=two", imageSize, "0"},
      {"[Caption]\nFontColor=0xFF0000", fontColor, "16711680"},
      {"[Caption]\nFontColor=$FF0000", fontColor, "16711680"},
      {"PlayMusic=yes", playMusic, "1"},
      {"PlayMusic=2", playMusic, "1"},
      {"PlayMusic=0", playMusic, "0"},
      {"[Caption]\nPosition=7", position, "0"},
      {"[Caption]\nPosition=5", position, "5"},
      {"[Caption]\nPosition=-1", position, "0"},
      {"useeffects=5,6", effects, "5"},
      {"useeffects=5,6,", effects, "5,6"},
      {"useeffects=0,151,x,", effects, ""},
      {"useeffects=$A,+3,0x4,5 ,", effects, "3,10"},
      {"useeffects=", effects, ""},
      {"Back_Image_Filename=C:\\bg\\tile.jpg", background, "C:\\bg\\tile.jpg"},
      {"Back_Image_Filename=/srv/tile.jpg", background, "/srv/tile.jpg"},
      {"Back_Image_Filename=", background, ""},
  };
  // Each case gets a fresh fixture, so earlier cases leave no values behind.
  for (const Case& c : cases) {
    SaverFixture saver;
    saver.WriteSettings(std::string("[Set]\n") + c.lines + "\n");
    saver.Load();
    EXPECT_EQ(c.actual(SaverSetting()), c.expected) << c.lines;
  }
}

TEST(LoadSettingsTest, RelativeBackgroundAndLicenseComeFromTheInstallFolder) {
  SaverFixture saver;
  // The install folder is set to "media". A relative background name is prefixed with it
  // unchanged, backslash included.
  saver.WriteRegistry("[Software\\Vorlaxsoft\\My Show]\n@=" + (saver.Folder() / "media") + "\n");
  saver.WriteSettings("[Set]\nBack_Image_Filename=background\\tile.jpg\n");
  WriteFile(saver.Folder() / "media/licensetext.txt", "Line one\nLine two");
  saver.Load();
  EXPECT_EQ(SaverSetting().Back_Image_Filename, saver.Folder() / "media/background\\tile.jpg");
  // With no Build_LicenseText key, the text comes from licensetext.txt in the install folder, with
  // each line ending in CRLF.
  EXPECT_EQ(SaverSetting().Build_LicenseText, "Line one\r\nLine two\r\n");

  // A Build_LicenseText value in the settings is used as it is, instead of the file.
  saver.WriteSettings("[Set]\nBuild_LicenseText=Own text\n");
  saver.Load();
  EXPECT_EQ(SaverSetting().Build_LicenseText, "Own text");
}

TEST(LoadSettingsTest, BadFilesGiveDefaultsAndStayUntouched) {
  std::string binary;
  // 64 KiB of bytes from a fixed formula stand for a binary file.
  for (int i = 0; i < 65536; ++i) binary += static_cast<char>((i * 131) % 251);
  // Every one of these contents must give the default interval of 3.
  const std::string contents[] = {
      "",
      binary,
      "[Set]\nImageInterval\n=5\n" + std::string(3'000'000, 'x') + "\nImageInterval=9\n[Set\nImageInterval=1",
      "ImageInterval=8\n[Set]\n[Set]\nImageInterval=7\n",
  };
  // In the third, the line "ImageInterval" without "=" hides the later value, as the platform reads it.
  const int32_t expected[] = {3, 3, 3, 3};
  for (std::size_t i = 0; i < std::size(contents); ++i) {
    SaverFixture saver;
    saver.WriteSettings(contents[i]);
    saver.Load();
    EXPECT_EQ(SaverSetting().ImageInterval, expected[i]) << i;
    // Loading never changes the file, whatever it holds.
    EXPECT_EQ(ReadFile(saver.SettingsPath()), contents[i]);
  }
}

TEST(SaveSettingsTest, WritesEveryKeyAndKeepsForeignLinesByteForByte) {
  SaverFixture saver;
  // These lines belong to no key the saver writes. With their CRLF endings, spaces and comment,
  // they must survive the save byte for byte.
  const std::string foreign = "; built by the builder\r\n[Flash]\r\nFile = movie.swf ; note\r\n\r\n";
  saver.WriteSettings(
      foreign +
      "[Set]\r\nuseeffects=5,6,\r\nAuthor=Ann\r\nImageSize=2\r\n\r\n[Web]\r\nUrl=http://x/?a=b\r\n");
  saver.Load();
  auto& s = SaverSetting();
  // ImageInterval and Position are written back. Author, Website and the effect set are not, so
  // the file keeps their old lines.
  s.ImageInterval = 9;
  s.Author = "Someone else";
  s.Website = "changed";
  s.Effects.reset();
  s.Position = TCaptionPosition::ScreenTop;
  ASSERT_TRUE(SaveSettings());

  const std::string text = ReadFile(saver.SettingsPath());
  // The existing [Set] lines stay first and unchanged.
  EXPECT_TRUE(text.starts_with(foreign + "[Set]\r\nuseeffects=5,6,\r\nAuthor=Ann\r\nImageSize=2\r\n"));
  // The blank line and the [Web] section follow unchanged.
  EXPECT_NE(text.find("\r\n\r\n[Web]\r\nUrl=http://x/?a=b\r\n"), std::string::npos);
  const platform::ProfileFile file(saver.SettingsPath());
  EXPECT_EQ(file.ReadString("Set", "ImageInterval", ""), "9");
  // Keys missing from the file are written with their defaults, e.g. FlashSequence 0 and
  // WebMaxInterval 15.
  EXPECT_EQ(file.ReadString("Set", "FlashSequence", ""), "0");
  EXPECT_EQ(file.ReadString("Set", "WebMaxInterval", ""), "15");
  // ScreenTop is stored as 4.
  EXPECT_EQ(file.ReadString("Caption", "Position", ""), "4");
  EXPECT_EQ(file.ReadString("Caption", "FontName", ""), "MS Sans Serif");
  EXPECT_FALSE(file.ValueExists("Set", "Website"));
  EXPECT_FALSE(file.ValueExists("Set", "ScrEmail"));

  // Read back, the saved values return; the keys never written keep what the file held.
  saver.Load();
  EXPECT_EQ(SaverSetting().ImageInterval, 9);
  EXPECT_EQ(SaverSetting().Position, TCaptionPosition::ScreenTop);
  EXPECT_EQ(SaverSetting().Author, "Ann");
  EXPECT_EQ(FormatEffectSet(SaverSetting().Effects), "5,6");
}

TEST(SaveSettingsTest, LongOrMultiLineLicenseTextIsSavedEmpty) {
  struct Case {
    std::string text;
    std::string saved;
  };
  const Case cases[] = {
      {std::string(1999, 'a'), std::string(1999, 'a')},
      {std::string(2000, 'a'), ""},
      {"Line one\r\nLine two\r\n", ""},
  };
  for (const Case& c : cases) {
    SaverFixture saver;
    saver.Load();
    SaverSetting().Build_LicenseText = c.text;
    ASSERT_TRUE(SaveSettings());
    EXPECT_EQ(platform::ProfileFile(saver.SettingsPath()).ReadString("Set", "Build_LicenseText", "?"),
              c.saved);
  }
}

TEST(SaveSettingsTest, ReadOnlyFileStopsQuietlyAndStaysUnchanged) {
  SaverFixture saver;
  saver.WriteSettings("[Set]\nImageInterval=4\n");
  // With the file read-only, SaveSettings returns false and the content stays as it was.
  chmod(saver.SettingsPath().c_str(), 0444);
  saver.Load();
  SaverSetting().ImageInterval = 8;
  EXPECT_FALSE(SaveSettings());
  EXPECT_EQ(ReadFile(saver.SettingsPath()), "[Set]\nImageInterval=4\n");
}

TEST(SaveSettingsTest, ASaveKilledAtAnyMomentLeavesAllOldKeysOrAllNewOnes) {
  SaverFixture saver;
  saver.Load();
  // A first save writes the defaults, so a child killed before its own first save leaves interval
  // 3 and no author.
  ASSERT_TRUE(SaveSettings());
  for (int round = 0; round < 30; ++round) {
    // The child saves in an endless loop until it is killed. The kill comes 0.3 ms later in each
    // round, so it lands at different points of a save.
    const pid_t child = fork();
    if (child == 0) {
      // Saves that alternate between two whole sets of values.
      for (int i = 0;; ++i) {
        SaverSetting().ImageInterval = i % 2 ? 5 : 9;
        SaverSetting().BuildAuthor = i % 2 ? "five" : "nine";
        SaveSettings();
      }
    }
    usleep(static_cast<useconds_t>(1000 + round * 300));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    // The file must hold both values of one set, never one from each.
    const platform::ProfileFile file(saver.SettingsPath());
    const std::string interval = file.ReadString("Set", "ImageInterval", "");
    const std::string author = file.ReadString("Set", "BuildAuthor", "");
    EXPECT_TRUE((interval == "5" && author == "five") || (interval == "9" && author == "nine") ||
                (interval == "3" && author.empty()))
        << "round " << round << ": " << interval << " with " << author;
  }
}

TEST(SettingsHelpersTest, ExtractBareName) {
  // The folder goes, whether it ends in a backslash, a slash or a drive colon. A dot in a folder
  // name is not taken as an extension, and a name that starts with a dot gives an empty result.
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\Savers\\My Show.scr", "My Show"},
      {"/home/ann/My Show", "My Show"},
      {"a.jpg.jpg", "a"},
      {"C:sun.jpg", "sun"},
      {"archive.tar.gz", "archive.tar"},
      {"dir.d/file", "file"},
      {".hidden", ""},
      {"", ""},
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(ExtractBareName(path), name) << path;
}

TEST(SettingsHelpersTest, ReadTextFileEndsEveryLineWithCrLf) {
  test::TempFolder folder;
  WriteFile(folder / "t.txt", "one\ntwo\r\n\nthree");
  // Lines may end in LF or CRLF. Every line, including a last one without an ending, comes back
  // ending in CRLF, and a missing file gives an empty string.
  EXPECT_EQ(ReadTextFile(folder / "t.txt"), "one\r\ntwo\r\n\r\nthree\r\n");
  EXPECT_EQ(ReadTextFile(folder / "missing.txt"), "");
}

TEST(SettingsHelpersTest, ShellDisplayNameIsTheFilesOwnName) {
  test::TempFolder folder;
  WriteFile(folder / "My Show.scr", "");
  EXPECT_EQ(ShellDisplayName(folder / "My Show.scr"), "My Show.scr");
  // For a file that does not exist, the path comes back whole.
  EXPECT_EQ(ShellDisplayName(folder / "MYSHOW~1.SCR"), folder / "MYSHOW~1.SCR");
}

}  // namespace
}  // namespace imagesaver::store
