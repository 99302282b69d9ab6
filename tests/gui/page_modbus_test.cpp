// The MODBUS page in the view's sheet: its radios, the address's up-down
// control, the page disabled while a monitor runs, and its data exchange.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "app/configuration_doc.h"
#include "pages/configuration_pages.h"
#include "platform/wx/wx_text.h"
#include "resources/resource_ids.h"
#include "tests/gui/dialog_recorder.h"
#include "tests/gui/event_loop.h"
#include "tests/gui/screenshot.h"
#include "tests/gui/view_fixture.h"
#include "view/operation_state.h"
#include "view/tep_configuration_view.h"

namespace {

using guitest::Answer;

constexpr int kWordOrderRadios[] = {res::IDC_STANDARD_LSW, res::IDC_SWAPPED_MSW};
constexpr int kFailModeRadios[] = {res::IDC_HOLD_LAST, res::IDC_PRESET_TO, res::IDC_SET_TO_NAN};

class ModbusPage : public guitest::ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    if (HasFatalFailure()) return;
    OpenIdle();
    page = view->modbusPage;
    // A module with a MODBUS port has the page.
    view->modelByte = 0x12;
    view->UpdateViewFromDocument();
    const int index = view->propertySheet->FindPage(page);
    ASSERT_NE(index, wxNOT_FOUND);
    view->propertySheet->SetSelection(static_cast<size_t>(index));
    guitest::ProcessPendingAndIdle();
    ASSERT_EQ(view->propertySheet->GetCurrentPage(), page);
    ASSERT_TRUE(guitest::WaitUntilDrawn(*frame));
  }

  template <typename Control>
  Control& Item(int id) const {
    return dynamic_cast<Control&>(*page->FindWindow(id));
  }
  std::string Text(int id) const { return platform::wx::FromWx(Item<wxTextCtrl>(id).GetValue()); }

  // The marked radios of a group; empty for none.
  template <std::size_t N>
  std::vector<int> Marked(const int (&radios)[N]) const {
    std::vector<int> marked;
    for (const int radio : radios) {
      if (Item<wxRadioButton>(radio).GetValue()) marked.push_back(radio);
    }
    return marked;
  }

  // A click on a radio as GTK reports it: the radio marked, then its event.
  // (No pointer of the shared display: other tests run on it meanwhile.)
  static void Click(wxRadioButton& radio) {
    radio.SetValue(true);
    wxCommandEvent clicked(wxEVT_RADIOBUTTON, radio.GetId());
    clicked.SetEventObject(&radio);
    clicked.SetInt(1);
    radio.ProcessWindowEvent(clicked);
  }

  void Spin(bool up) {
    auto& spin = Item<wxSpinButton>(res::IDC_MODBUS_ADDRESS_SPIN);
    wxSpinEvent step(up ? wxEVT_SPIN_UP : wxEVT_SPIN_DOWN, spin.GetId());
    step.SetEventObject(&spin);
    spin.ProcessWindowEvent(step);
    EXPECT_FALSE(step.IsAllowed());
  }

  CPageModbus* page = nullptr;
};

TEST_F(ModbusPage, DocumentValuesMarkTheRadios) {
  struct Case {
    BYTE wordOrder;
    BYTE failMode;
    std::vector<int> wordOrderRadio;
    std::vector<int> failModeRadio;
  };
  const Case cases[] = {
      {ModbusWordOrder::SwappedMsw, ModbusFailMode::HoldLast, {res::IDC_SWAPPED_MSW}, {res::IDC_HOLD_LAST}},
      {ModbusWordOrder::StandardLsw, ModbusFailMode::PresetTo, {res::IDC_STANDARD_LSW}, {res::IDC_PRESET_TO}},
      // Only bit 0 of the word order reaches the page.
      {3, ModbusFailMode::SetToNaN, {res::IDC_STANDARD_LSW}, {res::IDC_SET_TO_NAN}},
      {2, 3, {res::IDC_SWAPPED_MSW}, {}},
      {ModbusWordOrder::StandardLsw, 255, {res::IDC_STANDARD_LSW}, {}},
      {ModbusWordOrder::SwappedMsw, ModbusFailMode::HoldLast, {res::IDC_SWAPPED_MSW}, {res::IDC_HOLD_LAST}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.wordOrder} << " " << int{c.failMode});
    document.modbusWordOrder = c.wordOrder;
    document.modbusFailMode = c.failMode;
    view->UpdateViewFromDocument();
    EXPECT_EQ(Marked(kWordOrderRadios), c.wordOrderRadio);
    EXPECT_EQ(Marked(kFailModeRadios), c.failModeRadio);
    // A fail mode no radio stands for goes back unchanged.
    view->UpdateDocumentFromView();
    EXPECT_EQ(document.modbusFailMode, c.failMode);
  }
  EXPECT_TRUE(dialogs.Records().empty());
}

TEST_F(ModbusPage, RadiosSetOnlyTheirMember) {
  page->presetValue = 2.5f;
  page->wordOrder = ModbusWordOrder::StandardLsw;
  page->failMode = ModbusFailMode::PresetTo;
  page->UpdateData(false);
  page->UpdateControls();
  struct Case {
    int radio;
    BYTE wordOrder;
    BYTE failMode;
  };
  const Case cases[] = {
      {res::IDC_SWAPPED_MSW, ModbusWordOrder::SwappedMsw, ModbusFailMode::PresetTo},
      {res::IDC_HOLD_LAST, ModbusWordOrder::SwappedMsw, ModbusFailMode::HoldLast},
      {res::IDC_STANDARD_LSW, ModbusWordOrder::StandardLsw, ModbusFailMode::HoldLast},
      {res::IDC_SET_TO_NAN, ModbusWordOrder::StandardLsw, ModbusFailMode::SetToNaN},
      {res::IDC_PRESET_TO, ModbusWordOrder::StandardLsw, ModbusFailMode::PresetTo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radio);
    Click(Item<wxRadioButton>(c.radio));
    EXPECT_EQ(page->wordOrder, c.wordOrder);
    EXPECT_EQ(page->failMode, c.failMode);
    // The preset value stays whatever the fail mode.
    EXPECT_TRUE(page->FindWindow(res::IDC_PRESET_VALUE)->IsEnabled());
    EXPECT_EQ(Text(res::IDC_PRESET_VALUE), "2.5");
    EXPECT_EQ(page->presetValue, 2.5f);
  }
  EXPECT_TRUE(dialogs.Records().empty());
}

TEST_F(ModbusPage, SpinStepsTheAddressFromTheMemberWithinOneTo247) {
  struct Case {
    BYTE start;
    bool up;
    BYTE address;
  };
  const Case cases[] = {
      {1, true, 2},    {2, false, 1},   {1, false, 1}, {246, true, 247}, {247, true, 247},
      {247, false, 246}, {0, true, 1}, {0, false, 1}, {250, false, 247}, {255, true, 247},
  };
  auto& spin = Item<wxSpinButton>(res::IDC_MODBUS_ADDRESS_SPIN);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.start} << (c.up ? " up" : " down"));
    page->address = c.start;
    // Typed and not yet taken: the step replaces it.
    Item<wxTextCtrl>(res::IDC_MODBUS_ADDRESS).ChangeValue("100");
    const int position = spin.GetValue();
    Spin(c.up);
    EXPECT_EQ(page->address, c.address);
    EXPECT_EQ(Text(res::IDC_MODBUS_ADDRESS), std::to_string(c.address));
    // Inside its limits GTK keeps both arrows working.
    EXPECT_EQ(spin.GetValue(), position);
    EXPECT_LT(spin.GetMin(), position);
    EXPECT_LT(position, spin.GetMax());
  }
}

TEST_F(ModbusPage, ExchangesAddressListsPresetAndFlag) {
  struct Case {
    BYTE address;
    int baudIndex;
    int parity;
    float presetValue;
    BOOL alwaysAcquire;
    const char* addressText;
    const char* presetText;
  };
  const Case cases[] = {
      {247, 5, ModbusParity::Even, 1.5f, 1, "247", "1.5"},
      {0, -1, -1, 123456789.0f, 0, "0", "1.23457e+08"},
      {1, 6, ModbusParity::None, -0.000125f, 1, "1", "-0.000125"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.addressText);
    page->address = c.address;
    page->baudIndex = c.baudIndex;
    page->parity = c.parity;
    page->presetValue = c.presetValue;
    page->alwaysAcquire = c.alwaysAcquire;
    ASSERT_TRUE(page->UpdateData(false));
    EXPECT_EQ(Text(res::IDC_MODBUS_ADDRESS), c.addressText);
    EXPECT_EQ(Item<wxChoice>(res::IDC_MODBUS_BAUD_RATE).GetSelection(), c.baudIndex);
    EXPECT_EQ(Item<wxChoice>(res::IDC_MODBUS_PARITY).GetSelection(), c.parity);
    EXPECT_EQ(Text(res::IDC_PRESET_VALUE), c.presetText);
    EXPECT_EQ(Item<wxCheckBox>(res::IDC_ALWAYS_ACQUIRE).GetValue(), c.alwaysAcquire != 0);

    // Whatever the page held, the controls' values come back.
    page->address = 99;
    page->baudIndex = 2;
    page->parity = 2;
    page->presetValue = 7.0f;
    page->alwaysAcquire = !c.alwaysAcquire;
    ASSERT_TRUE(page->UpdateData(true));
    EXPECT_EQ(page->address, c.address);
    EXPECT_EQ(page->baudIndex, c.baudIndex);
    EXPECT_EQ(page->parity, c.parity);
    EXPECT_FLOAT_EQ(page->presetValue, std::stof(c.presetText));
    EXPECT_EQ(page->alwaysAcquire, c.alwaysAcquire);
  }
  EXPECT_TRUE(dialogs.Records().empty());
}

TEST_F(ModbusPage, RefusedEntryStopsTheExchangeWithThePrompt) {
  struct Case {
    int edit;
    const char* text;
    const char* prompt;
    BYTE address;  // the members after the exchange
    int baudIndex;
  };
  // The members start at address 10 and baud index 1; the controls show
  // 20 and index 4.
  const Case cases[] = {
      {res::IDC_MODBUS_ADDRESS, "256", "Enter an integer between 0 and 255.", 10, 1},
      {res::IDC_MODBUS_ADDRESS, "x", "Enter an integer between 0 and 255.", 10, 1},
      {res::IDC_PRESET_VALUE, "abc", "Enter a number.", 20, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    page->address = 10;
    page->baudIndex = 1;
    page->presetValue = 3.0f;
    page->alwaysAcquire = 0;
    Item<wxTextCtrl>(res::IDC_MODBUS_ADDRESS).ChangeValue("20");
    Item<wxChoice>(res::IDC_MODBUS_BAUD_RATE).SetSelection(4);
    Item<wxTextCtrl>(res::IDC_PRESET_VALUE).ChangeValue("4");
    Item<wxCheckBox>(res::IDC_ALWAYS_ACQUIRE).SetValue(true);
    Item<wxTextCtrl>(c.edit).ChangeValue(c.text);
    dialogs.Clear();
    dialogs.Expect(Answer::Button(IDOK));
    EXPECT_FALSE(page->UpdateData(true));
    ASSERT_EQ(dialogs.Records().size(), 1u);
    EXPECT_EQ(dialogs.Records()[0].message, c.prompt);
    EXPECT_EQ(dialogs.Records()[0].caption, "TEP Configuration");
    EXPECT_EQ(page->address, c.address);
    EXPECT_EQ(page->baudIndex, c.baudIndex);
    EXPECT_EQ(page->presetValue, 3.0f);
    EXPECT_EQ(page->alwaysAcquire, 0);
  }
}

TEST_F(ModbusPage, OnlyTheMonitorsDisableThePageAndItsControlsKeepTheirText) {
  struct Case {
    int state;
    bool enabled;
  };
  const Case cases[] = {
      {MonitoringHart, false},  {Idle, true},    {MonitoringVariables, false},
      {Downloading, true},      {StartUp, true}, {kOtherOperation, true},
  };
  Item<wxTextCtrl>(res::IDC_MODBUS_ADDRESS).ChangeValue("12");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    view->operationState = c.state;
    page->address = 1;
    page->UpdateControls();
    EXPECT_EQ(page->IsEnabled(), c.enabled);
    EXPECT_EQ(page->FindWindow(res::IDC_MODBUS_ADDRESS)->IsEnabled(), c.enabled);
    // What was typed stays until the page is exchanged.
    EXPECT_EQ(Text(res::IDC_MODBUS_ADDRESS), "12");
  }
  view->operationState = Idle;
}

TEST_F(ModbusPage, Screenshot) {
  document.modbusAddress = 17;
  document.modbusBaudIndex = 5;
  document.modbusParity = ModbusParity::Even;
  document.modbusWordOrder = ModbusWordOrder::StandardLsw;
  document.modbusFailMode = ModbusFailMode::PresetTo;
  document.modbusPresetValue = -999.0f;
  document.modbusAlwaysAcquire = 1;
  view->UpdateViewFromDocument();
  EXPECT_FALSE(guitest::SaveScreenshot(*page, "page_modbus").empty());
}

}  // namespace
