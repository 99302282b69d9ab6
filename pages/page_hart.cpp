#include "pages/page_hart.h"

#include <wx/radiobut.h>

#include <string>

#include "resources/resource_ids.h"
#include "document/operation_state.h"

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
