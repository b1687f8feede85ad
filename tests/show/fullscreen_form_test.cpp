// The full-screen window on Qt's offscreen platform: an exit that the password allows closes the saver and
// leaves the cursor shown (the exit path does not hide it again after the close).
#include "show/fullscreen_form.h"

#include <gtest/gtest.h>

#include "platform/cursor.h"
#include "support/saver_fixture.h"

namespace imagesaver::show {
namespace {

TEST(FullscreenFormTest, AnAllowedExitClosesAndLeavesTheCursorShown) {
  for (const bool showCursor : {false, true}) {
    SCOPED_TRACE(showCursor ? "ShowCursor" : "cursor hidden");
    test::SaverFixture saver;
    saver.WriteSettings(showCursor ? "[Set]\nShowCursor=1\n" : "[Set]\nShowCursor=0\n");
    saver.Load();
    const int before = platform::CursorDisplayCount();
    TFullscreenForm form;
    form.show();
    EXPECT_EQ(platform::CursorDisplayCount(), showCursor ? before : before - 1);
    form.TryExit();  // no password in use: the exit is allowed
    EXPECT_FALSE(form.isVisible());
    EXPECT_GE(platform::CursorDisplayCount(), 0);
    if (!showCursor) {
      EXPECT_EQ(platform::CursorDisplayCount(), before);
    }
  }
}

}  // namespace
}  // namespace imagesaver::show
