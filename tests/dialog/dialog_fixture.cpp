// Test support for the settings dialog.
#include "dialog/dialog_fixture.h"

#include <QAbstractButton>
#include <QTest>

#include "app/run_mode.h"
#include "platform/profile_file.h"
#include "platform/program_path.h"
#include "store/settings.h"

namespace imagesaver::dialog {

// For the fixture's lifetime XDG_CONFIG_HOME points at the temporary config folder. The settings
// file lies in the data folder and is named after the saver with ".002".
DialogTest::DialogTest()
    : configHome_("XDG_CONFIG_HOME", config_.Path().string()),
      settingsFile_(data_ / (std::string(kSaverName) + ".002")) {}

void DialogTest::Start(std::string_view settings) {
  // Records the install folder as the default value under the saver's key.
  test::WriteFile(config_ / "imagesaver/registry.ini", std::string("[Software\\Vorlaxsoft\\") + kSaverName +
                                                           "]\n@=" + install_.Path().string() + "\n");
  test::WriteFile(settingsFile_, settings);
  // The program path lies in the data folder, beside the settings file.
  platform::SetProgramFilePath(data_ / kSaverName);
  // The shell keeps its settings file open; a test that starts twice reads the file it wrote again.
  store::LocateFiles();
  store::SettingsFile().Reload();
  app::InitShell();
  form_ = std::make_unique<TDistributeConfigForm>();
  // Links the dialog would open are collected in opened_ instead.
  form_->SetUrlOpener([this](const QUrl& url) { opened_.push_back(url); });
  form_->show();
  form_->activateWindow();
  // The test fails if the form never becomes the active window.
  EXPECT_TRUE(QTest::qWaitForWindowActive(form_.get()));
}

void DialogTest::Click(const char* name) {
  // A name that matches no widget clicks nothing, without failing.
  if (auto* widget = Control<QWidget>(name)) QTest::mouseClick(widget, Qt::LeftButton);
}

std::string DialogTest::Saved(const char* section, const char* key) const {
  return platform::ProfileFile(settingsFile_).ReadString(section, key, "<none>");
}

}  // namespace imagesaver::dialog
