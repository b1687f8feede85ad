// Links of the settings dialog: which hints may be handed to the desktop.
#include "dialog/links.h"

#include "dialog/flat_controls.h"

namespace imagesaver::dialog {

std::optional<QUrl> OpenableLink(std::string_view hint) {
  QString text = DisplayText(hint).trimmed();
  if (text.startsWith(QLatin1String("www."), Qt::CaseInsensitive)) text.prepend(QLatin1String("http://"));
  const QUrl url(text, QUrl::TolerantMode);
  if (!url.isValid()) return std::nullopt;
  const QString scheme = url.scheme().toLower();
  if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty())
    return url;
  if (scheme == QLatin1String("mailto") && !url.path().isEmpty()) return url;
  return std::nullopt;
}

}  // namespace imagesaver::dialog
