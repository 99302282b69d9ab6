#include "pages/page_modbus.h"

#include <wx/radiobut.h>
#include <wx/spinbutt.h>

#include <algorithm>

#include "document/operation_state.h"
#include "framework/focus_checks.h"
#include "platform/wx/spin_stepper.h"
#include "resources/resource_ids.h"

namespace {

constexpr int kFirstSlaveAddress = 1;
constexpr int kLastSlaveAddress = 247;

// The radios of each group by the value they stand for.
constexpr int kWordOrderRadios[] = {res::IDC_SWAPPED_MSW, res::IDC_STANDARD_LSW};
constexpr int kFailModeRadios[] = {res::IDC_HOLD_LAST, res::IDC_PRESET_TO, res::IDC_SET_TO_NAN};

}  // namespace

CPageModbus::CPageModbus(wxWindow* sheet) : CPropertyPage(sheet, "IDD_PAGE_MODBUS", kCaption) {
  // The radios only set their member; nothing else depends on them.
  for (BYTE value = 0; value < std::size(kWordOrderRadios); ++value) {
    Item<wxRadioButton>(kWordOrderRadios[value]).Bind(wxEVT_RADIOBUTTON, [this, value](wxCommandEvent&) {
      wordOrder = value;
    });
  }
  for (BYTE value = 0; value < std::size(kFailModeRadios); ++value) {
    Item<wxRadioButton>(kFailModeRadios[value]).Bind(wxEVT_RADIOBUTTON, [this, value](wxCommandEvent&) {
      failMode = value;
    });
  }

  platform::wx::BindStepper(Item<wxSpinButton>(res::IDC_MODBUS_ADDRESS_SPIN), [this](int step) { OnDeltaposAddress(step); });
  BindFocusLossCheck(Item<wxWindow>(res::IDC_MODBUS_ADDRESS), [this] { OnKillfocusAddress(); });
}

void CPageModbus::UpdateControls() {
  const int state = Host().PageOperationState();
  Enable(state != MonitoringHart && state != MonitoringVariables);
  // A value outside its radios leaves them all clear.
  CheckRadioButton(res::IDC_SWAPPED_MSW, res::IDC_STANDARD_LSW, res::IDC_SWAPPED_MSW + wordOrder);
  CheckRadioButton(res::IDC_HOLD_LAST, res::IDC_SET_TO_NAN, res::IDC_HOLD_LAST + failMode);
}

void CPageModbus::DoDataExchange(CDataExchange& dx) {
  DDX_Text(dx, res::IDC_MODBUS_ADDRESS, address);
  DDX_CBIndex(dx, res::IDC_MODBUS_BAUD_RATE, baudIndex);
  DDX_CBIndex(dx, res::IDC_MODBUS_PARITY, parity);
  DDX_Text(dx, res::IDC_PRESET_VALUE, presetValue);
  DDX_Check(dx, res::IDC_ALWAYS_ACQUIRE, alwaysAcquire);
}

void CPageModbus::OnDeltaposAddress(int step) {
  // From the member, not the edit: an address typed and not yet taken goes.
  address = static_cast<BYTE>(std::clamp(address + step, kFirstSlaveAddress, kLastSlaveAddress));
  UpdateData(false);
}

void CPageModbus::OnKillfocusAddress() {
  // One above 255 is refused by the exchange and keeps the member as it was.
  UpdateData(true);
  if (address < kFirstSlaveAddress || address > kLastSlaveAddress) {
    address = static_cast<BYTE>(kFirstSlaveAddress);
    // A warning without the error sound; the focus stays where the user put it.
    ShowCheckBox(*this, "MODBUS address is illegal, valid range (1-247)", "Warning", false);
  }
  UpdateData(false);
}
