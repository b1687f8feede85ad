// The look every show window shares: a black background behind whatever the show draws.
#pragma once

#include <QWidget>

namespace imagesaver::show {

inline void PaintBlack(QWidget* widget) {
  widget->setAutoFillBackground(true);
  QPalette black = widget->palette();
  black.setColor(QPalette::Window, Qt::black);
  widget->setPalette(black);
}

}  // namespace imagesaver::show
