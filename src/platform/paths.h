// Paths: stored entries may separate folders by "\" (the builder writes Windows paths) as well as "/";
// paths this program builds use "/". Also the platform folders that stand in for Windows' own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace imagesaver::platform {

inline constexpr char kPathSeparator = '/';

bool IsFolderSeparator(char c);
// The path as the file system knows it: every "\" becomes "/".
std::string NativePath(std::string_view path);
// The folder part including its final separator ("" when there is none).
std::string FolderPart(std::string_view path);
// What follows the last "\", "/" or ":" (a drive letter ends a Windows folder part as well).
std::string FileNamePart(std::string_view path);
// The extension of the file name part, dot included, in upper case (".JPG"); empty when there is none.
std::string UpperExtension(std::string_view path);
// A path that is absolute on this platform or carries a Windows drive.
bool IsAbsoluteOrDrivePath(std::string_view path);
// The path made absolute against the working folder, without resolving links.
std::string AbsolutePath(std::string_view path);

bool FileExists(std::string_view path);    // a file (or a link to one), never a folder
bool FolderExists(std::string_view path);  // a folder (or a link to one)

// Names of the plain files of a folder whose names match the mask ("*.jpg"), without regard to case,
// hidden files included; unordered. A missing or unreadable folder gives none.
std::vector<std::string> MatchingFileNames(std::string_view folder, std::string_view mask);

// The folder that stands in for "C:\Program Files\": $IMAGESAVER_PROGRAM_FILES, else "/opt/", with a
// final "/". The install folders "vorlax/Screensaver Pro/" and "vorlax/Screensaver/" sit below it.
std::string ProgramFilesFolder();

// The folder that stands in for the Windows system folder, where the password libraries are looked for:
// $IMAGESAVER_SYSTEM_DIR, else "/usr/lib/imagesaver/system". No final separator.
std::string SystemFolder();

// A folder only this user can enter, for short-lived files, with a final "/": $XDG_RUNTIME_DIR when it is
// a folder of this user closed to everyone else, else a folder made once per process (mode 0700) under
// $TMPDIR or "/tmp" and removed at exit when empty. Empty when neither can be had.
std::string PrivateTempFolder();

}  // namespace imagesaver::platform
