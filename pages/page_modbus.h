// The MODBUS tab: the module's MODBUS slave port.
#pragma once

#include "document/page_values.h"
#include "framework/property_pages.h"

class wxSpinEvent;

class CPageModbus : public CPropertyPage, public ModbusPageValues {
 public:
  static constexpr const char* kCaption = "MODBUS";
  explicit CPageModbus(wxWindow* sheet);

  // The page takes no input while a monitor runs; the word order and fail
  // mode radios show their members. The controls keep what they show.
  void UpdateControls() override;

 protected:
  void DoDataExchange(CDataExchange& dx) override;

 private:
  // The right arrow adds one to the address, the left one takes one off,
  // within the slave addresses 1 to 247.
  void OnDeltaposAddress(int step);
  // Leaving the address edit: a slave address outside 1 to 247 becomes 1.
  void OnKillfocusAddress();
};
