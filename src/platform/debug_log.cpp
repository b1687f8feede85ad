// The debug trace of absorbed failures, on a Qt logging category.
#include "platform/debug_log.h"

#include <QLoggingCategory>
#include <QString>
#include <cstdlib>

namespace imagesaver::platform {
namespace {

const QLoggingCategory& Category() {
  // Debug lines are off unless the logging rules or IMAGESAVER_DEBUG turn them on.
  static QLoggingCategory category("imagesaver", QtInfoMsg);
  static const bool forced = [] {
    const char* flag = std::getenv("IMAGESAVER_DEBUG");
    if (flag != nullptr && *flag != '\0' && std::string_view(flag) != "0") {
      category.setEnabled(QtDebugMsg, true);
    }
    return true;
  }();
  (void)forced;
  return category;
}

}  // namespace

void LogAbsorbed(std::string_view what, std::string_view detail) {
  const QLoggingCategory& category = Category();
  if (!category.isDebugEnabled()) return;
  qCDebug(category).noquote() << "absorbed:"
                              << QString::fromUtf8(what.data(), static_cast<qsizetype>(what.size())) << "-"
                              << QString::fromUtf8(detail.data(), static_cast<qsizetype>(detail.size()));
}

}  // namespace imagesaver::platform
