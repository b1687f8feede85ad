// The settings dialog on the offscreen platform: layout, filling the controls, OK, Cancel, links, banner.
#include "dialog/distribute_config_form.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <functional>

#include "dialog/dialog_fixture.h"
#include "dialog/flat_controls.h"
#include "dialog/links.h"
#include "store/settings.h"
#include "support/temp_folder.h"

namespace imagesaver::dialog {
namespace {

using test::ReadFile;
using test::WriteFile;

// Settings shared by several tests and chosen to set every control. Later tests expect them to
// show Optimization, Intelligent Random, Navy, an interval of 8, a speed of 4, a checked caption
// box (Position=3), and only the mouse-press and keyboard exit boxes checked.
constexpr const char* kShowcase =
    "[Set]\r\nScrName=Northern Lights\r\nAuthor=Ann Example\r\nWebsite=http://www.example.com/lights\r\n"
    "ImageSize=0\r\nImageSequence=2\r\nImageInterval=8\r\nEffectSpeed2=4\r\nBackgroundColor=8388608\r\n"
    "MouseMove=0\r\nMousePress=1\r\nKeyboardPress=1\r\n[Caption]\r\nPosition=3\r\n";

// ---- Layout ----

TEST_F(DialogTest, IsLaidOutAtItsPlaces) {
  Start(kShowcase);
  EXPECT_EQ(form_->windowTitle(), "Image Saver Setting");
  EXPECT_EQ(form_->size(), QSize(503, 350));
  EXPECT_EQ(form_->font().family(), "MS Sans Serif");
  EXPECT_EQ(form_->font().pixelSize(), 11);
  EXPECT_EQ(Control<QLabel>("title_label")->font().family(), "Comic Sans MS");
  EXPECT_EQ(Control<QLabel>("title_label")->font().pixelSize(), 19);
  EXPECT_TRUE(Control<QLabel>("WebsiteLabel")->font().underline());
  // The tooltip delay is a hint of the application's style, not of the form, so it is read through
  // QApplication::style().
  EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 100);
  const Qt::WindowFlags flags = form_->windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));

  struct Place {
    const char* name;
    QRect rect;  // an empty size checks the position only
  };
  // Qt geometry is relative to each widget's parent. The group boxes and check boxes are therefore
  // placed within their tab page, and the header texts within the form.
  const Place places[] = {
      {"Shape1", QRect(18, 14, 468, 60)},          {"BannerImage", QRect(18, 14, 468, 60)},
      {"title_label", QRect(28, 24, 0, 0)},        {"PageControl1", QRect(17, 85, 468, 220)},
      {"FlatGroupBox1", QRect(16, 11, 161, 86)},   {"FlatGroupBox2", QRect(16, 104, 161, 79)},
      {"FlatGroupBox5", QRect(196, 11, 249, 102)}, {"PlayMusicCheck", QRect(204, 122, 0, 0)},
      {"CaptionCheck", QRect(204, 142, 0, 0)},     {"FlatGroupBox6", QRect(18, 11, 255, 96)},
      {"ShowCursorCheck", QRect(30, 123, 0, 0)},   {"EscKeyCheck", QRect(30, 148, 0, 0)},
      {"_Textvorlax", QRect(30, 322, 0, 0)},       {"_BtnOK", QRect(319, 315, 73, 25)},
      {"Button1", QRect(401, 315, 73, 25)},
  };
  for (const Place& place : places) {
    const QWidget* widget = Control<QWidget>(place.name);
    // Control has already recorded a failure for a missing name, so the loop only skips the null
    // pointer.
    if (!widget) continue;
    // A zero width or height makes QRect::isEmpty true. For example, QRect(28, 24, 0, 0) checks
    // only that the title's top left is at (28, 24), whatever size its text gives it.
    if (place.rect.isEmpty()) {
      EXPECT_EQ(widget->pos(), place.rect.topLeft()) << place.name;
    } else {
      EXPECT_EQ(widget->geometry(), place.rect) << place.name;
    }
  }
  // The header texts end at x 476, the author's name on row 36, the link on row 51.
  for (const auto& [name, top] : {std::pair{"AuthorLabel", 36}, std::pair{"WebsiteLabel", 51}}) {
    // These labels are aligned on their right edge, so their x depends on the text width and only
    // x plus width is fixed.
    const QWidget* label = Control<QWidget>(name);
    EXPECT_EQ(label->x() + label->width(), 476) << name;
    EXPECT_EQ(label->y(), top) << name;
  }

  // The maker's address stands at x 95, or right of "- Powered by" when a fallback font is wider.
  const QWidget* maker = Control<QWidget>("_TextWebsite");
  EXPECT_EQ(maker->y(), 322);
  // QRect::right() is x + width - 1, so "greater than" means the address begins past the last
  // pixel of "- Powered by".
  EXPECT_GE(maker->x(), 95);
  EXPECT_GT(maker->x(), Control<QWidget>("_Textvorlax")->geometry().right());

  auto* pages = Control<QTabWidget>("PageControl1");
  // ASSERT stops here, so the tab calls below never index a page that is not there.
  ASSERT_EQ(pages->count(), 3);
  EXPECT_EQ(pages->tabText(0), "Options");
  EXPECT_EQ(pages->tabText(1), "Exit Conditions");
  EXPECT_EQ(pages->tabText(2), "Readme");
  // The object names do not follow the tab order: the middle page is TabSheet4.
  EXPECT_EQ(pages->widget(0)->objectName(), "TabSheet1");
  EXPECT_EQ(pages->widget(1)->objectName(), "TabSheet4");
  EXPECT_EQ(pages->widget(2)->objectName(), "TabSheet2");
  EXPECT_EQ(pages->currentIndex(), 0);

  // Radios of a group stand top to bottom in their order.
  for (const auto& names : {std::vector<const char*>{"OptimizationRadio", "OriginalRadio", "StretchRadio"},
                            std::vector<const char*>{"NormalizeRadio", "RandomizeRadio", "IntelliRadio"},
                            std::vector<const char*>{"MouseMoveCheck", "MousePressCheck", "KeyboardCheck"}}) {
    // Each name is compared with the one before it, so three names give two comparisons per group.
    for (std::size_t i = 1; i < names.size(); ++i) {
      EXPECT_LT(Control<QWidget>(names[i - 1])->y(), Control<QWidget>(names[i])->y()) << names[i];
    }
  }

  // Focus starts on Cancel, which then answers Enter; away from the buttons, Enter means OK.
  EXPECT_EQ(form_->focusWidget(), Control<QWidget>("Button1"));
  Control<QWidget>("IntervalEdit")->setFocus();
  // Moving focus away from the buttons makes OK the default, so pressing Enter in the spin box
  // accepts the dialog.
  EXPECT_TRUE(Control<QPushButton>("_BtnOK")->isDefault());
  EXPECT_FALSE(Control<QPushButton>("Button1")->isDefault());
}

TEST_F(DialogTest, ShowsItsCaptions) {
  // An empty settings file shows that the captions are fixed and do not come from the settings.
  Start("");
  // Qt shows "&&" as one literal ampersand, and a single "&" before a letter marks its keyboard
  // shortcut. The expected texts therefore hold the raw caption strings, not what is drawn.
  const std::pair<const char*, const char*> captions[] = {
      {"FlatGroupBox1", "Image Size"},
      {"OptimizationRadio", "Optimization"},
      {"OriginalRadio", "Original Size"},
      {"StretchRadio", "Stretch to Screen"},
      {"FlatGroupBox2", "Image Sequence"},
      {"NormalizeRadio", "In Order"},
      {"RandomizeRadio", "Shuffle"},
      {"IntelliRadio", "Intelligent Random"},
      {"FlatGroupBox5", "Transition Setting"},
      {"BackcolorLabel", "Background Color: "},
      {"IntervalLabel", "Redraw interval (sec):"},
      {"SpeedLabel", "Transition Speed:"},
      {"PlayMusicCheck", "Play background music"},
      {"CaptionCheck", "Show Image Caption"},
      {"FlatGroupBox6", "Saver Exit Conditions"},
      {"MouseMoveCheck", "Mouse Move Event"},
      {"MousePressCheck", "Mouse Button Press"},
      {"KeyboardCheck", "Keyboard Button Press"},
      {"ShowCursorCheck", "Show mouse cursor && Ignore mouse events"},
      {"EscKeyCheck", "Exit only when press ESC key "},
      {"_Textvorlax", "- Powered by"},
      {"_BtnOK", "&OK"},
      {"Button1", "&Cancel"},
  };
  for (const auto& [name, caption] : captions) {
    QWidget* widget = Control<QWidget>(name);
    QString text;
    // Radio buttons and check boxes both derive from QAbstractButton. Each widget matches at most
    // one of the three casts. Any other widget type leaves the text empty and fails the
    // comparison.
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) text = button->text();
    if (auto* group = qobject_cast<QGroupBox*>(widget)) text = group->title();
    if (auto* label = qobject_cast<QLabel*>(widget)) text = label->text();
    EXPECT_EQ(text.toStdString(), caption) << name;
  }
  EXPECT_EQ(Control<QWidget>("IntelliRadio")->toolTip(), "Show all images in random order");
  EXPECT_EQ(Control<QLabel>("_TextWebsite")->text().toStdString(), kMakerWebsite);
  EXPECT_EQ(Control<QLabel>("_TextWebsite")->toolTip().toStdString(), kMakerWebsite);
}

// Writes pictures of the three pages into the build folder, for a reviewer to compare with the intended
// layout.
TEST_F(DialogTest, WritesScreenshots) {
  // A readme and an existing music file give the Readme page text and enable the music box in the
  // pictures.
  WriteFile(install_ / "readme.txt", "Northern Lights\r\n\r\nA slideshow of the winter sky.\r\n");
  WriteFile(data_ / "aurora.mp3", "");
  // The music list is keyed by the full path of the file in the saver's folder, followed by "=1".
  Start(std::string(kShowcase) + "[Music]\r\n" + (data_ / "aurora.mp3") + "=1\r\n");
  auto* pages = Control<QTabWidget>("PageControl1");
  // IMAGESAVER_BUILD_DIR is a macro that the build passes in.
  const std::string folder = IMAGESAVER_BUILD_DIR;
  const std::pair<int, const char*> shots[] = {
      {0, "settings-dialog.png"}, {1, "settings-dialog-exit.png"}, {2, "settings-dialog-readme.png"}};
  for (const auto& [page, file] : shots) {
    pages->setCurrentIndex(page);
    // grab renders the widget into a pixmap even on the offscreen platform. Each page is brought
    // forward first, so each picture shows a different page.
    const QImage shot = form_->grab().toImage();
    EXPECT_EQ(shot.size(), QSize(503, 350));
    EXPECT_TRUE(shot.save(QString::fromStdString(folder + "/" + file))) << file;
  }
}

// ---- FormShow ----

TEST_F(DialogTest, ShowFillsTheControlsFromTheSettings) {
  Start(kShowcase);
  EXPECT_EQ(Control<QLabel>("title_label")->text(), "Northern Lights");
  EXPECT_EQ(Control<QLabel>("AuthorLabel")->text(), "Ann Example");
  EXPECT_TRUE(Control<QRadioButton>("OptimizationRadio")->isChecked());
  EXPECT_TRUE(Control<QRadioButton>("IntelliRadio")->isChecked());
  // The stored integer 8388608 is expected to appear under the name Navy in the colour list.
  EXPECT_EQ(Control<QComboBox>("BackcolorCb")->currentText(), "Navy");
  EXPECT_EQ(Control<QSpinBox>("IntervalEdit")->value(), 8);
  EXPECT_EQ(Control<QSpinBox>("SpeedEdit")->value(), 4);
  // Position=3 in the Caption section both enables the caption box and checks it.
  EXPECT_TRUE(Control<QCheckBox>("CaptionCheck")->isEnabled());
  EXPECT_TRUE(Control<QCheckBox>("CaptionCheck")->isChecked());
  EXPECT_FALSE(Control<QCheckBox>("MouseMoveCheck")->isChecked());
  EXPECT_TRUE(Control<QCheckBox>("MousePressCheck")->isChecked());
  EXPECT_TRUE(Control<QCheckBox>("KeyboardCheck")->isChecked());
  EXPECT_TRUE(Control<QCheckBox>("MouseMoveCheck")->isEnabled());
  EXPECT_TRUE(Control<QWidget>("_TextWebsite")->isVisible());
  // Build_UseBanner is absent, so the banner stays hidden.
  EXPECT_FALSE(Control<QWidget>("BannerImage")->isVisible());
  // The install folder has no readme.txt here, so the Readme page stays empty.
  EXPECT_TRUE(Control<QPlainTextEdit>("memo1")->document()->isEmpty());  // no readme.txt
}

TEST_F(DialogTest, TextsAreShownAsWindows1252) {
  // These are single bytes, not UTF-8. The test expects 0x80 to show as the euro sign and 0xEF as
  // ï, as Windows-1252 defines them.
  WriteFile(install_ / "readme.txt", "Price: 5 \x80\r\nna\xefve\r\n");
  Start("[Set]\r\nScrName=Caf\xe9 Show\r\nAuthor=Fran\xe7ois\r\n");
  EXPECT_EQ(Control<QLabel>("title_label")->text(), QString::fromUtf8("Café Show"));
  EXPECT_EQ(Control<QLabel>("AuthorLabel")->text(), QString::fromUtf8("François"));
  // The readme's CRLF line ends show as plain newlines in the text box.
  EXPECT_EQ(Control<QPlainTextEdit>("memo1")->toPlainText(), QString::fromUtf8("Price: 5 €\nnaïve\n"));
}

TEST_F(DialogTest, MusicBoxNeedsAMusicList) {
  // The only music entry names a path that does not exist. The box is then disabled and unchecked
  // although PlayMusic=1, and OK saves 0.
  Start("[Set]\r\nPlayMusic=1\r\n[Music]\r\n/nowhere/gone.mp3=1\r\n");
  auto* music = Control<QCheckBox>("PlayMusicCheck");
  EXPECT_FALSE(music->isEnabled());
  EXPECT_FALSE(music->isChecked());
  Click("_BtnOK");
  EXPECT_EQ(Saved("Set", "PlayMusic"), "0");
}

TEST_F(DialogTest, MusicBoxShowsTheSettingWithAMusicList) {
  WriteFile(data_ / "song.mp3", "");
  // With an existing file in the list, the box follows PlayMusic. The click unchecks it, so OK
  // saves 0.
  Start("[Set]\r\nPlayMusic=1\r\n[Music]\r\n" + (data_ / "song.mp3") + "=1\r\n");
  auto* music = Control<QCheckBox>("PlayMusicCheck");
  EXPECT_TRUE(music->isEnabled());
  EXPECT_TRUE(music->isChecked());
  Click("PlayMusicCheck");
  Click("_BtnOK");
  EXPECT_EQ(Saved("Set", "PlayMusic"), "0");
}

TEST_F(DialogTest, CaptionBoxFollowsThePositionAndTheCaptions) {
  struct Case {
    const char* settings;
    bool enabled;
    bool checked;
    const char* savedPosition;
    const char* savedForceHide;
  };
  // The cases trace how the box is chosen. Position 0 with no captions section gives a disabled,
  // unchecked box, and OK saves ForceHide=1. Position 0 with a captions entry enables and checks
  // the box, and OK saves Position 4. ForceHide=1 leaves the box unchecked at any nonzero
  // position.
  const Case cases[] = {
      {"[Caption]\r\nPosition=0\r\n", false, false, "0", "1"},
      {"[Caption]\r\nPosition=0\r\n[captions]\r\nsunrise.jpg=Dawn\r\n", true, true, "4", "0"},
      {"[Caption]\r\nPosition=5\r\nForceHide=1\r\n", true, false, "5", "1"},
      {"[Caption]\r\nPosition=1\r\nForceHide=0\r\n", true, true, "1", "0"},
  };
  for (const Case& c : cases) {
    // Each Start rewrites the settings file and builds a fresh dialog, so no case sees the state
    // left by the one before.
    Start(c.settings);
    auto* caption = Control<QCheckBox>("CaptionCheck");
    EXPECT_EQ(caption->isEnabled(), c.enabled) << c.settings;
    EXPECT_EQ(caption->isChecked(), c.checked) << c.settings;
    Click("_BtnOK");
    EXPECT_EQ(Saved("Caption", "Position"), c.savedPosition) << c.settings;
    EXPECT_EQ(Saved("Caption", "ForceHide"), c.savedForceHide) << c.settings;
  }
}

TEST_F(DialogTest, ValuesOutsideTheRadiosAndRangesAreHandledOnOk) {
  // 9 and 7 match no radio button. 5000 lies above the interval box's upper end of 1000, and 0
  // lies below the speed box's lower end of 1.
  Start("[Set]\r\nImageSize=9\r\nImageSequence=7\r\nImageInterval=5000\r\nEffectSpeed2=0\r\n");
  for (const char* radio : {"OptimizationRadio", "OriginalRadio", "StretchRadio", "NormalizeRadio",
                            "RandomizeRadio", "IntelliRadio"}) {
    EXPECT_FALSE(Control<QRadioButton>(radio)->isChecked()) << radio;
  }
  EXPECT_EQ(Control<QSpinBox>("IntervalEdit")->value(), 1000);
  EXPECT_EQ(Control<QSpinBox>("SpeedEdit")->value(), 1);
  Click("_BtnOK");
  EXPECT_EQ(Saved("Set", "ImageSize"), "9");  // no size radio checked: unchanged
  // Unlike ImageSize, the sequence is not kept when no radio is checked. It is saved as 2, the
  // value that checks IntelliRadio in kShowcase.
  EXPECT_EQ(Saved("Set", "ImageSequence"), "2");
  // The spin boxes clamp what they show, and OK saves the clamped values, 1000 and 1.
  EXPECT_EQ(Saved("Set", "ImageInterval"), "1000");
  EXPECT_EQ(Saved("Set", "EffectSpeed2"), "1");
}

TEST_F(DialogTest, SpinBoxTextThatIsNotANumberReadsAsTheLowerEnd) {
  Start("[Set]\r\nImageInterval=30\r\n");
  // The editable text of a QSpinBox is a child QLineEdit. Clearing it leaves text that is not a
  // number without changing the value through the spin box's own API.
  auto* editor = Control<QSpinBox>("IntervalEdit")->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->clear();
  Click("_BtnOK");
  EXPECT_EQ(Saved("Set", "ImageInterval"), "1");
}

TEST_F(DialogTest, EscapeOrCursorBoxDisablesTheEventBoxesWithoutUncheckingThem) {
  Start("[Set]\r\nMouseMove=1\r\nMousePress=0\r\nKeyboardPress=1\r\n");
  const char* events[] = {"MouseMoveCheck", "MousePressCheck", "KeyboardCheck"};
  // The initial states come from MouseMove=1, MousePress=0 and KeyboardPress=1 above.
  const bool checked[] = {true, false, true};
  // Enabling or disabling must never change a box's checked state, so each step checks both
  // properties against the same table.
  const auto expectEvents = [&](bool enabled, const char* when) {
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(Control<QCheckBox>(events[i])->isEnabled(), enabled) << events[i] << " " << when;
      EXPECT_EQ(Control<QCheckBox>(events[i])->isChecked(), checked[i]) << events[i] << " " << when;
    }
  };
  Control<QTabWidget>("PageControl1")->setCurrentIndex(1);
  expectEvents(true, "at start");
  Click("EscKeyCheck");
  expectEvents(false, "escape checked");
  // Checking the cursor box first and then clearing escape keeps the event boxes disabled, because
  // the cursor box alone is enough to disable them.
  Click("ShowCursorCheck");
  Click("EscKeyCheck");
  expectEvents(false, "cursor checked");
  Click("ShowCursorCheck");
  expectEvents(true, "both cleared");
  // Escape is checked again before OK, so the saved values show that the disabled boxes keep their
  // checked states in the file.
  Click("EscKeyCheck");
  Click("_BtnOK");
  EXPECT_EQ(Saved("Set", "MouseMove"), "1");
  EXPECT_EQ(Saved("Set", "MousePress"), "0");
  EXPECT_EQ(Saved("Set", "KeyboardPress"), "1");
  EXPECT_EQ(Saved("Set", "OnlyEscKeyExit"), "1");
  EXPECT_EQ(Saved("Set", "ShowCursor"), "0");
}

TEST_F(DialogTest, ACheckedCursorBoxDisablesTheEventBoxesAtStart) {
  Start("[Set]\r\nShowCursor=1\r\n");
  EXPECT_FALSE(Control<QCheckBox>("MouseMoveCheck")->isEnabled());
  // Disabled at start, the mouse-press box still shows checked when the file does not set
  // MousePress.
  EXPECT_TRUE(Control<QCheckBox>("MousePressCheck")->isChecked());
}

TEST_F(DialogTest, MakersLineHidesForHideVorlaxTextOrResell) {
  const std::pair<const char*, bool> cases[] = {
      {"", true}, {"[Set]\r\nHideVorlaxText=1\r\n", false}, {"[Set]\r\nresell=1\r\n", false}};
  for (const auto& [settings, visible] : cases) {
    Start(settings);
    EXPECT_EQ(Control<QWidget>("_TextWebsite")->isVisible(), visible) << settings;
    EXPECT_EQ(Control<QWidget>("_Textvorlax")->isVisible(), visible) << settings;
  }
}

TEST_F(DialogTest, NoUserSettingShowsOnlyTheReadme) {
  WriteFile(install_ / "readme.txt", "Enjoy.\r\n");
  Start("[Set]\r\nNoUserSetting=1\r\n");
  auto* pages = Control<QTabWidget>("PageControl1");
  // NoUserSetting hides the Options and Exit Conditions tabs. The Readme tab stays because
  // readme.txt exists, and it becomes the current page.
  EXPECT_FALSE(pages->isTabVisible(0));
  EXPECT_FALSE(pages->isTabVisible(1));
  EXPECT_TRUE(pages->isTabVisible(2));
  EXPECT_EQ(pages->currentIndex(), 2);
  EXPECT_TRUE(Control<QWidget>("memo1")->isVisible());
}

TEST_F(DialogTest, NoUserSettingWithoutReadmeHidesEveryTab) {
  Start("[Set]\r\nNoUserSetting=1\r\n");
  auto* pages = Control<QTabWidget>("PageControl1");
  // With no readme, all three tabs are hidden, and so are the controls on them.
  for (int page = 0; page < 3; ++page) EXPECT_FALSE(pages->isTabVisible(page)) << page;
  EXPECT_FALSE(Control<QWidget>("OptimizationRadio")->isVisible());
  EXPECT_FALSE(Control<QWidget>("MouseMoveCheck")->isVisible());
  // OK still writes the file, and it keeps NoUserSetting as read.
  Click("_BtnOK");  // still saves what was read
  EXPECT_EQ(Saved("Set", "NoUserSetting"), "1");
}

TEST_F(DialogTest, ColourListNamesStandardColoursAndKeepsOthers) {
  Start("[Set]\r\nBackgroundColor=255\r\n");
  auto* colours = Control<QComboBox>("BackcolorCb");
  EXPECT_EQ(colours->currentText(), "Red");
  // findText gives the list position of the colour name, so the test does not depend on the order
  // of the colours.
  colours->setCurrentIndex(colours->findText("White"));
  Click("_BtnOK");
  EXPECT_EQ(Saved("Set", "BackgroundColor"), "16777215");

  // A second Start in the same test replaces the form, so the pointer to the colour list is looked
  // up again.
  Start("[Set]\r\nBackgroundColor=$123456\r\n");
  colours = Control<QComboBox>("BackcolorCb");
  EXPECT_EQ(colours->currentIndex(), 0);
  // A value that no named colour matches selects "Custom" at index 0 and stays in a list of 17
  // entries.
  EXPECT_EQ(colours->currentText(), "Custom");
  EXPECT_EQ(colours->count(), 17);
  Click("_BtnOK");
  // The "$" prefix reads the number as hexadecimal. 0x123456 is saved back as decimal 1193046,
  // with no prefix.
  EXPECT_EQ(Saved("Set", "BackgroundColor"), "1193046");
}

// ---- OK, Cancel and the close box ----

TEST_F(DialogTest, OkStoresTheControlsAndWritesTheFile) {
  // The file holds a comment line and a useeffects key that the dialog has no control for. Both
  // must survive OK, in their places.
  const std::string settings =
      "; kept\r\n[Set]\r\nScrName=My Show\r\nAuthor=Ann\r\nWebsite=http://example.com\r\nImageSize=0\r\n"
      "ImageSequence=1\r\nMouseMove=0\r\nuseeffects=5,6,\r\n[Caption]\r\nPosition=3\r\n";
  Start(settings);
  Click("StretchRadio");
  Click("NormalizeRadio");
  auto* colours = Control<QComboBox>("BackcolorCb");
  colours->setCurrentIndex(colours->findText("Teal"));
  Control<QSpinBox>("IntervalEdit")->setValue(25);
  Control<QSpinBox>("SpeedEdit")->setValue(5);
  Click("CaptionCheck");
  Control<QTabWidget>("PageControl1")->setCurrentIndex(1);
  Click("MouseMoveCheck");
  Click("_BtnOK");

  EXPECT_FALSE(form_->isVisible());
  EXPECT_EQ(form_->result(), QDialog::Accepted);
  const std::string text = SettingsText();
  // Keys already in the file keep their order and lines and change only their values. Stretch
  // gives ImageSize=2, In Order gives ImageSequence=0, and the clicked mouse-move box gives
  // MouseMove=1.
  EXPECT_TRUE(
      text.starts_with("; kept\r\n[Set]\r\nScrName=My Show\r\nAuthor=Ann\r\nWebsite=http://example.com\r\n"
                       "ImageSize=2\r\nImageSequence=0\r\nMouseMove=1\r\nuseeffects=5,6,\r\n"))
      << text;
  // Keys the file did not hold may be appended anywhere, so only their presence is checked.
  // Unchecking the caption box at Position=3 saves ForceHide=1 and keeps Position=3.
  for (const char* line :
       {"\r\nImageInterval=25\r\n", "\r\nEffectSpeed2=5\r\n", "\r\nBackgroundColor=8421376\r\n",
        "\r\nPosition=3\r\n", "\r\nForceHide=1\r\n", "\r\nPlayMusic=0\r\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  }
  EXPECT_EQ(text.find("ScrEmail"), std::string::npos);  // never written
}

TEST_F(DialogTest, CancelEscapeAndTheCloseBoxLeaveTheFileUnchanged) {
  // LF line ends and a captions section let the byte-for-byte comparison show that nothing, not
  // even the line ends, is rewritten.
  const std::string settings = "[Set]\nImageSize=1\nImageInterval=3\n[captions]\na.jpg=A\n";
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"Cancel", [this] { Click("Button1"); }},
      {"close box", [this] { form_->close(); }},
      {"Escape", [this] { QTest::keyClick(form_.get(), Qt::Key_Escape); }},
  };
  // Each way of closing starts from a fresh dialog, changes two controls and then closes without
  // OK.
  for (const auto& [name, close] : ways) {
    Start(settings);
    Click("StretchRadio");
    Control<QSpinBox>("IntervalEdit")->setValue(99);
    close();
    EXPECT_FALSE(form_->isVisible()) << name;
    EXPECT_EQ(form_->result(), QDialog::Rejected) << name;
    EXPECT_EQ(SettingsText(), settings) << name;
  }
}

TEST_F(DialogTest, ReadOnlySettingsFileClosesQuietlyAndStaysUnchanged) {
  const std::string settings = "[Set]\r\nImageSize=1\r\n";
  Start(settings);
  // Mode 0444 removes write permission from the settings file after it has been read.
  chmod(settingsFile_.c_str(), 0444);
  Click("StretchRadio");
  Click("_BtnOK");
  EXPECT_FALSE(form_->isVisible());
  // No modal widget is left open, so no message box follows the failed write.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(SettingsText(), settings);
}

TEST_F(DialogTest, BinarySettingsFileShowsDefaults) {
  // The explicit length of 14 keeps the bytes after the leading NUL. Without it, the std::string
  // constructor would stop at the first byte.
  Start(std::string("\x00\xff\xfe[Set\x01\nImageSize=\x02\x03", 14));
  EXPECT_TRUE(Control<QRadioButton>("OptimizationRadio")->isChecked());
  EXPECT_TRUE(Control<QRadioButton>("RandomizeRadio")->isChecked());
  // From unreadable settings, the dialog shows Optimization, Shuffle and an interval of 3.
  EXPECT_EQ(Control<QSpinBox>("IntervalEdit")->value(), 3);
}

// ---- Links ----

TEST_F(DialogTest, WebsiteLinkDropsHttpPrefixButOpensTheFullAddress) {
  // 150 characters push the shown text past 100 characters. The shown link is cut to its first 100
  // characters, and the opened address stays whole.
  const std::string longPath(150, 'p');
  struct Case {
    std::string website;
    std::string shown;
    QUrl opened;
  };
  const Case cases[] = {
      {"http://www.example.com/a", "www.example.com/a", QUrl("http://www.example.com/a")},
      {"HtTp://Example.com", "Example.com", QUrl("http://example.com")},
      {"http://example.com/" + longPath, ("example.com/" + longPath).substr(0, 100),
       QUrl(QString::fromStdString("http://example.com/" + longPath))},
      {"https://example.com/b", "https://example.com/b", QUrl("https://example.com/b")},
      {"www.example.com", "www.example.com", QUrl("http://www.example.com")},
  };
  for (const Case& c : cases) {
    Start("[Set]\r\nWebsite=" + c.website + "\r\n");
    auto* link = Control<QLabel>("WebsiteLabel");
    EXPECT_EQ(link->text().toStdString(), c.shown) << c.website;
    // The tooltip shows the setting exactly as written, prefix included.
    EXPECT_EQ(link->toolTip().toStdString(), c.website);
    EXPECT_EQ(link->x() + link->width(), 476);
    // opened_ collects links across every Start of the fixture, so it is emptied before each
    // case's click.
    opened_.clear();
    Click("WebsiteLabel");
    ASSERT_EQ(opened_.size(), 1u) << c.website;
    EXPECT_EQ(opened_[0], c.opened) << c.website;
  }
}

TEST_F(DialogTest, LinksOtherThanWebAndMailOpenNothing) {
  for (const char* website : {"/usr/bin/xterm", "file:///etc/passwd", "C:\\Windows\\notepad.exe",
                              "javascript:alert(1)", "smb://host/share", "calc.exe", "http://"}) {
    Start(std::string("[Set]\r\nWebsite=") + website + "\r\n");
    Click("WebsiteLabel");
    EXPECT_TRUE(opened_.empty()) << website;
  }
}

TEST_F(DialogTest, MakersAddressOpens) {
  Start("");
  Click("_TextWebsite");
  ASSERT_EQ(opened_.size(), 1u);
  // kMakerWebsite is passed with its data and size, so the URL is built from exactly its
  // characters.
  EXPECT_EQ(opened_[0], QUrl(QString::fromUtf8(kMakerWebsite.data(), kMakerWebsite.size())));
}

TEST_F(DialogTest, OnlyEmailTurnsTheLinkRowIntoAMailLink) {
  Start("[Set]\r\nAuthor=Ann\r\nScrEmail=ann@example.com\r\n");
  auto* link = Control<QLabel>("WebsiteLabel");
  auto* author = Control<QLabel>("AuthorLabel");
  // With only an email, the link row shows the bare address, and its tooltip and opened link add
  // "mailto:".
  EXPECT_EQ(link->text(), "ann@example.com");
  EXPECT_EQ(link->toolTip(), "mailto:ann@example.com");
  EXPECT_EQ(link->x() + link->width(), 476);
  // The author stays plain text on its own row, and clicking it opens nothing.
  EXPECT_FALSE(author->font().underline());
  EXPECT_EQ(author->y(), 36);
  Click("AuthorLabel");
  EXPECT_TRUE(opened_.empty());
  Click("WebsiteLabel");
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0], QUrl("mailto:ann@example.com"));
}

TEST_F(DialogTest, EmailAndWebsiteMakeTheAuthorAMailLink) {
  Start("[Set]\r\nAuthor=Ann\r\nWebsite=https://example.com\r\nScrEmail=ann@example.com\r\n");
  auto* author = Control<QLabel>("AuthorLabel");
  // With both an email and a website, the author row takes the mail link and the link row keeps
  // the website.
  EXPECT_TRUE(author->font().underline());
  EXPECT_EQ(author->toolTip(), "mailto:ann@example.com");
  EXPECT_EQ(author->x() + author->width(), 476);
  Click("AuthorLabel");
  Click("WebsiteLabel");
  // The links are recorded in click order: mail first, then the web address.
  EXPECT_EQ(opened_, (std::vector<QUrl>{QUrl("mailto:ann@example.com"), QUrl("https://example.com")}));
}

TEST_F(DialogTest, WithoutEmailAndWebsiteTheAuthorMovesToTheLinkRow) {
  Start("[Set]\r\nAuthor=Ann\r\n");
  // With neither an email nor a website, the author moves down to the link row, row 51, and
  // neither label opens anything.
  EXPECT_EQ(Control<QWidget>("AuthorLabel")->y(), 51);
  Click("WebsiteLabel");
  Click("AuthorLabel");
  EXPECT_TRUE(opened_.empty());
}

TEST_F(DialogTest, AbsurdlyLongTextsShowWithoutHarm) {
  const std::string longText(2000, 'w');
  // 2000-character texts in every header field, the email included.
  Start("[Set]\r\nScrName=" + longText + "\r\nAuthor=" + longText + "\r\nWebsite=" + longText +
        "\r\nScrEmail=" + longText + "@example.com\r\n");
  // The author stays aligned on its right edge at 476 however long it is.
  EXPECT_EQ(Control<QLabel>("AuthorLabel")->x() + Control<QLabel>("AuthorLabel")->width(), 476);
  EXPECT_FALSE(form_->grab().isNull());
  Click("Button1");
  EXPECT_FALSE(form_->isVisible());
}

// ---- Banner ----

class BannerTest : public DialogTest {
 protected:
  // A loadable banner picture in the saver's folder, where the default entry "vorlaxbanner.jpg" finds it.
  void WriteBanner() {
    // The picture has the banner's size of 468 by 60, so it fills the banner area exactly.
    QImage banner(468, 60, QImage::Format_RGB32);
    banner.fill(QColor(200, 40, 40));
    // ASSERT_TRUE only works in a function that returns void; a failure ends the helper, not the
    // test.
    ASSERT_TRUE(banner.save(QString::fromStdString(data_ / "vorlaxbanner.jpg")));
  }
  // The widget a click at the centre of the named control reaches.
  QWidget* HitAt(const char* name) {
    const QWidget* widget = Control<QWidget>(name);
    // geometry() is in parent coordinates while childAt takes form coordinates, so the named
    // control must be a direct child of the form. childAt returns the topmost visible child at
    // that point.
    return form_->childAt(widget->geometry().center());
  }
};

TEST_F(BannerTest, HideTitleBannerCoversTheTextsAndOpensItsAddress) {
  WriteBanner();
  Start(
      "[Set]\r\nScrName=Show\r\nAuthor=Ann\r\nWebsite=http://example.com\r\nBuild_UseBanner=1\r\n"
      "Build_HideTitle=1\r\nBuild_BannerTips=Get more shows\r\nBuild_BannerURL=https://example.com/more\r\n");
  auto* banner = Control<QLabel>("BannerImage");
  EXPECT_TRUE(banner->isVisible());
  EXPECT_EQ(banner->geometry(), QRect(18, 14, 468, 60));
  EXPECT_EQ(banner->toolTip(), "Get more shows");
  EXPECT_EQ(banner->cursor().shape(), Qt::PointingHandCursor);
  // With Build_HideTitle the banner lies over all three header texts, so a click there reaches the
  // banner.
  for (const char* text : {"title_label", "AuthorLabel", "WebsiteLabel"})
    EXPECT_EQ(HitAt(text), banner) << text;
  // Clicks near opposite corners of the 468 by 60 picture both open the banner address, so the
  // whole picture is the link.
  QTest::mouseClick(banner, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseClick(banner, Qt::LeftButton, {}, QPoint(460, 55));
  EXPECT_EQ(opened_, (std::vector<QUrl>{QUrl("https://example.com/more"), QUrl("https://example.com/more")}));
  Click("_BtnOK");
  // The settings named no Build_BannerImage, and OK writes the default name that found the
  // picture.
  EXPECT_EQ(Saved("Set", "Build_BannerImage"), "vorlaxbanner.jpg");  // the author's entry stays as written
}

TEST_F(BannerTest, BannerStaysBehindTheTextsWithoutHideTitle) {
  WriteBanner();
  Start("[Set]\r\nScrName=Show\r\nBuild_UseBanner=1\r\n");
  auto* banner = Control<QLabel>("BannerImage");
  EXPECT_TRUE(banner->isVisible());
  // Without Build_HideTitle, the title is above the banner and takes clicks at its centre.
  EXPECT_EQ(HitAt("title_label"), Control<QWidget>("title_label"));
  EXPECT_EQ(banner->cursor().shape(), Qt::ArrowCursor);  // no address: no hand
  // Without Build_BannerURL, a click on the banner's uncovered right side opens nothing.
  QTest::mouseClick(banner, Qt::LeftButton, {}, QPoint(460, 5));
  EXPECT_TRUE(opened_.empty());
}

TEST_F(BannerTest, BannerStaysHiddenWhenUnusedMissingOrUnloadable) {
  WriteBanner();
  // A picture exists in the folder, but Build_UseBanner=0 keeps the banner hidden.
  Start("[Set]\r\nBuild_UseBanner=0\r\n");
  EXPECT_FALSE(Control<QWidget>("BannerImage")->isVisible());

  Start("[Set]\r\nBuild_UseBanner=1\r\nBuild_BannerImage=missing.jpg\r\n");
  EXPECT_FALSE(Control<QWidget>("BannerImage")->isVisible());

  // The file has a picture's name but bytes that do not load as a picture.
  WriteFile(data_ / "broken.jpg", "\xff\xd8 not really a picture");
  Start(
      "[Set]\r\nScrName=Show\r\nBuild_UseBanner=1\r\nBuild_HideTitle=1\r\nBuild_BannerImage=broken.jpg\r\n");
  EXPECT_FALSE(Control<QWidget>("BannerImage")->isVisible());
  // An unloadable banner hides itself even with Build_HideTitle, so it does not cover the title.
  EXPECT_EQ(HitAt("title_label"), Control<QWidget>("title_label"));
}

TEST_F(BannerTest, BannerAddressMustBeAWebOrMailAddress) {
  WriteBanner();
  Start("[Set]\r\nBuild_UseBanner=1\r\nBuild_HideTitle=1\r\nBuild_BannerURL=/bin/sh\r\n");
  // With no position given, QTest clicks at the centre of the widget.
  QTest::mouseClick(Control<QWidget>("BannerImage"), Qt::LeftButton);
  EXPECT_TRUE(opened_.empty());
}

}  // namespace
}  // namespace imagesaver::dialog
