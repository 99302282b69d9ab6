/*
 * Shows the elements of bitChecks as 48 check boxes and takes the boxes back only on OK. The
 * elements are loaded into the boxes when the dialog opens, so a caller sets them before DoModal
 * and reads them after it.
 */
#include "pages/dialog_add_status_bits.h"

#include <wx/xrc/xmlres.h>

#include <stdexcept>

#include "framework/ddx.h"
#include "resources/resource_ids.h"

namespace {

// Box 1318 + i shows element i.
constexpr int kFirstBox = res::IDC_STATUS_BYTE0_BIT7;
// DoDataExchange adds the element's index to the first id, so a gap in the ids would tie elements
// to the wrong boxes.
static_assert(res::IDC_STATUS_BYTE5_BIT0 == kFirstBox + 47, "the 48 boxes are numbered in a row");

}  // namespace

CDialogAddStatusBits::CDialogAddStatusBits(wxWindow* parent) {
  if (!wxXmlResource::Get()->LoadDialog(this, parent, "IDD_ADDITIONAL_STATUS_BITS")) {
    throw std::runtime_error("dialog 159 does not load");
  }
  // wx would take Esc for OK when there is no Cancel button.
  SetEscapeId(wxID_NONE);
  Bind(wxEVT_INIT_DIALOG, &CDialogAddStatusBits::OnInitDialog, this);
  Bind(wxEVT_BUTTON, &CDialogAddStatusBits::OnOK, this, wxID_OK);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SetAll(1); }, res::IDC_SELECT_ALL);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SetAll(0); }, res::IDC_CLEAR_ALL);
  Bind(wxEVT_CHAR_HOOK, &CDialogAddStatusBits::OnCharHook, this);
  Bind(wxEVT_CLOSE_WINDOW, &CDialogAddStatusBits::OnClose, this);
}

void CDialogAddStatusBits::DoDataExchange(CDataExchange& dx) {
  // Element 9, which is byte 1 bit 6, goes with box 1327.
  for (std::size_t i = 0; i < bitChecks.size(); ++i) DDX_Check(dx, kFirstBox + static_cast<int>(i), bitChecks[i]);
}

bool CDialogAddStatusBits::UpdateData(bool saveAndValidate) {
  return ::UpdateData(*this, saveAndValidate, [this](CDataExchange& dx) { DoDataExchange(dx); });
}

void CDialogAddStatusBits::OnInitDialog(wxInitDialogEvent& event) {
  event.Skip();
  UpdateData(false);
}

void CDialogAddStatusBits::OnOK(wxCommandEvent&) {
  // A refused exchange leaves the dialog open.
  if (UpdateData(true)) EndModal(wxID_OK);
}

// The elements change at once, so Esc after Select All or Clear All keeps
// them so.
void CDialogAddStatusBits::SetAll(int checked) {
  // The boxes are not read first, since every element is overwritten.
  bitChecks.fill(checked);
  UpdateData(false);
}

void CDialogAddStatusBits::OnCharHook(wxKeyEvent& event) {
  if (event.GetKeyCode() != WXK_ESCAPE) {
    event.Skip();
    return;
  }
  // Ends without an exchange, so boxes ticked by hand never reach bitChecks.
  EndModal(wxID_CANCEL);
}

void CDialogAddStatusBits::OnClose(wxCloseEvent&) { EndModal(wxID_CANCEL); }
