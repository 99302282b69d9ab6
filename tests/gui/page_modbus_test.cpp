// The MODBUS page in the view's sheet: its radios, the address's up-down
// control, the page disabled while a monitor runs, and its data exchange.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "document/configuration_doc.h"
#include "pages/configuration_pages.h"
#include "resources/resource_ids.h"
#include "tests/gui/page_fixture.h"
#include "document/operation_state.h"
#include "view/tep_configuration_view.h"

namespace {

using guitest::Answer;

// Used to ask which radios of a group are marked. The position in the array has no meaning here;
// the cases name the radio they expect.
constexpr int kWordOrderRadios[] = {res::IDC_STANDARD_LSW, res::IDC_SWAPPED_MSW};
constexpr int kFailModeRadios[] = {res::IDC_HOLD_LAST, res::IDC_PRESET_TO, res::IDC_SET_TO_NAN};

// A module with a MODBUS port has the page.
using ModbusPage = guitest::PageFixture<&CTEPConfigurationView::modbusPage, 0x12>;

TEST_F(ModbusPage, DocumentValuesMarkTheRadios) {
  struct Case {
    BYTE wordOrder;
    BYTE failMode;
    std::vector<int> wordOrderRadio;
    std::vector<int> failModeRadio;
  };
  // Bit 0 alone decides the word order: 2 has it clear and marks the swapped radio, 3 has it set
  // and marks the standard one. Fail modes 3 and 255 match no radio, so none may be marked; a mark
  // left from the case before would show up here.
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
  // The cases build on each other: each click changes one member, and the other must still hold
  // what an earlier click gave it. After the swapped order and then Hold Last, the order must
  // still be swapped. Moving or removing a row changes what the later ones expect.
  const Case cases[] = {
      {res::IDC_SWAPPED_MSW, ModbusWordOrder::SwappedMsw, ModbusFailMode::PresetTo},
      {res::IDC_HOLD_LAST, ModbusWordOrder::SwappedMsw, ModbusFailMode::HoldLast},
      {res::IDC_STANDARD_LSW, ModbusWordOrder::StandardLsw, ModbusFailMode::HoldLast},
      {res::IDC_SET_TO_NAN, ModbusWordOrder::StandardLsw, ModbusFailMode::SetToNaN},
      {res::IDC_PRESET_TO, ModbusWordOrder::StandardLsw, ModbusFailMode::PresetTo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radio);
    Click(c.radio);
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
  // The result of a step is brought into 1 to 247. From 250 down it ends at 247, not 249, and from
  // 255 up it also ends at 247, where a sum that wrapped round in the byte would not. From 0 both
  // directions end at 1.
  const Case cases[] = {
      {1, true, 2},    {2, false, 1},   {1, false, 1}, {246, true, 247}, {247, true, 247},
      {247, false, 246}, {0, true, 1}, {0, false, 1}, {250, false, 247}, {255, true, 247},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.start} << (c.up ? " up" : " down"));
    // The step starts from this member and ignores the text in the edit: with 2 in the member and
    // "100" typed, a step down gives 1, not 99.
    page->address = c.start;
    // Typed and not yet taken: the step replaces it.
    Item<wxTextCtrl>(res::IDC_MODBUS_ADDRESS).ChangeValue("100");
    Step(res::IDC_MODBUS_ADDRESS_SPIN, c.up);
    EXPECT_EQ(page->address, c.address);
    EXPECT_EQ(Text(res::IDC_MODBUS_ADDRESS), std::to_string(c.address));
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
  // An index of -1 stands for a list with nothing selected and has to survive both directions.
  // Address 0 passes as well, since the exchange checks only the byte range. The preset is shown
  // with six significant digits, so 123456789 appears as 1.23457e+08.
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
    // Compared with the number in the text and not with the original, because the display has
    // rounded it: 123456789 comes back as 123457000.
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
    // Overwrites one of the valid entries set above, so the refusal has a single cause.
    Item<wxTextCtrl>(c.edit).ChangeValue(c.text);
    ExpectExchangeRefused(c.prompt);
    EXPECT_EQ(page->address, c.address);
    EXPECT_EQ(page->baudIndex, c.baudIndex);
    // The preset is either the refused field or comes after it, and the flag comes later still, so
    // neither may change in any case.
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
  // Differs from the address of 1 that the loop puts in the member. If UpdateControls wrote the
  // address to its edit, the text would turn into "1".
  Item<wxTextCtrl>(res::IDC_MODBUS_ADDRESS).ChangeValue("12");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    view->operationState = c.state;
    page->address = 1;
    page->UpdateControls();
    EXPECT_EQ(page->IsEnabled(), c.enabled);
    // In wxWidgets a control also reports itself as disabled when its parent is, so disabling the
    // page is enough to make this follow.
    EXPECT_EQ(page->FindWindow(res::IDC_MODBUS_ADDRESS)->IsEnabled(), c.enabled);
    // What was typed stays until the page is exchanged.
    EXPECT_EQ(Text(res::IDC_MODBUS_ADDRESS), "12");
  }
  // The last case leaves the view in another state, so Idle is put back before the fixture takes
  // the view down.
  view->operationState = Idle;
}

// Goes through the document and the view rather than the page's members. It checks only that
// SaveScreenshot returned something, not what the picture shows.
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

// Leaving the address edit: a slave address outside 1 to 247 becomes 1 with
// a warning but no sound, and the focus stays where the user put it; a
// number past a byte is refused by the exchange, and the address it held
// before comes back. The member starts at 9.
TEST_F(ModbusPage, LeavingTheAddressChecksTheSlaveRange) {
  constexpr const char* kIllegal = "MODBUS address is illegal, valid range (1-247)";
  constexpr const char* kByte = "Enter an integer between 0 and 255.";
  struct Case {
    const char* typed;
    const char* box;  // nullptr: none
    BYTE address;     // in the member and the edit afterwards
  };
  // Both ends of the range are tried with their neighbours. Numbers from 248 to 255 fit a byte and
  // so get the range warning and become 1; 256 does not fit, so the exchange refuses it and the 9
  // stays.
  const Case cases[] = {
      {"0", kIllegal, 1},   {"1", nullptr, 1},    {"2", nullptr, 2}, {"246", nullptr, 246}, {"247", nullptr, 247},
      {"248", kIllegal, 1}, {"255", kIllegal, 1}, {"256", kByte, 9}, {"abc", kByte, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    page->address = 9;
    // Puts the 9 into the edit too, so the page and its control agree before anything is typed.
    ASSERT_TRUE(page->UpdateData(false));
    dialogs.Clear();
    if (c.box != nullptr) dialogs.Expect(Answer::Button(IDOK));
    // Sets the text without a change event, which leaves the check to the loss of focus that
    // follows.
    Item<wxTextCtrl>(res::IDC_MODBUS_ADDRESS).ChangeValue(c.typed);
    Leave(res::IDC_MODBUS_ADDRESS, res::IDC_PRESET_VALUE);
    EXPECT_EQ(page->address, c.address);
    EXPECT_EQ(Text(res::IDC_MODBUS_ADDRESS), std::to_string(c.address));
    EXPECT_TRUE(sounds.Played().empty());
    if (c.box == nullptr) {
      EXPECT_TRUE(dialogs.Records().empty());
      EXPECT_EQ(wxWindow::FindFocus(), page->FindWindow(res::IDC_PRESET_VALUE));
      continue;
    }
    ASSERT_EQ(dialogs.Records().size(), 1u);
    const guitest::DialogRecord& box = dialogs.Records()[0];
    EXPECT_EQ(box.message, c.box);
    EXPECT_EQ(box.boxType, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(box.parent, frame);
    // Compares pointers, not text. This works because the cases take their box from the two
    // constants above; a case with its own string literal could end up in the wrong branch.
    if (c.box == kIllegal) {
      EXPECT_EQ(box.caption, "Warning");
      EXPECT_EQ(wxWindow::FindFocus(), page->FindWindow(res::IDC_PRESET_VALUE));
    } else {
      // The framework's prompt puts the focus on what it refused.
      EXPECT_EQ(box.caption, "TEP Configuration");
      EXPECT_EQ(wxWindow::FindFocus(), page->FindWindow(res::IDC_MODBUS_ADDRESS));
    }
  }
}

}  // namespace
