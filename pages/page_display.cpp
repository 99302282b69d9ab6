#include "pages/page_display.h"

CPageDisplay::CPageDisplay(wxWindow* sheet) : CPropertyPage(sheet, "IDD_PAGE_DISPLAY", kCaption) {}

void CPageDisplay::UpdateControls() {}

bool CPageDisplay::OnSetActive() {
  UpdateControls();
  return CPropertyPage::OnSetActive();
}

void CPageDisplay::DoDataExchange(CDataExchange&) {}
