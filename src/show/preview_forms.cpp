// The preview windows.
#include "show/preview_forms.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QWindow>

#include "platform/paths.h"
#include "show/window_style.h"
#include "store/settings.h"
#include "transition/bitmap_image.h"
#include "transition/picture_file.h"

namespace imagesaver::show {
namespace {

constexpr int kParentWatchInterval = 250;
const QRect kPreviewDesign(235, 129, 517, 392);
const QRect kCommerceDesign(262, 129, 696, 480);
const QRect kImage1(4, 4, 152, 112);

// The static picture as the preview reads it: the formats a picture box takes (bitmap, icon, JPEG,
// GIF), chosen by extension; any other extension is no picture for it.
std::optional<raster::TBitmap> LoadStaticPicture(const std::string& path) {
  const std::string extension = platform::UpperExtension(path);
  if (extension != ".JPG" && extension != ".JPEG" && extension != ".GIF" && extension != ".BMP" &&
      extension != ".ICO") {
    return std::nullopt;
  }
  transition::TDecodedPicture picture = transition::DecodePictureFile(path, 0);
  if (!picture.Ok() || picture.Bitmap.IsEmpty()) return std::nullopt;
  return std::move(picture.Bitmap);
}

}  // namespace

// ---- Common ----

TPreviewBase::TPreviewBase(platform::WindowHandle parent, const QRect& designGeometry) : parent_(parent) {
  PaintBlack(this);
  setGeometry(designGeometry);
  FormCreate();
}

void TPreviewBase::FormCreate() {
  // Without a parent the preview stays an ordinary top-level window at the place it was given.
  if (parent_ == 0) return;
  const auto parentRect = platform::WindowRect(parent_);
  QWindow* foreign = QWindow::fromWinId(static_cast<WId>(parent_));
  if (!parentRect || !foreign) return;
  // A child window has no caption bar or frame of its own, so the client area starts at the parent's
  // corner and reaches 10 pixels beyond the parent's size, which clips it.
  setWindowFlags(Qt::FramelessWindowHint);
  winId();
  windowHandle()->setParent(foreign);
  setGeometry(0, 0, parentRect->Width() + 10, parentRect->Height() + 10);
  // The program ends with the window it was shown in.
  parentWatch_.setInterval(kParentWatchInterval);
  connect(&parentWatch_, &QTimer::timeout, this, [this] { WatchParent(); });
  parentWatch_.start();
}

void TPreviewBase::WatchParent() {
  // The event loop is ended directly: quit() would first try to close every window, and a window that
  // lives inside another program's window refuses, so the program would go on.
  if (!platform::WindowRect(parent_)) QCoreApplication::exit(0);
}

void TPreviewBase::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shown_) return;
  shown_ = true;
  FormShow();
}

// ---- TPreviewForm ----

TPreviewForm::TPreviewForm(platform::WindowHandle parent) : TPreviewBase(parent, kPreviewDesign) {
  setWindowTitle(QString::fromStdString(store::ShellPaths().SaverName));
}

void TPreviewForm::FormShow() {
  driver_ = std::make_unique<TRunVorlascreen>(this, true);
  EndRunIfFailed(*this, *driver_);
}

// ---- TCommercePreviewForm ----

TCommercePreviewForm::TCommercePreviewForm(platform::WindowHandle parent)
    : TPreviewBase(parent, kCommerceDesign), image1_(new QLabel(this)), label1_(new QLabel(this)) {
  setWindowTitle(QString::fromStdString(store::ShellPaths().SaverName));
  image1_->setObjectName("Image1");
  image1_->setGeometry(kImage1);
  image1_->setScaledContents(true);
  label1_->setObjectName("Label1");
  label1_->move(8, 8);
  QFont font("MS Sans Serif");
  font.setPixelSize(13);
  font.setBold(true);
  label1_->setFont(font);
  QPalette white = label1_->palette();
  white.setColor(QPalette::WindowText, Qt::white);
  label1_->setPalette(white);
  label1_->hide();
}

void TCommercePreviewForm::FormShow() {
  if (const auto picture = LoadStaticPicture(store::SaverSetting().Build_StaticImage)) {
    image1_->setPixmap(QPixmap::fromImage(transition::ImageView(*picture).copy()));
    return;
  }
  // Absorbed: a picture that cannot be shown gives way to the saver's name.
  label1_->setText(QString::fromStdString(store::ShellPaths().SaverName));
  label1_->adjustSize();
  label1_->show();
}

}  // namespace imagesaver::show
