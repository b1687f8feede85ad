// The settings dialog's flat-style controls.
#include "dialog/flat_controls.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>

#include "platform/text.h"
#include "transition/bitmap_image.h"

namespace imagesaver::dialog {
namespace {

// Paints the settings dialog's flat look and implements its custom controls. TFlatStyle wraps
// Fusion through QProxyStyle: it draws check and radio indicators and group boxes itself with the
// helpers below, and adds a grey edge after Fusion draws combo and spin boxes. TColorBox fills
// itself from the named-colour table and stores each colour as item data, so SetSelected can find
// it by value. TSpinEdit forces its text into range, and TLinkLabel shows its hint as a plain-text
// tooltip and emits Clicked on a left release inside itself.
struct NamedColor {
  const char* name;
  QRgb rgb;
};

// The standard named colours, in the order the list shows them.
constexpr NamedColor kNamedColors[] = {
    {"Black", qRgb(0, 0, 0)},       {"Maroon", qRgb(128, 0, 0)},    {"Green", qRgb(0, 128, 0)},
    {"Olive", qRgb(128, 128, 0)},   {"Navy", qRgb(0, 0, 128)},      {"Purple", qRgb(128, 0, 128)},
    {"Teal", qRgb(0, 128, 128)},    {"Gray", qRgb(128, 128, 128)},  {"Silver", qRgb(192, 192, 192)},
    {"Red", qRgb(255, 0, 0)},       {"Lime", qRgb(0, 255, 0)},      {"Yellow", qRgb(255, 255, 0)},
    {"Blue", qRgb(0, 0, 255)},      {"Fuchsia", qRgb(255, 0, 255)}, {"Aqua", qRgb(0, 255, 255)},
    {"White", qRgb(255, 255, 255)},
};

// Text of the single extra entry at index 0, also used to tell that entry apart from a named
// colour with the same value.
constexpr const char* kCustomColorName = "Custom";

// The inner square of an indicator, one pixel smaller than its option rectangle on the right and bottom.
QRect IndicatorBox(const QStyleOption& option) {
  // Example: a 13×15 option rect gives side 12 at a y offset of (15-12)/2 = 1. The missing pixel
  // lets the one-pixel outline fit, because a non-antialiased drawRect covers side+1 pixels.
  const int side = std::min(option.rect.width(), option.rect.height()) - 1;
  return QRect(option.rect.x(), option.rect.y() + (option.rect.height() - side) / 2, side, side);
}

// Disabled indicators take the window colour instead of the base colour, so they read as greyed
// out.
QColor IndicatorFill(const QStyleOption& option) {
  return (option.state & QStyle::State_Enabled) ? option.palette.color(QPalette::Base)
                                                : option.palette.color(QPalette::Window);
}

// The mark uses the Disabled colour group's text colour when the control is off, rather than the
// active one.
QColor IndicatorMark(const QStyleOption& option) {
  return option.palette.color((option.state & QStyle::State_Enabled) ? QPalette::Active : QPalette::Disabled,
                              QPalette::Text);
}

void DrawCheckIndicator(const QStyleOption& option, QPainter& painter) {
  const QRect box = IndicatorBox(option);
  painter.save();
  // Antialiasing is off so the square border stays one crisp pixel; it is turned on only for the
  // tick, and restore() undoes both settings.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QColor(kFlatBorderColor));
  painter.setBrush(IndicatorFill(option));
  painter.drawRect(box);
  if (option.state & QStyle::State_On) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(IndicatorMark(option), 1.6));
    // The tick runs from the left middle, down to 40% across the bottom, then up to the top right,
    // all inside a 2.5-pixel inset.
    const QRectF mark = QRectF(box).adjusted(2.5, 2.5, -2.5, -2.5);
    QPainterPath tick;
    tick.moveTo(mark.left(), mark.top() + mark.height() * 0.5);
    tick.lineTo(mark.left() + mark.width() * 0.4, mark.bottom());
    tick.lineTo(mark.right(), mark.top());
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tick);
  } else if (option.state & QStyle::State_NoChange) {
    // The partial state draws a filled inner square instead of a tick.
    painter.fillRect(box.adjusted(3, 3, -2, -2), IndicatorMark(option));
  }
  painter.restore();
}

void DrawRadioIndicator(const QStyleOption& option, QPainter& painter) {
  // Moves both corners by half a pixel without resizing, so the antialiased one-pixel pen falls on
  // pixel centres.
  const QRectF box = QRectF(IndicatorBox(option)).adjusted(0.5, 0.5, 0.5, 0.5);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QColor(kFlatBorderColor));
  painter.setBrush(IndicatorFill(option));
  painter.drawEllipse(box);
  if (option.state & QStyle::State_On) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(IndicatorMark(option));
    // A 30% inset on every side leaves a dot 40% of the width: a 12-pixel circle gets a 3.6 inset
    // and a 4.8-pixel dot.
    const qreal inset = box.width() * 0.3;
    painter.drawEllipse(box.adjusted(inset, inset, -inset, -inset));
  }
  painter.restore();
}

// A one-pixel grey rectangle just inside the rectangle.
void DrawFlatBorder(const QRect& rect, QPainter& painter) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QColor(kFlatBorderColor));
  painter.setBrush(Qt::NoBrush);
  // Shrunk by one on the right and bottom because drawRect's outline reaches one pixel past the
  // rectangle there.
  painter.drawRect(rect.adjusted(0, 0, -1, -1));
  painter.restore();
}

// A group's frame with its title standing on the top edge, a little in from the left.
void DrawGroupBox(const QStyleOptionGroupBox& option, QPainter& painter, const QStyle& style) {
  const QFontMetrics metrics = option.fontMetrics;
  // The frame starts half a text line down, so the title's middle lies on its top edge.
  const QRect frame = option.rect.adjusted(0, metrics.height() / 2, 0, 0);
  DrawFlatBorder(frame, painter);
  if (option.text.isEmpty()) return;
  const QRect title(option.rect.left() + 8, option.rect.top(), metrics.horizontalAdvance(option.text) + 4,
                    metrics.height());
  // The title area is filled with the window colour first to blank out the border line behind the
  // text; it is 8 pixels in and padded 4 pixels wider than the text.
  painter.fillRect(title, option.palette.color(QPalette::Window));
  style.drawItemText(&painter, title, Qt::AlignCenter | Qt::TextShowMnemonic, option.palette,
                     option.state & QStyle::State_Enabled, option.text, QPalette::WindowText);
}

}  // namespace

// Converts the bytes to UTF-8 first, which fromStdString then reads.
QString DisplayText(std::string_view cp1252) {
  return QString::fromStdString(platform::Cp1252ToUtf8(cp1252));
}

// ---- TFlatStyle ----

TFlatStyle::TFlatStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}

void TFlatStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
  // Only the two indicators are drawn here; every other primitive keeps Fusion's drawing.
  switch (element) {
    case PE_IndicatorCheckBox:
      DrawCheckIndicator(*option, *painter);
      return;
    case PE_IndicatorRadioButton:
      DrawRadioIndicator(*option, *painter);
      return;
    default:
      QProxyStyle::drawPrimitive(element, option, painter, widget);
  }
}

void TFlatStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                    QPainter* painter, const QWidget* widget) const {
  if (control == CC_GroupBox) {
    // When the option is not a group-box option the cast yields null and Fusion draws the control
    // instead.
    if (const auto* group = qstyleoption_cast<const QStyleOptionGroupBox*>(option)) {
      DrawGroupBox(*group, *painter, *this);
      return;
    }
  }
  QProxyStyle::drawComplexControl(control, option, painter, widget);
  // The colour list and the spin boxes keep Fusion's inside but get the flat grey edge.
  if (control == CC_ComboBox || control == CC_SpinBox) DrawFlatBorder(option->rect, *painter);
}

int TFlatStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* returnData) const {
  if (hint == SH_ToolTip_WakeUpDelay) return 100;
  return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void UseFlatStyle() {
  // The check keeps a repeated call from replacing the style; QApplication takes ownership of the
  // new style.
  if (!qobject_cast<TFlatStyle*>(QApplication::style())) QApplication::setStyle(new TFlatStyle);
}

// ---- TColorBox ----

TColorBox::TColorBox(QWidget* parent) : QComboBox(parent) {
  // Each colour is converted to TColor and stored as the item's data, which SetSelected and
  // Selected read back.
  for (const NamedColor& named : kNamedColors) {
    const raster::TColor color = transition::ToTColor(QColor(named.rgb));
    addItem(Swatch(color), QString::fromLatin1(named.name), QVariant::fromValue(color));
  }
}

void TColorBox::SetSelected(raster::TColor color) {
  const int named = findData(QVariant::fromValue(color));
  // A match on the custom entry is rejected, so that colour falls through and refreshes the custom
  // entry instead.
  if (named >= 0 && itemText(named) != QLatin1String(kCustomColorName)) {
    setCurrentIndex(named);
    return;
  }
  // The custom entry comes first; it is made on the first colour that has no name.
  if (itemText(0) != QLatin1String(kCustomColorName)) insertItem(0, QString::fromLatin1(kCustomColorName));
  // At most one custom entry exists: each further unnamed colour overwrites its swatch and data.
  setItemIcon(0, Swatch(color));
  setItemData(0, QVariant::fromValue(color));
  setCurrentIndex(0);
}

raster::TColor TColorBox::Selected() const {
  return currentData().value<raster::TColor>();
}

QIcon TColorBox::Swatch(raster::TColor color) {
  // A 16×12 swatch of the colour with a one-pixel black outline.
  QPixmap swatch(16, 12);
  swatch.fill(transition::ToQColor(color));
  QPainter painter(&swatch);
  painter.setPen(Qt::black);
  painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
  return QIcon(swatch);
}

// ---- TSpinEdit ----

TSpinEdit::TSpinEdit(int minimum, int maximum, QWidget* parent) : QSpinBox(parent) {
  setRange(minimum, maximum);
  setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

int TSpinEdit::Value() const {
  bool isNumber = false;
  // Reads the displayed text rather than value(), so half-edited text counts too. With a range of
  // 1..60, "75" gives 60 and "abc" gives 1.
  const int number = locale().toInt(cleanText(), &isNumber);
  if (!isNumber) return minimum();
  return std::clamp(number, minimum(), maximum());
}

void TSpinEdit::fixup(QString& input) const {
  bool isNumber = false;
  const int number = locale().toInt(input.trimmed(), &isNumber);
  // Writes the corrected number back into the editor: clamped into range, or the minimum when the
  // text is not a number.
  input = textFromValue(isNumber ? std::clamp(number, minimum(), maximum()) : minimum());
}

// ---- TLinkLabel ----

TLinkLabel::TLinkLabel(QWidget* parent) : QLabel(parent) {
  // Plain text, so a label's text is never read as markup.
  setTextFormat(Qt::PlainText);
}

void TLinkLabel::SetHint(std::string hint) {
  hint_ = std::move(hint);
  const QString shown = DisplayText(hint_);
  // The hint is the settings file's text: never let it be read as markup.
  setToolTip(Qt::mightBeRichText(shown) ? Qt::convertFromPlainText(shown, Qt::WhiteSpaceNormal) : shown);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  // The base handler runs first, and the click counts only when the left button is released inside
  // the label, so dragging off it cancels.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit Clicked();
}

}  // namespace imagesaver::dialog
