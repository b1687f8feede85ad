// The settings dialog's flat-style controls: the look (grey one-pixel borders), a colour list with names,
// an integer spin box that reads odd text as its lower end, and a label that can be clicked.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QProxyStyle>
#include <QSpinBox>
#include <string>
#include <string_view>

#include "store/settings.h"

namespace imagesaver::dialog {

// The grey of every flat control's border.
inline constexpr QRgb kFlatBorderColor = qRgb(143, 143, 143);

// Settings text (Windows-1252 bytes) as a person reads it.
QString DisplayText(std::string_view cp1252);

// Check boxes, radio buttons, group boxes, colour lists and spin boxes drawn flat with a grey border on
// top of the Fusion look; tooltips wake after 100 milliseconds.
class TFlatStyle : public QProxyStyle {
  Q_OBJECT

 public:
  TFlatStyle();

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget = nullptr) const override;
  int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                QStyleHintReturn* returnData = nullptr) const override;
};

// Makes the flat style the application's style (once).
void UseFlatStyle();

// A list of the standard named colours with a swatch each, plus an entry for a colour that is none of them.
class TColorBox : public QComboBox {
  Q_OBJECT

 public:
  explicit TColorBox(QWidget* parent = nullptr);

  // Selects the named colour of this value, else shows the value as the custom entry.
  void SetSelected(raster::TColor color);
  raster::TColor Selected() const;

 private:
  static QIcon Swatch(raster::TColor color);
};

// An integer spin box whose value is always inside its range: text that is not a number reads as the
// lower end, a number outside the range as the nearer end.
class TSpinEdit : public QSpinBox {
  Q_OBJECT

 public:
  TSpinEdit(int minimum, int maximum, QWidget* parent = nullptr);

  int Value() const;

 protected:
  void fixup(QString& input) const override;
};

// A label that reports a left click and carries a hint: the text shown as its tooltip, which for a link is
// also the address it opens.
class TLinkLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TLinkLabel(QWidget* parent = nullptr);

  void SetHint(std::string hint);
  const std::string& Hint() const { return hint_; }

 signals:
  void Clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::string hint_;  // Windows-1252 bytes, as the settings file holds them
};

}  // namespace imagesaver::dialog
