#include "tests/gui/gui_environment.h"

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/toplevel.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "platform/wx/message_box_dialog.h"
#include "tests/gui/dialog_recorder.h"
#include "tests/gui/event_loop.h"

namespace guitest {

namespace {

bool running = false;

// wx would show its own assertion dialog and wait.
void FailOnAssert(const wxString& file, int line, const wxString& function, const wxString& condition,
                  const wxString& message) {
  ADD_FAILURE_AT(file.utf8_str().data(), line)
      << "wx assertion \"" << condition.utf8_str().data() << "\" failed in " << function.utf8_str().data() << ": "
      << message.utf8_str().data();
}

class TestApp : public wxApp {
 public:
  bool OnExceptionInMainLoop() override {
    try {
      throw;
    } catch (const std::exception& error) {
      ADD_FAILURE() << "exception from an event handler: " << error.what();
    } catch (...) {
      ADD_FAILURE() << "unknown exception from an event handler";
    }
    return true;
  }

  void OnUnhandledException() override { OnExceptionInMainLoop(); }
};

// argv for wx, alive as long as the application.
int argc = 1;
char programName[] = "tep-gui-test";
char* argv[] = {programName, nullptr};

}  // namespace

GuiEnvironment::GuiEnvironment(std::function<wxApp*()> makeApp) : makeApp_(std::move(makeApp)) {}

void GuiEnvironment::SetUp() {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || display[0] == '\0') {
    GTEST_FAIL() << "No X display: GUI tests need $DISPLAY. Run them under Xvfb: "
                    "xvfb-run -a <test program>, or scripts/test.";
  }
  // X only; no accessibility bus or settings daemon to wait for.
  setenv("GDK_BACKEND", "x11", 1);
  setenv("NO_AT_BRIDGE", "1", 0);
  setenv("GSETTINGS_BACKEND", "memory", 0);

  // Before the application's OnInit, which may show a box already.
  InstallDialogHook();
  platform::wx::InstallMessageBoxHandler();
  delete wxLog::SetActiveTarget(new wxLogStderr);
  wxSetAssertHandler(FailOnAssert);
  wxApp::SetInstance(makeApp_ ? makeApp_() : new TestApp);
  if (!wxEntryStart(argc, argv)) {
    GTEST_FAIL() << "Cannot open the X display \"" << display << "\" (is the X server running?)";
  }
  if (!wxTheApp->CallOnInit()) {
    wxEntryCleanup();
    GTEST_FAIL() << "The test application did not start";
  }
  // Whatever log target start-up made, ours is the one.
  delete wxLog::SetActiveTarget(new wxLogStderr);
  wxSetAssertHandler(FailOnAssert);
  if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxInitAllImageHandlers();
  running = true;
}

void GuiEnvironment::TearDown() {
  if (!running) return;
  running = false;
  platform::SetMessageBoxHandler(nullptr);
  // Windows a test left open go first, while the application still exists.
  const std::vector<wxWindow*> windows(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
  for (wxWindow* window : windows) window->Destroy();
  ProcessPendingAndIdle();
  wxTheApp->OnExit();
  wxEntryCleanup();
}

bool GuiRunning() { return running; }

}  // namespace guitest
