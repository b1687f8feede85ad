// The debug trace of absorbed failures: off by default, one line per failure when the logging rules turn
// the category on, and written by the places that absorb a failure (here: a picture that will not load).
#include "platform/debug_log.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QString>
#include <QStringList>

#include "support/temp_folder.h"
#include "transition/picture_preparation.h"

namespace imagesaver::platform {
namespace {

QStringList* captured = nullptr;

void Capture(QtMsgType, const QMessageLogContext& context, const QString& message) {
  if (captured != nullptr && QString(context.category) == "imagesaver") captured->append(message);
}

class DebugLogTest : public ::testing::Test {
 protected:
  DebugLogTest() {
    captured = &lines_;
    previous_ = qInstallMessageHandler(Capture);
  }
  ~DebugLogTest() override {
    qInstallMessageHandler(previous_);
    QLoggingCategory::setFilterRules("imagesaver.debug=false");
    captured = nullptr;
  }

  QStringList lines_;
  QtMessageHandler previous_ = nullptr;
};

TEST_F(DebugLogTest, SilentUntilTheRulesTurnItOn) {
  QLoggingCategory::setFilterRules("imagesaver.debug=false");
  LogAbsorbed("picture not loaded", "a.jpg");
  EXPECT_TRUE(lines_.isEmpty());
  QLoggingCategory::setFilterRules("imagesaver.debug=true");
  LogAbsorbed("picture not loaded", "a.jpg");
  ASSERT_EQ(lines_.size(), 1);
  EXPECT_EQ(lines_[0], "absorbed: picture not loaded - a.jpg");
}

TEST_F(DebugLogTest, APictureThatWillNotLoadLeavesOneLine) {
  QLoggingCategory::setFilterRules("imagesaver.debug=true");
  test::TempFolder folder;
  const std::string path = folder / "broken.png";
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fputs("not a picture", file);
  std::fclose(file);
  transition::TPicture picture;
  EXPECT_NE(transition::LoadPictureFile(picture, path, 0), transition::TPictureError::None);
  ASSERT_EQ(lines_.size(), 1);
  EXPECT_TRUE(lines_[0].contains("broken.png")) << lines_[0].toStdString();
}

}  // namespace
}  // namespace imagesaver::platform
