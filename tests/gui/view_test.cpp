// The main view inside a frame of its own: its form, sheet and link, the
// device-operation frame with its busy state, the LED, Stop, the timer and
// the view's commands.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/configuration_doc.h"
#include "document/globals.h"
#include "framework/comms_indicator.h"
#include "pages/configuration_pages.h"
#include "platform/registry/registry.h"
#include "platform/serial/serial_port.h"
#include "platform/wx/sound_player.h"
#include "platform/wx/wx_text.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"
#include "tests/gui/control_events.h"
#include "tests/gui/dialog_recorder.h"
#include "tests/gui/event_loop.h"
#include "tests/gui/screenshot.h"
#include "tests/gui/sound_recorder.h"
#include "tests/gui/view_fixture.h"
#include "tests/support/run_process.h"
#include "tests/support/test_support.h"
#include "view/tep_configuration_view.h"

namespace {

using guitest::Answer;
using guitest::DialogIcon;
using guitest::DialogKind;
using guitest::DialogRecorder;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Calls = std::vector<std::string>;

// Both constants are spelled as RecordingFrame writes a SetMessageText call, so that they compare
// directly with hooks.calls. The idle message is a single space, not an empty text.
constexpr const char* kBusyMessage = "SetMessageText(Program must be idle to exit)";
constexpr const char* kIdleMessage = "SetMessageText( )";

// A serial line on which nothing ever answers: an access on it waits out
// veld_com's time-outs, dispatching the thread's events meanwhile.
class SilentLine {
 public:
  // The pseudo-terminal's slave end is entered in the registry as the COM port. The master end
  // stays open but is never read or written here, so the port opens like a real one and no reply
  // comes.
  explicit SilentLine(unsigned comNumber) {
    const testsupport::PseudoTerminalMaster terminal = testsupport::OpenPseudoTerminal();
    master = terminal.fd;
    reg::Store().SetValue(reg::Hive::LocalMachine, serial::kSerialCommKey, "COM" + std::to_string(comNumber),
                          terminal.slavePath);
  }
  ~SilentLine() { close(master); }
  // A copy would close the same descriptor a second time.
  SilentLine(const SilentLine&) = delete;
  SilentLine& operator=(const SilentLine&) = delete;

 private:
  int master = -1;
};

// Runs `action` once from the event loop after `delay`.
class LaterCall {
 public:
  // The timer has no other owner, so it receives its own event. It fires only while something
  // dispatches events, and destroying the object first cancels the call. The handler keeps `this`,
  // which stays valid because a wxTimer member cannot be copied or moved.
  LaterCall(std::chrono::milliseconds delay, std::function<void()> action) : action_(std::move(action)) {
    timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
      ran_ = true;
      action_();
    });
    timer_.StartOnce(static_cast<int>(delay.count()));
  }
  bool Ran() const { return ran_; }

 private:
  std::function<void()> action_;
  wxTimer timer_;
  bool ran_ = false;
};

class View : public guitest::ViewFixture {
 protected:
  // What the control shows, which can differ from the view's own text until UpdateData moves it. A
  // control that is not a text control throws std::bad_cast and fails the test.
  std::string ControlText(int id) const {
    return platform::wx::FromWx(dynamic_cast<wxTextCtrl&>(*view->FindWindow(id)).GetValue());
  }

  // Whether the command's update handler enables it; nullopt when the view
  // has no handler for it.
  std::optional<bool> Enabled(int id) const {
    // The event is sent by hand, so the answer reflects the view's state at this moment and does
    // not wait for the next idle update.
    wxUpdateUIEvent event(id);
    if (!view->ProcessWindowEventLocally(event)) return std::nullopt;
    return event.GetEnabled();
  }
};

std::vector<std::string> Tabs(const wxNotebook& sheet) {
  std::vector<std::string> tabs;
  for (size_t i = 0; i < sheet.GetPageCount(); ++i) tabs.push_back(sheet.GetPageText(i).utf8_string());
  return tabs;
}

TEST_F(View, BuildsItsFormSheetLinkAndLeds) {
  // Set after SetUp, which puts 0 here, and before the view is made, because the new view's link
  // is checked without any further hand-over.
  g_commPort = 300;  // the link takes the low byte
  // Without the initial update the sheet still holds all seven tabs. The timer is already armed at
  // this point, so the constructor alone starts the start-up second.
  Open(false);
  EXPECT_TRUE(dialogs.Records().empty());
  EXPECT_EQ(view->GetParent(), frame);
  EXPECT_EQ(view->operationState, StartUp);
  EXPECT_EQ(view->programStatusText, "IDLE");
  EXPECT_EQ(view->modelByte, 0x10);
  EXPECT_EQ(view->statusWord, 0);
  EXPECT_TRUE(view->IsTimerArmed());
  EXPECT_EQ(view->link.GetBaud(), 19200u);
  // 300 is 0x12C, and its low byte 0x2C is 44.
  EXPECT_EQ(view->link.GetPort(), 44);
  EXPECT_EQ(view->link.GetResponseDelay(), 20);
  EXPECT_EQ(view->link.GetExclusive(), 0);
  EXPECT_EQ(view->link.GetRetries(), 3);

  wxNotebook& sheet = *view->propertySheet;
  EXPECT_EQ(Tabs(sheet), (std::vector<std::string>{"HART", "Display", "Alarms", "Custom Curve", "Scaling",
                                                   "Analog Outputs", "MODBUS"}));
  const std::vector<wxWindow*> pages{view->hartPage,        view->displayPage,       view->alarmsPage,
                                     view->linearisationPage, view->processDataPage, view->analogOutputsPage,
                                     view->modbusPage};
  // The pages are compared by position as well, since a tab's text alone would not show that the
  // right page lies behind it.
  for (size_t i = 0; i < pages.size(); ++i) EXPECT_EQ(sheet.GetPage(i), pages[i]) << i;

  view->OnInitialUpdate();
  frame->SetClientSize(view->GetSize());
  frame->Show();
  // The initial model has no MODBUS.
  EXPECT_EQ(sheet.GetPageCount(), 6u);
  // The form holds a placeholder control that marks where the sheet belongs. It is hidden, and the
  // sheet takes over its rectangle.
  const wxWindow& place = *view->FindWindow(res::IDC_SHEET_PLACE);
  EXPECT_FALSE(place.IsShown());
  EXPECT_TRUE(sheet.IsShown());
  EXPECT_EQ(sheet.GetRect(), place.GetRect());
  EXPECT_EQ(ControlText(res::IDC_PROGRAM_STATUS), "IDLE");

  const wxFont font = view->displayedDataEdit->GetFont();
  EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_BOLD);
  EXPECT_EQ(font, view->displayFont);
  EXPECT_EQ(view->displayedDataEdit, view->FindWindow(res::IDC_DISPLAYED_DATA));

  // In the order the view binds them, all four shown until the first access.
  const int bound[] = {res::IDC_LED_DARK_GREEN, res::IDC_LED_BRIGHT_GREEN, res::IDC_LED_YELLOW, res::IDC_LED_RED};
  for (size_t i = 0; i < 4; ++i) {
    ASSERT_NE(view->commsIndicators[i], nullptr);
    EXPECT_EQ(view->FindWindow(bound[i]), view->commsIndicators[i]) << bound[i];
    EXPECT_TRUE(view->commsIndicators[i]->IsShown());
    EXPECT_EQ(view->commsIndicators[i]->TransparentColour(), wxColour(192, 192, 192));
  }
  EXPECT_TRUE(sounds.Played().empty());

  view->tepStatusText = "TEP OK\r\r\n";
  view->tagText = "TEP-1";
  view->displayedDataText = "12.50 mA";
  // The texts above were set only in the view. Reporting a result also writes them to the
  // controls, so the picture shows them together with a green LED.
  view->CheckResult(true);
  guitest::SaveScreenshot(*frame, "main_view");
}

// The program never registers veld_com: without it the link says so once,
// and every access then fails with the link's box and the red LED.
class UnregisteredView : public View {
 protected:
  void SetUp() override {
    // This replaces the fixture's SetUp and does not call it, which is how the registration of
    // veld_com is left out. The fixture's TearDown still runs and closes the view.
    res::InitProgramResources();
    g_commPort = 0;
  }
};

TEST_F(UnregisteredView, LinkReportsTheMissingServer) {
  // One answer is for the box on opening the view, the other for the box of the failed access
  // further down.
  dialogs.Expect(Answer::Button(IDOK)).Expect(Answer::Button(IDOK));
  OpenIdle();
  ASSERT_EQ(dialogs.Records().size(), 1u);
  EXPECT_EQ(dialogs.Records()[0].caption, "Error");
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves the reason after it open.
  EXPECT_EQ(dialogs.Records()[0].message.rfind("The VELD COM DLL failed because: ", 0), 0u)
      << dialogs.Records()[0].message;

  g_commPort = 3;
  ASSERT_TRUE(view->BeginOperation(SettingTag));
  // The port was changed after the view was opened, so it is handed over before the access.
  view->HandOverPort();
  BYTE model = 0;
  EXPECT_FALSE(view->PointAccess([&](IVeld& veld) { return veld.ReadU8(110, &model); }));
  ASSERT_EQ(dialogs.Records().size(), 2u);
  EXPECT_EQ(dialogs.Records()[1].caption, "Error");
  EXPECT_EQ(ShownLed(), res::IDC_LED_RED);
  EXPECT_EQ(view->commsStatusText, "Bad Communication");
}

// A refused operation must leave no trace beyond its sound and its one box: state, status text,
// timer and frame stay as they were.
TEST_F(View, BusyViewRefusesEveryOtherOperation) {
  struct Case {
    const char* what;
    int running;
    int starting;
    const char* refusal;
    bool startUpCountsAsIdle;
  };
  // The start-up case has to stay first, because Open leaves the view in that state and nothing
  // later in the loop brings it back. The download case passes true for startUpCountsAsIdle to
  // show that the flag excuses start-up alone and no other busy state.
  const Case cases[] = {
      {"start-up, an operation that waits for idle", StartUp, SettingTag, "Must be idle", false},
      {"setting the mode, the default text", SettingMode, ClearingAlarms, "Must be idle", false},
      {"downloading, an upload", Downloading, Uploading, "Must be idle before uploading", true},
      {"another busy value, a quick set", kOtherOperation, SettingAO1, "Must be idle", false},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.running != StartUp) {
      // The operation of the case before is still running, and without this Stop the next
      // BeginOperation would be refused too.
      view->StopOperation();
      ASSERT_TRUE(view->BeginOperation(c.running));
    }
    const std::string status = view->programStatusText;
    const bool timerArmed = view->IsTimerArmed();
    // Starting the running operation has itself called the frame. Clearing here leaves only what
    // the refused attempt does.
    hooks.calls.clear();
    sounds.Clear();
    dialogs.Clear();
    dialogs.Expect(Answer::Button(IDOK));

    // A question is passed as well, yet one box is expected below: the refusal comes first and the
    // question is never put.
    EXPECT_FALSE(view->BeginOperation(c.starting, c.refusal, "Sure?", c.startUpCountsAsIdle));
    EXPECT_EQ(sounds.Played(), std::vector<int>{platform::wx::kErrorSound});
    ASSERT_EQ(dialogs.Records().size(), 1u);
    const auto& box = dialogs.Records()[0];
    EXPECT_EQ(box.message, c.refusal);
    EXPECT_EQ(box.caption, "Warning");
    EXPECT_EQ(box.icon, DialogIcon::Warning);
    EXPECT_EQ(box.boxType, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(box.parent, frame);  // a box owned by the view sits on its frame
    EXPECT_EQ(view->operationState, c.running);
    EXPECT_EQ(view->programStatusText, status);
    EXPECT_EQ(view->IsTimerArmed(), timerArmed);
    EXPECT_TRUE(hooks.calls.empty());
  }
}

// With the last argument true, start-up counts as idle. The view comes straight from Open, so the
// two calls on the frame are those of this operation, and with nullopt for the question no box
// appears.
TEST_F(View, UploadAndHartMonitorMayStartFromStartUp) {
  Open();
  ASSERT_TRUE(view->BeginOperation(Uploading, "Must be idle before uploading", std::nullopt, true));
  EXPECT_EQ(view->operationState, Uploading);
  EXPECT_EQ(hooks.calls, (Calls{"EnableClose(false)", kBusyMessage}));
  EXPECT_TRUE(dialogs.Records().empty());
}

TEST_F(View, OperationMarksTheFrameBusyUntilItsEnd) {
  OpenIdle();
  ASSERT_TRUE(view->BeginOperation(SettingMode));
  EXPECT_EQ(hooks.calls, (Calls{"EnableClose(false)", kBusyMessage}));
  EXPECT_EQ(view->operationState, SettingMode);
  EXPECT_EQ(view->programStatusText, "Setting Mode");
  EXPECT_EQ(ControlText(res::IDC_PROGRAM_STATUS), "Setting Mode");
  view->SetProgress(40);
  EXPECT_EQ(view->progressBar->GetValue(), 40);
  // A failed result turns the LED red first, so the yellow LED checked below can only come from
  // EndOperation.
  view->CheckResult(false);

  // Only the calls that free the frame again are to be compared below.
  hooks.calls.clear();
  view->EndOperation();
  EXPECT_EQ(view->operationState, Idle);
  EXPECT_EQ(ControlText(res::IDC_PROGRAM_STATUS), "IDLE");
  EXPECT_EQ(ShownLed(), res::IDC_LED_YELLOW);
  EXPECT_EQ(ControlText(res::IDC_COMMS_STATUS), "Communication Idle");
  EXPECT_EQ(view->progressBar->GetValue(), 0);
  EXPECT_EQ(hooks.calls, (Calls{"EnableClose(true)", kIdleMessage}));

  // An operation without a state of its own keeps the status text.
  ASSERT_TRUE(view->BeginOperation(kOtherOperation));
  EXPECT_EQ(view->operationState, kOtherOperation);
  EXPECT_EQ(ControlText(res::IDC_PROGRAM_STATUS), "IDLE");
  view->EndOperation();
}

TEST_F(View, ConfirmationNoLeavesTheViewIdle) {
  OpenIdle();
  constexpr const char* kQuestion = "Please verify you wish to download\rthe configuration to the TEP";
  // The answers are used in order: No for the first attempt, Yes for the second.
  dialogs.Expect(Answer::Button(IDNO)).Expect(Answer::Button(IDYES));
  EXPECT_FALSE(view->BeginOperation(Downloading, "Must be idle before downloading", kQuestion));
  ASSERT_EQ(dialogs.Records().size(), 1u);
  const auto& box = dialogs.Records()[0];
  EXPECT_EQ(box.message, kQuestion);
  EXPECT_EQ(box.caption, "Confirm");
  EXPECT_EQ(box.icon, DialogIcon::Question);
  EXPECT_EQ(box.boxType, MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(box.parent, frame);
  EXPECT_EQ(view->operationState, Idle);
  EXPECT_EQ(view->programStatusText, "IDLE");
  // The frame is made busy before the question is put, so a No has to free it again. That gives
  // four calls for an operation that never ran.
  EXPECT_EQ(hooks.calls, (Calls{"EnableClose(false)", kBusyMessage, "EnableClose(true)", kIdleMessage}));

  EXPECT_TRUE(view->BeginOperation(Downloading, "Must be idle before downloading", kQuestion));
  EXPECT_EQ(view->operationState, Downloading);
  EXPECT_EQ(ControlText(res::IDC_PROGRAM_STATUS), "Downloading");
}

TEST_F(View, CommandsFollowTheBusyState) {
  const int idleOnly[] = {
      res::ID_TRANSFER_UPLOAD, res::ID_TRANSFER_DOWNLOAD, res::ID_UPLOAD, res::ID_DOWNLOAD,
      res::ID_MONITORING_MONITOR, res::ID_MONITOR, res::ID_MONITOR_HART_2, res::ID_QUICK_SET_HART,
      res::ID_QUICK_SET_DISPLAY, res::ID_QUICK_SET_TAG, res::ID_QUICK_SET_ALARMS, res::ID_FILE_NEW,
      res::ID_APP_EXIT, res::ID_MONITOR_HART,
  };
  const int busyOnly[] = {res::ID_MONITORING_STOP, res::ID_STOP_MONITORING};
  // No update handler: always enabled.
  const int always[] = {
      res::ID_TEP_MANUAL,
      res::ID_QUILLON_INDUSTRIES,
      res::ID_DEFAULT_CONFIGURATION,
      res::ID_SET_TEP_ID_2,
  };
  // Greyed only while a transfer runs, which none of the phases is.
  const int notDuringTransfers[] = {
      res::ID_FILE_OPEN, res::ID_FILE_SAVE, res::ID_FILE_SAVE_AS, res::ID_FILE_PRINT, res::ID_FILE_PRINT_PREVIEW,
  };
  Open();
  struct Phase {
    const char* what;
    std::function<void()> enter;
    bool idle;
  };
  // Each phase starts from the state the one before left, so their order matters. Start-up needs
  // no action because Open ends there, and "idle again" ends the monitoring that the third phase
  // began.
  const Phase phases[] = {
      {"start-up", [] {}, false},
      {"idle", [this] { view->StopOperation(); }, true},
      {"monitoring", [this] { ASSERT_TRUE(view->BeginOperation(MonitoringVariables)); }, false},
      {"idle again", [this] { view->EndOperation(); }, true},
  };
  for (const Phase& phase : phases) {
    SCOPED_TRACE(phase.what);
    phase.enter();
    for (const int id : idleOnly) EXPECT_EQ(Enabled(id), phase.idle) << res::ResourceNameOf(id);
    for (const int id : busyOnly) EXPECT_EQ(Enabled(id), !phase.idle) << res::ResourceNameOf(id);
    // nullopt means that no update handler took the event, which is different from a handler that
    // disables the command (false).
    for (const int id : always) EXPECT_EQ(Enabled(id), std::nullopt) << res::ResourceNameOf(id);
    for (const int id : notDuringTransfers) EXPECT_EQ(Enabled(id), true) << res::ResourceNameOf(id);
  }

  // Both Stop commands end the running operation.
  for (const int stop : busyOnly) {
    SCOPED_TRACE(res::ResourceNameOf(stop));
    // This succeeds only from idle. The last phase ends there, and the first Stop command has to
    // bring the view back there for the second.
    ASSERT_TRUE(view->BeginOperation(MonitoringHart));
    EXPECT_TRUE(Command(stop));
    EXPECT_EQ(view->operationState, Idle);
    EXPECT_EQ(ShownLed(), res::IDC_LED_YELLOW);
  }
}

// Each result is checked in four places: the return value, the LED control, the texts and the
// pixels really drawn.
TEST_F(View, LedShowsEachAccessResult) {
  OpenIdle();
  ASSERT_TRUE(view->BeginOperation(SettingMode));
  view->tagText = "TEP-1";
  view->UpdateData(false);
  struct Step {
    bool ok;
    int led;
    wxColour colour;
    const char* text;
  };
  // Good results alternate between bright and dark green, and a bad one does not disturb the
  // alternation. The good steps 0, 1, 3 and 5 give bright, dark, bright and dark, so step 3 is
  // bright although a red step lies between it and the dark one.
  const Step steps[] = {
      {true, res::IDC_LED_BRIGHT_GREEN, wxColour(0, 255, 0), "Communication OK"},
      {true, res::IDC_LED_DARK_GREEN, wxColour(0, 128, 0), "Communication OK"},
      {false, res::IDC_LED_RED, wxColour(255, 0, 0), "Bad Communication"},
      {true, res::IDC_LED_BRIGHT_GREEN, wxColour(0, 255, 0), "Communication OK"},
      {false, res::IDC_LED_RED, wxColour(255, 0, 0), "Bad Communication"},
      {true, res::IDC_LED_DARK_GREEN, wxColour(0, 128, 0), "Communication OK"},
  };
  // The LED's middle in the view's picture.
  const wxPoint ledMiddle =
      view->ScreenToClient(view->FindWindow(res::IDC_LED_RED)->GetScreenPosition()) + wxPoint(9, 10);
  // The pictures are taken from the window, so it has to be on the screen before the first one.
  // One point serves for every step, which works only while the four LEDs lie on top of each
  // other.
  ASSERT_TRUE(guitest::WaitUntilDrawn(*frame));
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    // Typed and not yet taken: every access shows the view's texts again.
    dynamic_cast<wxTextCtrl&>(*view->FindWindow(res::IDC_TAG)).ChangeValue("NEW");
    // Even steps go through CheckResult and odd ones through ReportResult. Both have to show the
    // result alike and hand it back unchanged.
    const bool result = i % 2 == 0 ? view->CheckResult(steps[i].ok) : view->ReportResult(steps[i].ok);
    EXPECT_EQ(result, steps[i].ok);
    EXPECT_EQ(ShownLed(), steps[i].led);
    EXPECT_EQ(view->commsStatusText, steps[i].text);
    EXPECT_EQ(ControlText(res::IDC_COMMS_STATUS), steps[i].text);
    EXPECT_EQ(ControlText(res::IDC_TAG), "TEP-1");
    // The change of LED is painted only when events are handled, so a picture taken at once could
    // still show the LED before it.
    guitest::RunEventLoopFor(50ms);
    const wxImage picture = guitest::CaptureWindow(*view);
    ASSERT_TRUE(picture.IsOk());
    const wxColour drawn(picture.GetRed(ledMiddle.x, ledMiddle.y), picture.GetGreen(ledMiddle.x, ledMiddle.y),
                         picture.GetBlue(ledMiddle.x, ledMiddle.y));
    EXPECT_EQ(drawn, steps[i].colour) << drawn.GetAsString().utf8_string();
  }
  view->EndOperation();
  EXPECT_EQ(ShownLed(), res::IDC_LED_YELLOW);
  EXPECT_EQ(ControlText(res::IDC_COMMS_STATUS), "Communication Idle");
}

TEST_F(View, StartUpTickComesAfterOneSecondAndEndsTheStartUp) {
  // No port: the start-up upload finds no module and asks for the model.
  std::optional<Clock::time_point> asked;
  // The time is noted as the dialog comes up, so the time taken to close it and to notice the idle
  // state is not counted.
  dialogs.Expect(Answer::Run([&](wxDialog& dialog) {
    asked = Clock::now();
    dialog.EndModal(wxID_CANCEL);
  }));
  // Taken before Open, because the timer is armed while the view is being made. The measured time
  // can then not be shorter than the timer's own.
  const auto opened = Clock::now();
  Open();
  // Still starting up shortly before the second is over (a slow build may
  // already be past that point once the view is shown).
  const auto shortlyBefore = opened + 900ms;
  if (Clock::now() < shortlyBefore) {
    // Only the rest of the 900 ms is waited for: if Open took 200 ms, the loop runs for 700 ms.
    guitest::RunEventLoopFor(std::chrono::duration_cast<std::chrono::milliseconds>(shortlyBefore - Clock::now()));
    EXPECT_EQ(view->operationState, StartUp);
  }
  ASSERT_TRUE(guitest::WaitUntil([this] { return view->operationState == Idle; }));
  ASSERT_TRUE(asked.has_value());
  // Only a lower bound is checked, since a loaded machine may deliver the tick late.
  EXPECT_GE(*asked - opened, 1000ms);
  EXPECT_FALSE(view->IsTimerArmed());
  ASSERT_EQ(dialogs.Records().size(), 1u);
  EXPECT_EQ(dialogs.Records()[0].caption, "Select TEP Model");
  // The failed access leaves its red LED on although the view is idle again, unlike Stop and
  // EndOperation, which show the yellow one.
  EXPECT_EQ(ShownLed(), res::IDC_LED_RED);
  EXPECT_EQ(hooks.calls, (Calls{"EnableClose(false)", kBusyMessage, "EnableClose(true)", kIdleMessage}));
}

// Both ticks are sent by hand and neither timer is started, so the test does not depend on time.
// The id in the event decides whether the view acts on it.
TEST_F(View, TickOfAnotherIdIsIgnored) {
  Open();
  wxTimer other(view, CTEPConfigurationView::timerId + 1);
  wxTimerEvent otherTick(other);
  view->ProcessWindowEvent(otherTick);
  // The foreign tick must neither end the start-up nor disarm the view's own timer, which is still
  // to come.
  EXPECT_EQ(view->operationState, StartUp);
  EXPECT_TRUE(view->IsTimerArmed());

  dialogs.Expect(Answer::Cancel());  // no module answers the start-up upload
  wxTimer own(view, CTEPConfigurationView::timerId);
  wxTimerEvent ownTick(own);
  view->ProcessWindowEvent(ownTick);
  EXPECT_EQ(view->operationState, Idle);
  EXPECT_FALSE(view->IsTimerArmed());
}

TEST_F(View, StopKillsTheTimerAndReturnsToIdle) {
  Open();
  ASSERT_TRUE(view->IsTimerArmed());
  view->StopOperation();
  EXPECT_FALSE(view->IsTimerArmed());
  EXPECT_EQ(view->operationState, Idle);
  EXPECT_EQ(ControlText(res::IDC_PROGRAM_STATUS), "IDLE");
  EXPECT_EQ(ShownLed(), res::IDC_LED_YELLOW);
  // Nothing had made the frame busy during start-up, yet Stop frees it all the same, so there are
  // two calls and not four.
  EXPECT_EQ(hooks.calls, (Calls{"EnableClose(true)", kIdleMessage}));

  // A chain's pending step never comes.
  ASSERT_TRUE(view->BeginOperation(MonitoringVariables));
  // No events are dispatched between arming and stopping, so the step cannot have fired before
  // Stop cancels it.
  view->ArmTimer(50);
  ASSERT_TRUE(view->IsTimerArmed());
  view->StopOperation();
  EXPECT_FALSE(view->IsTimerArmed());
  EXPECT_EQ(view->operationState, Idle);
}

// Stop arrives while an access is still on the call stack. The view may not become idle underneath
// it, so Stop is only noted and is carried out when the access returns.
TEST_F(View, StopDuringAnAccessWaitsForItsReturn) {
  constexpr unsigned kPort = 5;
  // The port's registry entry has to exist before the access opens the port, so the line is set up
  // first.
  const SilentLine line(kPort);
  g_commPort = kPort;
  OpenIdle();
  view->link.SetRetries(1);  // two attempts, with a pause between them that dispatches events
  ASSERT_TRUE(view->BeginOperation(SettingTag));
  view->HandOverPort();

  int stateAfterStop = -1;
  std::optional<bool> exitEnabled;
  // Starts as true, so that the false expected below shows that the attempt was made and refused.
  bool another = true;
  // This answers the refusal of the second operation. The stopped access itself brings up no box.
  dialogs.Expect(Answer::Button(IDOK));
  // Runs from inside the PointAccess call below, during its wait for the silent line. The results
  // are kept in variables and checked after the access has returned.
  const LaterCall stop(100ms, [&] {
    view->StopOperation();
    stateAfterStop = view->operationState;
    exitEnabled = Enabled(res::ID_APP_EXIT);
    another = view->BeginOperation(ClearingAlarms);
  });
  BYTE value = 0;
  EXPECT_FALSE(view->PointAccess([&](IVeld& veld) { return veld.ReadU8(110, &value); }));
  // If the access had ended before the 100 ms were over, the checks below would say nothing about
  // a Stop in the middle of it.
  ASSERT_TRUE(stop.Ran());
  EXPECT_EQ(stateAfterStop, SettingTag);
  EXPECT_EQ(exitEnabled, false);
  EXPECT_FALSE(another);
  ASSERT_EQ(dialogs.Records().size(), 1u);
  // No text was passed to BeginOperation, so this is its default refusal.
  EXPECT_EQ(dialogs.Records()[0].message, "Must be idle");
  EXPECT_EQ(sounds.Played(), std::vector<int>{platform::wx::kErrorSound});

  // The Stop took effect when the access returned.
  EXPECT_TRUE(view->WasStopped());
  EXPECT_EQ(view->operationState, Idle);
  EXPECT_EQ(ControlText(res::IDC_PROGRAM_STATUS), "IDLE");
  // The access failed, but the Stop has the last word: the LED is yellow and not red.
  EXPECT_EQ(ShownLed(), res::IDC_LED_YELLOW);
  // Two calls come from the start and two from the delayed Stop. The refused operation in between
  // adds none.
  EXPECT_EQ(hooks.calls, (Calls{"EnableClose(false)", kBusyMessage, "EnableClose(true)", kIdleMessage}));

  // The rest of the stopped operation does nothing.
  bool reached = false;
  // The action would set `reached` if it were called. After a Stop, PointAccess fails without
  // calling it, so code that still has accesses to make no longer reaches the port.
  EXPECT_FALSE(view->PointAccess([&](IVeld&) { return reached = true; }));
  EXPECT_FALSE(reached);
  view->ArmTimer(10);
  EXPECT_FALSE(view->IsTimerArmed());
  // The Stop has already freed the frame, so a late EndOperation must not do it again: the count
  // stays at four.
  view->EndOperation();
  EXPECT_EQ(hooks.calls.size(), 4u);
  EXPECT_EQ(ShownLed(), res::IDC_LED_YELLOW);

  // The next operation runs as usual.
  ASSERT_TRUE(view->BeginOperation(SettingMode));
  // BeginOperation clears the stopped mark. Without that, every later access would go on failing.
  EXPECT_FALSE(view->WasStopped());
  // The action does not use the line, so its result is known at once. It is the first good result
  // of this view and therefore shows bright green.
  EXPECT_TRUE(view->PointAccess([](IVeld&) { return true; }));
  EXPECT_EQ(ShownLed(), res::IDC_LED_BRIGHT_GREEN);
}

TEST_F(View, ClosingInTheFirstSecondStartsNoUpload) {
  Open();
  std::optional<bool> started;
  // Falls in the middle of the wait inside OnDestroy. The upload is allowed to start from
  // start-up, so only the closing can be what refuses it.
  const LaterCall attempt(300ms, [&] {
    started = view->BeginOperation(Uploading, "Must be idle before uploading", std::nullopt, true);
  });
  const auto closing = Clock::now();
  // Called directly, so the view lives on and can be examined. The call holds on for at least a
  // second but dispatches events meanwhile, or the attempt above could not run.
  view->OnDestroy();
  EXPECT_GE(Clock::now() - closing, 1000ms);
  // An empty optional would mean that the attempt never ran, and that does not equal false.
  EXPECT_EQ(started, false);
  // Unlike the refusal of a busy view, this one is silent, with neither box nor sound.
  EXPECT_TRUE(dialogs.Records().empty());
  EXPECT_TRUE(sounds.Played().empty());
  EXPECT_FALSE(view->IsTimerArmed());

  // The start-up tick never comes.
  guitest::RunEventLoopFor(500ms);
  EXPECT_EQ(view->operationState, StartUp);
  EXPECT_TRUE(hooks.calls.empty());

  // The wait belongs to the first call only. A second one finds the closing already done and
  // returns quickly.
  const auto again = Clock::now();
  view->OnDestroy();
  EXPECT_LT(Clock::now() - again, 500ms);
}

TEST_F(View, ManualAndMakerCommands) {
  testsupport::TempDir folder;
  const auto previous = std::filesystem::current_path();
  // In an empty folder the command finds no manual, whatever the folder the tests were started
  // from holds.
  std::filesystem::current_path(folder.Path());
  OpenIdle();
  dialogs.Expect(Answer::Button(IDOK)).Expect(Answer::Button(wxID_OK));
  EXPECT_TRUE(Command(res::ID_TEP_MANUAL));
  // The working directory belongs to the whole process. It is restored before the first ASSERT,
  // which could otherwise end the test and leave later ones in a folder that has been removed.
  std::filesystem::current_path(previous);
  ASSERT_EQ(dialogs.Records().size(), 1u);
  const auto& box = dialogs.Records()[0];
  EXPECT_EQ(box.message, "The TEP User Manual could not be opened");
  EXPECT_EQ(box.caption, "TEP Configuration");
  EXPECT_EQ(box.icon, DialogIcon::Warning);
  EXPECT_EQ(box.boxType, MB_OK | MB_ICONEXCLAMATION);

  // This command shows a dialog of its own, which takes the second answer, wxID_OK.
  EXPECT_TRUE(Command(res::ID_QUILLON_INDUSTRIES));
  ASSERT_EQ(dialogs.Records().size(), 2u);
  EXPECT_EQ(dialogs.Records()[1].caption, "Quillon Industries");
}

TEST_F(View, UpdateDataExchangesTheSixTexts) {
  OpenIdle();
  view->programStatusText = "Uploading";
  view->tepStatusText = "TEP OK\r\r\nNo HART communications\r\r\n";
  view->displayedDataText = "12.5 mA";
  view->tepInfoText = "Device ID: 7\r\r\nHW Rev: 1.2";
  view->tagText = "PT-101";
  // False writes the view's texts to the controls and true, further down, reads them back. The
  // view's line ends \r\r\n appear as \n in a control and have to return as \r\r\n.
  view->UpdateData(false);
  EXPECT_EQ(ControlText(res::IDC_PROGRAM_STATUS), "Uploading");
  EXPECT_EQ(ControlText(res::IDC_TEP_STATUS), "TEP OK\nNo HART communications\n");
  EXPECT_EQ(ControlText(res::IDC_DISPLAYED_DATA), "12.5 mA");
  EXPECT_EQ(ControlText(res::IDC_TEP_INFO), "Device ID: 7\nHW Rev: 1.2");
  EXPECT_EQ(ControlText(res::IDC_TAG), "PT-101");

  // Taken back, the shown texts are the texts they came from; the tag is
  // what was typed, at most 8 characters.
  auto& tag = dynamic_cast<wxTextCtrl&>(*view->FindWindow(res::IDC_TAG));
  // Without this the typed characters would be added to the PT-101 already shown.
  tag.Clear();
  guitest::Type(tag, "tt-2040-xyz");
  EXPECT_TRUE(view->UpdateData(true));
  EXPECT_EQ(view->tepStatusText, "TEP OK\r\r\nNo HART communications\r\r\n");
  EXPECT_EQ(view->tepInfoText, "Device ID: 7\r\r\nHW Rev: 1.2");
  EXPECT_EQ(view->programStatusText, "Uploading");
  // Eleven characters were typed. The first eight, "tt-2040-", are kept and come back in capitals.
  EXPECT_EQ(view->tagText, "TT-2040-");
}

TEST_F(View, PagesFollowTheModel) {
  OpenIdle();
  const std::vector<std::string> fixed{"HART", "Display", "Alarms", "Custom Curve", "Scaling"};
  const auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> tabs = fixed;
    tabs.insert(tabs.end(), more.begin(), more.end());
    return tabs;
  };
  struct Case {
    BYTE model;
    std::vector<std::string> tabs;
    int active = 5;  // the tab active before, and after when the new sheet has it
  };
  // The low four bits of the model choose the tabs after the five fixed ones: 2 gives MODBUS, 3
  // gives both, and the other values here give Analog Outputs alone. So 0x13 and 0x33 look alike,
  // while 0x1F is treated like 0x10. The last case selects the seventh tab before its own model is
  // applied, so it has to follow a case that shows seven.
  const Case cases[] = {
      {0x12, with({"MODBUS"})},
      {0x13, with({"Analog Outputs", "MODBUS"})},
      {0x21, with({"Analog Outputs"})},
      {0x03, with({"Analog Outputs", "MODBUS"})},
      {0x02, with({"MODBUS"})},
      {0x10, with({"Analog Outputs"})},
      {0x04, with({"Analog Outputs"})},
      {0x1F, with({"Analog Outputs"})},
      {0x13, with({"Analog Outputs", "MODBUS"}), 2},
      {0x33, with({"Analog Outputs", "MODBUS"}), 6},
  };
  wxNotebook& sheet = *view->propertySheet;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.model));
    // The tab stays active by position, whichever page it is now.
    sheet.SetSelection(static_cast<size_t>(c.active));
    view->modelByte = c.model;
    view->UpdateViewFromDocument();
    EXPECT_EQ(Tabs(sheet), c.tabs);
    EXPECT_EQ(sheet.GetSelection(), c.active);
    EXPECT_EQ(sheet.FindPage(view->modbusPage) != wxNOT_FOUND, (c.model & 0x0F) == 2 || (c.model & 0x0F) == 3);
  }
  // The seventh tab is gone with MODBUS: the sheet keeps the one it chose.
  view->modelByte = 0x10;
  view->UpdateViewFromDocument();
  EXPECT_EQ(Tabs(sheet), with({"Analog Outputs"}));
  // Position 6 was active and only 0 to 5 remain. Which of them the sheet selects is left open
  // here.
  EXPECT_LT(sheet.GetSelection(), 6);
}

}  // namespace
