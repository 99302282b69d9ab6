// The framework's property page: a panel of the main view's property sheet,
// built from its XRC template, that exchanges its members with its controls
// as a dialog does. The sheet calls OnSetActive when the page's tab is
// chosen and OnKillActive before it is left.
#pragma once

#include <wx/panel.h>
#include <wx/string.h>

#include <stdexcept>
#include <string>

#include "framework/ddx.h"
#include "framework/page_host.h"

class CPropertyPage : public wxPanel {
 public:
  // The text of the page's tab.
  const wxString& GetCaption() const { return caption; }

  // false: the members into the controls; true: the controls into the
  // members, with the page's checks. False when an entry was refused.
  bool UpdateData(bool saveAndValidate);
  // Enabling, visibility, radio marks and derived texts from the members,
  // the view's operationState and modelByte.
  virtual void UpdateControls() = 0;
  // The page's UpdateControls, then the controls show the members; true.
  virtual bool OnSetActive();
  // The controls into the members; false keeps the page shown.
  virtual bool OnKillActive() { return UpdateData(true); }

 protected:
  // The page built from template `templateName` as a child of `sheet`.
  CPropertyPage(wxWindow* sheet, const char* templateName, const char* tabCaption);

  virtual void DoDataExchange(CDataExchange& dx) = 0;

  // The view the page's sheet sits in; stores the sheet in parentSheet.
  IPageHost& Host();
  // Control `id` of this page (page ids repeat across pages and the form).
  template <typename Control>
  Control& Item(int id);
  void EnableItem(int id, bool enable) { Item<wxWindow>(id).Enable(enable); }
  void ShowItem(int id, bool show) { Item<wxWindow>(id).Show(show); }
  // Marks radio `checked` of the group first..last and clears the others; a
  // `checked` outside the group clears them all.
  void CheckRadioButton(int first, int last, int checked);
  // For a scaled variable chosen as a source (an int: a list may have none
  // chosen): the box that reminds of the Scaling page's values; whether it
  // was shown.
  bool NoticeIfScaled(int source);

  wxWindow* parentSheet = nullptr;

 private:
  wxString caption;
};

template <typename Control>
Control& CPropertyPage::Item(int id) {
  auto* control = dynamic_cast<Control*>(FindWindow(id));
  if (control == nullptr) throw std::logic_error("page has no such control " + std::to_string(id));
  return *control;
}
