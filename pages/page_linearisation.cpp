#include "pages/page_linearisation.h"

#include "pages/float_grid.h"

namespace {

// The template holds the grid, whose XRC handler must be there first.
wxWindow* WithGridHandler(wxWindow* sheet) {
  CQIIFloatGrid::AddXmlHandler();
  return sheet;
}

}  // namespace

CPageLinearisation::CPageLinearisation(wxWindow* sheet)
    : CPropertyPage(WithGridHandler(sheet), "IDD_PAGE_CUSTOM_CURVE", kCaption) {}

void CPageLinearisation::UpdateControls() {}

bool CPageLinearisation::OnSetActive() {
  UpdateControls();
  return CPropertyPage::OnSetActive();
}

void CPageLinearisation::DoDataExchange(CDataExchange&) {}
