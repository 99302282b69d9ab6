// The module's commands, the real view against the simulated module through
// veld_com, called as the trimming dialog and the commands call them: the
// output module's DAC frames and pass-through, fixing and trimming an
// output, resetting its trim, and the default calibration and
// configuration with their question.
#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/configuration_doc.h"
#include "pages/page_hart.h"
#include "platform/ui/message_box.h"
#include "platform/wx/sound_player.h"
#include "protocol/frame.h"
#include "resources/resource_ids.h"
#include "tests/gui/control_events.h"
#include "tests/gui/dialog_recorder.h"
#include "tests/gui/sim_log.h"
#include "tests/gui/view_fixture.h"
#include "tools/tep-sim/sim_module.h"
#include "view/tep_configuration_view.h"

namespace {

using guitest::Answer;
using guitest::DialogIcon;
using guitest::PointsOf;
using guitest::Request;
using guitest::Writes;
using guitest::WritesOf;
using Points = std::vector<std::uint16_t>;

template <typename Control>
Control& In(wxWindow& window, int id) {
  auto* control = dynamic_cast<Control*>(window.FindWindow(id));
  if (control == nullptr) throw std::logic_error("no such control " + std::to_string(id));
  return *control;
}

veld::Bytes Today() {
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  const auto date = ProgrammedDateOf(today);
  return veld::Bytes(date.begin(), date.end());
}

class ModuleCommands : public guitest::ModuleViewFixture {
 protected:
  tepsim::SimModule& StartIdle() {
    tepsim::SimModule& sim = StartModule();
    OpenIdle();
    sim.ClearLog();
    dialogs.Clear();
    sounds.Clear();
    return sim;
  }

  void ExpectIdle() const {
    EXPECT_EQ(view->operationState, Idle);
    EXPECT_TRUE(hooks.closeEnabled);
  }

  // The output module's dialog, run by `inDialog` and then closed.
  void RunAomDialog(const std::function<void(wxDialog&)>& inDialog) {
    dialogs.Expect(Answer::Run([&](wxDialog& dialog) {
      inDialog(dialog);
      dialog.EndModal(wxID_CANCEL);
    }));
    EXPECT_TRUE(Command(res::ID_AOM_CONTROL));
  }

  static void SetDac(wxDialog& dialog, const std::string& entry) {
    auto& edit = In<wxTextCtrl>(dialog, res::IDC_DAC_SET_POINT);
    edit.ChangeValue("");
    guitest::Type(edit, entry);
    guitest::Click(dialog, res::IDC_SET_DAC);
  }
};

// Each set point goes to point 785 as one whole write frame for the output
// module, its checksum bringing the eight bytes to 0; a negative one as its
// two's complement. On and Off switch point 784; the dialog stays open.
TEST_F(ModuleCommands, OutputModuleDialogSendsDacFramesAndPassThrough) {
  struct Case {
    const char* entry;
    veld::Bytes frame;
  };
  const Case cases[] = {
      {"16909060", {0x87, 0x55, 0x00, 0x01, 0x02, 0x03, 0x04, 0x1A}},  // 0x01020304
      {"0", {0x87, 0x55, 0x00, 0x00, 0x00, 0x00, 0x00, 0x24}},
      {"4660", {0x87, 0x55, 0x00, 0x00, 0x00, 0x12, 0x34, 0xDE}},  // 0x1234
      {"-1", {0x87, 0x55, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x28}},
  };
  tepsim::SimModule& sim = StartIdle();
  RunAomDialog([&](wxDialog& dialog) {
    EXPECT_EQ(In<wxTextCtrl>(dialog, res::IDC_DAC_SET_POINT).GetValue(), "0");
    guitest::Click(dialog, res::IDC_PASS_THRU_ON);
    for (const Case& c : cases) SetDac(dialog, c.entry);
    guitest::Click(dialog, res::IDC_PASS_THRU_OFF);
  });
  std::vector<veld::Bytes> frames;
  for (const Case& c : cases) frames.push_back(c.frame);
  EXPECT_EQ(WritesOf(sim, 785), frames);
  EXPECT_EQ(WritesOf(sim, 784), (std::vector<veld::Bytes>{{1}, {0}}));
  EXPECT_EQ(PointsOf(Writes(sim)), (Points{784, 785, 785, 785, 785, 784}));
  for (const veld::Bytes& sent : frames) {
    unsigned sum = 0;
    for (const std::uint8_t byte : sent) sum += byte;
    EXPECT_EQ(sum % 256, 0u);
  }
  EXPECT_TRUE(dialogs.Unexpected().empty());
  ExpectIdle();
}

// A text that is no number brings the framework's prompt, and no set point
// goes, not even the one before; the next number goes as typed.
TEST_F(ModuleCommands, DacSetAfterATextThatIsNoNumberSendsNothing) {
  tepsim::SimModule& sim = StartIdle();
  std::vector<veld::Bytes> afterPrompt;
  RunAomDialog([&](wxDialog& dialog) {
    SetDac(dialog, "4660");
    sim.ClearLog();
    dialogs.Expect(Answer::Button(IDOK));
    SetDac(dialog, "12abc");
    afterPrompt = WritesOf(sim, 785);
    SetDac(dialog, "0");
  });
  EXPECT_TRUE(afterPrompt.empty());
  EXPECT_EQ(WritesOf(sim, 785), (std::vector<veld::Bytes>{{0x87, 0x55, 0x00, 0x00, 0x00, 0x00, 0x00, 0x24}}));
  ASSERT_EQ(dialogs.Records().size(), 2u);
  EXPECT_EQ(dialogs.Records()[1].message, "Enter an integer.");
}

// As the trimming dialog drives them: the current to 266 then the output's
// fix command; a measured current to the output's trim point; a trim reset
// to the output's reset point. Each its own operation, idle after it.
TEST_F(ModuleCommands, FixTrimAndResetReachTheOutputsPoints) {
  struct Case {
    const char* what;
    short channel;
    void (CTEPConfigurationView::*routine)();
    float value;
    std::uint16_t point;
  };
  const Case cases[] = {
      {"trim output 1", 1, &CTEPConfigurationView::TrimAO, 4.02f, 265},
      {"trim output 2", 2, &CTEPConfigurationView::TrimAO, 3.98f, 521},
      {"trim output 3 at 19.97", 3, &CTEPConfigurationView::TrimAO, 19.97f, 777},
      {"fix output 1 at 4", 1, &CTEPConfigurationView::FixAO, 4.0f, 266},
      {"fix output 2 at 12", 2, &CTEPConfigurationView::FixAO, 12.0f, 266},
      {"fix output 3 at 20.5", 3, &CTEPConfigurationView::FixAO, 20.5f, 266},
      {"reset output 1", 1, &CTEPConfigurationView::ResetTrim, 0.0f, 269},
      {"reset output 2", 2, &CTEPConfigurationView::ResetTrim, 0.0f, 525},
      {"reset output 3", 3, &CTEPConfigurationView::ResetTrim, 0.0f, 781},
  };
  tepsim::SimModule& sim = StartIdle();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sim.ClearLog();
    sim.SetPointValue(c.point, 0xFFFFFFFF);
    view->PageSetAoChannel(c.channel);
    view->PageSetTrimValue(c.routine == &CTEPConfigurationView::TrimAO ? c.value : -1.0f);
    view->PageSetFixValue(c.routine == &CTEPConfigurationView::FixAO ? c.value : -1.0f);
    (view->*c.routine)();
    EXPECT_EQ(PointsOf(Writes(sim)), Points{c.point});
    if (c.routine == &CTEPConfigurationView::ResetTrim) {
      EXPECT_EQ(WritesOf(sim, c.point), std::vector<veld::Bytes>{{0}});
    } else {
      EXPECT_EQ(sim.PointFloat(c.point), c.value);
    }
    ExpectIdle();
    EXPECT_EQ(view->programStatusText, "IDLE");
  }
  EXPECT_TRUE(dialogs.Records().empty());
}

// Fixing output 2 at 12 mA: FixAO, then SetMode with the output's fix
// command, stamped with today.
TEST_F(ModuleCommands, FixingOutput2At12mA) {
  tepsim::SimModule& sim = StartIdle();
  view->PageSetAoChannel(2);
  view->PageSetFixValue(12.0f);
  view->FixAO();
  ExpectIdle();
  view->PageSetModeCommand(static_cast<BYTE>(tep::FixCurrentCommand(2)));
  view->SetMode();
  ExpectIdle();
  const std::vector<Request> writes = Writes(sim);
  EXPECT_EQ(PointsOf(writes), (Points{266, 108, 23}));
  EXPECT_EQ(sim.PointFloat(266), 12.0f);
  EXPECT_EQ(WritesOf(sim, 108), std::vector<veld::Bytes>{Today()});
  EXPECT_EQ(WritesOf(sim, 23), std::vector<veld::Bytes>{{11}});
  EXPECT_EQ(view->programStatusText, "IDLE");
}

// An output the module lacks: trim and fix show their box and write
// nothing; a reset writes nothing and says nothing. Idle after each.
TEST_F(ModuleCommands, ChannelOutsideOneToThreeWritesNothing) {
  struct Case {
    const char* what;
    void (CTEPConfigurationView::*routine)();
    bool box;
  };
  const Case cases[] = {
      {"TrimAO", &CTEPConfigurationView::TrimAO, true},
      {"FixAO", &CTEPConfigurationView::FixAO, true},
      {"ResetTrim", &CTEPConfigurationView::ResetTrim, false},
  };
  tepsim::SimModule& sim = StartIdle();
  for (const short channel : {0, 4, -1}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " channel " + std::to_string(channel));
      sim.ClearLog();
      dialogs.Clear();
      sounds.Clear();
      if (c.box) dialogs.Expect(Answer::Button(IDOK));
      view->PageSetAoChannel(channel);
      (view->*c.routine)();
      EXPECT_TRUE(Writes(sim).empty());
      EXPECT_TRUE(sounds.Played().empty());
      ASSERT_EQ(dialogs.Records().size(), c.box ? 1u : 0u);
      if (c.box) {
        EXPECT_EQ(dialogs.Records()[0].message, "Incorrect channel specified\r\nAO Channel not calibrated");
        EXPECT_EQ(dialogs.Records()[0].caption, "Error");
        EXPECT_EQ(dialogs.Records()[0].icon, DialogIcon::Warning);
      }
      ExpectIdle();
    }
  }
}

// The module refuses the reset: the error sound and the operation's own
// box, which is the one telling of the failure; idle after it, the LED red.
TEST_F(ModuleCommands, ResetTrimFailureHasItsBox) {
  tepsim::SimModule& sim = StartIdle();
  tepsim::Faults faults;
  faults.errorCode = veld::VELD_INVALID_DATA_FIELD;
  faults.errorPoint = 525;
  sim.SetFaults(faults);
  dialogs.Expect(Answer::Button(IDOK));
  view->PageSetAoChannel(2);
  view->ResetTrim();
  ASSERT_EQ(dialogs.Records().size(), 1u);
  EXPECT_EQ(dialogs.Records()[0].message, "Failed to reset trimming");
  EXPECT_EQ(dialogs.Records()[0].caption, "Error");
  EXPECT_EQ(dialogs.Records()[0].icon, DialogIcon::Warning);
  EXPECT_EQ(PointsOf(Writes(sim)).back(), 525);
  EXPECT_EQ(sounds.Played(), std::vector<int>{platform::wx::kErrorSound});
  ExpectIdle();
  EXPECT_EQ(ShownLed(), res::IDC_LED_RED);
}

// The defaults' question: No leaves the document and the module alone; Yes
// puts the document and the pages at their defaults, stamps today and
// sends the command.
TEST_F(ModuleCommands, DefaultsOnlyOnceConfirmed) {
  struct Case {
    const char* what;
    int command;
    const char* question;
    BYTE modeCommand;
    int answer;
  };
  const char* const kCalibration = "Please verify you wish to default the TEPs calibration settings";
  const char* const kConfiguration = "Please verify you wish to default the TEPs configuration";
  const Case cases[] = {
      {"calibration, No", res::ID_DEFAULT_CALIBRATION, kCalibration, 0x55, IDNO},
      {"calibration, Yes", res::ID_DEFAULT_CALIBRATION, kCalibration, 0x55, IDYES},
      {"configuration, No", res::ID_DEFAULT_CONFIGURATION, kConfiguration, 0xAA, IDNO},
      {"configuration, Yes", res::ID_DEFAULT_CONFIGURATION, kConfiguration, 0xAA, IDYES},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tepsim::SimModule& sim = StartIdle();
    document.hartRetries = 7;
    document.ao2OutputHigh = 18.5f;
    view->OnUpdate();
    view->propertySheet->SetSelection(static_cast<size_t>(view->propertySheet->FindPage(view->hartPage)));
    sim.ClearLog();
    dialogs.Expect(Answer::Button(c.answer));

    EXPECT_TRUE(Command(c.command));

    ASSERT_GE(dialogs.Records().size(), 1u);
    EXPECT_EQ(dialogs.Records()[0].message, c.question);
    EXPECT_EQ(dialogs.Records()[0].caption, "Confirm");
    EXPECT_EQ(dialogs.Records()[0].icon, DialogIcon::Question);
    const bool yes = c.answer == IDYES;
    EXPECT_EQ(document.hartRetries, yes ? 1 : 7);
    EXPECT_EQ(document.ao2OutputHigh, yes ? 20.0f : 18.5f);
    EXPECT_EQ(In<wxTextCtrl>(*view->hartPage, res::IDC_HART_RETRIES).GetValue(), yes ? "1" : "7");
    if (yes) {
      const std::vector<Request> writes = Writes(sim);
      EXPECT_EQ(PointsOf(writes), (Points{108, 23}));
      EXPECT_EQ(WritesOf(sim, 108), std::vector<veld::Bytes>{Today()});
      EXPECT_EQ(WritesOf(sim, 23), std::vector<veld::Bytes>{{c.modeCommand}});
    } else {
      EXPECT_TRUE(guitest::Requests(sim).empty());
    }
    ExpectIdle();
    CloseViewAndModule();
  }
}

// While a monitor runs each default command is refused before its question
// and the document stays as it was.
TEST_F(ModuleCommands, DefaultsRefusedWhileAMonitorRuns) {
  tepsim::SimModule& sim = StartIdle();
  document.hartRetries = 7;
  view->OnUpdate();
  view->MonitorVariables();
  ASSERT_EQ(view->operationState, MonitoringVariables);
  for (const int command : {res::ID_DEFAULT_CALIBRATION, res::ID_DEFAULT_CONFIGURATION}) {
    SCOPED_TRACE(command);
    sim.ClearLog();
    dialogs.Clear();
    sounds.Clear();
    dialogs.Expect(Answer::Button(IDOK));
    EXPECT_TRUE(Command(command));
    ASSERT_EQ(dialogs.Records().size(), 1u);
    EXPECT_EQ(dialogs.Records()[0].message, "Must be idle before setting mode");
    EXPECT_EQ(dialogs.Records()[0].caption, "Warning");
    EXPECT_EQ(sounds.Played(), std::vector<int>{platform::wx::kErrorSound});
    EXPECT_EQ(document.hartRetries, 7);
    const std::vector<Request> requests = guitest::Requests(sim);
    EXPECT_TRUE(std::none_of(requests.begin(), requests.end(), [](const Request& r) { return r.write; }));
    EXPECT_EQ(view->operationState, MonitoringVariables);
  }
  view->StopOperation();
}

}  // namespace
