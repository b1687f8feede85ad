// Window order on a private X server: the window rectangle of a window that exists and of one that does
// not, over one connection that lasts (the preview asks several times a second).
#include "platform/window_order.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/process.h"
#include "support/show_fixture.h"
#include "support/xvfb_session.h"

namespace imagesaver::platform {
namespace {

TEST(WindowOrderTest, AnsweredOverOneLastingConnection) {
  if (test::NeedsTools()) GTEST_SKIP() << "Xvfb or xdotool missing";
  test::XvfbSession session;
  ASSERT_TRUE(session.Started());
  ASSERT_EQ(setenv("DISPLAY", session.Display().c_str(), 1), 0);
  // The root window's id, as the server's own tool prints it ("Window id: 0x... (the root window)").
  const test::CommandResult info = session.Run({"xwininfo", "-root"});
  const auto at = info.output.find("Window id: ");
  ASSERT_NE(at, std::string::npos) << info.output;
  const auto root = static_cast<WindowHandle>(std::stoul(info.output.substr(at + 11), nullptr, 16));
  const std::size_t before = test::OpenDescriptorCount();
  // A window id that names nothing: no rectangle, and the X error it raises does not end the program.
  EXPECT_FALSE(WindowRect(0x3ffffff).has_value());
  const std::size_t opened = test::OpenDescriptorCount();
  EXPECT_EQ(opened, before + 1) << "the connection stays open for the next call";
  for (int i = 0; i < 50; ++i) EXPECT_FALSE(WindowRect(0x3ffffff + i).has_value());
  EXPECT_EQ(test::OpenDescriptorCount(), opened) << "no connection per call";
  // The root window has a rectangle: the whole screen.
  EXPECT_EQ(WindowRect(root), (raster::TRect{0, 0, 1024, 768}));
  EXPECT_EQ(test::OpenDescriptorCount(), opened);
}

}  // namespace
}  // namespace imagesaver::platform
