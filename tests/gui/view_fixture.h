// The main view in a frame of its own, as the program makes it, with
// veld_com registered where the program finds it and no module attached
// (port 0 answers nothing). For tests of the view, of its pages and of its
// transfers (which give it a port of their own).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/configuration_doc.h"
#include "tests/gui/dialog_recorder.h"
#include "tests/gui/sound_recorder.h"
#include "tests/support/test_support.h"
#include "tools/tep-sim/pty_server.h"
#include "tools/tep-sim/sim_module.h"
#include "view/frame_hooks.h"

class CTEPConfigurationView;
class wxFrame;

namespace guitest {

// What the view asked of its frame, in order.
struct RecordingFrame final : IViewFrame {
  void EnableClose(bool enable) override;
  void SetMessageText(const std::string& text) override;
  void DocumentTitleChanged() override;
  std::vector<std::string> calls;
  bool closeEnabled = true;  // as the last EnableClose left it
};

class ViewFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The frame and the view; with `initialUpdate` also shown, in the start-up
  // state with its tick due in a second.
  CTEPConfigurationView& Open(bool initialUpdate = true);
  // Shown, past the start-up by Stop, with the frame's calls forgotten.
  CTEPConfigurationView& OpenIdle();
  // The frame and the view destroyed, as at the end of the test.
  void CloseView();

  // The one LED shown: its control id; 0 for none, -1 for more than one.
  int ShownLed() const;
  // A menu or toolbar command to the view; false when it has no handler.
  bool Command(int id) const;
  // Runs `run`; the LED shown (ShownLed) as each box came up, in order.
  std::vector<int> LedAtEachBox(const std::function<void()>& run) const;

  testsupport::ScopedRegistryDir registry;
  DialogRecorder dialogs;
  SoundRecorder sounds;
  CTEPConfigurationDoc document;
  RecordingFrame hooks;
  wxFrame* frame = nullptr;
  CTEPConfigurationView* view = nullptr;
};

// The view with the simulated module on COM kModulePort, for tests of what
// reaches the module: the view's port is that one, engineering mode off.
class ModuleViewFixture : public ViewFixture {
 protected:
  static constexpr unsigned kModulePort = 4;

  void SetUp() override;
  // The view, then the module.
  void TearDown() override;

  // The simulated module on COM kModulePort.
  tepsim::SimModule& StartModule(const tepsim::ModuleConfig& config = {});
  // The view and the module go, for a table's next case.
  void CloseViewAndModule();
  // The start-up tick, now rather than in a second.
  void StartUpTick();
  // The module answers nothing, and the view's link asks once per access.
  void ModuleAway();

  testsupport::TempDir dir;
  std::unique_ptr<tepsim::SimModule> module;
  std::unique_ptr<tepsim::PtyServer> server;
};

}  // namespace guitest
