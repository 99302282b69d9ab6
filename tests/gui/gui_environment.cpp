#include "tests/gui/gui_environment.h"

#include <fontconfig/fontconfig.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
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

constexpr const char* kSystemFontRules = "/etc/fonts/conf.d";

// A font configuration offering only the test fonts, with the system's rules
// (generic names, rendering) but not the user's own files, which may add
// fonts.
std::filesystem::path WriteTestFontConfig(const std::filesystem::path& folder) {
  std::ofstream config(folder / "fonts.conf");
  config << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n"
         << "  <dir>" << kTestFontFolder << "</dir>\n"
         << "  <cachedir>" << (folder / "cache").string() << "</cachedir>\n";
  std::error_code ec;
  std::vector<std::filesystem::path> rules;
  for (const auto& entry : std::filesystem::directory_iterator(kSystemFontRules, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(".conf") && name.find("-user") == std::string::npos &&
        name.find("-local") == std::string::npos) {
      rules.push_back(entry.path());
    }
  }
  std::sort(rules.begin(), rules.end());
  for (const auto& rule : rules) config << "  <include ignore_missing=\"yes\">" << rule.string() << "</include>\n";
  // A rule file may name font folders of its own: only the test fonts count.
  config << "  <selectfont>\n    <acceptfont><glob>" << kTestFontFolder << "/*</glob></acceptfont>\n"
         << "    <rejectfont><glob>*</glob></rejectfont>\n  </selectfont>\n"
         << "</fontconfig>\n";
  return folder / "fonts.conf";
}

// How many fonts the font set now in force offers.
int OfferedFontCount() {
  FcConfig* config = FcConfigGetCurrent();
  if (config == nullptr) return 0;
  FcPattern* any = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
  FcFontSet* fonts = FcFontList(config, any, objects);
  const int count = fonts != nullptr ? fonts->nfont : 0;
  if (fonts != nullptr) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(any);
  return count;
}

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
  // Before anything asks for a font.
  fontFolder_.emplace();
  setenv("FONTCONFIG_FILE", WriteTestFontConfig(fontFolder_->Path()).c_str(), 1);
  // Without them every text would be drawn with no font at all, and no
  // test would say so.
  if (OfferedFontCount() == 0) {
    GTEST_FAIL() << "No font: the GUI tests draw with the fonts in " << kTestFontFolder
                 << " (fonts-dejavu-core, which scripts/test installs), and the font set finds none there.";
  }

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
