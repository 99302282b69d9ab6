// The Scaling tab: the zero and full values of the four variables and of their scaled variables.
#pragma once

#include "document/page_values.h"
#include "framework/property_pages.h"

class CPageProcessData : public CPropertyPage, public ProcessDataPageValues {
 public:
  static constexpr const char* kCaption = "Scaling";
  explicit CPageProcessData(wxWindow* sheet);

  // The page takes no input while the view monitors; a variable's four range
  // edits are open only while some source selector of the document uses its
  // scaled variable, whether or not that selector is in effect.
  void UpdateControls() override;

 protected:
  void DoDataExchange(CDataExchange& dx) override;
};
