// Media lists: the entries of the sections "Pictures" and "Music", each resolved to the name the show uses.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/settings.h"

namespace imagesaver::store {

// Replaces the list's content with the resolved, enabled entries of the section.
void ReadMediaList(std::string_view section, TMediaList& list);

// True when the entry can be used; may rewrite the entry (markers removed, "**" turned into "=", a
// missing file found again in the sample or data folder).
bool ResolveItem(std::string& entry);

// The entry without the marker when it starts with it (and the entry rewritten so when rewrite is set).
std::string StripPrefix(std::string& entry, std::string_view marker, bool rewrite);

// Appends the folder's JPEG, then GIF, then bitmap files, each group sorted by name without regard to
// case, leaving out those the list already holds.
void AddFolderPictures(const std::string& folder, TMediaList& list);

// The names of the files of the folder matching the mask; folders are left out.
std::vector<std::string> ListFiles(std::string_view folder, std::string_view mask);

// Puts the list into a uniformly random order.
void ShuffleList(TMediaList& list);

}  // namespace imagesaver::store
