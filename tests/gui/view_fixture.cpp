/*
 * Gives each test a main view in a plain wxFrame, with the view's calls on its frame recorded in
 * hooks. SetUp leaves no view behind, so a test opens one itself, and CloseView may be followed by
 * another Open. The module fixture adds a simulated module on a pseudo-terminal, which the view
 * reaches through the COM entry that StartModule writes to the registry.
 */
#include "tests/gui/view_fixture.h"

#include <wx/frame.h>
#include <wx/timer.h>

#include "document/globals.h"
#include "platform/registry/registry.h"
#include "platform/serial/serial_port.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"
#include "tests/gui/event_loop.h"
#include "tests/support/run_process.h"
#include "view/tep_configuration_view.h"

namespace guitest {

void RecordingFrame::EnableClose(bool enable) {
  calls.push_back(enable ? "EnableClose(true)" : "EnableClose(false)");
  closeEnabled = enable;
}

void RecordingFrame::SetMessageText(const std::string& text) { calls.push_back("SetMessageText(" + text + ")"); }

void RecordingFrame::DocumentTitleChanged() { calls.push_back("DocumentTitleChanged"); }

void ViewFixture::SetUp() {
  res::InitProgramResources();
  res::ApplyCompactControlStyle();
  g_commPort = 0;
  const auto registered = testsupport::RunRegsvr({TEP_VELD_COM_LIBRARY});
  ASSERT_EQ(registered.exitStatus, 0) << registered.out << registered.err;
}

void ViewFixture::TearDown() { CloseView(); }

void ViewFixture::CloseView() {
  // Destroy on a top-level window only marks it for deletion, and the view goes with it as its
  // child. The idle processing below does the actual deleting, so neither pointer may be used
  // after this.
  if (frame != nullptr) frame->Destroy();
  frame = nullptr;
  view = nullptr;
  ProcessPendingAndIdle();
}

CTEPConfigurationView& ViewFixture::Open(bool initialUpdate) {
  frame = new wxFrame(nullptr, wxID_ANY, "TEP Configuration");
  view = new CTEPConfigurationView(frame, hooks, document);
  if (initialUpdate) {
    view->OnInitialUpdate();
    frame->SetClientSize(view->GetSize());
    frame->Show();
  }
  return *view;
}

CTEPConfigurationView& ViewFixture::OpenIdle() {
  Open();
  // Stop itself calls the frame (EnableClose(true) and a blank message), so the calls are cleared
  // after it.
  view->StopOperation();
  hooks.calls.clear();
  return *view;
}

int ViewFixture::ShownLed() const {
  int shown = 0;
  for (const int id : {res::IDC_LED_DARK_GREEN, res::IDC_LED_BRIGHT_GREEN, res::IDC_LED_RED, res::IDC_LED_YELLOW}) {
    if (!view->FindWindow(id)->IsShown()) continue;
    if (shown != 0) return -1;
    shown = id;
  }
  return shown;
}

bool ViewFixture::Command(int id) const {
  // Handled locally, the event does not travel on to the frame, so the result speaks for the view
  // alone.
  wxCommandEvent event(wxEVT_MENU, id);
  return view->ProcessWindowEventLocally(event);
}

std::vector<int> ViewFixture::LedAtEachBox(const std::function<void()>& run) const {
  std::vector<int> leds;
  const InsideBoxes boxes([&](const platform::MessageBoxRequest&) { leds.push_back(ShownLed()); });
  run();
  return leds;
}

void ModuleViewFixture::SetUp() {
  ViewFixture::SetUp();
  // A failed ASSERT in the base SetUp leaves only that function.
  if (HasFatalFailure()) return;
  g_commPort = kModulePort;
  g_engineering = 0;
}

void ModuleViewFixture::TearDown() {
  CloseViewAndModule();
  ViewFixture::TearDown();
}

tepsim::SimModule& ModuleViewFixture::StartModule(const tepsim::ModuleConfig& config) {
  // In a second StartModule this would replace the module under a running server, so
  // CloseViewAndModule has to come first.
  module = std::make_unique<tepsim::SimModule>(config);
  tepsim::ServerOptions options;
  options.link = dir.Path() / "tep-sim";
  server = std::make_unique<tepsim::PtyServer>(*module, options);
  server->Start();
  reg::Store().SetValue(reg::Hive::LocalMachine, serial::kSerialCommKey, "COM" + std::to_string(kModulePort),
                        options.link->string());
  return *module;
}

void ModuleViewFixture::CloseViewAndModule() {
  CloseView();
  server.reset();
}

void ModuleViewFixture::ModuleAway() {
  tepsim::Faults away;
  away.silent = true;
  module->SetFaults(away);
  view->link.SetRetries(0);
}

void ModuleViewFixture::StartUpTick() {
  // The timer is never started. It only lends its id to the event, which is handled before this
  // returns.
  wxTimer own(view, CTEPConfigurationView::timerId);
  wxTimerEvent tick(own);
  view->ProcessWindowEvent(tick);
}

}  // namespace guitest
