// The Analog Outputs tab: source, ranges, fail mode and hold time of each output.
#pragma once

#include <cstddef>

#include "document/page_values.h"
#include "framework/property_pages.h"

class CPageAnalogOutputs : public CPropertyPage, public AnalogOutputsPageValues {
 public:
  static constexpr const char* kCaption = "Analog Outputs";
  explicit CPageAnalogOutputs(wxWindow* sheet);

  // The page disabled while the view monitors; the columns of the outputs
  // the model has enabled, each hold edit only for the fail modes that hold;
  // the fail-mode radio marks.
  void UpdateControls() override;

 protected:
  void DoDataExchange(CDataExchange& dx) override;

 private:
  // `output` 0 is Output 1 ... 2 is Output 3.
  void EnableOutputColumn(std::size_t output, bool enable);

  void OnFailMode(std::size_t output, BYTE mode);
  void OnSelchangeSource(std::size_t output);
  // The output range edit's value after the page's exchange, outside
  // 0.0 to 21.6: the box, the value kept, the focus back.
  void CheckOutputRange(int edit, const float& value);
  void OnKillfocusHoldDuration(std::size_t output);
  // The trimming dialog for output 1 to 3.
  void OnTrimOutput(int channel);
};
