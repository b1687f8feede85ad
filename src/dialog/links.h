// Links of the settings dialog: the maker's web address and the rule for which hints may be opened.
#pragma once

#include <QUrl>
#include <optional>
#include <string_view>

namespace imagesaver::dialog {

// The maker's web address, shown and opened by the dialog's "Powered by" line.
inline constexpr std::string_view kMakerWebsite = "https://imagesaver.example.org/";

// The address a hint opens, when it is a web or mail address: "http:" or "https:" with a host, "mailto:"
// with a recipient, or a bare "www." host (opened as "http://"). Anything else (a local path, a program,
// another scheme, empty text) gives none: a settings file must never be able to start a program.
std::optional<QUrl> OpenableLink(std::string_view hint);

}  // namespace imagesaver::dialog
