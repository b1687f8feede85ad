// Which hints the settings dialog hands to the desktop: web and mail addresses only.
#include "dialog/links.h"

#include <gtest/gtest.h>

namespace imagesaver::dialog {
namespace {

TEST(OpenableLinkTest, OpensOnlyWebAndMailAddresses) {
  struct Case {
    const char* hint;
    const char* opened;  // nullptr: nothing is opened
  };
  const Case cases[] = {
      {"http://example.com/show", "http://example.com/show"},
      {"HTTPS://Example.com", "https://example.com"},
      {"  https://example.com/a b  ", "https://example.com/a%20b"},
      {"mailto:ann@example.com", "mailto:ann@example.com"},
      {"MailTo:ann@example.com", "mailto:ann@example.com"},
      {"www.example.com", "http://www.example.com"},
      {"", nullptr},
      {"   ", nullptr},
      {"http://", nullptr},
      {"mailto:", nullptr},
      {"/usr/bin/xterm", nullptr},
      {"xterm", nullptr},
      {"C:\\Windows\\system32\\calc.exe", nullptr},
      {"file:///etc/passwd", nullptr},
      {"ftp://example.com", nullptr},
      {"javascript:alert(1)", nullptr},
      {"smb://host/share", nullptr},
      {"example.com", nullptr},
      {"../readme.txt", nullptr},
  };
  for (const Case& c : cases) {
    const auto url = OpenableLink(c.hint);
    if (c.opened) {
      ASSERT_TRUE(url.has_value()) << c.hint;
      // toEncoded gives the percent-encoded form, so "a b" is compared as "a%20b".
      EXPECT_EQ(url->toEncoded().toStdString(), c.opened) << c.hint;
    } else {
      EXPECT_FALSE(url.has_value()) << c.hint << " -> " << url->toString().toStdString();
    }
  }
}

TEST(OpenableLinkTest, MakersAddressIsAWebAddress) {
  // The maker's own address passes the same filter as any link it opens.
  EXPECT_TRUE(OpenableLink(kMakerWebsite).has_value());
}

}  // namespace
}  // namespace imagesaver::dialog
