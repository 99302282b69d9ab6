#include "pages/dialog_hart_long_addr.h"

#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

#include <cstdint>
#include <stdexcept>

#include "framework/ddx.h"
#include "hart/hart_devices.h"
#include "framework/focus_checks.h"
#include "platform/wx/wx_text.h"
#include "resources/resource_ids.h"

namespace {

constexpr unsigned kLastCode = 255;

// A code of one byte of the address.
void DDX_Code(CDataExchange& dx, int id, unsigned& value) {
  DDX_Text(dx, id, value);
  DDV_MinMaxUInt(dx, value, 0, kLastCode);
}

// A device ID of the address's three bytes; a negative one is as far out of
// that range as one too large.
void DDX_DeviceId(CDataExchange& dx, int id, int& value) {
  DDX_Text(dx, id, value);
  const unsigned checked = value < 0 ? DialogHARTLongAddr::kLastDeviceId + 1 : static_cast<unsigned>(value);
  DDV_MinMaxUInt(dx, checked, 0, DialogHARTLongAddr::kLastDeviceId);
}

// A name into its static; the static never gives it back.
void DDX_Name(CDataExchange& dx, int id, const std::string& name) {
  auto* label = dynamic_cast<wxStaticText*>(&dx.PrepareCtrl(id));
  if (label == nullptr) throw std::logic_error("control " + std::to_string(id) + " is no static");
  if (!dx.m_bSaveAndValidate) label->SetLabelText(platform::wx::AnsiToWx(name));
}

}  // namespace

DialogHARTLongAddr::DialogHARTLongAddr(wxWindow* parent) {
  if (!wxXmlResource::Get()->LoadDialog(this, parent, "IDD_HART_LONG_ADDRESS")) {
    throw std::runtime_error("dialog template IDD_HART_LONG_ADDRESS does not load");
  }
  Bind(wxEVT_INIT_DIALOG, &DialogHARTLongAddr::OnInitDialog, this);
  Bind(wxEVT_BUTTON, &DialogHARTLongAddr::OnOK, this, wxID_OK);
  // Cancel, Esc and the close box end the dialog without taking the edits.
  BindFocusLossCheck(*FindWindow(res::IDC_MANUFACTURER_ID), [this] { OnKillfocusManufacturerId(); });
  BindFocusLossCheck(*FindWindow(res::IDC_DEVICE_TYPE_ID), [this] { OnKillfocusDeviceTypeId(); });
}

bool DialogHARTLongAddr::UpdateData(bool saveAndValidate) {
  return ::UpdateData(*this, saveAndValidate, [this](CDataExchange& dx) { DoDataExchange(dx); });
}

void DialogHARTLongAddr::DoDataExchange(CDataExchange& dx) {
  DDX_Code(dx, res::IDC_DEVICE_TYPE_ID, deviceType);
  DDX_Code(dx, res::IDC_MANUFACTURER_ID, manufacturerId);
  DDX_Name(dx, res::IDC_MANUFACTURER_NAME, manufacturerName);
  DDX_Name(dx, res::IDC_DEVICE_TYPE_NAME, deviceTypeName);
  DDX_DeviceId(dx, res::IDC_DEVICE_ID_NUMBER, deviceId);
}

void DialogHARTLongAddr::OnInitDialog(wxInitDialogEvent& event) {
  event.Skip();
  UpdateData(false);
}

void DialogHARTLongAddr::OnOK(wxCommandEvent&) {
  if (UpdateData(true)) EndModal(wxID_OK);
}

void DialogHARTLongAddr::OnKillfocusManufacturerId() {
  UpdateData(true);
  NameTheCodes();
  UpdateData(false);
}

void DialogHARTLongAddr::OnKillfocusDeviceTypeId() {
  UpdateData(true);
  NameTheCodes();
  UpdateData(false);
}

// The device's name depends on the manufacturer too: both names are always
// those of the codes held, whichever edit was left.
void DialogHARTLongAddr::NameTheCodes() {
  manufacturerName = hart::GetHartManufacturerName(static_cast<std::uint16_t>(manufacturerId));
  deviceTypeName =
      hart::GetHartDeviceName(static_cast<std::uint8_t>(manufacturerId), static_cast<std::uint8_t>(deviceType));
}
