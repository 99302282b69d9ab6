// The HART page in the view's sheet: which settings apply in each mode, the
// radios, the page disabled while a monitor runs, its data exchange, the
// checks of its edits when they are left, its buttons, and the slave's long
// address in its dialog.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "document/configuration_doc.h"
#include "device/point_map.h"
#include "pages/configuration_pages.h"
#include "platform/wx/sound_player.h"
#include "resources/resource_ids.h"
#include "tests/gui/page_fixture.h"
#include "document/operation_state.h"
#include "view/tep_configuration_view.h"

namespace {

using guitest::Answer;

constexpr int kModeRadios[] = {res::IDC_NORMAL_MODE, res::IDC_BURST_MODE, res::IDC_LISTEN_PASSIVE,
                               res::IDC_LISTEN_SPECIFIED_SLAVE};
constexpr int kMasterRadios[] = {res::IDC_PRIMARY_MASTER, res::IDC_SECONDARY_MASTER};
// What applies while the module polls or takes burst messages.
constexpr int kPollingControls[] = {
    res::IDC_HART_ADDRESS_LABEL, res::IDC_PRIMARY_MASTER,   res::IDC_SECONDARY_MASTER,
    res::IDC_MASTER_MODE_GROUP,  res::IDC_HART_RETRIES,     res::IDC_HART_RETRIES_LABEL,
    res::IDC_AUTO_CLEAR_STATUS,  res::IDC_CONFIG_CHANGED_GROUP, res::IDC_HART_ADDRESS,
};
// What applies while it listens.
constexpr int kListeningControls[] = {res::IDC_LISTEN_TIMEOUT, res::IDC_LISTEN_TIMEOUT_LABEL};

class HartPage : public guitest::PageFixture<&CTEPConfigurationView::hartPage> {
 protected:
  // Each control's own enabled state (the page's aside).
  std::map<int, bool> Enabling() const {
    std::map<int, bool> enabled = EnabledMap(kPollingControls);
    enabled.merge(EnabledMap(kListeningControls));
    enabled[res::IDC_SET_SLAVE_ADDRESS] = Enabled(res::IDC_SET_SLAVE_ADDRESS);
    return enabled;
  }
  static std::map<int, bool> Expected(bool polling, bool setSlaveAddress) {
    std::map<int, bool> enabled;
    for (const int id : kPollingControls) enabled[id] = polling;
    for (const int id : kListeningControls) enabled[id] = !polling;
    enabled[res::IDC_SET_SLAVE_ADDRESS] = setSlaveAddress;
    return enabled;
  }
};

TEST_F(HartPage, DocumentModeSetsTheRadiosAndWhatApplies) {
  struct Case {
    BYTE hartMode;
    BYTE masterFlags;
    std::vector<int> modeRadio;
    std::vector<int> masterRadio;
    bool polling;
    bool setSlaveAddress;
  };
  const Case cases[] = {
      {HartMode::Normal, 0x00, {res::IDC_NORMAL_MODE}, {res::IDC_PRIMARY_MASTER}, true, false},
      {HartMode::Burst, 0x01, {res::IDC_BURST_MODE}, {res::IDC_SECONDARY_MASTER}, true, false},
      {HartMode::ListenPassive, 0x03, {res::IDC_LISTEN_PASSIVE}, {res::IDC_SECONDARY_MASTER}, false, false},
      {HartMode::ListenSpecifiedSlave, 0x02, {res::IDC_LISTEN_SPECIFIED_SLAVE}, {res::IDC_PRIMARY_MASTER}, false,
       true},
      // A mode no radio stands for: none marked, the listening layout.
      {7, 0x00, {}, {res::IDC_PRIMARY_MASTER}, false, false},
      {HartMode::Normal, 0x00, {res::IDC_NORMAL_MODE}, {res::IDC_PRIMARY_MASTER}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << int{c.hartMode});
    document.hartMode = c.hartMode;
    document.hartMasterFlags = c.masterFlags;
    view->UpdateViewFromDocument();
    EXPECT_EQ(page->mode, c.hartMode);
    EXPECT_EQ(Marked(kModeRadios), c.modeRadio);
    EXPECT_EQ(Marked(kMasterRadios), c.masterRadio);
    EXPECT_EQ(Enabling(), Expected(c.polling, c.setSlaveAddress));
  }
}

TEST_F(HartPage, ModeRadiosSetTheModeAndWhatApplies) {
  struct Case {
    int radio;
    BYTE mode;
    bool polling;
    bool setSlaveAddress;
  };
  const Case cases[] = {
      {res::IDC_LISTEN_SPECIFIED_SLAVE, HartMode::ListenSpecifiedSlave, false, true},
      {res::IDC_BURST_MODE, HartMode::Burst, true, false},
      {res::IDC_LISTEN_PASSIVE, HartMode::ListenPassive, false, false},
      {res::IDC_NORMAL_MODE, HartMode::Normal, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radio);
    Click(c.radio);
    EXPECT_EQ(page->mode, c.mode);
    EXPECT_EQ(Marked(kModeRadios), std::vector<int>{c.radio});
    EXPECT_EQ(Enabling(), Expected(c.polling, c.setSlaveAddress));
  }
  // From a mode no radio stands for, any radio sets its own.
  page->mode = 7;
  page->UpdateControls();
  Click(res::IDC_BURST_MODE);
  EXPECT_EQ(page->mode, HartMode::Burst);
  EXPECT_EQ(Enabling(), Expected(true, false));
  EXPECT_TRUE(dialogs.Records().empty());
}

TEST_F(HartPage, MasterRadiosChangeOnlyTheMasterMode) {
  page->masterMode = 0;
  page->UpdateControls();
  const std::map<int, bool> before = Enabling();
  Click(res::IDC_SECONDARY_MASTER);
  EXPECT_EQ(page->masterMode, 1);
  EXPECT_EQ(Enabling(), before);
  Click(res::IDC_PRIMARY_MASTER);
  EXPECT_EQ(page->masterMode, 0);
  EXPECT_EQ(page->mode, HartMode::Normal);
  EXPECT_EQ(Enabling(), before);
}

TEST_F(HartPage, MonitorsDisableTheWholePage) {
  struct Case {
    int state;
    bool enabled;
  };
  const Case cases[] = {
      {MonitoringHart, false},  {Idle, true},        {MonitoringVariables, false}, {Downloading, true},
      {SettingHartComms, true}, {ReadingHartComms, true}, {StartUp, true},        {kOtherOperation, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    view->operationState = c.state;
    page->UpdateControls();
    EXPECT_EQ(page->IsEnabled(), c.enabled);
    EXPECT_EQ(Item<wxTextCtrl>(res::IDC_HART_ADDRESS).IsEnabled(), c.enabled);
  }
  // The mode's own enabling is kept under the disabled page.
  EXPECT_EQ(Enabling(), Expected(true, false));
  // Stop refreshes the page with the view idle.
  view->operationState = MonitoringVariables;
  page->UpdateControls();
  view->StopOperation();
  EXPECT_TRUE(page->IsEnabled());
}

TEST_F(HartPage, ExchangesItsNumbersFlagAndTexts) {
  page->pollingAddress = 63;
  page->retries = 9;
  page->listenTimeout = 30;
  page->autoClearStatus = 1;
  page->deviceStatusText = "Device Malfunction\r\nCold Start\r\n";
  page->deviceInfoText = "Mfr: 38\r\r\nType: 5";
  page->pvText = "12.5 degC";
  page->responseCodeText = "00";
  page->deviceStatusHexText = "A0";
  page->sensorRangeText = "0 to 100";
  ASSERT_TRUE(page->UpdateData(false));
  EXPECT_EQ(Text(res::IDC_HART_ADDRESS), "63");
  EXPECT_EQ(Text(res::IDC_HART_RETRIES), "9");
  EXPECT_EQ(Text(res::IDC_LISTEN_TIMEOUT), "30");
  EXPECT_TRUE(Item<wxCheckBox>(res::IDC_AUTO_CLEAR_STATUS).GetValue());
  // The texts break their lines once, as a Windows edit shows them.
  EXPECT_EQ(Text(res::IDC_HART_DEVICE_STATUS), "Device Malfunction\nCold Start\n");
  EXPECT_EQ(Text(res::IDC_HART_DEVICE_INFO), "Mfr: 38\nType: 5");
  EXPECT_EQ(Text(res::IDC_HART_PV), "12.5 degC");
  EXPECT_EQ(Text(res::IDC_HART_RESPONSE_CODE), "00");
  EXPECT_EQ(Text(res::IDC_HART_DEVICE_STATUS_HEX), "A0");
  EXPECT_EQ(Text(res::IDC_SENSOR_RANGE), "0 to 100");

  Item<wxTextCtrl>(res::IDC_HART_ADDRESS).ChangeValue("5");
  Item<wxTextCtrl>(res::IDC_HART_RETRIES).ChangeValue(" 2 ");
  Item<wxTextCtrl>(res::IDC_LISTEN_TIMEOUT).ChangeValue("255");
  Item<wxCheckBox>(res::IDC_AUTO_CLEAR_STATUS).SetValue(false);
  ASSERT_TRUE(page->UpdateData(true));
  EXPECT_EQ(page->pollingAddress, 5u);
  EXPECT_EQ(page->retries, 2u);
  EXPECT_EQ(page->listenTimeout, 255u);
  EXPECT_EQ(page->autoClearStatus, 0);
  // A text read back as it was shown is the text it came from.
  EXPECT_EQ(page->deviceStatusText, "Device Malfunction\r\nCold Start\r\n");
  EXPECT_EQ(page->deviceInfoText, "Mfr: 38\r\r\nType: 5");
  EXPECT_EQ(page->pvText, "12.5 degC");
  EXPECT_TRUE(dialogs.Records().empty());
}

TEST_F(HartPage, TextThatIsNoNumberOrNoByteStopsTheExchangeWithThePrompt) {
  constexpr const char* kUnsigned = "Enter a positive integer.";
  constexpr const char* kByte = "Enter an integer between 0 and 255.";
  struct Case {
    int edit;
    const char* text;
    const char* prompt;
    unsigned pollingAddress;  // what the members hold after the exchange
    unsigned retries;
    unsigned listenTimeout;
    BOOL autoClearStatus;
  };
  // Each starts from address 1, retries 3, time-out 5, flag clear, with the
  // edits showing 2, 4, 6 and the box checked.
  const Case cases[] = {
      {res::IDC_HART_ADDRESS, "abc", kUnsigned, 1, 3, 5, 0},
      {res::IDC_HART_RETRIES, "", kUnsigned, 2, 3, 5, 0},
      {res::IDC_LISTEN_TIMEOUT, "-1", kUnsigned, 2, 4, 5, 1},
      {res::IDC_LISTEN_TIMEOUT, "4x", kUnsigned, 2, 4, 5, 1},
      // Bytes to the module: no low byte of a larger number goes on.
      {res::IDC_HART_ADDRESS, "999", kByte, 1, 3, 5, 0},
      {res::IDC_HART_RETRIES, "256", kByte, 2, 3, 5, 0},
      {res::IDC_LISTEN_TIMEOUT, "4294967295", kByte, 2, 4, 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    page->pollingAddress = 1;
    page->retries = 3;
    page->listenTimeout = 5;
    page->autoClearStatus = 0;
    Item<wxTextCtrl>(res::IDC_HART_ADDRESS).ChangeValue("2");
    Item<wxTextCtrl>(res::IDC_HART_RETRIES).ChangeValue("4");
    Item<wxTextCtrl>(res::IDC_LISTEN_TIMEOUT).ChangeValue("6");
    Item<wxCheckBox>(res::IDC_AUTO_CLEAR_STATUS).SetValue(true);
    Item<wxTextCtrl>(c.edit).ChangeValue(c.text);
    ExpectExchangeRefused(c.prompt);
    EXPECT_EQ(page->pollingAddress, c.pollingAddress);
    EXPECT_EQ(page->retries, c.retries);
    EXPECT_EQ(page->listenTimeout, c.listenTimeout);
    EXPECT_EQ(page->autoClearStatus, c.autoClearStatus);
  }
}

TEST_F(HartPage, Screenshot) {
  document.hartMode = HartMode::ListenSpecifiedSlave;
  document.hartMasterFlags = HartMasterFlags::kAutoClearStatusBit;
  view->UpdateViewFromDocument();
  page->deviceInfoText = "Manufacturer: 38\r\nDevice type: 5\r\nDevice ID: 123456\r\nTag: TT-101";
  page->deviceStatusText = "Configuration Changed\r\nCold Start\r\n";
  page->deviceStatusHexText = "60";
  page->pvText = "21.503 degC";
  page->svText = "4.000 mA";
  page->tvText = "0.000";
  page->qvText = "0.000";
  page->loopCurrentText = "12.004 mA";
  page->sensorRangeText = "0.000 to 100.000 degC";
  page->sensorLimitsText = "-200.000 to 850.000 degC";
  page->UpdateData(false);
  EXPECT_FALSE(guitest::SaveScreenshot(*page, "page_hart").empty());
}

// Each edit's check when the focus leaves it: the box, its caption, the
// error sound, the value put back and the focus back in the edit (for a value
// out of range); a value in range goes on without a word. The edits start at address 7, retries 3 and
// time-out 8, so a refused number shows what the member held.
TEST_F(HartPage, LeavingAnEditChecksItsRange) {
  constexpr const char* kAddress = "Illegal HART address";
  constexpr const char* kRetries = "Illegal number of retries";
  constexpr const char* kTooLow = "The listen mode timeout value is too low";
  constexpr const char* kLow =
      "The listen mode timeout value appears to be low\r\n\r\nA recommended minimum timeout value is 3 seconds\r\n"
      "This value should be adjusted depending on the number of transmitters on the loop and the master polling rate";
  constexpr const char* kTooLarge = "The listen mode timeout value is too large\r\n(a maximum 30 seconds is allowed)";
  constexpr const char* kByte = "Enter an integer between 0 and 255.";
  struct Case {
    int edit;
    const char* typed;
    const char* box;      // nullptr: none
    const char* caption;  // the framework's prompt has the program's title and no sound
    unsigned value;       // in the member, and but for a refused entry the edit, afterwards
  };
  const Case cases[] = {
      {res::IDC_HART_ADDRESS, "0", nullptr, nullptr, 0},
      {res::IDC_HART_ADDRESS, "63", nullptr, nullptr, 63},
      {res::IDC_HART_ADDRESS, "64", kAddress, "Error", 63},
      {res::IDC_HART_ADDRESS, "255", kAddress, "Error", 63},
      {res::IDC_HART_ADDRESS, "256", kByte, "TEP Configuration", 7},
      {res::IDC_HART_RETRIES, "0", kRetries, "Error", 1},
      {res::IDC_HART_RETRIES, "1", nullptr, nullptr, 1},
      {res::IDC_HART_RETRIES, "9", nullptr, nullptr, 9},
      {res::IDC_HART_RETRIES, "10", kRetries, "Error", 9},
      {res::IDC_HART_RETRIES, "256", kByte, "TEP Configuration", 3},
      // 0 becomes 5 and is then not warned about.
      {res::IDC_LISTEN_TIMEOUT, "0", kTooLow, "Error", 5},
      {res::IDC_LISTEN_TIMEOUT, "1", kLow, "Warning", 1},
      {res::IDC_LISTEN_TIMEOUT, "2", kLow, "Warning", 2},
      {res::IDC_LISTEN_TIMEOUT, "3", nullptr, nullptr, 3},
      {res::IDC_LISTEN_TIMEOUT, "30", nullptr, nullptr, 30},
      {res::IDC_LISTEN_TIMEOUT, "31", kTooLarge, "Error", 5},
      {res::IDC_LISTEN_TIMEOUT, "256", kByte, "TEP Configuration", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.edit << " '" << c.typed << "'");
    // The time-out applies while the module listens, the others while it polls.
    page->mode = c.edit == res::IDC_LISTEN_TIMEOUT ? HartMode::ListenPassive : HartMode::Normal;
    page->UpdateControls();
    page->pollingAddress = 7;
    page->retries = 3;
    page->listenTimeout = 8;
    ASSERT_TRUE(page->UpdateData(false));
    // The edit the last case gave the focus back to is left with its value
    // in range, so that only the case's own leaving reaches the edit.
    Item<wxWindow>(res::IDC_HART_PV).SetFocus();
    guitest::ProcessPendingAndIdle();
    dialogs.Clear();
    sounds.Clear();
    if (c.box != nullptr) dialogs.Expect(Answer::Button(IDOK));
    Item<wxTextCtrl>(c.edit).ChangeValue(c.typed);
    Leave(c.edit, res::IDC_HART_PV);

    const unsigned held = c.edit == res::IDC_HART_ADDRESS   ? page->pollingAddress
                          : c.edit == res::IDC_HART_RETRIES ? page->retries
                                                            : page->listenTimeout;
    EXPECT_EQ(held, c.value);
    // A refused entry stays in the edit for the user to mend.
    const bool prompt = c.caption != nullptr && std::string_view(c.caption) == "TEP Configuration";
    EXPECT_EQ(Text(c.edit), prompt ? c.typed : std::to_string(c.value));
    if (c.box == nullptr) {
      EXPECT_TRUE(dialogs.Records().empty());
      EXPECT_TRUE(sounds.Played().empty());
      EXPECT_EQ(wxWindow::FindFocus(), page->FindWindow(res::IDC_HART_PV));
      continue;
    }
    ASSERT_EQ(dialogs.Records().size(), 1u);
    const guitest::DialogRecord& box = dialogs.Records()[0];
    EXPECT_EQ(box.message, c.box);
    EXPECT_EQ(box.caption, c.caption);
    EXPECT_EQ(box.boxType, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(box.parent, frame);
    EXPECT_EQ(sounds.Played(), prompt ? std::vector<int>{} : std::vector<int>{platform::wx::kErrorSound});
    // A value allowed with a warning lets the focus go on, so the warning
    // comes once as the edit is left and not again at every key that leaves it.
    const bool allowed = std::string_view(c.caption) == "Warning";
    EXPECT_EQ(wxWindow::FindFocus(), page->FindWindow(allowed ? res::IDC_HART_PV : c.edit));
  }
}

// A check takes the whole page first; an entry the exchange refuses there
// keeps its member, and the check goes on with what was taken before it.
TEST_F(HartPage, ACheckTakesThePageFirstAndGoesOnAfterARefusedEntry) {
  page->pollingAddress = 7;
  page->retries = 3;
  ASSERT_TRUE(page->UpdateData(false));
  Item<wxTextCtrl>(res::IDC_HART_ADDRESS).ChangeValue("64");
  Item<wxTextCtrl>(res::IDC_HART_RETRIES).ChangeValue("abc");
  dialogs.Expect(Answer::Button(IDOK)).Expect(Answer::Button(IDOK));
  Leave(res::IDC_HART_ADDRESS, res::IDC_HART_PV);
  ASSERT_EQ(dialogs.Records().size(), 2u);
  EXPECT_EQ(dialogs.Records()[0].message, "Enter a positive integer.");
  EXPECT_EQ(dialogs.Records()[1].message, "Illegal HART address");
  EXPECT_EQ(page->pollingAddress, 63u);
  EXPECT_EQ(page->retries, 3u);
  EXPECT_EQ(Text(res::IDC_HART_RETRIES), "3");
  EXPECT_EQ(wxWindow::FindFocus(), page->FindWindow(res::IDC_HART_ADDRESS));
}

// The focus going to another window (another program, a box) is no move
// to another control: the edit is checked when the user goes on from it.
TEST_F(HartPage, FocusGoingToAnotherWindowChecksNothing) {
  page->pollingAddress = 7;
  ASSERT_TRUE(page->UpdateData(false));
  Item<wxTextCtrl>(res::IDC_HART_ADDRESS).ChangeValue("64");
  auto* elsewhere = new wxFrame(nullptr, wxID_ANY, "Elsewhere");
  auto* edit = new wxTextCtrl(elsewhere, wxID_ANY);
  elsewhere->Show();
  edit->SetFocus();
  guitest::LeaveWindow(Item<wxWindow>(res::IDC_HART_ADDRESS), *edit);
  EXPECT_TRUE(dialogs.Records().empty());
  EXPECT_EQ(page->pollingAddress, 7u);
  elsewhere->Destroy();
  guitest::ProcessPendingAndIdle();

  dialogs.Expect(Answer::Button(IDOK));
  Leave(res::IDC_HART_ADDRESS, res::IDC_HART_PV);
  ASSERT_EQ(dialogs.Records().size(), 1u);
  EXPECT_EQ(dialogs.Records()[0].message, "Illegal HART address");
  EXPECT_EQ(page->pollingAddress, 63u);
}

// The buttons start the view's operations and leave the rest to them: the
// page neither takes its entries nor looks whether the view is idle.
using HartPageButtons = guitest::HostedPageFixture<CPageHart>;

TEST_F(HartPageButtons, EachButtonStartsItsOperationAsItIs) {
  page->mode = HartMode::ListenSpecifiedSlave;
  host->operationState = Downloading;
  page->UpdateControls();
  Edit(res::IDC_LISTEN_TIMEOUT).ChangeValue("abc");
  struct Case {
    int button;
    const char* operation;
  };
  const Case cases[] = {
      {res::IDC_HART_QUICK_SET, "QuickSetHart"},
      {res::IDC_HART_QUICK_READ, "QuickReadHart"},
      {res::IDC_SET_SLAVE_ADDRESS, "EditHartLongAddress"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    host->calls.clear();
    Click(c.button);
    EXPECT_EQ(host->calls, std::vector<std::string>{c.operation});
  }
  // "Monitor HART" is never shown; its click still reaches the view.
  EXPECT_FALSE(page->FindWindow(res::IDC_MONITOR_HART)->IsShown());
  host->calls.clear();
  Send(wxEVT_BUTTON, res::IDC_MONITOR_HART);
  EXPECT_EQ(host->calls, std::vector<std::string>{"MonitorHart"});
  EXPECT_EQ(page->listenTimeout, 5u);
  EXPECT_TRUE(dialogs.Records().empty());
}

// The slave's long address in its dialog, opened from the page's button in
// the real view on the document's listenSlaveAddress.
class HartLongAddress : public HartPage {
 protected:
  void SetUp() override {
    HartPage::SetUp();
    if (HasFatalFailure()) return;
    document.hartMode = HartMode::ListenSpecifiedSlave;
    document.listenSlaveAddress = kRosemount1151;
    view->UpdateViewFromDocument();
  }

  // "Set Slave Address" clicked; `inDialog` acts in the dialog and ends it.
  // `prompts` boxes are answered OK meanwhile.
  void EditAddress(const std::function<void(wxDialog&)>& inDialog, int prompts = 0) {
    dialogs.Clear();
    dialogs.Expect(Answer::Run(inDialog));
    for (int i = 0; i < prompts; ++i) dialogs.Expect(Answer::Button(IDOK));
    Click(res::IDC_SET_SLAVE_ADDRESS);
    EXPECT_EQ(dialogs.PendingAnswers(), 0u);
    ASSERT_FALSE(dialogs.Records().empty());
    EXPECT_EQ(dialogs.Records()[0].caption, "HART Slave Device Long Format Address Settings");
  }
  // What the user does and sees in the dialog.
  static wxTextCtrl& EditOf(wxDialog& dialog, int id) { return dynamic_cast<wxTextCtrl&>(*dialog.FindWindow(id)); }
  static std::string TextOf(wxDialog& dialog, int id) { return EditOf(dialog, id).GetValue().utf8_string(); }
  static std::string NameOf(wxDialog& dialog, int id) {
    return dynamic_cast<wxStaticText&>(*dialog.FindWindow(id)).GetLabelText().utf8_string();
  }
  static std::array<std::string, 5> Shown(wxDialog& dialog) {
    return {TextOf(dialog, res::IDC_MANUFACTURER_ID), TextOf(dialog, res::IDC_DEVICE_TYPE_ID),
            TextOf(dialog, res::IDC_DEVICE_ID_NUMBER), NameOf(dialog, res::IDC_MANUFACTURER_NAME),
            NameOf(dialog, res::IDC_DEVICE_TYPE_NAME)};
  }
  static void Type(wxDialog& dialog, const char* manufacturer, const char* deviceType, const char* deviceId) {
    EditOf(dialog, res::IDC_MANUFACTURER_ID).ChangeValue(manufacturer);
    EditOf(dialog, res::IDC_DEVICE_TYPE_ID).ChangeValue(deviceType);
    EditOf(dialog, res::IDC_DEVICE_ID_NUMBER).ChangeValue(deviceId);
  }
  // The focus moves on from edit `id` to the device ID's edit, which has no
  // check of its own.
  static void LeaveEdit(wxDialog& dialog, int id) {
    wxWindow& next = *dialog.FindWindow(res::IDC_DEVICE_ID_NUMBER);
    next.SetFocus();
    guitest::LeaveWindow(*dialog.FindWindow(id), next);
  }
  static void Press(wxDialog& dialog, int button) {
    wxCommandEvent click(wxEVT_BUTTON, button);
    click.SetEventObject(dialog.FindWindow(button));
    dialog.FindWindow(button)->ProcessWindowEvent(click);
  }

  static constexpr std::array<BYTE, 5> kRosemount1151 = {0x26, 0x03, 0x12, 0x34, 0x56};
};

TEST_F(HartLongAddress, ShowsTheDocumentsAddressWithItsNames) {
  EditAddress([](wxDialog& dialog) {
    EXPECT_EQ(Shown(dialog), (std::array<std::string, 5>{"38", "3", "1193046", "Rosemount", "1151"}));
    Press(dialog, wxID_OK);
  });
  EXPECT_EQ(document.listenSlaveAddress, kRosemount1151);
}

// Leaving the manufacturer or the device type names both codes as they are
// then held: the device's name depends on the manufacturer too. The lookups
// are independent, and a code the table lacks is named in hexadecimal.
TEST_F(HartLongAddress, LeavingACodeNamesTheCodesHeld) {
  struct Case {
    const char* manufacturer;
    const char* deviceType;
    int left;
    const char* manufacturerName;
    const char* deviceName;
  };
  const Case cases[] = {
      {"5", "3", res::IDC_MANUFACTURER_ID, "ABB", "Device: 0x503"},
      {"26", "7", res::IDC_DEVICE_TYPE_ID, "Manufacturer: 0x1A", "2600T 266 Pressure"},
      {"38", "3", res::IDC_MANUFACTURER_ID, "Rosemount", "1151"},
      {"0", "5", res::IDC_DEVICE_TYPE_ID, "Manufacturer: 0x0", "Device: 0x5"},
      {"255", "255", res::IDC_MANUFACTURER_ID, "Manufacturer: 0xFF", "Device: 0xFFFF"},
  };
  EditAddress([&](wxDialog& dialog) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.manufacturer << " " << c.deviceType);
      Type(dialog, c.manufacturer, c.deviceType, "65536");
      LeaveEdit(dialog, c.left);
      EXPECT_EQ(Shown(dialog),
                (std::array<std::string, 5>{c.manufacturer, c.deviceType, "65536", c.manufacturerName, c.deviceName}));
    }
    Press(dialog, wxID_OK);
  });
  EXPECT_EQ(document.listenSlaveAddress, (std::array<BYTE, 5>{0xFF, 0xFF, 0x01, 0x00, 0x00}));
  EXPECT_EQ(dialogs.Records().size(), 1u);
}

// Each code takes one byte and the device ID three: a number past them is
// refused with the framework's range prompt when an edit is left, or at OK,
// which then keeps the dialog open. What is shown and named, and stored, is
// what the members hold.
TEST_F(HartLongAddress, CodesAndDeviceIdWithinTheirBytes) {
  struct Case {
    const char* manufacturer;
    const char* deviceType;
    const char* deviceId;
    const char* prompt;  // nullptr: taken
    std::array<std::string, 5> shown;
  };
  constexpr const char* kByte = "Enter an integer between 0 and 255.";
  constexpr const char* kDeviceId = "Enter an integer between 0 and 16777215.";
  const Case cases[] = {
      {"256", "3", "1193046", kByte, {"38", "3", "1193046", "Rosemount", "1151"}},
      {"38", "300", "1193046", kByte, {"38", "3", "1193046", "Rosemount", "1151"}},
      {"5", "3", "16777216", kDeviceId, {"5", "3", "1193046", "ABB", "Device: 0x503"}},
      {"38", "3", "-1", kDeviceId, {"38", "3", "1193046", "Rosemount", "1151"}},
      {"38", "3", "16777215", nullptr, {"38", "3", "16777215", "Rosemount", "1151"}},
  };
  int prompts = 0;
  for (const Case& c : cases) prompts += c.prompt != nullptr ? 1 : 0;
  EditAddress(
      [&](wxDialog& dialog) {
        for (const Case& c : cases) {
          SCOPED_TRACE(testing::Message() << c.manufacturer << " " << c.deviceType << " " << c.deviceId);
          const std::size_t before = dialogs.Records().size();
          Type(dialog, c.manufacturer, c.deviceType, c.deviceId);
          LeaveEdit(dialog, res::IDC_MANUFACTURER_ID);
          ASSERT_EQ(dialogs.Records().size(), before + (c.prompt != nullptr ? 1 : 0));
          if (c.prompt != nullptr) {
            EXPECT_EQ(dialogs.Records().back().message, c.prompt);
            EXPECT_EQ(dialogs.Records().back().caption, "TEP Configuration");
          }
          EXPECT_EQ(Shown(dialog), c.shown);
        }
        Press(dialog, wxID_OK);
      },
      prompts);
  EXPECT_EQ(document.listenSlaveAddress, (std::array<BYTE, 5>{0x26, 0x03, 0xFF, 0xFF, 0xFF}));

  // OK with an entry it refuses keeps the dialog open.
  EditAddress(
      [](wxDialog& dialog) {
        EditOf(dialog, res::IDC_DEVICE_TYPE_ID).ChangeValue("256");
        Press(dialog, wxID_OK);
        EXPECT_TRUE(dialog.IsModal());
        EditOf(dialog, res::IDC_DEVICE_TYPE_ID).ChangeValue("9");
        Press(dialog, wxID_OK);
      },
      1);
  ASSERT_EQ(dialogs.Records().size(), 2u);
  EXPECT_EQ(dialogs.Records()[1].message, kByte);
  EXPECT_EQ(document.listenSlaveAddress, (std::array<BYTE, 5>{0x26, 0x09, 0xFF, 0xFF, 0xFF}));
}

// Cancel, Esc and the close box store what the edits held when an edit was
// last left, and nothing typed after.
TEST_F(HartLongAddress, CancelStoresWhatTheEditsHeldWhenLastLeft) {
  const std::function<void(wxDialog&)> endings[] = {
      [](wxDialog& dialog) { Press(dialog, wxID_CANCEL); },
      [](wxDialog& dialog) {
        wxKeyEvent escape(wxEVT_CHAR_HOOK);
        escape.m_keyCode = WXK_ESCAPE;
        escape.SetEventObject(&dialog);
        dialog.ProcessWindowEvent(escape);
      },
      [](wxDialog& dialog) { dialog.Close(); },
  };
  for (std::size_t ending = 0; ending < std::size(endings); ++ending) {
    SCOPED_TRACE(ending);
    // Nothing left: the address goes back as it was.
    document.listenSlaveAddress = kRosemount1151;
    EditAddress([&](wxDialog& dialog) {
      Type(dialog, "5", "7", "1");
      endings[ending](dialog);
    });
    EXPECT_EQ(document.listenSlaveAddress, kRosemount1151);

    EditAddress([&](wxDialog& dialog) {
      Type(dialog, "5", "7", "258");
      LeaveEdit(dialog, res::IDC_DEVICE_TYPE_ID);
      Type(dialog, "6", "8", "9");
      endings[ending](dialog);
    });
    EXPECT_EQ(document.listenSlaveAddress, (std::array<BYTE, 5>{0x05, 0x07, 0x00, 0x01, 0x02}));
  }
}

TEST_F(HartLongAddress, Screenshot) {
  dialogs.Expect(Answer::Run([](wxDialog& dialog) { Press(dialog, wxID_OK); }).Screenshot("dialog_hart_long_addr"));
  Click(res::IDC_SET_SLAVE_ADDRESS);
}

// The page's buttons through the real view to the simulated module.
using HartPageOnModule = guitest::ModulePageFixture<&CTEPConfigurationView::hartPage>;

// The slave's address from its dialog and the time-out typed on the page go
// to the module with the HART quick set.
TEST_F(HartPageOnModule, QuickSetSendsTheSlaveAddressAndThePagesEntries) {
  document.hartMode = HartMode::ListenSpecifiedSlave;
  view->UpdateViewFromDocument();
  dialogs.Expect(Answer::Run([](wxDialog& dialog) {
    dynamic_cast<wxTextCtrl&>(*dialog.FindWindow(res::IDC_MANUFACTURER_ID)).ChangeValue("38");
    dynamic_cast<wxTextCtrl&>(*dialog.FindWindow(res::IDC_DEVICE_TYPE_ID)).ChangeValue("3");
    dynamic_cast<wxTextCtrl&>(*dialog.FindWindow(res::IDC_DEVICE_ID_NUMBER)).ChangeValue("1193046");
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    dialog.FindWindow(wxID_OK)->ProcessWindowEvent(ok);
  }));
  Click(res::IDC_SET_SLAVE_ADDRESS);
  EXPECT_TRUE(guitest::WritesOf(*sim, tep::point::kListenSlaveAddress).empty());

  Edit(res::IDC_LISTEN_TIMEOUT).ChangeValue("12");
  Click(res::IDC_HART_QUICK_SET);
  EXPECT_EQ(guitest::WritesOf(*sim, tep::point::kListenSlaveAddress),
            std::vector<veld::Bytes>{(veld::Bytes{0x26, 0x03, 0x12, 0x34, 0x56})});
  EXPECT_EQ(guitest::WritesOf(*sim, tep::point::kListenTimeout), std::vector<veld::Bytes>{veld::Bytes{12}});
  EXPECT_EQ(guitest::WritesOf(*sim, tep::point::kHartMode), std::vector<veld::Bytes>{veld::Bytes{3}});
  EXPECT_EQ(view->operationState, Idle);
  EXPECT_EQ(dialogs.Records().size(), 1u);
}

// Quick Read brings the module's settings into the page.
TEST_F(HartPageOnModule, QuickReadShowsTheModulesSettings) {
  sim->SetPointValue(tep::point::kHartPollingAddress, 12);
  sim->SetPointValue(tep::point::kHartRetries, 7);
  Click(res::IDC_HART_QUICK_READ);
  EXPECT_EQ(page->pollingAddress, 12u);
  EXPECT_EQ(page->retries, 7u);
  EXPECT_EQ(Edit(res::IDC_HART_ADDRESS).GetValue(), "12");
  EXPECT_EQ(Edit(res::IDC_HART_RETRIES).GetValue(), "7");
  EXPECT_FALSE(sim->Log().empty());
  EXPECT_TRUE(dialogs.Records().empty());
}

}  // namespace
