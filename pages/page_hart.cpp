#include "pages/page_hart.h"

CPageHart::CPageHart(wxWindow* sheet) : CPropertyPage(sheet, "IDD_PAGE_HART", kCaption) {}

void CPageHart::UpdateControls() {}

bool CPageHart::OnSetActive() {
  UpdateControls();
  return CPropertyPage::OnSetActive();
}

void CPageHart::DoDataExchange(CDataExchange&) {}
