// The document's edits that no page holds, each in its dialog and without a
// device operation: the specified slave's long address (HART page) and the
// alarms' additional status bits (Alarms page).
#include "view/tep_configuration_view.h"

#include <array>
#include <cstddef>

#include "document/configuration_doc.h"
#include "hart/hart_devices.h"
#include "pages/dialog_add_status_bits.h"
#include "pages/dialog_hart_long_addr.h"

void CTEPConfigurationView::EditHartLongAddress() {
  std::array<BYTE, 5>& address = document.listenSlaveAddress;
  DialogHARTLongAddr dialog;
  dialog.manufacturerId = address[0];
  dialog.manufacturerName = hart::GetHartManufacturerName(address[0]);
  dialog.deviceType = address[1];
  dialog.deviceTypeName = hart::GetHartDeviceName(address[0], address[1]);
  dialog.deviceId = address[2] << 16 | address[3] << 8 | address[4];
  dialog.DoModal();
  // Whichever button closed it: after Cancel the members hold what the
  // edits held when they were last left. The module gets the address with
  // the next HART quick set or download.
  const auto id = static_cast<unsigned>(dialog.deviceId);
  address = {static_cast<BYTE>(dialog.manufacturerId), static_cast<BYTE>(dialog.deviceType),
             static_cast<BYTE>(id >> 16), static_cast<BYTE>(id >> 8), static_cast<BYTE>(id)};
}

void CTEPConfigurationView::EditAdditionalStatusBits(int alarm) {
  std::array<BYTE, 6>* mask = alarm == 1   ? &document.alarm1StatusMask
                              : alarm == 2 ? &document.alarm2StatusMask
                                           : nullptr;
  CDialogAddStatusBits dialog;
  for (std::size_t byte = 0; mask != nullptr && byte < mask->size(); ++byte) {
    for (unsigned bit = 0; bit < 8; ++bit) {
      dialog.bitChecks[CDialogAddStatusBits::BitIndex(byte, bit)] = ((*mask)[byte] >> bit) & 1;
    }
  }
  dialog.DoModal();
  if (mask == nullptr) return;
  // Whichever way it closed: Esc and the close box give back what the
  // elements hold, the loaded bits or those of Select All or Clear All.
  for (std::size_t byte = 0; byte < mask->size(); ++byte) {
    unsigned value = 0;
    for (unsigned bit = 0; bit < 8; ++bit) {
      value |= static_cast<unsigned>(dialog.bitChecks[CDialogAddStatusBits::BitIndex(byte, bit)] & 1) << bit;
    }
    (*mask)[byte] = static_cast<BYTE>(value);
  }
}
