// The Display tab: the sources, labels and precision of the module's two displays.
#pragma once

#include "document/page_values.h"
#include "framework/property_pages.h"

class wxKeyEvent;
class wxSpinEvent;

class CPageDisplay : public CPropertyPage, public DisplayPageValues {
 public:
  static constexpr const char* kCaption = "Display";
  explicit CPageDisplay(wxWindow* sheet);

  // The page takes no input while a monitor runs; display 2 applies only
  // when the displays toggle, a label only to a source that shows one; the
  // decimal places as text. Then the controls show the members.
  void UpdateControls() override;

 protected:
  void DoDataExchange(CDataExchange& dx) override;

 private:
  // The up arrow adds a decimal place, the down arrow takes one off.
  void StepDecimalPlaces(int step);
  // The up-down control's arrow keys also work in its buddy edit.
  void OnBuddyKeyDown(wxKeyEvent& event);
  void OnToggle();
  // After a display's source was chosen (`source` is the member its list
  // sets): a scaled source asks for its scaling, then the document takes
  // the pages.
  void OnSelchangeSource(const int& source);
  // The page's entries first; one refused keeps the module's display as it is.
  void OnQuickSetCustomLabel();
  void OnTest();
};
