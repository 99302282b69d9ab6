// The model selection, identity and maker dialogs and the LED control, shown
// for real.
#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/comms_indicator.h"
#include "pages/dialog_aom_dac_set.h"
#include "pages/dialog_quillon_ind.h"
#include "pages/dialog_tep_device_id.h"
#include "pages/init_dlg.h"
#include "platform/ui/message_box.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"
#include "tests/gui/control_events.h"
#include "tests/gui/dialog_recorder.h"
#include "tests/gui/event_loop.h"

namespace {

using guitest::Answer;
using guitest::Click;
using guitest::DialogIcon;
using guitest::DialogRecorder;

// A missing control and one of another class both end as null after the cast, and both throw.
// Inside a Run handler the recorder turns the exception into a test failure and cancels the
// dialog.
template <typename Control>
Control& Item(wxWindow& dialog, int id) {
  auto* control = dynamic_cast<Control*>(dialog.FindWindow(id));
  if (control == nullptr) throw std::logic_error("the dialog has no such control " + std::to_string(id));
  return *control;
}
wxTextCtrl& Edit(wxWindow& dialog, int id) { return Item<wxTextCtrl>(dialog, id); }
wxChoice& List(wxWindow& dialog, int id) { return Item<wxChoice>(dialog, id); }

// A key that closes the dialog, as GTK hands it to wx.
void PressEscape(wxDialog& dialog) {
  // wxDialog takes Esc in its char hook handler as a press of its cancel button, so the event goes
  // to the dialog itself and no control needs the focus.
  wxKeyEvent key(wxEVT_CHAR_HOOK);
  key.m_keyCode = WXK_ESCAPE;
  key.SetEventObject(&dialog);
  dialog.ProcessWindowEvent(key);
}

class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    res::InitProgramResources();
    res::ApplyCompactControlStyle();
  }
};

// The high nibble stands for the relays and the low one for the outputs: one DPDT relay gives 1
// and MODBUS with one analog output gives 3, hence 0x13. The starting byte 0x21 differs from the
// 0x20 that an untouched OK gives, so the cancelled row shows that the byte was kept.
TEST_F(Dialogs, ModelSelectionGivesACompleteModelByte) {
  struct Case {
    const char* what;
    std::vector<int> clicks;  // the last one closes the dialog
    int model;
  };
  const Case cases[] = {
      {"OK untouched", {wxID_OK}, 0x20},
      {"MODBUS + 1 AO, 1 DPDT", {res::IDC_MODBUS_ONE_ANALOG_OUTPUT, res::IDC_ONE_DPDT_RELAY, wxID_OK}, 0x13},
      {"3 AO, no relay", {res::IDC_THREE_ANALOG_OUTPUTS, res::IDC_NO_RELAYS, wxID_OK}, 0x01},
      {"MODBUS, then cancelled", {res::IDC_MODBUS, wxID_CANCEL}, 0x21},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // One recorder per row: its records start empty, and its destructor checks at the end of the
    // row that the answer was used.
    DialogRecorder dialogs;
    dialogs.Expect(Answer::Run([&](wxDialog& dialog) {
                     for (const int id : c.clicks) Click(dialog, id);
                   }).Screenshot("select_model"));
    CInitDlg dialog(0x21);
    dialog.DoModal();
    EXPECT_EQ(dialog.model & 0xFF, c.model);
    ASSERT_EQ(dialogs.Records().size(), 1u);
    EXPECT_EQ(dialogs.Records()[0].caption, "Select TEP Model");
  }
}

// Starts from 0x13, whose nibbles name other choices than two outputs and two relays, so the
// opening state cannot have come from the byte. The flags start false, so the test also fails if
// the handler does not run.
TEST_F(Dialogs, ModelSelectionOpensOnTwoOutputsAndTwoRelays) {
  DialogRecorder dialogs;
  bool twoOutputs = false, twoRelays = false;
  dialogs.Expect(Answer::Run([&](wxDialog& dialog) {
    twoOutputs = XRCCTRL(dialog, "IDC_TWO_ANALOG_OUTPUTS", wxRadioButton)->GetValue();
    twoRelays = XRCCTRL(dialog, "IDC_TWO_SPDT_RELAYS", wxRadioButton)->GetValue();
    // The close box cancels: the caller's byte stays.
    dialog.Close();
  }));
  CInitDlg dialog(0x13);
  dialog.DoModal();
  EXPECT_TRUE(twoOutputs);
  EXPECT_TRUE(twoRelays);
  EXPECT_EQ(dialog.model, 0x13);
}

// The identity as the view fills it before the dialog runs.
void FillIdentity(CDialogTEPDeviceID& dialog) {
  // This is 1193046 in decimal, the form in which the dialog shows it.
  dialog.deviceId = 0x123456;
  dialog.hwRevisionMajor = 2;
  dialog.hwRevisionMinor = 5;
  dialog.tag = "TT-1";
  dialog.modelNumber = "TEP 24";
  dialog.alarmOption = 2;
  dialog.outputOption = 1;
}

// Each row edits one field and presses OK at or beyond a limit, or with text that is no number.
// 16777215 is 2^24 - 1, the largest ID of 24 bits, so 16777216 must be refused.
TEST_F(Dialogs, DeviceIdDialogTakesNumbersWithinTheirPoints) {
  constexpr const char* kDeviceIdRange = "Enter an integer between 0 and 16777215.";
  constexpr const char* kRevisionRange = "Enter an integer between 0 and 255.";
  struct Case {
    const char* what;
    int id;
    const char* entry;
    const char* prompt;  // nullptr: taken
    int taken;           // the member after OK
  };
  const Case cases[] = {
      {"device ID 0", res::IDC_TEP_DEVICE_ID, "0", nullptr, 0},
      {"device ID of 24 bits", res::IDC_TEP_DEVICE_ID, "16777215", nullptr, 16777215},
      {"device ID past 24 bits", res::IDC_TEP_DEVICE_ID, "16777216", kDeviceIdRange, 0},
      {"negative device ID", res::IDC_TEP_DEVICE_ID, "-1", kDeviceIdRange, 0},
      {"device ID that is no number", res::IDC_TEP_DEVICE_ID, "12a", "Enter an integer.", 0},
      {"major revision 255", res::IDC_HW_REVISION_MAJOR, "255", nullptr, 255},
      {"major revision 256", res::IDC_HW_REVISION_MAJOR, "256", kRevisionRange, 0},
      {"minor revision 0", res::IDC_HW_REVISION_MINOR, "0", nullptr, 0},
      {"minor revision 256, which would spill into the major", res::IDC_HW_REVISION_MINOR, "256", kRevisionRange, 0},
      {"negative minor revision", res::IDC_HW_REVISION_MINOR, "-1", kRevisionRange, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DialogRecorder dialogs;
    bool stayedOpen = false;
    // OK on a bad entry opens the prompt while this handler runs, and Click returns after the
    // recorder has answered it. The dialog is then still modal and has to be closed here, or the
    // recorder would fail the test.
    dialogs.Expect(Answer::Run([&](wxDialog& dialog) {
      Edit(dialog, c.id).ChangeValue(c.entry);
      Click(dialog, wxID_OK);
      stayedOpen = dialog.IsModal();
      if (stayedOpen) Click(dialog, wxID_CANCEL);
    }));
    // Queued second because answers are used in the order in which the dialogs open. For a good
    // entry it is left out, as an unused answer fails the test.
    if (c.prompt != nullptr) dialogs.Expect(Answer::Button(IDOK));
    CDialogTEPDeviceID dialog;
    FillIdentity(dialog);
    dialog.DoModal();

    const int member = c.id == res::IDC_TEP_DEVICE_ID       ? dialog.deviceId
                       : c.id == res::IDC_HW_REVISION_MAJOR ? dialog.hwRevisionMajor
                                                            : dialog.hwRevisionMinor;
    if (c.prompt == nullptr) {
      EXPECT_EQ(dialog.accepted, 1);
      EXPECT_FALSE(stayedOpen);
      EXPECT_EQ(member, c.taken);
      EXPECT_EQ(dialogs.Records().size(), 1u);
      continue;
    }
    // The prompt, the dialog still open, and Cancel after it accepts nothing.
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(dialog.accepted, 0);
    // The dialog is recorded before it is shown, so it is at index 0 and its prompt at 1. The
    // check is an ASSERT because the lines after it read the second record.
    ASSERT_EQ(dialogs.Records().size(), 2u);
    EXPECT_EQ(dialogs.Records()[1].message, c.prompt);
    EXPECT_EQ(dialogs.Records()[1].caption, "TEP Configuration");
    EXPECT_EQ(dialogs.Records()[1].icon, DialogIcon::Warning);
    EXPECT_EQ(dialog.deviceId, 0x123456);
    EXPECT_EQ(dialog.hwRevisionMajor, 2);
    EXPECT_EQ(dialog.hwRevisionMinor, 5);
  }
}

// Reads the five opening texts, then types over two of them to reach the length limits: ten
// letters leave eight, and the 29 characters of the model number leave 24.
TEST_F(Dialogs, DeviceIdDialogShowsTheIdentityAndLimitsItsTexts) {
  DialogRecorder dialogs;
  std::string shown[5];
  dialogs.Expect(Answer::Run([&](wxDialog& dialog) {
                   int i = 0;
                   for (const int id : {res::IDC_TEP_DEVICE_ID, res::IDC_HW_REVISION_MAJOR, res::IDC_HW_REVISION_MINOR,
                                        res::IDC_TEP_TAG, res::IDC_MODEL_NUMBER}) {
                     shown[i++] = Edit(dialog, id).GetValue().utf8_string();
                   }
                   wxTextCtrl& tag = Edit(dialog, res::IDC_TEP_TAG);
                   // Selected first so that the typing replaces the old text. Added to "TT-1", it
                   // would leave room for just four of the ten letters.
                   tag.SelectAll();
                   guitest::Type(tag, "abcdefghij");
                   wxTextCtrl& model = Edit(dialog, res::IDC_MODEL_NUMBER);
                   model.SelectAll();
                   guitest::Type(model, "model number of thirty chars.");
                   Click(dialog, wxID_OK);
                 }).Screenshot("tep_device_id"));
  CDialogTEPDeviceID dialog;
  FillIdentity(dialog);
  dialog.DoModal();
  ASSERT_EQ(dialogs.Records().size(), 1u);
  EXPECT_EQ(dialogs.Records()[0].caption, "TEP Device Identity and Revision Settings");
  EXPECT_EQ(shown[0], "1193046");
  EXPECT_EQ(shown[1], "2");
  EXPECT_EQ(shown[2], "5");
  EXPECT_EQ(shown[3], "TT-1");
  EXPECT_EQ(shown[4], "TEP 24");
  // In capitals, and no longer than the module's fields.
  EXPECT_EQ(dialog.accepted, 1);
  EXPECT_EQ(dialog.tag, "ABCDEFGH");
  EXPECT_EQ(dialog.modelNumber, "MODEL NUMBER OF THIRTY C");
}

// Both options are nibble values that double as list positions: alarms 0 to 2, outputs 0 to 3. A
// value past the list, such as alarm 3, opens with no selection and must come back as 3; storing
// the selection itself would give -1, which is 0xF in four bits.
TEST_F(Dialogs, DeviceIdDialogListsAreTheModelBytesNibbles) {
  struct Case {
    const char* what;
    int givenAlarm, givenOutput;
    int shownAlarm, shownOutput;    // the selections as it opens
    int chooseAlarm, chooseOutput;  // -1: left alone
    int alarm, output;              // the members after OK
  };
  const Case cases[] = {
      {"2 alarms, 3 outputs, untouched", 2, 1, 2, 1, -1, -1, 2, 1},
      {"MODBUS and no alarms chosen", 2, 1, 2, 1, 0, 2, 0, 2},
      // A nibble without an item keeps its value: no 0xF reaches the module.
      {"nibbles without an item, untouched", 3, 5, wxNOT_FOUND, wxNOT_FOUND, -1, -1, 3, 5},
      {"alarm nibble without an item, MODBUS + 1AO chosen", 3, 0, wxNOT_FOUND, 0, -1, 3, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DialogRecorder dialogs;
    // -2 is neither a list position nor wxNOT_FOUND (-1), so a handler that did not run cannot
    // pass for an empty selection.
    int shownAlarm = -2, shownOutput = -2;
    std::vector<std::string> alarmItems, outputItems;
    dialogs.Expect(Answer::Run([&](wxDialog& dialog) {
      wxChoice& alarms = List(dialog, res::IDC_ALARM_OPTION);
      wxChoice& outputs = List(dialog, res::IDC_OUTPUT_OPTION);
      shownAlarm = alarms.GetSelection();
      shownOutput = outputs.GetSelection();
      for (unsigned i = 0; i < alarms.GetCount(); ++i) alarmItems.push_back(alarms.GetString(i).utf8_string());
      for (unsigned i = 0; i < outputs.GetCount(); ++i) outputItems.push_back(outputs.GetString(i).utf8_string());
      // Each list is set on its own, so a row can leave one alone. In the last row the alarm stays
      // 3 while the output goes from 0 to 3.
      if (c.chooseAlarm >= 0) guitest::Select(alarms, c.chooseAlarm);
      if (c.chooseOutput >= 0) guitest::Select(outputs, c.chooseOutput);
      Click(dialog, wxID_OK);
    }));
    CDialogTEPDeviceID dialog;
    FillIdentity(dialog);
    dialog.alarmOption = c.givenAlarm;
    dialog.outputOption = c.givenOutput;
    dialog.DoModal();
    EXPECT_EQ(shownAlarm, c.shownAlarm);
    EXPECT_EQ(shownOutput, c.shownOutput);
    EXPECT_EQ(alarmItems, (std::vector<std::string>{"No Alarms", "1 Alarm", "2 Alarms"}));
    EXPECT_EQ(outputItems,
              (std::vector<std::string>{"2 Analog Outputs", "3 Analog Outputs", "MODBUS", "MODBUS + 1AO"}));
    EXPECT_EQ(dialog.accepted, 1);
    EXPECT_EQ(dialog.alarmOption, c.alarm);
    EXPECT_EQ(dialog.outputOption, c.output);
  }
}

// Two fields are changed before closing, so members still at their old values prove that nothing
// was stored.
TEST_F(Dialogs, DeviceIdDialogClosedAnyOtherWayAcceptsNothing) {
  struct Case {
    const char* what;
    // A plain function pointer, so a row can name PressEscape or give a lambda without captures.
    void (*close)(wxDialog&);
  };
  const Case cases[] = {
      {"Cancel", [](wxDialog& dialog) { Click(dialog, wxID_CANCEL); }},
      {"Esc", PressEscape},
      {"the close box", [](wxDialog& dialog) { dialog.Close(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DialogRecorder dialogs;
    dialogs.Expect(Answer::Run([&](wxDialog& dialog) {
      Edit(dialog, res::IDC_TEP_DEVICE_ID).ChangeValue("77");
      guitest::Select(List(dialog, res::IDC_ALARM_OPTION), 0);
      c.close(dialog);
    }));
    CDialogTEPDeviceID dialog;
    FillIdentity(dialog);
    EXPECT_EQ(dialog.DoModal(), wxID_CANCEL);
    EXPECT_EQ(dialog.accepted, 0);
    EXPECT_EQ(dialog.deviceId, 0x123456);
    EXPECT_EQ(dialog.alarmOption, 2);
  }
}

// The recorder saves the screenshot before it runs the handler, so the picture shows the dialog
// before OK is pressed.
TEST_F(Dialogs, MakerDialogShowsItsPictureAndCloses) {
  DialogRecorder dialogs;
  dialogs.Expect(Answer::Run([](wxDialog& dialog) { Click(dialog, wxID_OK); }).Screenshot("maker"));
  CDialogQuillonInd dialog;
  EXPECT_EQ(dialog.DoModal(), wxID_OK);
  ASSERT_EQ(dialogs.Records().size(), 1u);
  EXPECT_EQ(dialogs.Records()[0].caption, "Quillon Industries");
}

TEST_F(Dialogs, LedLeavesItsBackgroundColourOut) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "LED");
  auto* placeholder = new wxStaticBitmap(frame, res::IDC_LED_RED, wxNullBitmap, wxPoint(5, 7), wxSize(16, 16));
  auto* led = new CCommsIndicatorTransparent;
  // The new control takes over the placeholder's id and position, so the lookup by id must now
  // find led.
  led->SubclassStatic(placeholder);
  EXPECT_EQ(frame->FindWindow(res::IDC_LED_RED), led);
  EXPECT_EQ(led->GetPosition(), wxPoint(5, 7));
  led->SetBitmap(res::IDB_LED_RED);
  EXPECT_EQ(led->TransparentColour(), wxColour(192, 192, 192));

  // Drawn over blue: the grey corners show the blue, the middle is red.
  wxBitmap target(16, 16);
  {
    // The block ends the DC before the bitmap is converted, because wx wants a bitmap deselected
    // from its memory DC before it is used elsewhere.
    wxMemoryDC dc(target);
    dc.SetBackground(*wxBLUE_BRUSH);
    dc.Clear();
    led->DrawTransparent(dc);
  }
  const wxImage image = target.ConvertToImage();
  EXPECT_EQ(wxColour(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0)), *wxBLUE);
  EXPECT_EQ(wxColour(image.GetRed(15, 15), image.GetGreen(15, 15), image.GetBlue(15, 15)), *wxBLUE);
  EXPECT_EQ(wxColour(image.GetRed(9, 10), image.GetGreen(9, 10), image.GetBlue(9, 10)), wxColour(255, 0, 0));
  // Takes the child windows with it, so led needs no delete of its own.
  frame->Destroy();
}

// What the output module's dialog asked of the view, in order.
struct RecordingAom final : IAomControl {
  void AOMControlOn() override { calls.push_back("on"); }
  void AOMControlOff() override { calls.push_back("off"); }
  // Leaves no entry in calls; the value shows up through the AOMSetDac that follows. If the dialog
  // made the two calls in the wrong order, the log would hold the previous value, at first "set
  // 0".
  void PageSetDacValue(DWORD value) override { dacValue = value; }
  void AOMSetDac() override { calls.push_back("set " + std::to_string(dacValue)); }
  std::vector<std::string> calls;
  DWORD dacValue = 0;
};

// Each button is one call and the dialog stays open; Set gives the entry as
// its 32-bit pattern, and nothing once the entry was refused; no OK button.
TEST_F(Dialogs, AomControlButtonsCallTheView) {
  DialogRecorder dialogs;
  RecordingAom aom;
  // Starts at the failing value, so the check after DoModal also needs the handler to have run.
  bool hasOk = true;
  std::string shown;
  const auto set = [](wxDialog& dialog, const char* entry) {
    Edit(dialog, res::IDC_DAC_SET_POINT).ChangeValue(entry);
    Click(dialog, res::IDC_SET_DAC);
  };
  // The entry "-1" is taken and arrives as 4294967295, the same 32 bits read as unsigned. "x"
  // brings up the prompt while this handler runs, and that box uses the second scripted answer.
  dialogs.Expect(Answer::Run([&](wxDialog& dialog) {
                   hasOk = dialog.FindWindow(wxID_OK) != nullptr;
                   shown = Edit(dialog, res::IDC_DAC_SET_POINT).GetValue().ToStdString();
                   Click(dialog, res::IDC_PASS_THRU_ON);
                   set(dialog, "4660");
                   set(dialog, "-1");
                   set(dialog, "x");
                   Click(dialog, res::IDC_PASS_THRU_OFF);
                   Click(dialog, wxID_CANCEL);
                 }).Screenshot("aom_control"));
  dialogs.Expect(Answer::Button(IDOK));
  CDialogAOMDACSet dialog;
  // Set before DoModal because the buttons call through it while the dialog runs. aom is declared
  // before the dialog and so outlives it.
  dialog.view = &aom;
  EXPECT_EQ(dialog.DoModal(), wxID_CANCEL);
  EXPECT_FALSE(hasOk);
  EXPECT_EQ(shown, "0");
  // The refused "x" leaves no entry between the second set and "off".
  EXPECT_EQ(aom.calls, (std::vector<std::string>{"on", "set 4660", "set 4294967295", "off"}));
  ASSERT_EQ(dialogs.Records().size(), 2u);
  EXPECT_EQ(dialogs.Records()[0].caption, "AOM Control");
  EXPECT_EQ(dialogs.Records()[1].message, "Enter an integer.");
}

}  // namespace
