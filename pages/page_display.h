// The Display tab: the sources, labels and precision of the module's two displays.
#pragma once

#include "pages/page_values.h"
#include "pages/property_pages.h"

class CPageDisplay : public CPropertyPage, public DisplayPageValues {
 public:
  static constexpr const char* kCaption = "Display";
  explicit CPageDisplay(wxWindow* sheet);

  // Enabling, visibility and radio marks from the members, the view's
  // operationState and modelByte.
  void UpdateControls();
  bool OnSetActive() override;

 protected:
  void DoDataExchange(CDataExchange& dx) override;
};
