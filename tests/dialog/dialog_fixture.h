// Test support for the settings dialog: a saver in a temporary folder with its settings file and install
// folder, the shell loaded from it as at program start, and the dialog shown on the offscreen platform.
#pragma once

#include <gtest/gtest.h>

#include <QUrl>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dialog/distribute_config_form.h"
#include "support/temp_folder.h"

namespace imagesaver::dialog {

class DialogTest : public ::testing::Test {
 protected:
  static constexpr const char* kSaverName = "Test Show";

  DialogTest();

  // Writes the settings file, loads the shell from it and shows the dialog.
  void Start(std::string_view settings);

  // The dialog's control of this component name; fails the test when there is none.
  template <typename Widget>
  Widget* Control(const char* name) {
    auto* widget = form_->findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

  void Click(const char* name);
  // The value the settings file now holds ("<none>" for a missing key).
  std::string Saved(const char* section, const char* key) const;
  std::string SettingsText() const { return test::ReadFile(settingsFile_); }

  test::TempFolder data_;     // the saver's folder: the program link's place and its settings file
  test::TempFolder install_;  // the install folder the registry names
  test::TempFolder config_;
  test::ScopedEnv configHome_;
  std::string settingsFile_;
  std::unique_ptr<TDistributeConfigForm> form_;
  std::vector<QUrl> opened_;  // every link the dialog handed to the desktop
};

}  // namespace imagesaver::dialog
