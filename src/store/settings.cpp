// The settings store: locating the settings file, and reading and writing every key through one table.
#include "store/settings.h"

#include <fstream>
#include <memory>
#include <variant>

#include "platform/paths.h"
#include "platform/program_path.h"
#include "platform/registry.h"

namespace imagesaver::store {
namespace {

using platform::ProfileFile;

// The member pointer's type already decides how a field is read and written; the kind adds only
// the Byte case, whose integer is cut to its low 8 bits both on reading and on writing.
enum class Kind { Boolean, Integer, Byte, Colour, Text, CaptionPosition };

using Member = std::variant<bool TSaverSetting::*, int32_t TSaverSetting::*, std::string TSaverSetting::*,
                            TCaptionPosition TSaverSetting::*>;

// One row of the key table: the section and key in the settings file, and the TSaverSetting member
// that holds the value. A field with saved false is still read by LoadSettings and listed by
// DescribeSettings, but SaveSettings skips it.
struct Field {
  const char* section;
  const char* key;
  Kind kind;
  Member member;
  bool saved = true;  // false: read, never written
};

constexpr const char* kSet = "Set";
constexpr const char* kCaption = "Caption";

// The key text is the stringized member name, so key and member always match, and renaming a
// member also renames its key in the file.
#define BOOL_KEY(section, name)                         \
  Field {                                               \
    section, #name, Kind::Boolean, &TSaverSetting::name \
  }
#define INT_KEY(section, name)                          \
  Field {                                               \
    section, #name, Kind::Integer, &TSaverSetting::name \
  }
#define BYTE_KEY(section, name)                      \
  Field {                                            \
    section, #name, Kind::Byte, &TSaverSetting::name \
  }
#define COLOUR_KEY(section, name)                      \
  Field {                                              \
    section, #name, Kind::Colour, &TSaverSetting::name \
  }
#define TEXT_KEY(section, name)                      \
  Field {                                            \
    section, #name, Kind::Text, &TSaverSetting::name \
  }
// Passes saved as false, so these text keys are loaded but never written back.
#define READ_ONLY_TEXT_KEY(section, name)                   \
  Field {                                                   \
    section, #name, Kind::Text, &TSaverSetting::name, false \
  }

// Every key of the settings file that the store holds (section, key, type and field), in the order the store
// reads them and writes back the ones it saves.
const Field kFields[] = {
    BYTE_KEY(kSet, ImageSize),
    BYTE_KEY(kSet, ImageSequence),
    BOOL_KEY(kSet, ClearOldImage),
    INT_KEY(kSet, ImageInterval),
    COLOUR_KEY(kSet, BackgroundColor),
    INT_KEY(kSet, EffectSpeed2),
    BOOL_KEY(kSet, RandomPosition),
    BOOL_KEY(kSet, ImageEncrypt),
    BOOL_KEY(kSet, TransparentMode),
    COLOUR_KEY(kSet, TransparentModeColor),
    BOOL_KEY(kSet, ShowSplash),
    TEXT_KEY(kSet, SplashImage),
    BOOL_KEY(kSet, Back_Mode_UseColor),
    BOOL_KEY(kSet, Back_Image_UseTiled),
    TEXT_KEY(kSet, Back_Image_Filename),
    BOOL_KEY(kSet, ImageSameMonitor),
    BOOL_KEY(kSet, PlayMusic),
    BOOL_KEY(kSet, RandomMusic),
    BOOL_KEY(kSet, LoopMusic),
    BOOL_KEY(kSet, MediaPlayerMp3),
    BOOL_KEY(kSet, MouseMove),
    BOOL_KEY(kSet, MousePress),
    BOOL_KEY(kSet, KeyboardPress),
    BOOL_KEY(kSet, ShowCursor),
    BOOL_KEY(kSet, OnlyEscKeyExit),
    TEXT_KEY(kSet, ScrName),
    READ_ONLY_TEXT_KEY(kSet, Author),
    READ_ONLY_TEXT_KEY(kSet, Website),
    READ_ONLY_TEXT_KEY(kSet, ScrEmail),
    BOOL_KEY(kSet, HideVorlaxText),
    BOOL_KEY(kSet, resell),
    BOOL_KEY(kSet, NoUserSetting),
    BOOL_KEY(kSet, Build_UseBanner),
    BOOL_KEY(kSet, Build_HideTitle),
    TEXT_KEY(kSet, Build_BannerTips),
    TEXT_KEY(kSet, Build_BannerURL),
    TEXT_KEY(kSet, Build_BannerImage),
    BOOL_KEY(kSet, Build_UseStaticPreview),
    TEXT_KEY(kSet, Build_StaticImage),
    Field{kCaption, "Position", Kind::CaptionPosition, &TSaverSetting::Position},
    BOOL_KEY(kCaption, ForceHide),
    INT_KEY(kCaption, X),
    INT_KEY(kCaption, Y),
    TEXT_KEY(kCaption, FontName),
    INT_KEY(kCaption, FontSize),
    COLOUR_KEY(kCaption, FontColor),
    BOOL_KEY(kCaption, FontBold),
    BOOL_KEY(kCaption, FontItalic),
    BOOL_KEY(kCaption, FontUnderline),
    BOOL_KEY(kCaption, FontStrikeout),
    BOOL_KEY(kSet, AllowReverseTransition),
    BOOL_KEY(kSet, FlashMute),
    BOOL_KEY(kSet, FlashPreview),
    BOOL_KEY(kSet, VideoMute),
    BOOL_KEY(kSet, VideoShowStatus),
    BOOL_KEY(kSet, VideoPreview),
    BOOL_KEY(kSet, WebImage),
    BOOL_KEY(kSet, WebSound),
    BOOL_KEY(kSet, WebVideo),
    BOOL_KEY(kSet, WebScript),
    BOOL_KEY(kSet, WebActiveX),
    BOOL_KEY(kSet, WebOffline),
    BOOL_KEY(kSet, WebHideScrollBar),
    BOOL_KEY(kSet, WebFlatBorder),
    BOOL_KEY(kSet, WebStopPopup),
    BOOL_KEY(kSet, WebShowStatus),
    BOOL_KEY(kSet, WebLastPage),
    BOOL_KEY(kSet, Build_NotCreateIcons),
    BOOL_KEY(kSet, Build_DisableSetupPrompt),
    BOOL_KEY(kSet, Build_ShowInstallLicense),
    BOOL_KEY(kSet, FlashSameMonitor),
    BOOL_KEY(kSet, VideoSameMonitor),
    BOOL_KEY(kSet, WebSameMonitor),
    BYTE_KEY(kSet, FlashSequence),
    BYTE_KEY(kSet, VideoSequence),
    BYTE_KEY(kSet, WebSequence),
    INT_KEY(kSet, FlashSize),
    INT_KEY(kSet, FlashQuality),
    INT_KEY(kSet, FlashColor),
    INT_KEY(kSet, FlashStopTime),
    INT_KEY(kSet, FlashDownloadTime),
    INT_KEY(kSet, VideoSize),
    INT_KEY(kSet, VideoDownloadTime),
    INT_KEY(kSet, WebInterval),
    INT_KEY(kSet, WebMaxInterval),
    TEXT_KEY(kSet, PicturePath),
    TEXT_KEY(kSet, MusicPath),
    TEXT_KEY(kSet, BuildName),
    TEXT_KEY(kSet, BuildAuthor),
    TEXT_KEY(kSet, BuildWebsite),
    TEXT_KEY(kSet, BuildEmail),
    TEXT_KEY(kSet, IconFile),
    TEXT_KEY(kSet, Build_ReadmeText),
    TEXT_KEY(kSet, Back_Image_Path),
    TEXT_KEY(kSet, Build_LicenseText),
};

#undef BOOL_KEY
#undef INT_KEY
#undef BYTE_KEY
#undef COLOUR_KEY
#undef TEXT_KEY
#undef READ_ONLY_TEXT_KEY

// The visitor is compiled once for each member type in the variant. The current value is the
// fallback, so a missing key keeps what LoadSettings just reset it to.
void ReadField(const ProfileFile& file, const Field& field, TSaverSetting& setting) {
  std::visit(
      [&](auto member) {
        auto& value = setting.*member;
        using Value = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<Value, bool>) {
          value = file.ReadBool(field.section, field.key, value);
        } else if constexpr (std::is_same_v<Value, std::string>) {
          value = file.ReadString(field.section, field.key, value);
        } else if constexpr (std::is_same_v<Value, TCaptionPosition>) {
          const int32_t position = file.ReadInteger(field.section, field.key, static_cast<int32_t>(value));
          // Any position outside 1 to 5 becomes None: a stored 0, 7 or -2 all hide the caption.
          value = (position >= 1 && position <= 5) ? static_cast<TCaptionPosition>(position)
                                                   : TCaptionPosition::None;
        } else {
          value = file.ReadInteger(field.section, field.key, value);
          // Keeps the low byte, so a stored 300 reads as 44 and a stored -1 reads as 255.
          if (field.kind == Kind::Byte) value &= 0xFF;
        }
      },
      field.member);
}

// Turns one field's value into its text form; Byte fields are masked as ReadField masks them, so a
// value written from here reads back the same.
std::string FieldText(const Field& field, const TSaverSetting& setting) {
  return std::visit(
      [&](auto member) -> std::string {
        const auto& value = setting.*member;
        using Value = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<Value, bool>) {
          return value ? "1" : "0";
        } else if constexpr (std::is_same_v<Value, std::string>) {
          return value;
        } else if constexpr (std::is_same_v<Value, TCaptionPosition>) {
          return std::to_string(static_cast<int32_t>(value));
        } else {
          return std::to_string(field.kind == Kind::Byte ? (value & 0xFF) : value);
        }
      },
      field.member);
}

// The text SaveSettings writes for a field.
std::string SavedText(const Field& field, const TSaverSetting& setting) {
  // Finds the license field by comparing member pointers, so the test does not depend on the key's
  // spelling.
  if (field.member == Member(&TSaverSetting::Build_LicenseText)) {
    const std::string& text = setting.Build_LicenseText;
    // A text from "licensetext.txt" holds line breaks, which a settings line cannot carry; it is saved
    // empty and read from that file again on the next start, like a text that is too long.
    const bool multiLine = text.find_first_of("\r\n") != std::string::npos;
    // Example: a one-line text shorter than kMaxSavedLicenseText is written as it is; a longer
    // text, or any text holding CR or LF, is written as an empty value.
    return (text.size() < kMaxSavedLicenseText && !multiLine) ? text : std::string();
  }
  return FieldText(field, setting);
}

// The store's single shared state: the settings, the derived paths, the open settings file and the
// caption keys. Every public accessor below returns a part of this one object.
struct ShellState {
  TSaverSetting setting;
  TShellPaths paths;
  std::unique_ptr<ProfileFile> file;
  std::vector<std::string> captionKeys;
};

// A function-local static, built on the first call, so every caller of the store sees the same
// instance.
ShellState& State() {
  static ShellState state;
  return state;
}

// The install folder, where shipped sample files are looked for: the folder the registry names for this
// saver, else the default program folder.
std::string LocateInstallFolder(const std::string& saverName) {
  std::string folder;
  // The registry key named after this saver is tried first; the shared key is used only when that
  // one cannot be opened.
  if (const auto key = platform::RegistryKey::OpenCurrentUser("\\Software\\Vorlaxsoft\\" + saverName)) {
    folder = key->DefaultValue() + "/";
  } else if (const auto pro = platform::RegistryKey::OpenCurrentUser("\\Software\\Vorlaxsoft\\VorlaPro")) {
    folder = pro->DefaultValue() + "/";
  }
  // A missing or empty registry value leaves only "/" (size 1), so the check also catches that
  // case and picks a program folder instead.
  if (folder.size() < 3) {
    const std::string vendor = platform::ProgramFilesFolder() + "vorlax/";
    folder = platform::FolderExists(vendor + "Screensaver Pro") ? vendor + "Screensaver Pro/"
                                                                : vendor + "Screensaver/";
  }
  return folder;
}

}  // namespace

TSaverSetting& SaverSetting() {
  return State().setting;
}
const TShellPaths& ShellPaths() {
  return State().paths;
}
std::vector<std::string>& CaptionKeys() {
  return State().captionKeys;
}

// Opens the settings file the first time it is needed, at paths.SettingsFile as it stands then;
// LocateFiles replaces it with a new file.
platform::ProfileFile& SettingsFile() {
  auto& state = State();
  if (!state.file) state.file = std::make_unique<ProfileFile>(state.paths.SettingsFile);
  return *state.file;
}

// Derives every path from the running program's own path and opens the settings file. It must run
// before LoadSettings, which reads through these paths and this file. The install folder is looked
// up only after SaverName is set, because the registry key is named from it.
void LocateFiles() {
  auto& state = State();
  state.setting.Pictures.clear();
  state.setting.Music.clear();
  state.captionKeys.clear();

  const std::string& program = platform::ProgramFilePath();
  auto& paths = state.paths;
  paths.DataFolder = platform::FolderPart(program);
  // A '~' in the program's file name marks a short name, so the saver name is taken from
  // ShellDisplayName instead of the path itself.
  const bool shortName = platform::FileNamePart(program).find('~') != std::string::npos;
  paths.SaverName = ExtractBareName(shortName ? ShellDisplayName(program) : program);
  // Example: saver "Beach" in data folder "/s/" gives "/s/Beach.002".
  paths.SettingsFile = paths.DataFolder + paths.SaverName + ".002";
  paths.InstallFolder = LocateInstallFolder(paths.SaverName);
  paths.TempImageFile = paths.DataFolder + "tempimagefile";
  state.setting.TempImageFile = paths.TempImageFile;

  // Replaces any file opened earlier, so later reads and writes use the file just located.
  state.file = std::make_unique<ProfileFile>(paths.SettingsFile);
}

void LoadSettings() {
  auto& setting = SaverSetting();
  const auto& paths = ShellPaths();
  const ProfileFile& file = SettingsFile();
  TSaverSetting defaults;
  defaults.Back_Image_Path = paths.InstallFolder + "background/";

  // The effect set sits outside the table and is read on its own; the table loop below never
  // touches it.
  setting.Effects = ParseEffectSet(file.ReadString("set", "useeffects", kDefaultUseEffects));
  for (const Field& field : kFields) {
    // Each key falls back to its default, not to what the store held before.
    std::visit([&](auto member) { setting.*member = defaults.*member; }, field.member);
    ReadField(file, field, setting);
  }
  // A relative background name is placed under the install folder: "bg.jpg" becomes InstallFolder
  // + "bg.jpg".
  if (!setting.Back_Image_Filename.empty() && !platform::IsAbsoluteOrDrivePath(setting.Back_Image_Filename)) {
    setting.Back_Image_Filename = paths.InstallFolder + setting.Back_Image_Filename;
  }
  const std::string licenseFile = paths.InstallFolder + "licensetext.txt";
  // This pairs with SavedText: a license text saved empty because it had line breaks or was too
  // long is read from this file again here.
  if (setting.Build_LicenseText.empty() && platform::FileExists(licenseFile)) {
    setting.Build_LicenseText = ReadTextFile(licenseFile);
  }
}

// Writes every field whose saved flag is set. The result is false when any write fails or when the
// batch cannot be finished.
bool SaveSettings() {
  ProfileFile& file = SettingsFile();
  const TSaverSetting& setting = SaverSetting();
  // One batch: the file is replaced once with every key, so a crash leaves all old keys or all new ones.
  file.BeginUpdate();
  bool written = true;
  for (const Field& field : kFields) {
    // The write comes before "&& written", so one failed key does not stop the keys after it from
    // being tried.
    if (field.saved)
      written = file.WriteString(field.section, field.key, SavedText(field, setting)) && written;
  }
  // Absorbed: a file that cannot be written stays as it was.
  return file.EndUpdate() && written;
}

// One "Section.key=value" line per table field, read-only fields included, then the effect set. It
// uses FieldText rather than SavedText, so a long license text is shown in full.
std::vector<std::string> DescribeSettings(const TSaverSetting& setting) {
  std::vector<std::string> lines;
  for (const Field& field : kFields) {
    lines.push_back(std::string(field.section) + "." + field.key + "=" + FieldText(field, setting));
  }
  lines.push_back("Set.useeffects=" + FormatEffectSet(setting.Effects));
  return lines;
}

TEffectSet ParseEffectSet(std::string_view text) {
  TEffectSet effects;
  // A token is taken only when a comma follows it, so text after the last comma is not read:
  // "3,7,200,x5," gives 3 and 7, since 200 is out of range and x5 contains an x.
  for (auto comma = text.find(','); comma != std::string_view::npos; comma = text.find(',')) {
    const std::string_view token = text.substr(0, comma);
    text.remove_prefix(comma + 1);
    // Only sign and decimal digits or "$" and hexadecimal digits count; anything else is skipped.
    if (token.find_first_of("xX") != std::string_view::npos) continue;
    const auto number = platform::ParseProfileInteger(token);
    if (number && *number >= 1 && *number <= kEffectCount) effects.set(static_cast<std::size_t>(*number));
  }
  return effects;
}

// Lists the set indices from 1 upward, separated by commas, with no comma at the end: bits 3 and 7
// give "3,7". Bit 0 is never listed.
std::string FormatEffectSet(const TEffectSet& effects) {
  std::string text;
  for (std::size_t index = 1; index < effects.size(); ++index) {
    if (!effects.test(index)) continue;
    if (!text.empty()) text += ',';
    text += std::to_string(index);
  }
  return text;
}

// Cuts the name at the first place the extension text occurs: "a.b.jpg" gives "a.b", and
// "x.jpg.jpg" gives "x".
std::string ExtractBareName(std::string_view path) {
  const std::string name = platform::FileNamePart(path);
  const auto dot = name.rfind('.');
  if (dot == std::string::npos) return name;
  const std::string extension = name.substr(dot);
  return name.substr(0, name.find(extension));
}

// Each line ends with CR LF, the last one too, and a stored CR is not doubled: "a\nb" gives
// "a\r\nb\r\n". A file that cannot be opened gives an empty text.
std::string ReadTextFile(std::string_view path) {
  std::ifstream in(platform::NativePath(path), std::ios::binary);
  if (!in) return {};
  std::string text;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    text += line + "\r\n";
  }
  return text;
}

// An existing path gives just its file name; a path that names nothing on disk comes back whole.
std::string ShellDisplayName(std::string_view path) {
  // The desktop shows a file by its own (long) name; there is no shorter alias to translate.
  if (platform::FileExists(path) || platform::FolderExists(path)) return platform::FileNamePart(path);
  return std::string(path);
}

}  // namespace imagesaver::store
