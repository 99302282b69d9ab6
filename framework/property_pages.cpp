/*
 * Builds a page's panel from its template and moves data between its members and its controls
 * through the derived class's DoDataExchange. On activation the derived UpdateControls runs before
 * the members are written to the controls.
 */
#include "framework/property_pages.h"

#include <wx/radiobut.h>
#include <wx/xrc/xmlres.h>

#include "document/configuration_doc.h"
#include "platform/ui/message_box.h"
#include "platform/wx/radio_group.h"

CPropertyPage::CPropertyPage(wxWindow* sheet, const char* templateName, const char* tabCaption)
    : caption(tabCaption) {
  if (!wxXmlResource::Get()->LoadPanel(this, sheet, templateName)) {
    throw std::runtime_error(std::string("page template ") + templateName + " does not load");
  }
}

bool CPropertyPage::UpdateData(bool saveAndValidate) {
  return ::UpdateData(*this, saveAndValidate, [this](CDataExchange& dx) { DoDataExchange(dx); });
}

bool CPropertyPage::OnSetActive() {
  UpdateControls();
  // The page's window is made with the sheet, not at its first activation,
  // so the first activation fills it as a page's creation would.
  UpdateData(false);
  return true;
}

bool CPropertyPage::NoticeIfScaled(int source) {
  // The range test comes before the narrowing cast: -1 would otherwise be looked up as 255, and
  // 256 as 0.
  if (source < 0 || source > 0xFF || !VariableSource::IsScaled(static_cast<BYTE>(source))) return false;
  MessageBoxA(this, "Ensure that you set the scaling values", "Scaling", MB_OK | MB_ICONINFORMATION);
  return true;
}

IPageHost& CPropertyPage::Host() {
  // Looked up again on each call; the host has to be the sheet's direct parent, two levels above
  // the page.
  parentSheet = GetParent();
  auto* host = parentSheet == nullptr ? nullptr : dynamic_cast<IPageHost*>(parentSheet->GetParent());
  if (host == nullptr) throw std::logic_error("page outside the view's sheet");
  return *host;
}

void CPropertyPage::CheckRadioButton(int first, int last, int checked) {
  if (checked >= first && checked <= last) {
    Item<wxRadioButton>(checked).SetValue(true);
  } else {
    platform::wx::ClearRadioGroup(Item<wxRadioButton>(first));
  }
}
