// The Custom Curve tab: the curve of up to 128 points the module can pass a variable through.
#pragma once

#include "pages/page_values.h"
#include "pages/property_pages.h"

class CPageLinearisation : public CPropertyPage, public LinearisationPageValues {
 public:
  static constexpr const char* kCaption = "Custom Curve";
  explicit CPageLinearisation(wxWindow* sheet);

  // Enabling, visibility and radio marks from the members, the view's
  // operationState and modelByte.
  void UpdateControls();
  bool OnSetActive() override;

 protected:
  void DoDataExchange(CDataExchange& dx) override;
};
