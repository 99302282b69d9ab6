// The Custom Curve tab: the curve of up to 128 points the module can pass a variable through.
#pragma once

#include <string>

#include "document/page_values.h"
#include "framework/property_pages.h"

class CQIIFloatGrid;
class FloatGridEvent;
class wxCommandEvent;
class wxSpinEvent;

class CPageLinearisation : public CPropertyPage, public LinearisationPageValues {
 public:
  static constexpr const char* kCaption = "Custom Curve";
  explicit CPageLinearisation(wxWindow* sheet);

  // The page takes no input while the view monitors; the source's radio (none
  // for a source above 7); the grid shows rows 1..pointCount of the table;
  // then the controls show the members.
  void UpdateControls() override;
  // The grid's cells of rows 1..pointCount into the table.
  void GridToTable();

 protected:
  void DoDataExchange(CDataExchange& dx) override;

 private:
  // A source radio was clicked: a scaled source also has its notice and goes
  // into the document at once, so the Scaling page opens its ranges.
  void OnSource(BYTE source);
  void OnDeltaposPoints(int step);
  void OnChangePoints(wxCommandEvent& event);
  void OnKillfocusPoints();
  void OnGridValueChanged(FloatGridEvent& event);
  void OnUploadTable();
  void OnDownloadTable();
  void OnLoadTable();
  void OnSaveTable();
  void OnClearTable();
  // The transfer buttons' check: idle, then the user's Yes.
  bool MayTransfer(const char* notIdle, const char* confirm);
  // Before a load or a clear refreshes the controls: the "Enabled" box into
  // its member, which no handler of its own keeps (the source radios have
  // theirs). The count and the path are the load's and the clear's to set.
  void TakeCurveSettings();
  // The path chosen in a curve file dialog; empty when cancelled.
  std::string ChooseCurveFile(const char* filterName, long style);

  CQIIFloatGrid* grid = nullptr;
  // pointCount as the edit last showed it.
  BYTE pointCountShown = 2;
};
