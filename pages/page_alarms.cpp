#include "pages/page_alarms.h"

CPageAlarms::CPageAlarms(wxWindow* sheet) : CPropertyPage(sheet, "IDD_PAGE_ALARMS", kCaption) {}

void CPageAlarms::UpdateControls() {}

bool CPageAlarms::OnSetActive() {
  UpdateControls();
  return CPropertyPage::OnSetActive();
}

void CPageAlarms::DoDataExchange(CDataExchange&) {}
