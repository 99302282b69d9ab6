#include "pages/page_linearisation.h"

#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstddef>

#include "document/curve_file.h"
#include "framework/float_grid.h"
#include "platform/ui/message_box.h"
#include "platform/wx/spin_stepper.h"
#include "resources/resource_ids.h"
#include "document/operation_state.h"

namespace {

// The template holds the grid, whose XRC handler must be there first.
wxWindow* WithGridHandler(wxWindow* sheet) {
  CQIIFloatGrid::AddXmlHandler();
  return sheet;
}

constexpr int kFirstSourceRadio = res::IDC_CURVE_SOURCE_PV;
constexpr int kLastSourceRadio = res::IDC_CURVE_SOURCE_SCALED_QV;
constexpr int kXColumn = 1;
constexpr int kYColumn = 2;

}  // namespace

CPageLinearisation::CPageLinearisation(wxWindow* sheet)
    : CPropertyPage(WithGridHandler(sheet), "IDD_PAGE_CUSTOM_CURVE", kCaption),
      grid(&Item<CQIIFloatGrid>(res::IDC_CURVE_GRID)) {
  for (int radio = kFirstSourceRadio; radio <= kLastSourceRadio; ++radio) {
    const auto source = static_cast<BYTE>(radio - kFirstSourceRadio);
    Item<wxRadioButton>(radio).Bind(wxEVT_RADIOBUTTON, [this, source](wxCommandEvent&) { OnSource(source); });
  }
  Item<wxTextCtrl>(res::IDC_POINT_COUNT).Bind(wxEVT_TEXT, &CPageLinearisation::OnChangePoints, this);

  platform::wx::BindStepper(Item<wxSpinButton>(res::IDC_POINT_COUNT_SPIN), [this](int step) { OnDeltaposPoints(step); });

  grid->Bind(EVT_FLOAT_GRID_VALUE_CHANGED, &CPageLinearisation::OnGridValueChanged, this);
}

void CPageLinearisation::UpdateControls() {
  const int state = Host().PageOperationState();
  Enable(state != MonitoringHart && state != MonitoringVariables);
  CheckRadioButton(kFirstSourceRadio, kLastSourceRadio, kFirstSourceRadio + (curveSource & 0x7F));

  // A count from a file, the module or the edit may exceed the table.
  const std::size_t rows = tep::CurveRowsInUse(pointCount);
  grid->SetRowCount(static_cast<int>(rows));
  for (std::size_t row = 0; row < rows; ++row) {
    grid->SetCell(static_cast<int>(row) + 1, kXColumn, table[row].x);
    grid->SetCell(static_cast<int>(row) + 1, kYColumn, table[row].y);
  }
  UpdateData(false);
}

void CPageLinearisation::GridToTable() {
  const std::size_t rows = tep::CurveRowsInUse(pointCount);
  for (std::size_t row = 0; row < rows; ++row) {
    table[row].x = grid->GetCell(static_cast<int>(row) + 1, kXColumn);
    table[row].y = grid->GetCell(static_cast<int>(row) + 1, kYColumn);
  }
}

void CPageLinearisation::DoDataExchange(CDataExchange& dx) {
  DDX_Text(dx, res::IDC_CURVE_VALUE, curveValueText);
  DDX_Text(dx, res::IDC_POINT_COUNT, pointCount);
  if (!dx.m_bSaveAndValidate) pointCountShown = pointCount;
  DDX_Text(dx, res::IDC_TABLE_FILE_PATH, tableFilePath);
  DDX_Check(dx, res::IDC_CURVE_ENABLED, curveEnabled);
}

void CPageLinearisation::OnSource(BYTE source) {
  curveSource = source;
  // A plain variable waits for the next copy into the document.
  if (NoticeIfScaled(source)) Host().PageUpdateDocumentFromView();
}

void CPageLinearisation::OnDeltaposPoints(int step) {
  pointCount = static_cast<BYTE>(std::clamp(pointCount + step, int{kMinCurvePoints}, int{kMaxCurvePoints}));
  grid->SetRowCount(pointCount);
  UpdateData(false);
}

void CPageLinearisation::OnChangePoints(wxCommandEvent&) {
  // Every change of the text reaches pointCount; the grid follows only a
  // count it can show. A text the exchange refuses leaves the count the edit
  // last showed, not what the keys before it made of it: 500 refused after
  // 5 and 50 must not leave 50.
  if (!UpdateData(true)) pointCount = pointCountShown;
  if (pointCount >= kMinCurvePoints && pointCount <= kMaxCurvePoints) grid->SetRowCount(pointCount);
}

void CPageLinearisation::OnGridValueChanged(FloatGridEvent& event) {
  const int row = event.GetRow();
  if (row < 1 || row > static_cast<int>(table.size())) return;
  CurvePoint& point = table[static_cast<std::size_t>(row - 1)];
  (event.GetColumn() == kXColumn ? point.x : point.y) = event.GetValue();
}
