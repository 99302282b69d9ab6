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
  // Leaving an edit checks its value, on the page's other entries as taken.
  void OnKillfocusHartAddress();
  void OnKillfocusRetries();
  void OnKillfocusListenTimeout();
  // A check's box with the error sound, then `corrected` in the member and
  // the edit, and the focus back there.
  void RefuseEntry(int edit, const char* text, const char* boxCaption, unsigned& member, unsigned corrected);
};
