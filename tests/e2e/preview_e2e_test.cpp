// The preview modes end to end on a private X server: the show inside a window the test made (and the end
// of the program when that window goes), an ordinary window for a handle that is no number, and the
// static preview with its picture or the saver's name.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "support/show_fixture.h"
#include "support/xvfb_session.h"

namespace imagesaver::test {
namespace {

// The preview area Windows would pass: 152 x 112 at (100, 100), white until the saver draws in it.
const QRect kPreviewArea(100, 100, 152, 112);

TEST(PreviewEndToEnd, ShowInsideAForeignWindowUntilItGoes) {
  if (NeedsTools()) GTEST_SKIP() << "needs Xvfb and xdotool";
  XvfbSession session;
  ASSERT_TRUE(session.Started());
  XClient x(session.Display());
  // Pictures smaller than the area, so the show's own black background shows around them.
  ShowFixture show("", "", kShowColours, QSize(40, 30));
  const XWindow parent = x.CreateWindow(kPreviewArea, qRgb(255, 255, 255), "Display Properties");

  const pid_t preview = show.Launch(session, {"/p", std::to_string(parent)});
  ASSERT_GT(preview, 0);
  // The client area reaches 10 pixels beyond the parent's size, so its centre lies 5 pixels further on.
  const QPoint centre = kPreviewArea.topLeft() + QPoint(81, 61);
  ASSERT_TRUE(WaitFor([&] { return Shows(x, centre, kShowColours[0]); })) << "no picture in the preview area";
  EXPECT_TRUE(Shows(x, kPreviewArea.topLeft() + QPoint(2, 2), Qt::black));
  EXPECT_EQ(x.Children(parent).size(), 1u) << "the preview is a child of the window it was given";
  EXPECT_TRUE(WaitFor([&] { return Shows(x, centre, kShowColours[1]); })) << "the show does not go on";

  x.DestroyWindow(parent);
  EXPECT_EQ(session.WaitForExit(preview), 0) << "the program ends with its parent window";
}

TEST(PreviewEndToEnd, NoNumberGivesAnOrdinaryWindowRunningTheShow) {
  if (NeedsTools()) GTEST_SKIP() << "needs Xvfb and xdotool";
  XvfbSession session;
  ASSERT_TRUE(session.Started());
  XClient x(session.Display());
  ShowFixture show;
  const pid_t preview = show.Launch(session, {"/p", "xyz"});
  ASSERT_GT(preview, 0);
  const auto window = session.FindWindow("^Test Show$");
  ASSERT_TRUE(window.has_value());
  const XWindow previewWindow = std::stoul(*window);
  EXPECT_EQ(x.Parent(previewWindow), x.Root());
  EXPECT_EQ(x.Geometry(previewWindow), QRect(235, 129, 517, 392));
  EXPECT_TRUE(WaitFor([&] { return Shows(x, QPoint(235 + 258, 129 + 196), kShowColours[0]); }));
  EXPECT_FALSE(x.KeyboardGrabbedElsewhere()) << "a preview takes no input from the desktop";
}

TEST(PreviewEndToEnd, StaticPreviewShowsThePictureOrTheSaverName) {
  if (NeedsTools()) GTEST_SKIP() << "needs Xvfb and xdotool";
  XvfbSession session;
  ASSERT_TRUE(session.Started());
  XClient x(session.Display());
  const QPoint origin = kPreviewArea.topLeft();
  {
    // The picture, squeezed to 152 x 112 at (4, 4) of the client area.
    ShowFixture show("Build_UseStaticPreview=1\nBuild_StaticImage=picture2.bmp\n");
    const XWindow parent = x.CreateWindow(kPreviewArea, qRgb(255, 255, 255), "Display Properties");
    const pid_t preview = show.Launch(session, {"/p", std::to_string(parent)});
    ASSERT_TRUE(WaitFor([&] { return Shows(x, origin + QPoint(4, 4), kShowColours[2]); }))
        << "no static picture";
    EXPECT_TRUE(Shows(x, origin + QPoint(151, 111), kShowColours[2]));
    EXPECT_TRUE(Shows(x, origin + QPoint(3, 3), Qt::black));
    EXPECT_TRUE(Shows(x, origin + QPoint(3, 60), Qt::black));
    // No show: the picture stays.
    std::this_thread::sleep_for(1500ms);
    EXPECT_TRUE(Shows(x, origin + QPoint(76, 56), kShowColours[2]));
    x.DestroyWindow(parent);
    EXPECT_EQ(session.WaitForExit(preview), 0);
  }
  {
    // A picture no decoder of the static preview claims: the saver's name in bold white, on black.
    ShowFixture show("Build_UseStaticPreview=1\nBuild_StaticImage=static.png\n");
    QImage png(50, 50, QImage::Format_RGB32);
    png.fill(Qt::blue);
    png.save(QString::fromStdString(show.Folder("saver/static.png")));
    const XWindow parent = x.CreateWindow(kPreviewArea, qRgb(255, 0, 255), "Display Properties");
    const pid_t preview = show.Launch(session, {"/p", std::to_string(parent)});
    const auto whiteText = [&] {
      const QImage label = x.Grab(QRect(origin + QPoint(8, 8), QSize(70, 16)));
      int white = 0;
      for (int yy = 0; yy < label.height(); ++yy)
        for (int xx = 0; xx < label.width(); ++xx)
          white += SimilarColour(label.pixel(xx, yy), qRgb(255, 255, 255), 40);
      return white > 30;
    };
    ASSERT_TRUE(WaitFor(whiteText)) << "no label";
    EXPECT_TRUE(Shows(x, origin + QPoint(76, 80), Qt::black));
    x.DestroyWindow(parent);
    EXPECT_EQ(session.WaitForExit(preview), 0);
  }
}

}  // namespace
}  // namespace imagesaver::test
