// The Analog Outputs tab: source, ranges, fail mode and hold time of each output.
#pragma once

#include "pages/page_values.h"
#include "pages/property_pages.h"

class CPageAnalogOutputs : public CPropertyPage, public AnalogOutputsPageValues {
 public:
  static constexpr const char* kCaption = "Analog Outputs";
  explicit CPageAnalogOutputs(wxWindow* sheet);

  // Enabling, visibility and radio marks from the members, the view's
  // operationState and modelByte.
  void UpdateControls();
  bool OnSetActive() override;

 protected:
  void DoDataExchange(CDataExchange& dx) override;
};
