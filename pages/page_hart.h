// The HART tab: the module as HART master towards the field instrument, and what it knows of the instrument.
#pragma once

#include "document/page_values.h"
#include "framework/property_pages.h"

class CPageHart : public CPropertyPage, public HartPageValues {
 public:
  static constexpr const char* kCaption = "HART";
  explicit CPageHart(wxWindow* sheet);

  // The page takes no input while a monitor runs; the mode and master radios
  // show their members, and the mode decides which settings apply.
  void UpdateControls() override;

 protected:
  void DoDataExchange(CDataExchange& dx) override;

 private:
  void OnMode(BYTE chosen);
};
