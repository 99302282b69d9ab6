#include "pages/page_analog_outputs.h"

CPageAnalogOutputs::CPageAnalogOutputs(wxWindow* sheet) : CPropertyPage(sheet, "IDD_PAGE_ANALOG_OUTPUTS", kCaption) {}

void CPageAnalogOutputs::UpdateControls() {}

bool CPageAnalogOutputs::OnSetActive() {
  UpdateControls();
  return CPropertyPage::OnSetActive();
}

void CPageAnalogOutputs::DoDataExchange(CDataExchange&) {}
