// The slideshow driver: settings onto the control, the picture order, captions, effect choice, the
// splash and scrambled pictures.
#include "show/run_vorlascreen.h"

#include <QCoreApplication>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "platform/debug_log.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "store/media_list.h"
#include "transition/scrambled_picture.h"

namespace imagesaver::show {
namespace {

using store::SaverSetting;

constexpr int kFirstTick = 100;                 // ms from creation to the first picture
constexpr int kMaxRedraws = 300;                // shuffle: redraws to avoid showing the same picture twice
constexpr int kMaxIntervalSeconds = 2'000'000;  // keeps the interval in milliseconds within 32 bits

QFont CaptionFontOf(const store::TSaverSetting& setting) {
  QFont font(QString::fromStdString(setting.FontName));
  // A positive size is in points; a negative one, as the builder may store it, is a height in pixels.
  if (setting.FontSize > 0) font.setPointSize(setting.FontSize);
  if (setting.FontSize < 0) font.setPixelSize(-setting.FontSize);
  font.setBold(setting.FontBold);
  font.setItalic(setting.FontItalic);
  font.setUnderline(setting.FontUnderline);
  font.setStrikeOut(setting.FontStrikeout);
  return font;
}

}  // namespace

std::optional<TSpeed> SpeedOf(int32_t effectSpeed) {
  switch (effectSpeed) {
    case 1:
      return TSpeed{10, 1};
    case 2:
      return TSpeed{6, 20};
    case 3:
      return TSpeed{4, 30};
    case 4:
      return TSpeed{2, 30};
    case 5:
      return TSpeed{1, 30};
    default:
      return std::nullopt;
  }
}

TRunVorlascreen::TRunVorlascreen(QWidget* owner, bool preview, const TControlMaker& makeControl)
    : preview_(preview) {
  QObject::connect(&timer_, &QTimer::timeout, [this] { ShowNext(); });
  try {
    control_ = makeControl ? makeControl(owner) : new transition::TVorlascreen(owner);
    if (!control_) throw std::runtime_error("no transition control");
    control_->OnComplete = [this](transition::TCustomVorlascreen*) { TransitionDone(); };
    control_->SetColor(0);
    control_->SetAlign(transition::TAlign::alClient);
    control_->SetAutoSize(false);
    control_->SetBgMode(transition::TBackgroundMode::bmNone);
    control_->SetCenter(true);
    control_->SetStretch(false);
    control_->SetStretchFine(false);
    control_->show();
    if (preview) control_->PadToClient = true;
    ApplySettings();
  } catch (const std::exception& error) {
    Abandon(error.what());
    return;
  } catch (...) {
    Abandon("unknown failure");
    return;
  }
  timer_.setInterval(kFirstTick);
  timer_.start();
}

void TRunVorlascreen::Abandon(const std::string& reason) {
  // A half-built control is left to its window, which frees it; the driver never touches it again.
  if (control_) control_->OnComplete = nullptr;
  control_ = nullptr;
  timer_.stop();
  failure_ = "the show cannot start: " + reason;
}

void TRunVorlascreen::ApplySettings() {
  const store::TSaverSetting& setting = SaverSetting();
  control_->FitMode = static_cast<uint8_t>(setting.ImageSize);
  control_->SetColor(setting.BackgroundColor);
  if (const auto speed = SpeedOf(setting.EffectSpeed2)) {
    control_->SetStep(speed->Step);
    control_->SetDelay(static_cast<uint16_t>(speed->Delay));
  }
  control_->CaptionPosition = static_cast<uint8_t>(setting.Position);
  control_->CaptionX = setting.X;
  control_->CaptionY = setting.Y;
  control_->CaptionFont = CaptionFontOf(setting);
  control_->CaptionFontColor = setting.FontColor;

  control_->PictureBgMode = static_cast<uint8_t>(store::TPictureBgMode::Color);
  if (!preview_ && !setting.Back_Mode_UseColor && platform::FileExists(setting.Back_Image_Filename)) {
    transition::TPicture background;
    if (transition::LoadPictureFile(background, setting.Back_Image_Filename, control_->Color()) ==
            transition::TPictureError::None &&
        background.HasGraphic()) {
      control_->PictureBackground = background.Bitmap();
      control_->PictureBgMode = static_cast<uint8_t>(
          setting.Back_Image_UseTiled ? store::TPictureBgMode::Tiled : store::TPictureBgMode::Stretched);
    }
  }
  control_->SetTransparentPaint(setting.TransparentMode);
  control_->TransparentColor = setting.TransparentModeColor;
}

void TRunVorlascreen::ShowNext() {
  timer_.stop();
  if (!control_) return;
  const int32_t seconds = std::clamp(SaverSetting().ImageInterval, 1, kMaxIntervalSeconds);
  timer_.setInterval(seconds * 1000);
  const bool loaded = LoadNextPicture();
  // An empty list stands still for good: nothing is started and the timer stays off.
  if (SaverSetting().Pictures.empty()) return;
  if (loaded) StartTransition();
  // A transition that did not start raises no OnComplete, so the timer is re-armed here: the show tries
  // again after the interval instead of standing still for good.
  if (!control_->Busy() && !timer_.isActive()) timer_.start();
}

void TRunVorlascreen::TransitionDone() {
  if (control_) timer_.start();
}

bool TRunVorlascreen::SplashPending() const {
  auto& setting = SaverSetting();
  return firstShow_ && setting.ShowSplash && store::ResolveItem(setting.SplashImage);
}

void TRunVorlascreen::ChooseNextIndex() {
  const auto n = static_cast<int32_t>(SaverSetting().Pictures.size());
  if (store::Is(SaverSetting().ImageSequence, store::TPictureOrder::Shuffle)) {
    int32_t a = platform::Random(n);
    for (int redraw = 0; redraw < kMaxRedraws && a == currentIndex_ && n > 1; ++redraw)
      a = platform::Random(n);
    currentIndex_ = a;
  } else {
    currentIndex_ = currentIndex_ < n - 1 ? currentIndex_ + 1 : 0;
  }
}

bool TRunVorlascreen::LoadNextPicture() {
  const auto& setting = SaverSetting();
  if (SplashPending()) {
    try {
      if (control_->LoadPicture(setting.SplashImage)) return true;
    } catch (...) {
      // absorbed: a splash that cannot be shown is left out
    }
    platform::LogAbsorbed("splash picture", setting.SplashImage);
    firstShow_ = false;
  }
  // At most one pass over the list per tick: unreadable pictures are skipped, and a list of nothing but
  // unreadable pictures costs one pass per interval.
  for (std::size_t attempt = 0; attempt < setting.Pictures.size(); ++attempt) {
    ChooseNextIndex();
    currentPicture_ = setting.Pictures[static_cast<std::size_t>(currentIndex_)];
    if (LoadCurrentPicture()) return true;
    platform::LogAbsorbed("picture skipped", currentPicture_);
  }
  return false;
}

bool TRunVorlascreen::LoadCurrentPicture() {
  try {
    // An address, a kept-marker entry or a file removed since the start loads nothing.
    if (!platform::FileExists(currentPicture_)) return false;
    UpdateCaption();
    if (SaverSetting().ImageEncrypt) return LoadScrambledPicture(currentPicture_);
    return control_->LoadPicture(currentPicture_);
  } catch (...) {
    return false;  // absorbed: the control keeps the picture it has
  }
}

void TRunVorlascreen::UpdateCaption() {
  control_->CaptionText.clear();
  const auto& setting = SaverSetting();
  if (setting.ForceHide || setting.Position == store::TCaptionPosition::None || preview_) return;
  const std::string key = platform::FileNamePart(currentPicture_);
  auto& file = store::SettingsFile();
  control_->CaptionText = file.ValueExists("captions", key) ? file.ReadString("captions", key, "")
                                                            : store::ExtractBareName(currentPicture_);
  if (!control_->CaptionText.empty()) control_->repaint();
}

void TRunVorlascreen::StartTransition() {
  const auto& setting = SaverSetting();
  if (setting.Pictures.empty()) return;  // the show stands still; the splash does not show either
  try {
    if (control_->Busy()) control_->Stop();
    if (SplashPending()) {
      control_->Clear();
      control_->repaint();
      control_->SetStyle(0);
      control_->SetReverse(false);
    } else {
      auto& file = store::SettingsFile();
      const std::string key = EffectKey(currentPicture_);
      const store::TEffectSet effects = file.ValueExists("effects", key)
                                            ? store::ParseEffectSet(file.ReadString("effects", key, ""))
                                            : setting.Effects;
      int effect = 0;
      if (effects.any()) {
        do {
          effect = platform::Random(transition::kEffectCount) + 1;
        } while (!effects.test(static_cast<std::size_t>(effect)));
      }
      control_->RandomPosition = setting.RandomPosition;
      control_->SetStyle(static_cast<transition::TShowStyle>(effect));
      if (setting.ClearOldImage) {
        control_->Clear();
        control_->repaint();
      }
    }
    control_->Execute();
  } catch (...) {
    // absorbed: the show goes on with what it has
  }
  firstShow_ = false;
}

bool TRunVorlascreen::LoadScrambledPicture(const std::string& file) {
  const std::string name = platform::FileNamePart(file);
  const auto dot = name.rfind('.');
  const std::string preferred =
      store::ShellPaths().TempImageFile + (dot == std::string::npos ? "" : name.substr(dot));
  const auto temp = transition::UnscrambleToNewFile(file, preferred);
  if (!temp) return false;
  bool loaded = false;
  try {
    loaded = control_->LoadPicture(*temp);
  } catch (...) {
    // absorbed below: the temp file goes either way
  }
  std::remove(temp->c_str());  // a failure to delete is ignored
  return loaded;
}

bool EndRunIfFailed(QWidget& window, const TRunVorlascreen& driver) {
  if (driver.Failure().empty()) return false;
  std::fprintf(stderr, "imagesaver: %s\n", driver.Failure().c_str());
  // Queued, so that it also works while the window is first shown, before the event loop runs.
  QTimer::singleShot(0, &window, [&window] {
    window.close();
    QCoreApplication::exit(1);
  });
  return true;
}

std::string EffectKey(std::string_view file) {
  std::string key = platform::FileNamePart(file);
  std::erase_if(key, [](char c) { return c == '[' || c == ']'; });
  return key;
}

}  // namespace imagesaver::show
