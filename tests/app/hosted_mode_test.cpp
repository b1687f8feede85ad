// The hosted run mode's choice of window: XSCREENSAVER_WINDOW, overridden by "-window-id" /
// "--window-id", in decimal or 0x-hexadecimal; without the variable the command line keeps its meaning.
#include "app/hosted_mode.h"

#include <gtest/gtest.h>

namespace imagesaver::app {
namespace {

TEST(HostedModeTest, WindowFromTheEnvironmentOrTheWindowIdOption) {
  struct Case {
    const char* environment;
    std::vector<std::string> arguments;
    std::optional<platform::WindowHandle> window;  // nothing: not hosted
    bool error;
  };
  // With the variable unset or empty, no case is hosted, even with "-window-id 0x400001". Once it
  // is set, the option's value wins over it, and other switches such as "--root" or "/s" change
  // nothing. A missing option value, "$600002", a bare "0x", zero, "xyz", "0x1FFFFFFFF", "-5" and
  // "12 " each still give a host, but one carrying an error.
  const Case cases[] = {
      {nullptr, {"--root"}, std::nullopt, false},
      {"", {"-root"}, std::nullopt, false},
      {nullptr, {"-window-id", "0x400001"}, std::nullopt, false},
      {"0x400001", {}, 0x400001, false},
      {"0x400001", {"--root"}, 0x400001, false},
      {"4194305", {"--root"}, 4194305, false},
      {"0X20000A", {}, 0x20000A, false},
      {"0x400001", {"-window-id", "0x600002"}, 0x600002, false},
      {"0x400001", {"--root", "--window-id", "6291458"}, 6291458, false},
      {"0x400001", {"--window-id=0x600002"}, 0x600002, false},
      {"0x400001", {"/s"}, 0x400001, false},
      {"0x400001", {"--window-id"}, 0, true},
      {"0x400001", {"-window-id", "$600002"}, 0, true},
      {"0x400001", {"-window-id", "0x"}, 0, true},
      {"0", {}, 0, true},
      {"xyz", {}, 0, true},
      {"0x1FFFFFFFF", {}, 0, true},
      {"-5", {}, 0, true},
      {"12 ", {}, 0, true},
  };
  for (const Case& c : cases) {
    // The trace names the variable and the last argument, so that a failing case can be found in
    // the table.
    SCOPED_TRACE(std::string(c.environment ? c.environment : "(unset)") + " " +
                 (c.arguments.empty() ? "" : c.arguments.back()));
    const auto host = HostWindowOf(c.environment, c.arguments);
    // An expected nothing means HostWindowOf returns no value at all, not a value with an error.
    if (!c.window) {
      EXPECT_FALSE(host.has_value());
      continue;
    }
    ASSERT_TRUE(host.has_value());
    // In an error case only the message is checked and Window is ignored, which is why those rows
    // hold 0.
    EXPECT_EQ(!host->Error.empty(), c.error) << host->Error;
    if (!c.error) {
      EXPECT_EQ(host->Window, *c.window);
    }
  }
}

}  // namespace
}  // namespace imagesaver::app
