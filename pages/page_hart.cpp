#include "pages/page_hart.h"

#include <wx/radiobut.h>

#include <string>

#include "document/operation_state.h"
#include "framework/focus_checks.h"
#include "resources/resource_ids.h"

namespace {

constexpr int kFirstModeRadio = res::IDC_NORMAL_MODE;           // mode 0; 1 to 3 follow
constexpr int kLastModeRadio = res::IDC_LISTEN_SPECIFIED_SLAVE;  // mode 3
constexpr int kFirstMasterRadio = res::IDC_PRIMARY_MASTER;       // masterMode 0; 1 follows
constexpr int kLastMasterRadio = res::IDC_SECONDARY_MASTER;

// What applies only while the module polls or takes burst messages.
constexpr int kPollingControls[] = {
    res::IDC_HART_ADDRESS_LABEL, res::IDC_PRIMARY_MASTER,   res::IDC_SECONDARY_MASTER,
    res::IDC_MASTER_MODE_GROUP,  res::IDC_HART_RETRIES,     res::IDC_HART_RETRIES_LABEL,
    res::IDC_AUTO_CLEAR_STATUS,  res::IDC_CONFIG_CHANGED_GROUP, res::IDC_HART_ADDRESS,
};
// What applies only while it listens.
constexpr int kListeningControls[] = {res::IDC_LISTEN_TIMEOUT, res::IDC_LISTEN_TIMEOUT_LABEL};

constexpr unsigned kLastPollingAddress = 63;
constexpr unsigned kFewestRetries = 1;
constexpr unsigned kMostRetries = 9;
constexpr unsigned kListenTimeoutDefault = 5;
constexpr unsigned kListenTimeoutRecommended = 3;
constexpr unsigned kLongestListenTimeout = 30;

constexpr const char* kIllegalRetries = "Illegal number of retries";
constexpr const char* kListenTimeoutLowWarning =
    "The listen mode timeout value appears to be low\r\n\r\n"
    "A recommended minimum timeout value is 3 seconds\r\n"
    "This value should be adjusted depending on the number of transmitters on the loop and the master polling rate";

// The numbers are unsigned integers to the page but bytes to the document
// and the module: one above 255 is refused as the byte exchange refuses it,
// rather than going on as its low byte.
void DDX_ByteNumber(CDataExchange& dx, int id, unsigned& value) {
  DDX_Text(dx, id, value);
  DDV_MinMaxUInt(dx, value, 0, 255);
}

}  // namespace

CPageHart::CPageHart(wxWindow* sheet) : CPropertyPage(sheet, "IDD_PAGE_HART", kCaption) {
  for (int radio = kFirstModeRadio; radio <= kLastModeRadio; ++radio) {
    const auto chosen = static_cast<BYTE>(radio - kFirstModeRadio);
    Item<wxRadioButton>(radio).Bind(wxEVT_RADIOBUTTON, [this, chosen](wxCommandEvent&) { OnMode(chosen); });
  }
  // The master radios only set their member: nothing depends on it.
  for (int radio = kFirstMasterRadio; radio <= kLastMasterRadio; ++radio) {
    const auto chosen = static_cast<BYTE>(radio - kFirstMasterRadio);
    Item<wxRadioButton>(radio).Bind(wxEVT_RADIOBUTTON, [this, chosen](wxCommandEvent&) { masterMode = chosen; });
  }

  // The view's operations take the page's values themselves and refuse
  // themselves while another runs.
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { Host().QuickSetHart(); }, res::IDC_HART_QUICK_SET);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { Host().QuickReadHart(); }, res::IDC_HART_QUICK_READ);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { Host().MonitorHart(); }, res::IDC_MONITOR_HART);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { Host().EditHartLongAddress(); }, res::IDC_SET_SLAVE_ADDRESS);

  BindFocusLossCheck(Item<wxWindow>(res::IDC_HART_ADDRESS), [this] { OnKillfocusHartAddress(); });
  BindFocusLossCheck(Item<wxWindow>(res::IDC_HART_RETRIES), [this] { OnKillfocusRetries(); });
  BindFocusLossCheck(Item<wxWindow>(res::IDC_LISTEN_TIMEOUT), [this] { OnKillfocusListenTimeout(); });
}

void CPageHart::UpdateControls() {
  const int state = Host().PageOperationState();
  Enable(state != MonitoringHart && state != MonitoringVariables);

  // A mode or master mode outside its radios leaves them all clear.
  CheckRadioButton(kFirstModeRadio, kLastModeRadio, kFirstModeRadio + mode);
  CheckRadioButton(kFirstMasterRadio, kLastMasterRadio, kFirstMasterRadio + masterMode);

  const bool polling = mode == HartMode::Normal || mode == HartMode::Burst;
  for (const int id : kPollingControls) EnableItem(id, polling);
  for (const int id : kListeningControls) EnableItem(id, !polling);
  EnableItem(res::IDC_SET_SLAVE_ADDRESS, mode == HartMode::ListenSpecifiedSlave);
}

void CPageHart::DoDataExchange(CDataExchange& dx) {
  DDX_ByteNumber(dx, res::IDC_HART_ADDRESS, pollingAddress);
  DDX_ByteNumber(dx, res::IDC_HART_RETRIES, retries);
  DDX_ShownText(dx, res::IDC_HART_DEVICE_STATUS, deviceStatusText);
  DDX_ShownText(dx, res::IDC_HART_PV, pvText);
  DDX_ShownText(dx, res::IDC_HART_QV, qvText);
  DDX_ShownText(dx, res::IDC_HART_LOOP_CURRENT, loopCurrentText);
  DDX_ShownText(dx, res::IDC_HART_RESPONSE_CODE, responseCodeText);
  DDX_ShownText(dx, res::IDC_HART_DEVICE_STATUS_HEX, deviceStatusHexText);
  DDX_ShownText(dx, res::IDC_HART_SV, svText);
  DDX_ShownText(dx, res::IDC_HART_TV, tvText);
  DDX_ShownText(dx, res::IDC_HART_DEVICE_INFO, deviceInfoText);
  DDX_ShownText(dx, res::IDC_SENSOR_RANGE, sensorRangeText);
  DDX_ShownText(dx, res::IDC_SENSOR_LIMITS, sensorLimitsText);
  DDX_Check(dx, res::IDC_AUTO_CLEAR_STATUS, autoClearStatus);
  DDX_ByteNumber(dx, res::IDC_LISTEN_TIMEOUT, listenTimeout);
}

void CPageHart::OnMode(BYTE chosen) {
  mode = chosen;
  UpdateControls();
}

// Each check takes the whole page first; an entry the exchange refuses
// leaves its member as it was, and the check goes on with that.
void CPageHart::OnKillfocusHartAddress() {
  UpdateData(true);
  if (pollingAddress > kLastPollingAddress) {
    RefuseEntry(res::IDC_HART_ADDRESS, "Illegal HART address", "Error", pollingAddress, kLastPollingAddress);
  }
}

void CPageHart::OnKillfocusRetries() {
  UpdateData(true);
  if (retries < kFewestRetries) RefuseEntry(res::IDC_HART_RETRIES, kIllegalRetries, "Error", retries, kFewestRetries);
  if (retries > kMostRetries) RefuseEntry(res::IDC_HART_RETRIES, kIllegalRetries, "Error", retries, kMostRetries);
}

void CPageHart::OnKillfocusListenTimeout() {
  UpdateData(true);
  if (listenTimeout == 0) {
    RefuseEntry(res::IDC_LISTEN_TIMEOUT, "The listen mode timeout value is too low", "Error", listenTimeout,
                kListenTimeoutDefault);
  }
  // Allowed, with the advice, once: the focus goes on where the user sent it,
  // and the value stands.
  if (listenTimeout < kListenTimeoutRecommended) ShowCheckBox(*this, kListenTimeoutLowWarning, "Warning", true);
  if (listenTimeout > kLongestListenTimeout) {
    RefuseEntry(res::IDC_LISTEN_TIMEOUT,
                "The listen mode timeout value is too large\r\n(a maximum 30 seconds is allowed)", "Error",
                listenTimeout, kListenTimeoutDefault);
  }
}

void CPageHart::RefuseEntry(int edit, const char* text, const char* boxCaption, unsigned& member, unsigned corrected) {
  ShowCheckBox(*this, text, boxCaption, true);
  member = corrected;
  UpdateData(false);
  // Not into a page the user has left meanwhile.
  wxWindow& control = Item<wxWindow>(edit);
  if (control.IsShownOnScreen()) control.SetFocus();
}
