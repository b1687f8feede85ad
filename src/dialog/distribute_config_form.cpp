// The end user's settings dialog: layout, filling the controls from the settings store, and saving them.
#include "dialog/distribute_config_form.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>

#include "dialog/flat_controls.h"
#include "dialog/links.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "store/media_list.h"
#include "store/settings.h"

namespace imagesaver::dialog {
namespace {

using store::TCaptionPosition;

// The fixed client size. setFixedSize uses it, and it also centres the dialog on the primary
// screen.
constexpr int kClientWidth = 503;
constexpr int kClientHeight = 350;
// The header texts end at this x; the author's name and the link sit on these rows.
constexpr int kHeaderRight = 476;
constexpr int kAuthorTop = 36;
// ShowEmail moves the author's label down to this row when there is neither an email nor a
// website.
constexpr int kWebsiteTop = 51;
constexpr int kHttpPrefixLength = 7;  // "http://"
// At most this many characters after the prefix are shown; the hint keeps the full address.
constexpr std::size_t kMaxShownWebsite = 100;

const QColor kShapeColor(64, 128, 128);
const QColor kLinkColor(55, 55, 255);
const QColor kFooterColor(128, 128, 128);

// A font by family and pixel height; a missing family falls back to the platform's sans-serif face.
QFont PixelFont(const char* family, int pixels) {
  QFont font(QString::fromLatin1(family));
  font.setPixelSize(pixels);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

// Sets the object name, which the "#Shape1" style sheet selects by, and returns the same pointer
// so a widget can be created and named in one expression.
template <typename Widget>
Widget* Named(Widget* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

QGroupBox* MakeGroup(QWidget* page, const char* name, const char* caption, const QRect& place) {
  auto* group = Named(new QGroupBox(QString::fromLatin1(caption), page), name);
  group->setGeometry(place);
  return group;
}

template <typename Button>
Button* MakeButton(QWidget* parent, const char* name, const char* caption, const QPoint& at) {
  auto* button = Named(new Button(QString::fromLatin1(caption), parent), name);
  button->adjustSize();
  button->move(at);
  return button;
}

TLinkLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QPoint& at) {
  auto* label = Named(new TLinkLabel(parent), name);
  label->setText(text);
  label->adjustSize();
  label->move(at);
  return label;
}

// Changes only the WindowText role of the widget's palette; other colours stay inherited.
void SetTextColor(QWidget* widget, const QColor& color) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, color);
  widget->setPalette(palette);
}

// Checks the radio button of the value and clears the others; none is checked for a value without one.
void CheckOnly(std::initializer_list<QRadioButton*> radios, int value) {
  // Auto-exclusive radios refuse to uncheck the checked one, so exclusivity is switched off while
  // setting each box. For example, a value of 1 checks the second radio, and a value of 3 leaves
  // all three clear.
  int index = 0;
  for (QRadioButton* radio : radios) {
    radio->setAutoExclusive(false);
    radio->setChecked(index++ == value);
    radio->setAutoExclusive(true);
  }
}

// The file name as the file system spells it.
QString FileName(const std::string& path) {
  // NativePath's bytes are decoded with the local 8-bit file name encoding into a QString for
  // QPixmap::load.
  return QFile::decodeName(QByteArray::fromStdString(platform::NativePath(path)));
}

}  // namespace

TDistributeConfigForm::TDistributeConfigForm(QWidget* parent)
    : QDialog(parent), urlOpener_([](const QUrl& url) { QDesktopServices::openUrl(url); }) {
  setObjectName(QStringLiteral("DistributeConfigForm"));
  UseFlatStyle();
  setWindowTitle(QStringLiteral("Image Saver Setting"));
  // A dialog border with the system menu and the close box only.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setFont(PixelFont("MS Sans Serif", 11));
  setFixedSize(kClientWidth, kClientHeight);
  CreateHeader();
  CreatePages();
  CreateFooter();
  // Without a primary screen, placing the window is left to the window system. For a 1920x1040
  // available area the dialog moves to (959-251, 519-175) = (708, 344).
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - QPoint(kClientWidth / 2, kClientHeight / 2));
  }
}

void TDistributeConfigForm::CreateHeader() {
  const QRect header(18, 14, 468, 60);
  Shape1_ = Named(new QFrame(this), "Shape1");
  Shape1_->setGeometry(header);
  Shape1_->setStyleSheet(
      QStringLiteral("#Shape1 { border: 1px solid %1; background: transparent; }").arg(kShapeColor.name()));

  // Made before the texts, so the texts stand in front of it unless the banner hides the title.
  BannerImage_ = Named(new TLinkLabel(this), "BannerImage");
  // The banner covers the same rectangle as the frame, and setScaledContents stretches any banner
  // picture to 468x60.
  BannerImage_->setGeometry(header);
  BannerImage_->setScaledContents(true);
  BannerImage_->hide();
  connect(BannerImage_, &TLinkLabel::Clicked, this, &TDistributeConfigForm::BannerImageClick);

  title_label_ = MakeLabel(this, "title_label", QString(), QPoint(28, 24));
  title_label_->setFont(PixelFont("Comic Sans MS", 19));
  // Both labels start with their left edge at kHeaderRight. AlignHeaderTexts later moves them so
  // their right edges end there.
  AuthorLabel_ = MakeLabel(this, "AuthorLabel", QString(), QPoint(kHeaderRight, kAuthorTop));
  WebsiteLabel_ = MakeLabel(this, "WebsiteLabel", QString(), QPoint(kHeaderRight, kWebsiteTop));
  QFont linkFont = PixelFont("MS Sans Serif", 12);
  linkFont.setUnderline(true);
  WebsiteLabel_->setFont(linkFont);
  SetTextColor(WebsiteLabel_, kLinkColor);
  WebsiteLabel_->setCursor(Qt::PointingHandCursor);
  // The lambda passes the label itself, so the click opens whatever hint ShowWebsite or ShowEmail
  // gave it.
  connect(WebsiteLabel_, &TLinkLabel::Clicked, this, [this] { TextWebsiteClick(WebsiteLabel_); });
}

void TDistributeConfigForm::CreatePages() {
  PageControl1_ = Named(new QTabWidget(this), "PageControl1");
  PageControl1_->setGeometry(17, 85, 468, 220);
  // The pages are created without a parent; addTab gives them one.
  TabSheet1_ = Named(new QWidget, "TabSheet1");
  TabSheet4_ = Named(new QWidget, "TabSheet4");
  TabSheet2_ = Named(new QWidget, "TabSheet2");
  // The tabs take indexes 0, 1 and 2 in this order, and ApplyNoUserSetting hides them by these
  // indexes.
  PageControl1_->addTab(TabSheet1_, QStringLiteral("Options"));
  PageControl1_->addTab(TabSheet4_, QStringLiteral("Exit Conditions"));
  PageControl1_->addTab(TabSheet2_, QStringLiteral("Readme"));
  CreateOptionsPage(TabSheet1_);
  CreateExitPage(TabSheet4_);
  CreateReadmePage(TabSheet2_);
}

void TDistributeConfigForm::CreateOptionsPage(QWidget* page) {
  QGroupBox* size = MakeGroup(page, "FlatGroupBox1", "Image Size", QRect(16, 11, 161, 86));
  OptimizationRadio_ = MakeButton<QRadioButton>(size, "OptimizationRadio", "Optimization", QPoint(12, 20));
  OriginalRadio_ = MakeButton<QRadioButton>(size, "OriginalRadio", "Original Size", QPoint(12, 40));
  StretchRadio_ = MakeButton<QRadioButton>(size, "StretchRadio", "Stretch to Screen", QPoint(12, 60));

  QGroupBox* order = MakeGroup(page, "FlatGroupBox2", "Image Sequence", QRect(16, 104, 161, 79));
  NormalizeRadio_ = MakeButton<QRadioButton>(order, "NormalizeRadio", "In Order", QPoint(12, 19));
  RandomizeRadio_ = MakeButton<QRadioButton>(order, "RandomizeRadio", "Shuffle", QPoint(12, 38));
  IntelliRadio_ = MakeButton<QRadioButton>(order, "IntelliRadio", "Intelligent Random", QPoint(12, 57));
  IntelliRadio_->setToolTip(QStringLiteral("Show all images in random order"));

  QGroupBox* transition = MakeGroup(page, "FlatGroupBox5", "Transition Setting", QRect(196, 11, 249, 102));
  MakeLabel(transition, "BackcolorLabel", QStringLiteral("Background Color: "), QPoint(10, 23));
  MakeLabel(transition, "IntervalLabel", QStringLiteral("Redraw interval (sec):"), QPoint(10, 49));
  MakeLabel(transition, "SpeedLabel", QStringLiteral("Transition Speed:"), QPoint(10, 75));
  BackcolorCb_ = Named(new TColorBox(transition), "BackcolorCb");
  BackcolorCb_->setGeometry(136, 19, 105, 22);
  // The spin boxes limit the interval to 1..1000 seconds and the speed to 1..5.
  IntervalEdit_ = Named(new TSpinEdit(1, 1000, transition), "IntervalEdit");
  IntervalEdit_->setGeometry(136, 45, 60, 22);
  SpeedEdit_ = Named(new TSpinEdit(1, 5, transition), "SpeedEdit");
  SpeedEdit_->setGeometry(136, 71, 60, 22);

  PlayMusicCheck_ = MakeButton<QCheckBox>(page, "PlayMusicCheck", "Play background music", QPoint(204, 122));
  CaptionCheck_ = MakeButton<QCheckBox>(page, "CaptionCheck", "Show Image Caption", QPoint(204, 142));
}

void TDistributeConfigForm::CreateExitPage(QWidget* page) {
  QGroupBox* exit = MakeGroup(page, "FlatGroupBox6", "Saver Exit Conditions", QRect(18, 11, 255, 96));
  MouseMoveCheck_ = MakeButton<QCheckBox>(exit, "MouseMoveCheck", "Mouse Move Event", QPoint(12, 22));
  MousePressCheck_ = MakeButton<QCheckBox>(exit, "MousePressCheck", "Mouse Button Press", QPoint(12, 44));
  KeyboardCheck_ = MakeButton<QCheckBox>(exit, "KeyboardCheck", "Keyboard Button Press", QPoint(12, 66));
  ShowCursorCheck_ = MakeButton<QCheckBox>(page, "ShowCursorCheck",
                                           "Show mouse cursor && Ignore mouse events", QPoint(30, 123));
  EscKeyCheck_ = MakeButton<QCheckBox>(page, "EscKeyCheck", "Exit only when press ESC key ", QPoint(30, 148));
  // A toggle of any of the five boxes re-runs ShowCursorCheckClick, which only reads the last two.
  for (QCheckBox* box : {MouseMoveCheck_, MousePressCheck_, KeyboardCheck_, ShowCursorCheck_, EscKeyCheck_}) {
    connect(box, &QCheckBox::toggled, this, &TDistributeConfigForm::ShowCursorCheckClick);
  }
}

void TDistributeConfigForm::CreateReadmePage(QWidget* page) {
  memo1_ = Named(new QPlainTextEdit(page), "memo1");
  memo1_->setReadOnly(true);
  memo1_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QPalette palette = memo1_->palette();
  // The view's base colour takes the page's window colour, so the read-only text looks like part
  // of the page.
  palette.setColor(QPalette::Base, page->palette().color(QPalette::Window));
  memo1_->setPalette(palette);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(memo1_);
}

void TDistributeConfigForm::CreateFooter() {
  Textvorlax_ = MakeLabel(this, "_Textvorlax", QStringLiteral("- Powered by"), QPoint(30, 322));
  SetTextColor(Textvorlax_, kFooterColor);
  // The label shows the display text, while its hint keeps kMakerWebsite unchanged for opening.
  const QString maker = DisplayText(kMakerWebsite);
  TextWebsite_ = Named(new TLinkLabel(this), "_TextWebsite");
  QFont font = PixelFont("MS Sans Serif", 12);
  font.setUnderline(true);
  TextWebsite_->setFont(font);
  TextWebsite_->setText(maker);
  TextWebsite_->adjustSize();
  // A fallback font wider than the intended one must not run "- Powered by" into the address.
  TextWebsite_->move(std::max(95, Textvorlax_->geometry().right() + 4), 322);
  TextWebsite_->SetHint(std::string(kMakerWebsite));
  SetTextColor(TextWebsite_, kFooterColor);
  TextWebsite_->setCursor(Qt::PointingHandCursor);
  connect(TextWebsite_, &TLinkLabel::Clicked, this, [this] { TextWebsiteClick(TextWebsite_); });

  BtnOK_ = Named(new QPushButton(QStringLiteral("&OK"), this), "_BtnOK");
  BtnOK_->setGeometry(319, 315, 73, 25);
  // OK answers Enter as the default button, while Cancel gets the initial focus.
  BtnOK_->setDefault(true);
  connect(BtnOK_, &QPushButton::clicked, this, &TDistributeConfigForm::BtnOKClick);
  Button1_ = Named(new QPushButton(QStringLiteral("&Cancel"), this), "Button1");
  Button1_->setGeometry(401, 315, 73, 25);
  connect(Button1_, &QPushButton::clicked, this, &TDistributeConfigForm::Button1Click);
  Button1_->setFocus();
}

// showEvent runs on every show. The shown_ flag lets FormShow fill the controls only the first
// time, so showing again does not undo the user's edits.
void TDistributeConfigForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  FormShow();
}

// The order matters. ShowHeaderTexts sets texts that ShowWebsite and ShowEmail may replace, and
// LoadReadme fills the view before ApplyNoUserSetting checks whether it is empty. AlignHeaderTexts
// comes last, after every text and font change.
void TDistributeConfigForm::FormShow() {
  const store::TSaverSetting& setting = store::SaverSetting();
  PageControl1_->setCurrentIndex(0);
  ShowHeaderTexts();
  LoadReadme();
  ShowSizeAndOrder();
  ShowTransition();
  ShowMusicAndCaption();
  ShowExitConditions();
  // Either setting alone hides both footer labels.
  const bool showMaker = !setting.HideVorlaxText && !setting.resell;
  TextWebsite_->setVisible(showMaker);
  Textvorlax_->setVisible(showMaker);
  ApplyNoUserSetting();
  // The hint delay of 100 milliseconds comes with the flat style the constructor made the application's.
  ShowWebsite();
  ShowEmail();
  ShowBanner();
  AlignHeaderTexts();
}

void TDistributeConfigForm::ShowHeaderTexts() {
  const store::TSaverSetting& setting = store::SaverSetting();
  AuthorLabel_->setText(DisplayText(setting.Author));
  WebsiteLabel_->setText(DisplayText(setting.Website));
  title_label_->setText(DisplayText(setting.ScrName));
  title_label_->adjustSize();
}

void TDistributeConfigForm::LoadReadme() {
  // InstallFolder is used as a plain prefix, with no separator added.
  const std::string readme = store::ShellPaths().InstallFolder + "readme.txt";
  if (platform::FileExists(readme)) {
    QString text = DisplayText(store::ReadTextFile(readme));
    // Windows line ends become single newlines before the text reaches the view.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    memo1_->setPlainText(text);
  }
  // The view takes the dialog's font whether or not a readme was found.
  memo1_->setFont(font());
}

void TDistributeConfigForm::ShowSizeAndOrder() {
  const store::TSaverSetting& setting = store::SaverSetting();
  // ImageSize and ImageSequence pick the radio by position, through CheckOnly.
  CheckOnly({OptimizationRadio_, OriginalRadio_, StretchRadio_}, setting.ImageSize);
  CheckOnly({NormalizeRadio_, RandomizeRadio_, IntelliRadio_}, setting.ImageSequence);
}

void TDistributeConfigForm::ShowTransition() {
  const store::TSaverSetting& setting = store::SaverSetting();
  BackcolorCb_->SetSelected(setting.BackgroundColor);
  IntervalEdit_->setValue(setting.ImageInterval);
  SpeedEdit_->setValue(setting.EffectSpeed2);
}

void TDistributeConfigForm::ShowMusicAndCaption() {
  store::TSaverSetting& setting = store::SaverSetting();
  const bool music = !setting.Music.empty();
  // With an empty music list the box stays disabled and unchecked, so OK then writes PlayMusic as
  // false.
  PlayMusicCheck_->setEnabled(music);

  std::vector<std::string>& captionKeys = store::CaptionKeys();
  // The store's shared caption keys are refilled from the "captions" section of the settings file.
  captionKeys = store::SettingsFile().ReadSection("captions");
  const bool captions = setting.Position != TCaptionPosition::None || !captionKeys.empty();
  CaptionCheck_->setEnabled(captions);
  if (captions) {
    // Pictures with captions but no caption place get the top of the screen; OK writes it.
    if (setting.Position == TCaptionPosition::None) setting.Position = TCaptionPosition::ScreenTop;
    // The box shows the opposite of ForceHide, and BtnOKClick writes it back inverted.
    CaptionCheck_->setChecked(!setting.ForceHide);
  }
  if (music) PlayMusicCheck_->setChecked(setting.PlayMusic);
}

void TDistributeConfigForm::ShowExitConditions() {
  const store::TSaverSetting& setting = store::SaverSetting();
  MouseMoveCheck_->setChecked(setting.MouseMove);
  MousePressCheck_->setChecked(setting.MousePress);
  KeyboardCheck_->setChecked(setting.KeyboardPress);
  ShowCursorCheck_->setChecked(setting.ShowCursor);
  EscKeyCheck_->setChecked(setting.OnlyEscKeyExit);
  // setChecked emits toggled only on a change, so this call makes the enabled state right even
  // when no box changed.
  ShowCursorCheckClick();
}

void TDistributeConfigForm::ApplyNoUserSetting() {
  // This does nothing unless NoUserSetting is set.
  if (!store::SaverSetting().NoUserSetting) return;
  // The Readme page becomes the current one first, so hiding the other tabs does not move the selection.
  // With no readme every tab is hidden and the page frame stays empty.
  PageControl1_->setCurrentIndex(2);
  PageControl1_->setTabVisible(0, false);
  PageControl1_->setTabVisible(1, false);
  if (memo1_->document()->isEmpty()) PageControl1_->setTabVisible(2, false);
}

void TDistributeConfigForm::ShowWebsite() {
  const std::string& website = store::SaverSetting().Website;
  WebsiteLabel_->SetHint(website);
  const bool http =
      website.size() >= kHttpPrefixLength &&
      platform::EqualsIgnoreCase(std::string_view(website).substr(0, kHttpPrefixLength), "http://");
  if (http) WebsiteLabel_->setText(DisplayText(website.substr(kHttpPrefixLength, kMaxShownWebsite)));
}

void TDistributeConfigForm::ShowEmail() {
  const store::TSaverSetting& setting = store::SaverSetting();
  const bool email = !setting.ScrEmail.empty();
  const bool website = !setting.Website.empty();
  if (email && website) {
    // The author's name becomes a mail link that looks like the web link.
    AuthorLabel_->setFont(WebsiteLabel_->font());
    AuthorLabel_->setPalette(WebsiteLabel_->palette());
    AuthorLabel_->setCursor(WebsiteLabel_->cursor());
    AuthorLabel_->SetHint("mailto:" + setting.ScrEmail);
    // FormShow runs once, so this connection is made at most once.
    connect(AuthorLabel_, &TLinkLabel::Clicked, this, [this] { TextWebsiteClick(AuthorLabel_); });
  } else if (email) {
    // With an email and no website, the website row becomes the mail link.
    WebsiteLabel_->SetHint("mailto:" + setting.ScrEmail);
    WebsiteLabel_->setText(DisplayText(setting.ScrEmail));
  } else if (!website) {
    // With neither, the author's name takes the row of the empty website label.
    AuthorLabel_->move(AuthorLabel_->x(), kWebsiteTop);
  }
}

void TDistributeConfigForm::ShowBanner() {
  const store::TSaverSetting& setting = store::SaverSetting();
  // The entry is resolved on a copy: the settings file keeps the author's entry as written.
  std::string banner = setting.Build_BannerImage;
  // The banner stays hidden unless its entry resolves and Build_UseBanner is set.
  if (!store::ResolveItem(banner) || !setting.Build_UseBanner) return;
  QPixmap picture;
  if (!picture.load(FileName(banner))) return;  // absorbed: an unloadable banner stays hidden
  BannerImage_->setPixmap(picture);
  // raise puts the banner above the title and header labels, which were created later. Otherwise
  // it stays behind them.
  if (setting.Build_HideTitle) BannerImage_->raise();
  BannerImage_->SetHint(setting.Build_BannerTips);
  BannerImage_->show();
  // The pointing cursor appears only with a URL; BannerImageClick opens nothing without one.
  if (!setting.Build_BannerURL.empty()) BannerImage_->setCursor(Qt::PointingHandCursor);
}

void TDistributeConfigForm::AlignHeaderTexts() {
  for (TLinkLabel* label : {WebsiteLabel_, AuthorLabel_}) {
    label->adjustSize();
    // Right-aligns each label at kHeaderRight: a label 120 pixels wide moves to x = 476 - 120 =
    // 356.
    label->move(kHeaderRight - label->width(), label->y());
  }
}

void TDistributeConfigForm::ShowCursorCheckClick() {
  // The three event boxes are enabled only when neither "show cursor" nor "ESC only" is checked.
  const bool events = !ShowCursorCheck_->isChecked() && !EscKeyCheck_->isChecked();
  for (QCheckBox* box : {MouseMoveCheck_, MousePressCheck_, KeyboardCheck_}) box->setEnabled(events);
}

void TDistributeConfigForm::BtnOKClick() {
  store::TSaverSetting& setting = store::SaverSetting();
  // Disabled boxes count with their checked state.
  setting.MouseMove = MouseMoveCheck_->isChecked();
  setting.MousePress = MousePressCheck_->isChecked();
  setting.KeyboardPress = KeyboardCheck_->isChecked();
  setting.ShowCursor = ShowCursorCheck_->isChecked();
  setting.OnlyEscKeyExit = EscKeyCheck_->isChecked();
  setting.BackgroundColor = BackcolorCb_->Selected();
  setting.ImageInterval = IntervalEdit_->Value();
  // A size without a checked radio stays as it was; an order without one becomes "Intelligent Random".
  using store::TPictureOrder;
  using store::TPictureSize;
  // The radios are auto-exclusive, so at most one of these three assignments applies.
  if (OptimizationRadio_->isChecked()) setting.ImageSize = static_cast<int32_t>(TPictureSize::Optimization);
  if (OriginalRadio_->isChecked()) setting.ImageSize = static_cast<int32_t>(TPictureSize::OriginalSize);
  if (StretchRadio_->isChecked()) setting.ImageSize = static_cast<int32_t>(TPictureSize::StretchToScreen);
  const TPictureOrder order = NormalizeRadio_->isChecked()   ? TPictureOrder::InOrder
                              : RandomizeRadio_->isChecked() ? TPictureOrder::Shuffle
                                                             : TPictureOrder::IntelligentRandom;
  setting.ImageSequence = static_cast<int32_t>(order);
  setting.EffectSpeed2 = SpeedEdit_->Value();
  setting.PlayMusic = PlayMusicCheck_->isChecked();
  setting.ForceHide = !CaptionCheck_->isChecked();
  // SaveSettings also writes the caption position that ShowMusicAndCaption may have set in memory.
  store::SaveSettings();  // absorbed: a file that cannot be written stays as it was; the dialog closes
  // accept closes the dialog with its finished signal, which RunMainWindow connects to quitting
  // the application.
  accept();
}

void TDistributeConfigForm::Button1Click() {
  // Closes without writing. The settings changed in memory by ShowMusicAndCaption are not saved.
  reject();
}

void TDistributeConfigForm::TextWebsiteClick(const TLinkLabel* label) {
  OpenHint(label->Hint());
}

void TDistributeConfigForm::BannerImageClick() {
  const std::string& address = store::SaverSetting().Build_BannerURL;
  // An empty Build_BannerURL makes a banner click do nothing.
  if (!address.empty()) OpenHint(address);
}

void TDistributeConfigForm::OpenHint(std::string_view hint) {
  // Only web and mail addresses are handed to the desktop; other hints open nothing.
  if (const auto url = OpenableLink(hint)) urlOpener_(*url);
}

}  // namespace imagesaver::dialog
