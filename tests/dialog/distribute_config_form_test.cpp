// The settings dialog on the offscreen platform: layout, filling the controls, OK, Cancel, links, banner.
#include "dialog/distribute_config_form.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "dialog/dialog_fixture.h"
#include "dialog/flat_controls.h"
#include "dialog/links.h"
#include "shell/settings.h"
#include "support/temp_folder.h"

namespace imagesaver::dialog {
namespace {

using test::ReadFile;
using test::WriteFile;

constexpr const char* kShowcase =
    "[Set]\r\nScrName=Northern Lights\r\nAuthor=Ann Example\r\nWebsite=http://www.example.com/lights\r\n"
    "ImageSize=0\r\nImageSequence=2\r\nImageInterval=8\r\nEffectSpeed2=4\r\nBackgroundColor=8388608\r\n"
    "MouseMove=0\r\nMousePress=1\r\nKeyboardPress=1\r\n[Caption]\r\nPosition=3\r\n";

// ---- Layout ----

TEST_F(DialogTest, IsLaidOutAsDesigned) {
  Start(kShowcase);
  EXPECT_EQ(form_->windowTitle(), "Image Saver Setting");
  EXPECT_EQ(form_->size(), QSize(503, 350));
  EXPECT_EQ(form_->font().family(), "MS Sans Serif");
  EXPECT_EQ(form_->font().pixelSize(), 11);
  EXPECT_EQ(Control<QLabel>("title_label")->font().family(), "Comic Sans MS");
  EXPECT_EQ(Control<QLabel>("title_label")->font().pixelSize(), 19);
  EXPECT_TRUE(Control<QLabel>("WebsiteLabel")->font().underline());

  struct Place {
    const char* name;
    QRect rect;  // an empty size checks the position only
  };
  const Place places[] = {
      {"Shape1", QRect(18, 14, 468, 60)},         {"BannerImage", QRect(18, 14, 468, 60)},
      {"title_label", QRect(28, 24, 0, 0)},       {"PageControl1", QRect(17, 85, 468, 220)},
      {"FlatGroupBox1", QRect(16, 11, 161, 86)},  {"FlatGroupBox2", QRect(16, 104, 161, 79)},
      {"FlatGroupBox5", QRect(196, 11, 249, 102)}, {"PlayMusicCheck", QRect(204, 122, 0, 0)},
      {"CaptionCheck", QRect(204, 142, 0, 0)},    {"FlatGroupBox6", QRect(18, 11, 255, 96)},
      {"ShowCursorCheck", QRect(30, 123, 0, 0)},  {"EscKeyCheck", QRect(30, 148, 0, 0)},
      {"_Textvorlax", QRect(30, 322, 0, 0)},
      {"_BtnOK", QRect(319, 315, 73, 25)},        {"Button1", QRect(401, 315, 73, 25)},
  };
  for (const Place& place : places) {
    const QWidget* widget = Control<QWidget>(place.name);
    if (!widget) continue;
    if (place.rect.isEmpty()) {
      EXPECT_EQ(widget->pos(), place.rect.topLeft()) << place.name;
    } else {
      EXPECT_EQ(widget->geometry(), place.rect) << place.name;
    }
  }
  // The header texts end at x 476, the author's name on row 36, the link on row 51.
  for (const auto& [name, top] : {std::pair{"AuthorLabel", 36}, std::pair{"WebsiteLabel", 51}}) {
    const QWidget* label = Control<QWidget>(name);
    EXPECT_EQ(label->x() + label->width(), 476) << name;
    EXPECT_EQ(label->y(), top) << name;
  }

  // The maker's address stands at x 95, or right of "- Powered by" when a fallback font is wider.
  const QWidget* maker = Control<QWidget>("_TextWebsite");
  EXPECT_EQ(maker->y(), 322);
  EXPECT_GE(maker->x(), 95);
  EXPECT_GT(maker->x(), Control<QWidget>("_Textvorlax")->geometry().right());

  auto* pages = Control<QTabWidget>("PageControl1");
  ASSERT_EQ(pages->count(), 3);
  EXPECT_EQ(pages->tabText(0), "Options");
  EXPECT_EQ(pages->tabText(1), "Exit Conditions");
  EXPECT_EQ(pages->tabText(2), "Readme");
  EXPECT_EQ(pages->widget(0)->objectName(), "TabSheet1");
  EXPECT_EQ(pages->widget(1)->objectName(), "TabSheet4");
  EXPECT_EQ(pages->widget(2)->objectName(), "TabSheet2");
  EXPECT_EQ(pages->currentIndex(), 0);

  // Radios of a group stand top to bottom in the designed order.
  for (const auto& names : {std::vector<const char*>{"OptimizationRadio", "OriginalRadio", "StretchRadio"},
                            std::vector<const char*>{"NormalizeRadio", "RandomizeRadio", "IntelliRadio"},
                            std::vector<const char*>{"MouseMoveCheck", "MousePressCheck", "KeyboardCheck"}}) {
    for (std::size_t i = 1; i < names.size(); ++i) {
      EXPECT_LT(Control<QWidget>(names[i - 1])->y(), Control<QWidget>(names[i])->y()) << names[i];
    }
  }

  // Focus starts on Cancel, which then answers Enter; away from the buttons, Enter means OK.
  EXPECT_EQ(form_->focusWidget(), Control<QWidget>("Button1"));
  Control<QWidget>("IntervalEdit")->setFocus();
  EXPECT_TRUE(Control<QPushButton>("_BtnOK")->isDefault());
  EXPECT_FALSE(Control<QPushButton>("Button1")->isDefault());
}

TEST_F(DialogTest, ShowsTheDesignedCaptions) {
  Start("");
  const std::pair<const char*, const char*> captions[] = {
      {"FlatGroupBox1", "Image Size"},       {"OptimizationRadio", "Optimization"},
      {"OriginalRadio", "Original Size"},    {"StretchRadio", "Stretch to Screen"},
      {"FlatGroupBox2", "Image Sequence"},   {"NormalizeRadio", "In Order"},
      {"RandomizeRadio", "Shuffle"},         {"IntelliRadio", "Intelligent Random"},
      {"FlatGroupBox5", "Transition Setting"}, {"BackcolorLabel", "Background Color: "},
      {"IntervalLabel", "Redraw interval (sec):"}, {"SpeedLabel", "Transition Speed:"},
      {"PlayMusicCheck", "Play background music"}, {"CaptionCheck", "Show Image Caption"},
      {"FlatGroupBox6", "Saver Exit Conditions"}, {"MouseMoveCheck", "Mouse Move Event"},
      {"MousePressCheck", "Mouse Button Press"}, {"KeyboardCheck", "Keyboard Button Press"},
      {"ShowCursorCheck", "Show mouse cursor && Ignore mouse events"},
      {"EscKeyCheck", "Exit only when press ESC key "}, {"_Textvorlax", "- Powered by"},
      {"_BtnOK", "&OK"},                     {"Button1", "&Cancel"},
  };
  for (const auto& [name, caption] : captions) {
    QWidget* widget = Control<QWidget>(name);
    QString text;
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) text = button->text();
    if (auto* group = qobject_cast<QGroupBox*>(widget)) text = group->title();
    if (auto* label = qobject_cast<QLabel*>(widget)) text = label->text();
    EXPECT_EQ(text.toStdString(), caption) << name;
  }
  EXPECT_EQ(Control<QWidget>("IntelliRadio")->toolTip(), "Show all images in random order");
  EXPECT_EQ(Control<QLabel>("_TextWebsite")->text().toStdString(), kMakerWebsite);
  EXPECT_EQ(Control<QLabel>("_TextWebsite")->toolTip().toStdString(), kMakerWebsite);
}

// Writes pictures of both setting pages into the build folder, for comparing with the designed layout.
TEST_F(DialogTest, WritesScreenshots) {
  WriteFile(install_ / "readme.txt", "Northern Lights\r\n\r\nA slideshow of the winter sky.\r\n");
  WriteFile(data_ / "aurora.mp3", "");
  Start(std::string(kShowcase) + "[Music]\r\n" + (data_ / "aurora.mp3") + "=1\r\n");
  auto* pages = Control<QTabWidget>("PageControl1");
  const std::string folder = IMAGESAVER_BUILD_DIR;
  const std::pair<int, const char*> shots[] = {
      {0, "settings-dialog.png"}, {1, "settings-dialog-exit.png"}, {2, "settings-dialog-readme.png"}};
  for (const auto& [page, file] : shots) {
    pages->setCurrentIndex(page);
    const QImage shot = form_->grab().toImage();
    EXPECT_EQ(shot.size(), QSize(503, 350));
    EXPECT_TRUE(shot.save(QString::fromStdString(folder + "/" + file))) << file;
  }
}

}  // namespace
}  // namespace imagesaver::dialog
