// Media lists: entry resolution, enable flags, folder expansion and the shuffle.
#include "store/media_list.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/random.h"
#include "support/saver_fixture.h"

namespace imagesaver::store {
namespace {

using test::SaverFixture;
using test::WriteFile;

// The fixture points the registry's install folder at "install" inside the test folder, so entries
// that fall back to the install folder resolve there.
class MediaListTest : public ::testing::Test {
 protected:
  MediaListTest() { saver_.WriteRegistry("[Software\\Vorlaxsoft\\My Show]\n@=" + Install() + "\n"); }
  std::string Path(std::string_view name) const { return saver_.Folder() / name; }
  std::string Install() const { return Path("install"); }
  void Touch(std::string_view name) const { WriteFile(Path(name), "x"); }
  // Writes the lines as the [Pictures] section, loads the settings and returns the resolved list.
  TMediaList Pictures(const std::string& lines) {
    saver_.WriteSettings("[Pictures]\n" + lines);
    saver_.Load();
    ReadMediaList("Pictures", SaverSetting().Pictures);
    return SaverSetting().Pictures;
  }

  SaverFixture saver_;
};

TEST_F(MediaListTest, EnableFlagsLeaveOutDisabledEntries) {
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) Touch(name);
  // Flag 1, an empty flag and "no" all keep an entry. Only 0 leaves it out, and a missing file is
  // dropped as well.
  EXPECT_EQ(Pictures(Path("a.jpg") + "=1\n" + Path("b.jpg") + "=0\n" + Path("c.jpg") + "=\n" + Path("d.jpg") +
                     "=no\n" + Path("missing.jpg") + "=1\n"),
            (TMediaList{Path("a.jpg"), Path("c.jpg"), Path("d.jpg")}));
}

TEST_F(MediaListTest, FolderYieldsJpegThenGifThenBitmapsSortedWithoutCase) {
  // The expected order is all JPEGs, then GIFs, then bitmaps, each sorted ignoring case. Hidden
  // names are kept, while PNG files, subfolders and a folder named like a JPEG are not listed.
  for (const char* name : {"pics/Z.JPG", "pics/a.jpg", "pics/m.gif", "pics/b.bmp", "pics/.h.jpg",
                           "pics/n.png", "pics/sub/deep.jpg"}) {
    Touch(name);
  }
  std::filesystem::create_directories(Path("pics/folder.jpg"));
  const std::string folder = Path("pics/");
  EXPECT_EQ(Pictures(folder + "=1\n"), (TMediaList{folder + ".h.jpg", folder + "a.jpg", folder + "Z.JPG",
                                                   folder + "m.gif", folder + "b.bmp"}));
}

TEST_F(MediaListTest, PictureAddedEarlierIsNotAddedAgainByItsFolder) {
  Touch("pics/a.jpg");
  Touch("pics/b.jpg");
  // The same picture reached through a differently spelled folder counts as already listed.
  std::filesystem::create_directory_symlink(Path("pics"), Path("PICS"));
  const std::string folder = Path("pics/");
  // The picture listed through the PICS link is not repeated when the pics folder expands. The
  // folder listed twice adds its pictures once.
  EXPECT_EQ(Pictures(Path("PICS/a.jpg") + "=1\n" + folder + "=1\n" + folder + "=1\n"),
            (TMediaList{Path("PICS/a.jpg"), folder + "b.jpg"}));
}

TEST_F(MediaListTest, ResolvesEachEntryForm) {
  Touch("a.jpg");
  Touch("x=y.jpg");
  Touch("install/sample/sun.jpg");
  Touch("saver/moon.jpg");
  Touch("install/sample/pics");
  std::filesystem::create_directories(Path("fav"));
  struct Case {
    std::string entry;
    bool accepted;
    std::string resolved;
  };
  // Each case gives an entry, whether ResolveItem accepts it, and what it becomes. The (File) and
  // (URL) markers are stripped and (Resource) is kept. URLs pass without a check, and "**" stands
  // for "=". A Windows path that does not exist is looked up by its last name in the install
  // folder's sample folder, then in the data folder.
  const Case cases[] = {
      {Path("a.jpg"), true, Path("a.jpg")},
      {"(File) " + Path("a.jpg"), true, Path("a.jpg")},
      {"(URL) " + Path("a.jpg"), true, Path("a.jpg")},
      {"(Resource) " + Path("a.jpg"), true, "(Resource) " + Path("a.jpg")},
      {"(External) " + Path("none.jpg"), false, ""},
      {"(URL) http://example.invalid/p.jpg", true, "http://example.invalid/p.jpg"},
      {"ftp://host/p.jpg", true, "ftp://host/p.jpg"},
      {"(Favorites) " + Path("fav/"), true, Path("fav/")},
      {"(Favorites) " + Path("nofav/"), false, ""},
      {Path("x**y.jpg"), true, Path("x=y.jpg")},
      {"D:\\old\\sun.jpg", true, Install() + "/sample/sun.jpg"},
      {"D:\\old\\moon.jpg", true, saver_.DataFolder() + "moon.jpg"},
      {"C:\\gone\\star.jpg", false, ""},
      {"C:\\pics", true, Install() + "/sample/pics"},  // a folder without "\" resolves only as a file
      {"C:\\nowhere\\", false, ""},
      {"(file) " + Path("a.jpg"), false, ""},  // markers are case-sensitive
      {"", false, ""},
  };
  saver_.Load();
  for (const Case& c : cases) {
    std::string entry = c.entry;
    // ResolveItem rewrites the entry in place and returns whether it is kept.
    EXPECT_EQ(ResolveItem(entry), c.accepted) << c.entry;
    if (c.accepted) {
      EXPECT_EQ(entry, c.resolved) << c.entry;
    }
  }
}

TEST_F(MediaListTest, MusicFoldersStayUnexpandedAndMissingSectionsAreEmpty) {
  Touch("tunes/a.mp3");
  saver_.WriteSettings("[Music]\n" + Path("tunes/") + "=1\n[Pictures]\n");
  saver_.Load();
  // Music folders are listed as they are, not expanded into files.
  ReadMediaList("Music", SaverSetting().Music);
  EXPECT_EQ(SaverSetting().Music, (TMediaList{Path("tunes/")}));
  ReadMediaList("Pictures", SaverSetting().Pictures);
  EXPECT_TRUE(SaverSetting().Pictures.empty());
  // A section that is absent gives an empty list.
  ReadMediaList("NoSuchSection", SaverSetting().Pictures);
  EXPECT_TRUE(SaverSetting().Pictures.empty());
}

TEST(ShuffleListTest, KeepsEveryEntryAndReachesEveryOrder) {
  std::map<TMediaList, int> seen;
  for (int i = 0; i < 600; ++i) {
    // 600 shuffles of a list holding a duplicate must keep the same entries and reach every
    // distinct order.
    TMediaList list{"a", "b", "c", "a"};
    ShuffleList(list);
    ASSERT_EQ(std::multiset<std::string>(list.begin(), list.end()),
              (std::multiset<std::string>{"a", "a", "b", "c"}));
    ++seen[list];
  }
  EXPECT_EQ(seen.size(), 12u);  // 4! / 2! distinct orders
  TMediaList empty;
  // An empty list is shuffled without error and stays empty.
  ShuffleList(empty);
  EXPECT_TRUE(empty.empty());
}

}  // namespace
}  // namespace imagesaver::store
