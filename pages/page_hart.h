// The HART tab: the module as HART master towards the field instrument, and what it knows of the instrument.
#pragma once

#include "pages/page_values.h"
#include "pages/property_pages.h"

class CPageHart : public CPropertyPage, public HartPageValues {
 public:
  static constexpr const char* kCaption = "HART";
  explicit CPageHart(wxWindow* sheet);

  // Enabling, visibility and radio marks from the members, the view's
  // operationState and modelByte.
  void UpdateControls();
  bool OnSetActive() override;

 protected:
  void DoDataExchange(CDataExchange& dx) override;
};
