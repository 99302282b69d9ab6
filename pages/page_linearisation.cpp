#include "pages/page_linearisation.h"

#include <wx/filedlg.h>
#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <system_error>

#include "document/curve_file.h"
#include "document/data_folders.h"
#include "document/operation_state.h"
#include "framework/float_grid.h"
#include "framework/focus_checks.h"
#include "platform/ui/message_box.h"
#include "platform/wx/file_chooser.h"
#include "platform/wx/sound_player.h"
#include "platform/wx/spin_stepper.h"
#include "resources/resource_ids.h"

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

// The curves' folder; the program never makes it.
std::filesystem::path CurveFolder() { return DataFolder() / "Custom Curves"; }

void FileBox(wxWindow* owner, const char* text) { MessageBoxA(owner, text, "ERROR", MB_OK | MB_ICONEXCLAMATION); }

}  // namespace

CPageLinearisation::CPageLinearisation(wxWindow* sheet)
    : CPropertyPage(WithGridHandler(sheet), "IDD_PAGE_CUSTOM_CURVE", kCaption),
      grid(&Item<CQIIFloatGrid>(res::IDC_CURVE_GRID)) {
  for (int radio = kFirstSourceRadio; radio <= kLastSourceRadio; ++radio) {
    const auto source = static_cast<BYTE>(radio - kFirstSourceRadio);
    Item<wxRadioButton>(radio).Bind(wxEVT_RADIOBUTTON, [this, source](wxCommandEvent&) { OnSource(source); });
  }
  Item<wxTextCtrl>(res::IDC_POINT_COUNT).Bind(wxEVT_TEXT, &CPageLinearisation::OnChangePoints, this);

  BindFocusLossCheck(Item<wxWindow>(res::IDC_POINT_COUNT), [this] { OnKillfocusPoints(); });
  platform::wx::BindStepper(Item<wxSpinButton>(res::IDC_POINT_COUNT_SPIN), [this](int step) { OnDeltaposPoints(step); });

  // The view's operations check for idle again and take the page themselves.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Host().SetCurveSource(); }, res::IDC_CURVE_QUICK_SET);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Host().MonitorVariables(); }, res::IDC_CURVE_MONITOR);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnUploadTable(); }, res::IDC_UPLOAD_TABLE);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDownloadTable(); }, res::IDC_DOWNLOAD_TABLE);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnLoadTable(); }, res::IDC_LOAD_TABLE);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSaveTable(); }, res::IDC_SAVE_TABLE);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnClearTable(); }, res::IDC_CLEAR_TABLE);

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

void CPageLinearisation::OnKillfocusPoints() {
  // A text the exchange refuses keeps the count it had.
  UpdateData(true);
  pointCount = std::clamp(pointCount, kMinCurvePoints, kMaxCurvePoints);
  grid->SetRowCount(pointCount);
  UpdateData(false);
}

void CPageLinearisation::OnGridValueChanged(FloatGridEvent& event) {
  // Only a row the page shows: the others keep what the document gave them.
  const int row = event.GetRow();
  if (row < 1 || row > static_cast<int>(tep::CurveRowsInUse(pointCount))) return;
  CurvePoint& point = table[static_cast<std::size_t>(row - 1)];
  (event.GetColumn() == kXColumn ? point.x : point.y) = event.GetValue();
}

bool CPageLinearisation::MayTransfer(const char* notIdle, const char* confirm) {
  if (Host().PageOperationState() != Idle) {
    platform::PlaySoundResource(platform::wx::kErrorSound);
    MessageBoxA(this, notIdle, "Warning", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  return MessageBoxA(this, confirm, "Confirm", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void CPageLinearisation::OnUploadTable() {
  if (!MayTransfer("Must be idle before uploading table", "Please confirm you want to upload the table")) return;
  Host().UploadCurve();
}

void CPageLinearisation::OnDownloadTable() {
  if (!MayTransfer("Must be idle before downloading table", "Please confirm you want to download the table")) return;
  // The table must hold what the grid shows.
  GridToTable();
  Host().DownloadCurve();
}

std::string CPageLinearisation::ChooseCurveFile(const char* filterName, long style) {
  return platform::wx::ChooseFile(this, {style, CurveFolder(), "", filterName, "csv"});
}

void CPageLinearisation::TakeCurveSettings() {
  ::UpdateData(*this, true, [this](CDataExchange& dx) { DDX_Check(dx, res::IDC_CURVE_ENABLED, curveEnabled); });
}

void CPageLinearisation::OnLoadTable() {
  const std::string path = ChooseCurveFile("Comma Separated Values (*.CSV)", wxFD_OPEN);
  if (path.empty()) return;
  TakeCurveSettings();
  tableFilePath = path;
  switch (tep::LoadCurveFile(path, table, pointCount)) {
    case tep::CurveLoadResult::CannotOpen:
      // The path edit shows the new path at the page's next refresh.
      FileBox(this, "Unable to open file");
      return;
    case tep::CurveLoadResult::ReadError:
      // The points read before the error stay, with their number as the count.
      FileBox(this, "Error reading file");
      break;
    case tep::CurveLoadResult::Loaded:
      break;
  }
  UpdateControls();
}

void CPageLinearisation::OnSaveTable() {
  const std::string path = ChooseCurveFile("Custom curve files (*.CSV)", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  if (path.empty()) return;
  tableFilePath = path;
  // The page's own text, not its tab's.
  SetLabel(wxString::FromUTF8("Custom Table - " + std::filesystem::path(path).stem().string()));
  GridToTable();
  // The controls are not refreshed: the path edit shows the new path later.
  // A failed save leaves the old file as it was, and says which file.
  if (const auto failure = tep::SaveCurveFile(path, table, tep::CurveRowsInUse(pointCount))) {
    FileBox(this, failure->c_str());
  }
}

void CPageLinearisation::OnClearTable() {
  if (MessageBoxA(this, "Please confirm you want to do this?", "Clear custom curve table",
                  MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
    return;
  }
  TakeCurveSettings();
  table.fill(CurvePoint{0.0f, 0.0f});
  table[1] = CurvePoint{100.0f, 100.0f};
  pointCount = kMinCurvePoints;
  tableFilePath.clear();
  UpdateControls();
}
