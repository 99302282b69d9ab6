// The Scaling tab: the zero and full values of the four variables and of their scaled variables.
#pragma once

#include "pages/page_values.h"
#include "pages/property_pages.h"

class CPageProcessData : public CPropertyPage, public ProcessDataPageValues {
 public:
  static constexpr const char* kCaption = "Scaling";
  explicit CPageProcessData(wxWindow* sheet);

  // Enabling, visibility and radio marks from the members, the view's
  // operationState and modelByte.
  void UpdateControls();
  bool OnSetActive() override;

 protected:
  void DoDataExchange(CDataExchange& dx) override;
};
