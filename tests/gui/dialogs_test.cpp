// The model selection and maker dialogs and the LED control, shown for real.
#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/statbmp.h>
#include <wx/xrc/xmlres.h>

#include <memory>
#include <vector>

#include "framework/comms_indicator.h"
#include "pages/dialog_quillon_ind.h"
#include "pages/init_dlg.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"
#include "tests/gui/control_events.h"
#include "tests/gui/dialog_recorder.h"
#include "tests/gui/event_loop.h"

namespace {

using guitest::Answer;
using guitest::Click;
using guitest::DialogRecorder;

class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    res::InitProgramResources();
    res::ApplyCompactControlStyle();
  }
};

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
  led->SubclassStatic(placeholder);
  EXPECT_EQ(frame->FindWindow(res::IDC_LED_RED), led);
  EXPECT_EQ(led->GetPosition(), wxPoint(5, 7));
  led->SetBitmap(res::IDB_LED_RED);
  EXPECT_EQ(led->TransparentColour(), wxColour(192, 192, 192));

  // Drawn over blue: the grey corners show the blue, the middle is red.
  wxBitmap target(16, 16);
  {
    wxMemoryDC dc(target);
    dc.SetBackground(*wxBLUE_BRUSH);
    dc.Clear();
    led->DrawTransparent(dc);
  }
  const wxImage image = target.ConvertToImage();
  EXPECT_EQ(wxColour(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0)), *wxBLUE);
  EXPECT_EQ(wxColour(image.GetRed(15, 15), image.GetGreen(15, 15), image.GetBlue(15, 15)), *wxBLUE);
  EXPECT_EQ(wxColour(image.GetRed(9, 10), image.GetGreen(9, 10), image.GetBlue(9, 10)), wxColour(255, 0, 0));
  frame->Destroy();
}

}  // namespace
