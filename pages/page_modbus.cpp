#include "pages/page_modbus.h"

CPageModbus::CPageModbus(wxWindow* sheet) : CPropertyPage(sheet, "IDD_PAGE_MODBUS", kCaption) {}

void CPageModbus::UpdateControls() {}

bool CPageModbus::OnSetActive() {
  UpdateControls();
  return CPropertyPage::OnSetActive();
}

void CPageModbus::DoDataExchange(CDataExchange&) {}
