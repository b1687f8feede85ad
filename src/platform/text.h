// Text helpers: settings files are 8-bit Windows-1252 text, compared without regard to ASCII case.
#pragma once

#include <string>
#include <string_view>

namespace imagesaver::platform {

char ToLowerAscii(char c);
char ToUpperAscii(char c);
std::string ToUpperAscii(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// Orders a before b without regard to ASCII case (byte order otherwise).
bool LessIgnoreCase(std::string_view a, std::string_view b);

// Converts Windows-1252 bytes to UTF-8; used only where text is shown to a person.
std::string Cp1252ToUtf8(std::string_view text);

}  // namespace imagesaver::platform
