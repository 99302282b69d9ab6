// The process's wx application for GUI tests, on the X display in $DISPLAY.
// It is created when the tests start to run (listing them needs no display)
// and ended after the last. Without a display every test fails at once with
// a message saying so.
//
// While it runs: wx's log goes to standard error, a wx assertion fails the
// running test (and so, with the default application, does an exception
// escaping an event handler), MessageBoxA shows real wx message boxes, and
// every modal dialog goes through the DialogRecorder hook. Text is drawn with
// the fonts the scripts install and no others, so that no test depends on
// the machine's fonts; where the font set finds none of them, every test
// fails at once with a message naming their folder.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "tests/support/test_support.h"

class wxApp;

namespace guitest {

// The fonts the scripts install (fonts-dejavu-core): the only ones the tests
// are drawn with, whatever else the machine has.
inline constexpr const char* kTestFontFolder = "/usr/share/fonts/truetype/dejavu";

class GuiEnvironment : public testing::Environment {
 public:
  // makeApp: the application object, when a test program needs one of its
  // own class (its OnInit runs at set-up); by default a plain one that also
  // turns exceptions escaping event handlers into failures.
  explicit GuiEnvironment(std::function<wxApp*()> makeApp = {});
  void SetUp() override;
  void TearDown() override;

 private:
  std::function<wxApp*()> makeApp_;
  // The test fonts' configuration, for the life of the process's fonts.
  std::optional<testsupport::TempDir> fontFolder_;
};

// Whether the application is up (GuiEnvironment::SetUp succeeded).
bool GuiRunning();

}  // namespace guitest
