// The custom curve's table to the module and back, one row per tick of the
// view's timer, framed by the command register.
#include <algorithm>
#include <string_view>

#include "document/configuration_doc.h"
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
constexpr float kCurveLimit = 99999.0f;

constexpr std::string_view kDownloadRefusal = "Must be idle before downloading table";
constexpr std::string_view kUploadRefusal = "Must be idle before uploading table";
constexpr std::string_view kBadCurve =
    "The custom curve is 'bad', re-edit the curve before downloading\n"
    "   X - values must increment,\n"
    "   X and Y - values must be within the range -99999 to 99999";
constexpr std::string_view kBeyondTable = "Error trying to write point beyond table";

bool WithinCurveLimits(float value) { return value >= -kCurveLimit && value <= kCurveLimit; }

}  // namespace

BYTE CTEPConfigurationView::CurveRowsInUse() const {
  // A module, a file or an edit may give more rows than the table holds.
  return std::min(document.curvePointCount, kMaxCurvePoints);
}

int CTEPConfigurationView::ValidateCustomCurve() const {
  const BYTE rows = CurveRowsInUse();
  // A failed load can leave fewer rows than a curve needs.
  bool bad = rows < kMinCurvePoints;
  const auto& table = linearisationPage->table;
  for (std::size_t row = 0; row < rows; ++row) {
    if (!WithinCurveLimits(table[row].x) || !WithinCurveLimits(table[row].y)) bad = true;
    if (row > 0 && !(table[row].x > table[row - 1].x)) bad = true;
  }
  return bad ? -1 : 0;
}

void CTEPConfigurationView::DownloadCurve() {
  // The page's table, count and curve settings go into the document first;
  // a refused entry ends the download before any write.
  if (!BeginOperation(DownloadingTable, kDownloadRefusal, std::nullopt, false, Entries::Taken)) return;
  const unsigned running = operation.Serial();
  SetProgress(0);
  if (ValidateCustomCurve() != 0) {
    ShowBox(kBadCurve, "Error", MB_OK | MB_ICONEXCLAMATION);
    if (!StillRunning(running)) return;
    EndKeepingIndicator();
    return;
  }
  if (!QuickStatusReads()) return;
  HandOverPort();
  WriteCommandRegister(tep::ModuleCommand::ConfigurationWrite);
  if (!StillRunning(running)) return;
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
    EndTransferWithFailure(failure, running);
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
    platform::PlaySoundResource(platform::wx::kErrorSound);
    ShowBox("Table upload failure!", "Error", MB_OK | MB_ICONEXCLAMATION);
    if (!StillRunning(running)) return;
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
  CurvePoint& point = document.curveTable[row];
  ok = PointAccess([&](IVeld& veld) { return ReadFiniteFloat(veld, tep::point::kCurveX, point.x); }) && ok;
  ok = PointAccess([&](IVeld& veld) { return ReadFiniteFloat(veld, tep::point::kCurveY, point.y); }) && ok;
  ++curveRow;
  return ok;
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
