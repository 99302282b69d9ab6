#include "pages/dialog_tep_device_id.h"

#include <wx/xrc/xmlres.h>

#include <stdexcept>

#include "framework/ddx.h"
#include "resources/resource_ids.h"

namespace {

// Point 106 carries 24 bits; a larger ID would be cut on its way.
constexpr unsigned kLargestDeviceId = 0xFFFFFF;
// Each part of the revision is one byte of point 105: a minor part of 256
// would spill into the major one.
constexpr unsigned kLargestRevisionPart = 0xFF;
constexpr int kTagCharacters = 8;
constexpr int kModelNumberCharacters = 24;

// A decimal entry within 0..largest, with the framework's range prompt; a
// negative one wraps past `largest` and is refused as well.
void DDX_Bounded(CDataExchange& dx, int id, int& value, unsigned largest) {
  DDX_Text(dx, id, value);
  DDV_MinMaxUInt(dx, static_cast<unsigned>(value), 0, largest);
}

void DDX_RevisionPart(CDataExchange& dx, int id, short& value) {
  int entered = value;
  DDX_Bounded(dx, id, entered, kLargestRevisionPart);
  value = static_cast<short>(entered);
}

// A list left without a selection keeps the nibble it was given.
void DDX_Option(CDataExchange& dx, int id, int& option) {
  int index = option;
  DDX_CBIndex(dx, id, index);
  if (index >= 0) option = index;
}

}  // namespace

CDialogTEPDeviceID::CDialogTEPDeviceID(wxWindow* parent) {
  if (!wxXmlResource::Get()->LoadDialog(this, parent, "IDD_TEP_DEVICE_ID")) {
    throw std::runtime_error("dialog 153 does not load");
  }
  Bind(wxEVT_INIT_DIALOG, &CDialogTEPDeviceID::OnInitDialog, this);
  Bind(wxEVT_BUTTON, &CDialogTEPDeviceID::OnOK, this, wxID_OK);
}

void CDialogTEPDeviceID::DoDataExchange(CDataExchange& dx) {
  DDX_Bounded(dx, res::IDC_TEP_DEVICE_ID, deviceId, kLargestDeviceId);
  DDX_RevisionPart(dx, res::IDC_HW_REVISION_MAJOR, hwRevisionMajor);
  DDX_RevisionPart(dx, res::IDC_HW_REVISION_MINOR, hwRevisionMinor);
  DDX_Text(dx, res::IDC_TEP_TAG, tag);
  DDV_MaxChars(dx, tag, kTagCharacters);
  DDX_Text(dx, res::IDC_MODEL_NUMBER, modelNumber);
  DDV_MaxChars(dx, modelNumber, kModelNumberCharacters);
  DDX_Option(dx, res::IDC_ALARM_OPTION, alarmOption);
  DDX_Option(dx, res::IDC_OUTPUT_OPTION, outputOption);
}

void CDialogTEPDeviceID::OnInitDialog(wxInitDialogEvent& event) {
  event.Skip();
  ::UpdateData(*this, false, [this](CDataExchange& dx) { DoDataExchange(dx); });
}

void CDialogTEPDeviceID::OnOK(wxCommandEvent&) {
  // A refused entry has had its prompt and holds the focus; the dialog stays.
  if (!::UpdateData(*this, true, [this](CDataExchange& dx) { DoDataExchange(dx); })) return;
  accepted = 1;
  EndModal(wxID_OK);
}
