// The custom curve's table to the module and back, one row per tick of the
// view's timer, framed by the command register.
#include <algorithm>
#include <string_view>

#include "document/configuration_doc.h"
#include "document/validation.h"
#include "pages/page_linearisation.h"
#include "platform/ui/message_box.h"
#include "platform/wx/sound_player.h"
#include "view/tep_configuration_view.h"
#include "view/view_internal.h"

namespace {

constexpr int kTableFirstTick = 600;
constexpr int kTableTick = 500;
// The module stores or selects a row before it answers.
constexpr WORD kRowResponseDelay = 100;
constexpr WORD kValueResponseDelay = 20;

constexpr std::string_view kDownloadRefusal = "Must be idle before downloading table";
constexpr std::string_view kUploadRefusal = "Must be idle before uploading table";
constexpr std::string_view kBeyondTable = "Error trying to write point beyond table";

}  // namespace

BYTE CTEPConfigurationView::CurveRowsInUse() const {
  // A module, a file or an edit may give more rows than the table holds.
  return std::min(document.curvePointCount, kMaxCurvePoints);
}

CurveFault CTEPConfigurationView::CustomCurveFault() const {
  return CheckCustomCurve(linearisationPage->table, CurveRowsInUse());
}

int CTEPConfigurationView::ValidateCustomCurve() const { return CustomCurveFault() == CurveFault::None ? 0 : -1; }

void CTEPConfigurationView::DownloadCurve() {
  // While the view is still idle, the page's table, count and curve settings
  // go into the document and the curve is checked: a refused entry or a bad
  // curve ends the download before it begins. Busy, the view refuses below.
  if (!destroying && operationState == Idle && operation.MayBegin()) {
    if (!TakeEntries(Entries::Taken)) return;
    SetProgress(0);
    if (ValidateCustomCurve() != 0) {
      ShowBox(CurveFaultText(CustomCurveFault()), "Error", MB_OK | MB_ICONEXCLAMATION);
      return;
    }
  }
  if (!BeginOperation(DownloadingTable, kDownloadRefusal)) return;
  const unsigned running = operation.Serial();
  if (!QuickStatusReads()) return;
  HandOverPort();
  WriteCommandRegister(tep::ModuleCommand::ConfigurationWrite);
  if (!StillRunning(running)) return;
  // Back from the status reads' texts.
  programStatusText = *ProgramStatusText(DownloadingTable);
  UpdateData(false);
  curveRow = 0;
  ArmTimer(kTableFirstTick);
}

bool CTEPConfigurationView::WriteCurvePoint() {
  if (curveRow > CurveRowsInUse() || static_cast<std::size_t>(curveRow) >= kCurveTableRows) {
    ShowBox(kBeyondTable, "Error", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  HandOverPort();
  const CurvePoint point = document.curveTable[curveRow];
  // A failed write does not keep the others from being tried.
  bool ok = PointAccess([&](IVeld& veld) { return veld.WriteFloat(tep::point::kCurveX, point.x); });
  ok = PointAccess([&](IVeld& veld) { return veld.WriteFloat(tep::point::kCurveY, point.y); }) && ok;
  link.SetResponseDelay(kRowResponseDelay);
  const BYTE row = curveRow;
  ok = PointAccess([&](IVeld& veld) { return veld.WriteU8(tep::point::kCurveStoreRow, row); }) && ok;
  ++curveRow;
  link.SetResponseDelay(kValueResponseDelay);
  return ok;
}

bool CTEPConfigurationView::CurveRowStep(bool (CTEPConfigurationView::*transferRow)(), std::string_view failure,
                                         unsigned running) {
  const BYTE rows = CurveRowsInUse();
  if (curveRow >= rows) return false;
  const bool ok = (this->*transferRow)();
  if (!StillRunning(running)) return true;
  if (!ok) {
    // The command register stays at ConfigurationWrite.
    EndTransferWithFailure(failure);
    return true;
  }
  SetProgress(curveRow * 100 / rows);
  ArmTimer(kTableTick);
  return true;
}

void CTEPConfigurationView::DownloadCurveStep() {
  const unsigned running = operation.Serial();
  // A failed row leaves the count and the curve control unwritten.
  if (CurveRowStep(&CTEPConfigurationView::WriteCurvePoint, "Table download failure!", running)) return;
  const BYTE rows = CurveRowsInUse();
  HandOverPort();
  WriteCommandRegister(tep::ModuleCommand::Normal);
  if (!StillRunning(running)) return;
  PointAccess([&](IVeld& veld) { return veld.WriteU8(tep::point::kCurvePointCount, rows); });
  if (!StillRunning(running)) return;
  const BYTE control = document.curveControl;
  PointAccess([&](IVeld& veld) { return veld.WriteU8(tep::point::kCurveControl, control); });
  if (!StillRunning(running)) return;
  // A failed closing write shows in the LED alone.
  platform::PlaySoundResource(platform::wx::kSuccessSound);
  EndKeepingIndicator();
}

void CTEPConfigurationView::UploadCurve() {
  // The pages into the document first: the upload replaces the curve, and
  // what else they hold stays as typed when the pages show the document.
  if (!BeginOperation(UploadingTable, kUploadRefusal, std::nullopt, false, Entries::Taken)) return;
  const unsigned running = operation.Serial();
  if (!QuickStatusReads()) return;
  HandOverPort();
  WriteCommandRegister(tep::ModuleCommand::ConfigurationWrite);
  if (!StillRunning(running)) return;
  BYTE count = 0;
  BYTE control = 0;
  const bool countRead = PointAccess([&](IVeld& veld) { return veld.ReadU8(tep::point::kCurvePointCount, &count); });
  if (!StillRunning(running)) return;
  const bool controlRead =
      countRead && PointAccess([&](IVeld& veld) { return veld.ReadU8(tep::point::kCurveControl, &control); });
  if (!StillRunning(running)) return;
  if (!countRead || !controlRead) {
    // Without the count the rows cannot be read: the document keeps its
    // curve, and the module is told the transfer is over.
    if (!ShowFailureBox("Table upload failure!")) return;
    HandOverPort();
    WriteCommandRegister(tep::ModuleCommand::Normal);
    if (!StillRunning(running)) return;
    EndKeepingIndicator();
    return;
  }
  // No more rows than the table holds.
  document.curvePointCount = std::min(count, kMaxCurvePoints);
  document.curveControl = control;
  curveRow = 0;
  programStatusText = *ProgramStatusText(UploadingTable);
  UpdateData(false);
  SetProgress(0);
  ArmTimer(kTableFirstTick);
}

bool CTEPConfigurationView::ReadCurvePoint() {
  if (curveRow > CurveRowsInUse() || static_cast<std::size_t>(curveRow) >= kCurveTableRows) {
    ShowBox(kBeyondTable, "Error", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  HandOverPort();
  link.SetResponseDelay(kRowResponseDelay);
  const BYTE row = curveRow;
  bool ok = PointAccess([&](IVeld& veld) { return veld.WriteU8(tep::point::kCurveSelectRow, row); });
  link.SetResponseDelay(kValueResponseDelay);
  CurvePoint point = document.curveTable[row];
  // A value that is no number fails the row as a failed read does, and the
  // row keeps both its values: no row holds a half the module never had.
  bool numbers = true;
  const auto readValue = [&](WORD valuePoint, float& value) {
    return PointAccess([&](IVeld& veld) {
      const FloatRead read = ReadFiniteFloat(veld, valuePoint, value, FailedRead::TakesWhatTheLinkLeft);
      numbers = numbers && read.taken;
      return read.read;
    });
  };
  ok = readValue(tep::point::kCurveX, point.x) && ok;
  ok = readValue(tep::point::kCurveY, point.y) && ok;
  if (numbers) document.curveTable[row] = point;
  ++curveRow;
  return ok && numbers;
}

void CTEPConfigurationView::UploadCurveStep() {
  const unsigned running = operation.Serial();
  if (CurveRowStep(&CTEPConfigurationView::ReadCurvePoint, "Table upload failure!", running)) return;
  HandOverPort();
  WriteCommandRegister(tep::ModuleCommand::Normal);
  if (!StillRunning(running)) return;
  platform::PlaySoundResource(platform::wx::kSuccessSound);
  operationState = Idle;
  programStatusText = *ProgramStatusText(Idle);
  SetProgress(0);
  // The uploaded rows, count and curve settings into the pages.
  UpdateViewFromDocument();
  UpdateData(false);
  SetBusy(false);
}
