// The Alarms tab: the settings of the module's two alarm relays.
#pragma once

#include "pages/page_values.h"
#include "pages/property_pages.h"

class CPageAlarms : public CPropertyPage, public AlarmsPageValues {
 public:
  static constexpr const char* kCaption = "Alarms";
  explicit CPageAlarms(wxWindow* sheet);

  // Enabling, visibility and radio marks from the members, the view's
  // operationState and modelByte.
  void UpdateControls();
  bool OnSetActive() override;

 protected:
  void DoDataExchange(CDataExchange& dx) override;
};
