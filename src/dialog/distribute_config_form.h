// The end user's settings dialog: the saver under its author's name, and the few settings a user may change.
#pragma once

#include <QDialog>
#include <QUrl>
#include <functional>
#include <string_view>

class QCheckBox;
class QFrame;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace imagesaver::dialog {

class TColorBox;
class TLinkLabel;
class TSpinEdit;

// "Image Saver Setting". Every control carries its component name as its object name ("_BtnOK",
// "PlayMusicCheck", ...). The dialog reads the settings store when it is first shown; OK stores the
// controls and writes the settings file, Cancel and the close box change nothing.
class TDistributeConfigForm : public QDialog {
  Q_OBJECT

 public:
  using TUrlOpener = std::function<void(const QUrl&)>;

  explicit TDistributeConfigForm(QWidget* parent = nullptr);

  // Replaces what opens a link (the desktop's default handler).
  void SetUrlOpener(TUrlOpener opener) { urlOpener_ = std::move(opener); }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void CreateHeader();
  void CreatePages();
  void CreateOptionsPage(QWidget* page);
  void CreateExitPage(QWidget* page);
  void CreateReadmePage(QWidget* page);
  void CreateFooter();

  // Fills every control from the settings store, in the steps below.
  void FormShow();
  void ShowHeaderTexts();
  void LoadReadme();
  void ShowSizeAndOrder();
  void ShowTransition();
  void ShowMusicAndCaption();
  void ShowExitConditions();
  void ApplyNoUserSetting();
  void ShowWebsite();
  void ShowEmail();
  void ShowBanner();
  void AlignHeaderTexts();

  // Event handlers. The handlers of "_BtnOK" and "_TextWebsite" drop the leading underscore in C++, which
  // reserves it before a capital; the controls keep it in their object names.
  void ShowCursorCheckClick();
  void BtnOKClick();
  void Button1Click();
  void TextWebsiteClick(const TLinkLabel* label);
  void BannerImageClick();
  void OpenHint(std::string_view hint);

  TUrlOpener urlOpener_;
  bool shown_ = false;

  // Header
  QFrame* Shape1_ = nullptr;
  TLinkLabel* BannerImage_ = nullptr;
  TLinkLabel* title_label_ = nullptr;
  TLinkLabel* AuthorLabel_ = nullptr;
  TLinkLabel* WebsiteLabel_ = nullptr;
  // Pages
  QTabWidget* PageControl1_ = nullptr;
  QWidget* TabSheet1_ = nullptr;
  QWidget* TabSheet4_ = nullptr;
  QWidget* TabSheet2_ = nullptr;
  QRadioButton* OptimizationRadio_ = nullptr;
  QRadioButton* OriginalRadio_ = nullptr;
  QRadioButton* StretchRadio_ = nullptr;
  QRadioButton* NormalizeRadio_ = nullptr;
  QRadioButton* RandomizeRadio_ = nullptr;
  QRadioButton* IntelliRadio_ = nullptr;
  TColorBox* BackcolorCb_ = nullptr;
  TSpinEdit* IntervalEdit_ = nullptr;
  TSpinEdit* SpeedEdit_ = nullptr;
  QCheckBox* PlayMusicCheck_ = nullptr;
  QCheckBox* CaptionCheck_ = nullptr;
  QCheckBox* MouseMoveCheck_ = nullptr;
  QCheckBox* MousePressCheck_ = nullptr;
  QCheckBox* KeyboardCheck_ = nullptr;
  QCheckBox* ShowCursorCheck_ = nullptr;
  QCheckBox* EscKeyCheck_ = nullptr;
  QPlainTextEdit* memo1_ = nullptr;
  // Footer
  TLinkLabel* Textvorlax_ = nullptr;
  TLinkLabel* TextWebsite_ = nullptr;
  QPushButton* BtnOK_ = nullptr;
  QPushButton* Button1_ = nullptr;
};

}  // namespace imagesaver::dialog
