// Text helpers: ASCII case folding and the Windows-1252 to UTF-8 conversion.
#include "platform/text.h"

#include <algorithm>
#include <cstdint>

namespace imagesaver::platform {
namespace {

// Unicode code points of the bytes 0x80 to 0x9F; 0 marks the five bytes Windows-1252 leaves undefined.
constexpr char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Writes one, two or three bytes, so only codes below 0x10000 fit; each caller passes a byte or a
// char16_t. Example: 0xE9 is under 0x800 and gives 0xC3 0xA9.
void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

char ToLowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
char ToUpperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string ToUpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = ToUpperAscii(c);
  return upper;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  // The sizes are compared first, so the three-argument std::equal never reads past the end of b.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return ToLowerAscii(x) == ToLowerAscii(y);
         });
}

bool LessIgnoreCase(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // Comparing as unsigned puts bytes from 0x80 up after all ASCII letters; a string that is a
    // prefix of the other sorts first.
    return static_cast<unsigned char>(ToLowerAscii(x)) < static_cast<unsigned char>(ToLowerAscii(y));
  });
}

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  // A lower bound: each input byte yields at least one output byte.
  out.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out += c;
    } else if (byte < 0xA0) {
      const char16_t code = kCp1252High[byte - 0x80];
      // The five undefined bytes become 0xFFFD instead of a zero character.
      AppendUtf8(out, code ? code : 0xFFFD);
    } else {
      // From 0xA0 up a byte's value is its code point, so it goes to AppendUtf8 unchanged.
      AppendUtf8(out, byte);
    }
  }
  return out;
}

}  // namespace imagesaver::platform
