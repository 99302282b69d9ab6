/*
 * Shows and edits curve points as text in a wxGrid, while values_ keeps the floats for all
 * kMaxRowCount rows, shown or not. Public calls and FloatGridEvent count cells from 1; wxGrid and
 * values_ count from 0. A typed entry passes OnCellChanging, which vetoes what is no number, then
 * OnCellChanged, which stores it, rewrites the cell and sends the event. SetCell stores and shows
 * a value without sending that event.
 */
#include "framework/float_grid.h"

#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <system_error>

#include "framework/ddx.h"
#include "resources/strings.h"

wxDEFINE_EVENT(EVT_FLOAT_GRID_VALUE_CHANGED, FloatGridEvent);
wxIMPLEMENT_DYNAMIC_CLASS(CQIIFloatGrid, wxGrid);

namespace {

class FloatGridXmlHandler : public wxXmlResourceHandler {
 public:
  FloatGridXmlHandler() { AddWindowStyles(); }

  bool CanHandle(wxXmlNode* node) override { return IsOfClass(node, "CQIIFloatGrid"); }

  wxObject* DoCreateResource() override {
    // XRC may pass in an object that already exists; it is used if it is of this class. Otherwise
    // a new grid is made, and both get their window from Create, which also runs SetUp.
    auto* grid = m_instance != nullptr ? dynamic_cast<CQIIFloatGrid*>(m_instance) : nullptr;
    if (grid == nullptr) grid = new CQIIFloatGrid;
    grid->Create(m_parentAsWindow, GetID(), GetPosition(), GetSize(), GetStyle("style", wxWANTS_CHARS), GetName());
    SetupWindow(grid);
    return grid;
  }
};

bool IsCell(int row, int column) {
  return row >= 1 && row <= CQIIFloatGrid::kMaxRowCount && column >= 1 && column <= CQIIFloatGrid::kColumnCount;
}

}  // namespace

CQIIFloatGrid::CQIIFloatGrid(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                             const wxString& name) {
  Create(parent, id, pos, size, style, name);
}

bool CQIIFloatGrid::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                           const wxString& name) {
  // SetUp needs the window to exist and must run once only, since CreateGrid may be called just
  // once for a grid.
  if (!wxGrid::Create(parent, id, pos, size, style, name)) return false;
  SetUp();
  return true;
}

void CQIIFloatGrid::SetUp() {
  CreateGrid(0, kColumnCount);
  SetColLabelValue(0, "X");
  SetColLabelValue(1, "Y");
  SetRowLabelSize(GetTextExtent("0000").x + FromDIP(8));
  SetDefaultCellAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE);
  DisableDragRowSize();
  DisableDragColMove();
  Bind(wxEVT_GRID_CELL_CHANGING, &CQIIFloatGrid::OnCellChanging, this);
  Bind(wxEVT_GRID_CELL_CHANGED, &CQIIFloatGrid::OnCellChanged, this);
  Bind(wxEVT_SIZE, &CQIIFloatGrid::OnSize, this);
  FitColumns();
}

float CQIIFloatGrid::GetCell(int row, int column) const {
  if (!IsCell(row, column)) return 0.0f;
  return values_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

bool CQIIFloatGrid::SetCell(int row, int column, float value) {
  if (!IsCell(row, column)) return false;
  values_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] = value;
  // A hidden row changes only in values_; SetRowCount writes its text when the row appears.
  if (row <= GetNumberRows()) SetCellValue(row - 1, column - 1, FormatValue(value));
  return true;
}

void CQIIFloatGrid::SetRowCount(int count) {
  count = std::clamp(count, 0, kMaxRowCount);
  const int shown = GetNumberRows();
  if (count > shown) {
    AppendRows(count - shown);
    // Appended rows start out blank, so their text comes from values_. Going from 3 rows to 5
    // fills rows 3 and 4, counted from 0.
    for (int row = shown; row < count; ++row) {
      for (int column = 0; column < kColumnCount; ++column) {
        SetCellValue(row, column,
                     FormatValue(values_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]));
      }
    }
  } else if (count < shown) {
    // Removes only the shown rows; values_ keeps theirs for when the count grows again.
    DeleteRows(count, shown - count);
  }
  FitColumns();
}

std::string CQIIFloatGrid::FormatValue(float value) {
  // Wide enough for the largest float in fixed notation with six decimals.
  char text[64];
  // The longest result has a sign, 39 digits, a point and 6 decimals, 47 characters in all, so the
  // call cannot run out of room. It writes no terminating zero, hence the string built from two
  // pointers.
  const std::to_chars_result result =
      std::to_chars(std::begin(text), std::end(text), value, std::chars_format::fixed, 6);
  return std::string(text, result.ptr);
}

bool CQIIFloatGrid::ParseValue(const wxString& text, float& value) {
  std::string digits = text.utf8_string();
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!digits.empty() && blank(digits.back())) digits.pop_back();
  std::size_t start = 0;
  while (start < digits.size() && blank(digits[start])) ++start;
  // from_chars takes a minus sign but no plus sign.
  if (start + 1 < digits.size() && digits[start] == '+' && digits[start + 1] != '-') ++start;
  // "+5" has lost its plus by now, but "+-5" and a lone "+" keep theirs and are refused by
  // from_chars.
  const char* first = digits.data() + start;
  const char* last = digits.data() + digits.size();
  if (first == last) return false;
  float parsed = 0.0f;
  const std::from_chars_result result = std::from_chars(first, last, parsed, std::chars_format::general);
  // Each test stops a different text: "1e39" is out of a float's range, "1.5x" leaves characters
  // unread, and "inf" and "nan" are read but not finite. `value` is written only after all three
  // pass.
  if (result.ec != std::errc() || result.ptr != last || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

void CQIIFloatGrid::OnCellChanging(wxGridEvent& event) {
  float value = 0.0f;
  // While the change is pending, the event's string is the new text and the cell still holds the
  // old one.
  if (!ParseValue(event.GetString(), value)) {
    event.Veto();
    // Once the editor has closed, not from inside its closing.
    CallAfter([this] { ShowPrompt(*this, res::prompt::kParseReal); });
    return;
  }
  event.Skip();
}

void CQIIFloatGrid::OnCellChanged(wxGridEvent& event) {
  event.Skip();
  const int row = event.GetRow();
  const int column = event.GetCol();
  if (!IsCell(row + 1, column + 1)) return;
  float& stored = values_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  float value = 0.0f;
  // By now the cell holds the new text, and the event's string the old one, so the text is read
  // from the cell.
  if (!ParseValue(GetCellValue(row, column), value)) {
    SetCellValue(row, column, FormatValue(stored));
    return;
  }
  // Stored before the event goes out, so a handler that calls GetCell gets the new value. The cell
  // is rewritten in the common form, "1.5" becoming "1.500000".
  stored = value;
  SetCellValue(row, column, FormatValue(value));
  FloatGridEvent changed(GetId(), row + 1, column + 1, value);
  changed.SetEventObject(this);
  // Handled before this call returns, so the event can live on the stack. As a command event it
  // also travels up to the parent windows.
  ProcessWindowEvent(changed);
}

void CQIIFloatGrid::OnSize(wxSizeEvent& event) {
  event.Skip();
  FitColumns();
}

// The two columns share the width beside the row labels.
void CQIIFloatGrid::FitColumns() {
  const int width = GetClientSize().x - GetRowLabelSize();
  // Before the first layout the width can be zero or negative, which SetColSize would take as
  // hiding or auto-sizing the column.
  if (width <= 2 * kColumnCount) return;
  SetColSize(0, width / 2);
  // The second column takes the odd pixel: a width of 201 gives 100 and 101.
  SetColSize(1, width - width / 2);
}

void CQIIFloatGrid::AddXmlHandler() {
  static wxXmlResource* addedTo = nullptr;
  // Remembers the resource object, not just that a call was made, so a replaced global
  // wxXmlResource gets a handler of its own. The resource object owns the handler and deletes it.
  if (addedTo == wxXmlResource::Get()) return;
  addedTo = wxXmlResource::Get();
  addedTo->AddHandler(new FloatGridXmlHandler);
}
