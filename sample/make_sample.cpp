// Draws the bundled sample show (gradients, shapes and text as JPEG, GIF and BMP pictures) and writes its
// settings file, with a link named after the saver that starts the saver program.
//
// usage: imagesaver-make-sample FOLDER SAVER_PROGRAM
#include <gif_lib.h>

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The default picture size. Welcome, Sunrise and Shapes use it; Stripes and Checkers pass their
// own sizes to Canvas.
constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Every picture starts as an opaque 32-bit RGB image filled with black, so any area a drawing
// leaves untouched stays black.
QImage Canvas(int width = kWidth, int height = kHeight) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::black);
  return image;
}

// Centres the text in the area and wraps it at word breaks when a line is wider than the area. The
// font and pen stay set on the painter afterwards.
void Title(QPainter& painter, const QRect& area, const QString& text, int pointSize, const QColor& colour) {
  QFont font("DejaVu Sans", pointSize, QFont::Bold);
  painter.setFont(font);
  painter.setPen(colour);
  painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, text);
}

QImage Sunrise() {
  QImage image = Canvas();
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, kHeight);
  sky.setColorAt(0, QColor(20, 30, 90));
  sky.setColorAt(0.6, QColor(250, 140, 60));
  sky.setColorAt(1, QColor(255, 220, 120));
  painter.fillRect(image.rect(), sky);
  // The radial gradient and the ellipse share their centre (400, 420) and radius 120. The
  // gradient's transparent end therefore falls exactly on the circle's edge.
  QRadialGradient sun(kWidth / 2, 420, 120);
  sun.setColorAt(0, QColor(255, 255, 200));
  sun.setColorAt(1, QColor(255, 180, 40, 0));
  painter.setBrush(sun);
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(QPoint(kWidth / 2, 420), 120, 120);
  // This is drawn after the sun so the ground band hides the sun's lower part. The circle reaches
  // down to y=540, and the band covers y=470 to 600, the image's bottom.
  painter.fillRect(QRect(0, 470, kWidth, 130), QColor(30, 40, 60));
  return image;
}

QImage Shapes() {
  QImage image = Canvas();
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(image.rect(), QColor(240, 240, 230));
  const QColor colours[] = {QColor(220, 50, 50), QColor(50, 160, 70), QColor(40, 90, 200),
                            QColor(240, 190, 30)};
  // Twelve shapes sit in a 4 by 3 grid. The colour follows the column (i % 4) and the shape
  // follows i % 3. For example, i=5 is column 1, row 1: a green triangle in the box at (225, 240).
  for (int i = 0; i < 12; ++i) {
    painter.setBrush(colours[i % 4]);
    painter.setPen(QPen(Qt::black, 3));
    // The last column ends at 40+3*185+140 = 735 and the last row at 60+2*180+140 = 560, both
    // inside the 800x600 canvas.
    const QRect box(40 + (i % 4) * 185, 60 + (i / 4) * 180, 140, 140);
    if (i % 3 == 0) {
      painter.drawEllipse(box);
    } else if (i % 3 == 1) {
      painter.drawRect(box);
    } else {
      QPainterPath triangle;
      triangle.moveTo(box.center().x(), box.top());
      triangle.lineTo(box.bottomRight());
      triangle.lineTo(box.bottomLeft());
      triangle.closeSubpath();
      painter.drawPath(triangle);
    }
  }
  return image;
}

QImage Stripes() {
  QImage image = Canvas(640, 480);
  QPainter painter(&image);
  // There are 16 bands of 40 pixels across 640. The hue grows with x: the band at x=320 gets
  // 320*360/640 = 180.
  for (int x = 0; x < image.width(); x += 40) {
    painter.fillRect(QRect(x, 0, 40, image.height()),
                     QColor::fromHsv((x * 360 / image.width()) % 360, 200, 230));
  }
  Title(painter, image.rect(), "GIF", 72, Qt::white);
  return image;
}

QImage Welcome() {
  QImage image = Canvas();
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient background(0, 0, kWidth, kHeight);
  background.setColorAt(0, QColor(10, 80, 110));
  background.setColorAt(1, QColor(10, 20, 40));
  painter.fillRect(image.rect(), background);
  // The 40-pixel inset keeps the wrapped title off the edges, and the "\n" puts it on two lines.
  Title(painter, image.rect().adjusted(40, 40, -40, -40), "imagesaver\nsample show", 44,
        QColor(250, 250, 250));
  return image;
}

QImage Checkers() {
  QImage image = Canvas(1024, 768);
  QPainter painter(&image);
  // 1024/64 = 16 columns and 768/64 = 12 rows, so the squares fill the image exactly.
  for (int y = 0; y < image.height(); y += 64) {
    for (int x = 0; x < image.width(); x += 64) {
      // Because x and y are multiples of 64, (x+y)/64 is column plus row. The square at (0, 0) is
      // dark and the one at (64, 0) is light.
      const bool dark = ((x + y) / 64) % 2 == 0;
      painter.fillRect(QRect(x, y, 64, 64), dark ? QColor(40, 40, 40) : QColor(200, 200, 200));
    }
  }
  Title(painter, image.rect(), "BMP", 96, QColor(220, 40, 40));
  return image;
}

// Writes a GIF with a 6x6x6 colour cube, which the generated flat-coloured pictures fit well.
bool SaveGif(const QImage& source, const fs::path& path) {
  // The conversion ensures each scan line can be read below as one QRgb word per pixel.
  const QImage image = source.convertToFormat(QImage::Format_RGB32);
  // The map has 256 entries to match the 8 bits per pixel given to EGifPutScreenDesc. Entries 216
  // to 255 stay black, and no pixel uses them, because the highest index written is 5*36+5*6+5 =
  // 215.
  std::vector<GifColorType> colours(256, GifColorType{0, 0, 0});
  // Index i stands for red i/36, green (i/6)%6 and blue i%6, each level scaled by 51 so level 5
  // gives 255. For example, i=100 gives (102, 204, 204).
  for (int i = 0; i < 216; ++i) {
    colours[i] =
        GifColorType{static_cast<GifByteType>((i / 36) * 51), static_cast<GifByteType>(((i / 6) % 6) * 51),
                     static_cast<GifByteType>((i % 6) * 51)};
  }
  int error = 0;
  // Passing false for the existence test lets an existing file be overwritten.
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  if (!gif) return false;
  ColorMapObject* map = GifMakeMapObject(256, colours.data());
  // The image descriptor covers the whole screen, is not interlaced and has no local map, so the
  // global cube applies. The && stops at the first failure, and the row loop then does nothing.
  bool ok = EGifPutScreenDesc(gif, image.width(), image.height(), 8, 0, map) == GIF_OK &&
            EGifPutImageDesc(gif, 0, 0, image.width(), image.height(), false, nullptr) == GIF_OK;
  std::vector<GifByteType> row(static_cast<std::size_t>(image.width()));
  for (int y = 0; ok && y < image.height(); ++y) {
    const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      // Rounds a 0..255 channel to the nearest of six levels. For example, 25 becomes 0, 26
      // becomes 1, and 230 becomes 255/51 = 5.
      const auto level = [](int channel) { return (channel + 25) / 51; };
      row[static_cast<std::size_t>(x)] = static_cast<GifByteType>(
          level(qRed(pixels[x])) * 36 + level(qGreen(pixels[x])) * 6 + level(qBlue(pixels[x])));
    }
    ok = EGifPutLine(gif, row.data(), image.width()) == GIF_OK;
  }
  GifFreeMapObject(map);
  // The file is closed even when writing failed. The result is true only when both the writes and
  // the close succeeded.
  return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

// A quiet eight-second melody as a 16-bit mono WAV file: soft sine notes of a pentatonic scale.
bool WriteTune(const fs::path& path) {
  constexpr int kRate = 22050;
  constexpr double kNotes[] = {523.25, 587.33, 659.25, 783.99,  880.00, 783.99, 659.25, 587.33,
                               523.25, 659.25, 783.99, 1046.50, 880.00, 783.99, 659.25, 523.25};
  // Each note lasts half a second, or 11025 samples. Sixteen notes make 176400 samples, that is 8
  // seconds.
  constexpr int kNoteSamples = kRate / 2;
  std::vector<int16_t> samples;
  for (const double frequency : kNotes) {
    for (int i = 0; i < kNoteSamples; ++i) {
      const double t = static_cast<double>(i) / kRate;
      // The volume rises linearly over the first 400 samples to avoid a click, then decays as
      // e^(-3t). At a note's end (t = 0.5) that is about 0.22. The peak of 6000 stays far below
      // the int16 limit of 32767.
      const double envelope = std::min(1.0, i / 400.0) * std::exp(-3.0 * t);
      samples.push_back(static_cast<int16_t>(6000.0 * envelope * std::sin(2.0 * M_PI * frequency * t)));
    }
  }
  const auto put32 = [](std::ofstream& out, uint32_t value) {
    out.write(reinterpret_cast<const char*>(&value), 4);
  };
  const auto put16 = [](std::ofstream& out, uint16_t value) {
    out.write(reinterpret_cast<const char*>(&value), 2);
  };
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // 176400 samples of 2 bytes give 352800 data bytes.
  const auto bytes = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
  out.write("RIFF", 4);
  // The RIFF size counts everything after its own 8 bytes: "WAVE" (4), the fmt chunk (8+16) and
  // the data header (8) add up to 36, plus the data itself.
  put32(out, 36 + bytes);
  out.write("WAVEfmt ", 8);
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, kRate);
  // The byte rate is the sample rate times 2 bytes per mono 16-bit sample, followed by a block
  // align of 2 and 16 bits per sample.
  put32(out, kRate * 2);
  put16(out, 2);
  put16(out, 16);
  out.write("data", 4);
  put32(out, bytes);
  out.write(reinterpret_cast<const char*>(samples.data()), bytes);
  // This is true only when the stream opened and every write succeeded.
  return static_cast<bool>(out);
}

bool Save(const QImage& image, const fs::path& path) {
  if (path.extension() == ".gif") return SaveGif(image, path);
  // With no format given, QImage::save picks it from the suffix. Quality 90 applies to the JPEG
  // pictures.
  return image.save(QString::fromStdString(path.string()), nullptr, 90);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: imagesaver-make-sample FOLDER SAVER_PROGRAM\n");
    return 2;
  }
  // A GUI application object must exist before the QPainter text drawing in the pictures.
  QGuiApplication application(argc, argv);
  // The folder is made absolute, so the pictures path written into the settings file is a full
  // path.
  const fs::path folder = fs::absolute(argv[1]);
  const fs::path pictures = folder / "pictures";
  // This also creates the folder itself if it is missing, and throws on failure because it has no
  // error_code argument.
  fs::create_directories(pictures);

  struct Picture {
    fs::path path;
    QImage image;
  };
  // Every picture is drawn before any is saved. The welcome picture goes in the folder itself and
  // the others in pictures.
  const std::vector<Picture> all = {
      {folder / "welcome.jpg", Welcome()},     {pictures / "sunrise.jpg", Sunrise()},
      {pictures / "shapes.gif", Shapes()},     {pictures / "stripes.gif", Stripes()},
      {pictures / "checkers.bmp", Checkers()},
  };
  // The first picture that fails to save ends the run with exit code 1, and the files already
  // written remain.
  for (const Picture& picture : all) {
    if (!Save(picture.image, picture.path)) {
      std::fprintf(stderr, "imagesaver-make-sample: cannot write %s\n", picture.path.c_str());
      return 1;
    }
  }

  if (!WriteTune(folder / "tune.wav")) {
    std::fprintf(stderr, "imagesaver-make-sample: cannot write the tune\n");
    return 1;
  }

  // The saver is the program under the saver's name: a link, so the program's settings file is ours.
  const fs::path saver = folder / "Sample Show";
  std::error_code ignored;
  // create_symlink fails when the name already exists, so any earlier link goes first. The
  // error_code form keeps a missing one from throwing.
  fs::remove(saver, ignored);
  // The link points at the saver's absolute path, so it works from any working directory. It
  // throws if the link cannot be made.
  fs::create_symlink(fs::absolute(argv[2]), saver);

  // The welcome picture is listed as the builder would list it on another machine: a Windows path whose
  // file is found again in the saver's own folder.
  std::ofstream settings(folder / "Sample Show.002", std::ios::binary | std::ios::trunc);
  // Every line ends in CRLF. Captions are keyed by bare file name, and the pictures folder is
  // listed with a trailing "/".
  settings << "; The sample show of imagesaver, written by the build.\r\n"
           << "[Set]\r\nScrName=Sample Show\r\nAuthor=The imagesaver team\r\nImageSequence=0\r\n"
           << "ImageInterval=2\r\nEffectSpeed2=2\r\nBackgroundColor=3355443\r\nPlayMusic=1\r\nLoopMusic=1\r\n"
           << "useeffects=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,\r\n"
           << "[Caption]\r\nPosition=3\r\nFontName=DejaVu "
              "Sans\r\nFontSize=18\r\nFontColor=16777215\r\nFontBold=1\r\n"
           << "[Pictures]\r\nC:\\My Show\\welcome.jpg=1\r\n"
           << pictures.string() << "/=1\r\n"
           << "[captions]\r\nwelcome.jpg=Welcome to imagesaver\r\nsunrise.jpg=A gradient sunrise\r\n"
           << "shapes.gif=Shapes, in a GIF\r\n"
           << "[Music]\r\ntune.mp3=1\r\ntune.wav=1\r\n"
           << "[Flash]\r\nFlashFile=kept as it is\r\n";
  // Returns 0 when every write into the settings stream succeeded, 1 otherwise.
  return settings ? 0 : 1;
}
