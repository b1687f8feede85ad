// The settings store: the saver's folders and settings file, and one global record with every setting.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/profile_file.h"
#include "raster/colour.h"
#include "store/setting_values.h"

namespace imagesaver::store {

// A media list: resolved entries in list order; the same entry may occur twice.
using TMediaList = std::vector<std::string>;

// The effect indices 1 to 150 allowed for a transition (bit 0 is never set).
using TEffectSet = std::bitset<kEffectCount + 1>;

// Every setting, one field per key of the settings file, named after its key, with its default.
struct TSaverSetting {
  TMediaList Pictures;
  TMediaList Music;
  TEffectSet Effects;  // parsed from "useeffects"

  // Slideshow
  int32_t ImageSize = 0;      // byte
  int32_t ImageSequence = 1;  // byte
  bool ClearOldImage = false;
  int32_t ImageInterval = 3;
  raster::TColor BackgroundColor = 0;
  int32_t EffectSpeed2 = 3;
  bool RandomPosition = false;
  bool ImageEncrypt = false;
  bool TransparentMode = false;
  raster::TColor TransparentModeColor = 0;
  bool ShowSplash = false;
  std::string SplashImage;
  bool Back_Mode_UseColor = true;
  bool Back_Image_UseTiled = true;
  std::string Back_Image_Filename;
  bool ImageSameMonitor = true;
  // Music
  bool PlayMusic = true;
  bool RandomMusic = false;
  bool LoopMusic = true;
  bool MediaPlayerMp3 = false;
  // Exit rules
  bool MouseMove = false;
  bool MousePress = true;
  bool KeyboardPress = true;
  bool ShowCursor = false;
  bool OnlyEscKeyExit = false;
  // Settings dialog and preview
  std::string ScrName = "Screensaver Setting";
  std::string Author;
  std::string Website;
  std::string ScrEmail;
  bool HideVorlaxText = false;
  bool resell = false;
  bool NoUserSetting = false;
  bool Build_UseBanner = false;
  bool Build_HideTitle = false;
  std::string Build_BannerTips;
  std::string Build_BannerURL;
  std::string Build_BannerImage = "vorlaxbanner.jpg";
  bool Build_UseStaticPreview = false;
  std::string Build_StaticImage;
  // Section "Caption"
  TCaptionPosition Position = TCaptionPosition::None;
  bool ForceHide = false;
  int32_t X = 10;
  int32_t Y = 10;
  std::string FontName = "MS Sans Serif";
  int32_t FontSize = 9;
  raster::TColor FontColor = 16777215;
  bool FontBold = false;
  bool FontItalic = false;
  bool FontUnderline = false;
  bool FontStrikeout = false;
  // Carried keys: read and written back for the builder's other saver kinds, otherwise unused.
  bool AllowReverseTransition = false;
  bool FlashMute = false;
  bool FlashPreview = true;
  bool VideoMute = false;
  bool VideoShowStatus = true;
  bool VideoPreview = false;
  bool WebImage = true;
  bool WebSound = true;
  bool WebVideo = true;
  bool WebScript = true;
  bool WebActiveX = true;
  bool WebOffline = false;
  bool WebHideScrollBar = true;
  bool WebFlatBorder = true;
  bool WebStopPopup = true;
  bool WebShowStatus = true;
  bool WebLastPage = false;
  bool Build_NotCreateIcons = false;
  bool Build_DisableSetupPrompt = false;
  bool Build_ShowInstallLicense = false;
  bool FlashSameMonitor = true;
  bool VideoSameMonitor = true;
  bool WebSameMonitor = true;
  int32_t FlashSequence = 0;  // byte
  int32_t VideoSequence = 0;  // byte
  int32_t WebSequence = 0;    // byte
  int32_t FlashSize = 0;
  int32_t FlashQuality = 1;
  int32_t FlashColor = 0;
  int32_t FlashStopTime = 10;
  int32_t FlashDownloadTime = 20;
  int32_t VideoSize = 0;
  int32_t VideoDownloadTime = 20;
  int32_t WebInterval = 10;
  int32_t WebMaxInterval = 15;
  std::string PicturePath;
  std::string MusicPath;
  std::string BuildName;
  std::string BuildAuthor;
  std::string BuildWebsite;
  std::string BuildEmail;
  std::string IconFile;
  std::string Build_ReadmeText;
  std::string Back_Image_Path;    // default: install folder + "background/"
  std::string Build_LicenseText;  // default: the install folder's "licensetext.txt"

  // The temp image file path (a copy of the process-wide value).
  std::string TempImageFile;
};

// The default of "useeffects".
inline constexpr std::string_view kDefaultUseEffects =
    "59,58,70,69,82,83,81,80,84,85,6,5,23,22,7,8,14,15,31,32,113,112,111,110,114,115,116,65,66,76,77,100,102,"
    "101,103,106,107,104,105,67,68,78,79,108,109,86,88,87,89,93,91,92,90,96,97,94,95,98,99,16,17,33,34,123,"
    "124,"
    "125,126,60,61,71,72,63,62,73,74,75,64,11,12,28,29,53,54,55,57,24,25,45,44,46,43,117,118,127,129,128,133,"
    "132,131,130,135,134,142,143,144,";

// A Build_LicenseText this long or longer is saved as an empty value.
inline constexpr std::size_t kMaxSavedLicenseText = 2000;

// The process-wide values set by LocateFiles. Folders end with "/".
struct TShellPaths {
  std::string DataFolder;
  std::string SaverName;
  std::string SettingsFile;
  std::string InstallFolder;
  std::string TempImageFile;
};

// The one settings store, the folders, the open settings file and the dialog's caption keys.
TSaverSetting& SaverSetting();
const TShellPaths& ShellPaths();
platform::ProfileFile& SettingsFile();
std::vector<std::string>& CaptionKeys();

// Works out the folders, the saver name and the settings file from the program file's path, and opens it.
void LocateFiles();
// Fills the store from the settings file.
void LoadSettings();
// Writes the store back as one replacement of the file; false, leaving the file as it was, when it cannot be
// written.
bool SaveSettings();

TEffectSet ParseEffectSet(std::string_view text);
std::string FormatEffectSet(const TEffectSet& effects);  // "5,6": sorted, comma-separated
std::string ExtractBareName(std::string_view path);
std::string ReadTextFile(std::string_view path);
std::string ShellDisplayName(std::string_view path);

// One "Section.Key=value" line for every field of the store, in the order the store reads the keys, then
// the effect set.
std::vector<std::string> DescribeSettings(const TSaverSetting& setting);

}  // namespace imagesaver::store
