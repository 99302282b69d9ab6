#include "pages/page_process_data.h"

CPageProcessData::CPageProcessData(wxWindow* sheet) : CPropertyPage(sheet, "IDD_PAGE_SCALING", kCaption) {}

void CPageProcessData::UpdateControls() {}

bool CPageProcessData::OnSetActive() {
  UpdateControls();
  return CPropertyPage::OnSetActive();
}

void CPageProcessData::DoDataExchange(CDataExchange&) {}
