// The Custom Curve page's grid of curve points: two columns of floats, x in
// column 1 and y in column 2, rows and columns counted from 1. The page sets
// the number of rows shown, reads and writes cells, and hears of each cell the
// user changes through EVT_FLOAT_GRID_VALUE_CHANGED.
//
// Numbers are shown as "%f" shows them (six decimals) and read with '.' as
// the decimal point, whatever the locale. Text that is not a finite number is
// refused with the framework's prompt "Enter a number." and the cell keeps
// its value.
//
// The grid keeps the values of rows that a smaller row count hides, so that a
// row shown again shows what it held. It has at most kMaxRowCount rows, the
// curve table's length, so no event names a row that the table lacks.
#pragma once

#include <wx/event.h>
#include <wx/grid.h>

#include <array>
#include <string>
#include <vector>

class FloatGridEvent;
wxDECLARE_EVENT(EVT_FLOAT_GRID_VALUE_CHANGED, FloatGridEvent);

// The user changed a cell: its row and column (from 1) and its new value.
class FloatGridEvent : public wxCommandEvent {
 public:
  FloatGridEvent(int id, int row, int column, float value)
      : wxCommandEvent(EVT_FLOAT_GRID_VALUE_CHANGED, id), row_(row), column_(column), value_(value) {}

  int GetRow() const { return row_; }
  int GetColumn() const { return column_; }
  float GetValue() const { return value_; }
  wxEvent* Clone() const override { return new FloatGridEvent(*this); }

 private:
  int row_;
  int column_;
  float value_;
};

class CQIIFloatGrid : public wxGrid {
 public:
  static constexpr int kColumnCount = 2;
  static constexpr int kMaxRowCount = 128;

  CQIIFloatGrid() = default;
  CQIIFloatGrid(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxWANTS_CHARS,
                const wxString& name = wxASCII_STR(wxGridNameStr));
  bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxWANTS_CHARS,
              const wxString& name = wxASCII_STR(wxGridNameStr));

  // The value of a cell; 0 for a cell outside rows 1..kMaxRowCount and
  // columns 1..2.
  float GetCell(int row, int column) const;
  // Sets a cell, shown at once when its row is; false (and nothing changes)
  // for a cell outside rows 1..kMaxRowCount and columns 1..2.
  bool SetCell(int row, int column, float value);
  // Shows rows 1..count, count limited to 0..kMaxRowCount.
  void SetRowCount(int count);
  int GetRowCount() const { return GetNumberRows(); }

  // Lets XRC make the grid from <object class="CQIIFloatGrid">; call it
  // before loading a template that holds one. Later calls do nothing.
  static void AddXmlHandler();

  // A value as the grid shows it ("%f" in the C locale), and the number a
  // cell's text stands for: false for text that is not one finite number.
  static std::string FormatValue(float value);
  static bool ParseValue(const wxString& text, float& value);

 private:
  void SetUp();
  void OnCellChanging(wxGridEvent& event);
  void OnCellChanged(wxGridEvent& event);
  void OnSize(wxSizeEvent& event);
  void FitColumns();

  std::vector<std::array<float, kColumnCount>> values_ =
      std::vector<std::array<float, kColumnCount>>(kMaxRowCount, {0.0f, 0.0f});

  wxDECLARE_DYNAMIC_CLASS(CQIIFloatGrid);
};
