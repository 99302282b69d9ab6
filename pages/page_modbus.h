// The MODBUS tab: the module's MODBUS slave port.
#pragma once

#include "pages/page_values.h"
#include "pages/property_pages.h"

class CPageModbus : public CPropertyPage, public ModbusPageValues {
 public:
  static constexpr const char* kCaption = "MODBUS";
  explicit CPageModbus(wxWindow* sheet);

  // Enabling, visibility and radio marks from the members, the view's
  // operationState and modelByte.
  void UpdateControls();
  bool OnSetActive() override;

 protected:
  void DoDataExchange(CDataExchange& dx) override;
};
