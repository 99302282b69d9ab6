// The Alarms tab: the settings of the module's two alarm relays.
#pragma once

#include <cstddef>
#include <span>

#include "document/page_values.h"
#include "framework/property_pages.h"

class CPageAlarms : public CPropertyPage, public AlarmsPageValues {
 public:
  static constexpr const char* kCaption = "Alarms";
  explicit CPageAlarms(wxWindow* sheet);

  // The page disabled while the view monitors; the radio marks from the mode
  // bytes; the columns the model's relays have enabled, each laid out for
  // its alarm type.
  void UpdateControls() override;

 protected:
  void DoDataExchange(CDataExchange& dx) override;

 private:
  void EnableItems(std::span<const int> ids, bool enable);
  // `column` 0 is Alarm 1, 1 is Alarm 2.
  void ApplyTypeLayout(std::size_t column);
  void ShowStatusBitsEdit(std::size_t column, bool show);

  void OnAlarmType(std::size_t column, BYTE type);
  void OnDirection(std::size_t column, bool high);
  void OnSelchangeSource(std::size_t column);
  void OnAdditionalStatus(std::size_t column);

  // Leaving an edit checks its value, on the page's other entries as taken.
  void OnKillfocusDelay(std::size_t column);
  void OnKillfocusTripPoint(std::size_t column);
  void OnKillfocusDeadBand(std::size_t column);
  // The box for a value out of range, then `corrected` in the member and the
  // edit, and the focus back there.
  template <typename T>
  void RefuseEntry(int edit, const char* text, T& member, T corrected);
};
