// The HART page in the view's sheet: which settings apply in each mode, the
// radios, the page disabled while a monitor runs, and its data exchange.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <map>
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

}  // namespace
