// The view's short operations that send one group of settings to the module,
// or read one group back, at the moment a page's button asks for it; and the
// writes of the module's tag and identity. Each runs from start to end inside
// the handler that called it; a failed access does not stop it.
#include "view/tep_configuration_view.h"

#include <wx/event.h>

#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "document/configuration_doc.h"
#include "pages/dialog_tep_device_id.h"
#include "platform/ui/message_box.h"
#include "platform/wx/sound_player.h"
#include "resources/resource_ids.h"
#include "view/view_internal.h"

namespace {

constexpr std::string_view kBeforeMonitoring = "Must be idle before monitoring";
constexpr std::string_view kBeforeSettingMode = "Must be idle before setting mode";
constexpr std::string_view kTagQuestion = "Please verify you wish to set the TEPs tag";

constexpr int kNoProgress = -1;
constexpr BYTE kDisplayTestStart = 1;
constexpr BYTE kClearAllAlarms = 255;
constexpr int kClearAlarmsProgress = 20;

using Doc = CTEPConfigurationDoc;

// A document field and its point: a byte or a float.
struct FieldPoint {
  WORD point;
  BYTE Doc::* byteField;
  float Doc::* floatField;
};

constexpr FieldPoint Byte(WORD point, BYTE Doc::* field) { return {point, field, nullptr}; }
constexpr FieldPoint Float(WORD point, float Doc::* field) { return {point, nullptr, field}; }

bool Write(IVeld& veld, const Doc& doc, const FieldPoint& field) {
  if (field.byteField != nullptr) return veld.WriteU8(field.point, doc.*field.byteField);
  return veld.WriteFloat(field.point, doc.*field.floatField);
}

bool Read(IVeld& veld, Doc& doc, const FieldPoint& field) {
  if (field.byteField != nullptr) return veld.ReadU8(field.point, &(doc.*field.byteField));
  return ReadFiniteFloat(veld, field.point, doc.*field.floatField, FailedRead::TakesWhatTheLinkLeft).read;
}

template <std::size_t N>
bool WriteArray(IVeld& veld, WORD point, const std::array<BYTE, N>& bytes) {
  return veld.WriteBytes(point, static_cast<BYTE>(N), bytes.data());
}

// The text bytes of a label, tag or model number, without the NUL behind them.
template <std::size_t N>
bool WriteText(IVeld& veld, WORD point, const std::array<char, N>& text) {
  return veld.WriteBytes(point, static_cast<BYTE>(N - 1), reinterpret_cast<const BYTE*>(text.data()));
}

// The characters of a text field up to its first NUL, as an edit shows them.
template <std::size_t N>
std::string ShownText(const std::array<char, N>& text) {
  return std::string(text.data(), strnlen(text.data(), N - 1));
}

// `text` padded with blanks, or cut, to the field's characters; the NUL
// behind them stays.
template <std::size_t N>
void PaddedInto(const std::string& text, std::array<char, N>& field) {
  std::string padded = text;
  padded.resize(N - 1, ' ');
  std::memcpy(field.data(), padded.data(), N - 1);
}

struct AlarmPoint {
  FieldPoint field;
  int setProgress;
  int readProgress;
};

// clang-format off
constexpr AlarmPoint kAlarmPoints[] = {
    {Byte(tep::point::Alarm(1, tep::point::kAlarmMode), &Doc::alarm1Mode), 10, 10},
    {Byte(tep::point::Alarm(1, tep::point::kAlarmSource), &Doc::alarm1Source), 20, 20},
    {Float(tep::point::Alarm(1, tep::point::kAlarmTripPoint), &Doc::alarm1TripPoint), 30, 30},
    {Float(tep::point::Alarm(1, tep::point::kAlarmDeadband), &Doc::alarm1Deadband), 40, 40},
    {Byte(tep::point::Alarm(1, tep::point::kAlarmDelay), &Doc::alarm1Delay), 50, 50},
    {Byte(tep::point::Alarm(1, tep::point::kAlarmFaultMask), &Doc::alarm1FaultMask), 60, 55},
    {Byte(tep::point::Alarm(2, tep::point::kAlarmMode), &Doc::alarm2Mode), 65, 60},
    {Byte(tep::point::Alarm(2, tep::point::kAlarmSource), &Doc::alarm2Source), 70, 70},
    {Float(tep::point::Alarm(2, tep::point::kAlarmTripPoint), &Doc::alarm2TripPoint), 80, 80},
    {Float(tep::point::Alarm(2, tep::point::kAlarmDeadband), &Doc::alarm2Deadband), 90, 85},
    {Byte(tep::point::Alarm(2, tep::point::kAlarmDelay), &Doc::alarm2Delay), 95, 90},
    {Byte(tep::point::Alarm(2, tep::point::kAlarmFaultMask), &Doc::alarm2FaultMask), kNoProgress, 95},
};
// clang-format on

struct OutputPoint {
  FieldPoint field;
  int progress;
};
using OutputPoints = std::array<OutputPoint, 7>;

constexpr WORD Ao(unsigned output, WORD k) { return tep::point::AnalogOutput(output, k); }

// Output 3 writes its hold time before its fail mode, outputs 1 and 2 the
// other way round; output 1 sets no position after its high current.
// clang-format off
constexpr std::array<OutputPoints, 3> kOutputPoints = {{
    {{{Byte(Ao(1, tep::point::kAoSource), &Doc::ao1Source), 20},
      {Float(Ao(1, tep::point::kAoSourceLow), &Doc::ao1SourceLow), 40},
      {Float(Ao(1, tep::point::kAoSourceHigh), &Doc::ao1SourceHigh), 60},
      {Float(Ao(1, tep::point::kAoOutputLow), &Doc::ao1OutputLow), 80},
      {Float(Ao(1, tep::point::kAoOutputHigh), &Doc::ao1OutputHigh), kNoProgress},
      {Byte(Ao(1, tep::point::kAoFailMode), &Doc::ao1FailMode), 90},
      {Byte(Ao(1, tep::point::kAoHoldTime), &Doc::ao1HoldTime), 100}}},
    {{{Byte(Ao(2, tep::point::kAoSource), &Doc::ao2Source), 20},
      {Float(Ao(2, tep::point::kAoSourceLow), &Doc::ao2SourceLow), 40},
      {Float(Ao(2, tep::point::kAoSourceHigh), &Doc::ao2SourceHigh), 60},
      {Float(Ao(2, tep::point::kAoOutputLow), &Doc::ao2OutputLow), 80},
      {Float(Ao(2, tep::point::kAoOutputHigh), &Doc::ao2OutputHigh), 90},
      {Byte(Ao(2, tep::point::kAoFailMode), &Doc::ao2FailMode), 95},
      {Byte(Ao(2, tep::point::kAoHoldTime), &Doc::ao2HoldTime), 100}}},
    {{{Byte(Ao(3, tep::point::kAoSource), &Doc::ao3Source), 20},
      {Float(Ao(3, tep::point::kAoSourceLow), &Doc::ao3SourceLow), 40},
      {Float(Ao(3, tep::point::kAoSourceHigh), &Doc::ao3SourceHigh), 60},
      {Float(Ao(3, tep::point::kAoOutputLow), &Doc::ao3OutputLow), 80},
      {Float(Ao(3, tep::point::kAoOutputHigh), &Doc::ao3OutputHigh), 90},
      {Byte(Ao(3, tep::point::kAoHoldTime), &Doc::ao3HoldTime), 95},
      {Byte(Ao(3, tep::point::kAoFailMode), &Doc::ao3FailMode), 100}}},
}};
// clang-format on

constexpr std::array<int, 3> kOutputStates = {SettingAO1, SettingAO2, SettingAO3};
// Output 1 has the refusal of the operations the pages start; 2 and 3 the
// frame's own.
constexpr std::array<std::string_view, 3> kOutputRefusals = {kBeforeMonitoring, CTEPConfigurationView::kMustBeIdle,
                                                             CTEPConfigurationView::kMustBeIdle};

}  // namespace

void CTEPConfigurationView::BindQuickCommands() {
  // Their enabling while idle is the idle commands' update handler's.
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnQuickSetHart(); }, res::ID_QUICK_SET_HART);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnQuickSetDisplay(); }, res::ID_QUICK_SET_DISPLAY);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnQuickSetAlarms(); }, res::ID_QUICK_SET_ALARMS);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnQuickSetTag(); }, res::ID_QUICK_SET_TAG);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnSetTEPId(); }, res::ID_SET_TEP_ID);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnSetTEPId2(); }, res::ID_SET_TEP_ID_2);
}

void CTEPConfigurationView::OnQuickSetHart() { QuickSetHart(); }
void CTEPConfigurationView::OnQuickSetDisplay() { QuickSetDisplay(); }
void CTEPConfigurationView::OnQuickSetAlarms() { QuickSetAlarms(); }
void CTEPConfigurationView::OnSetTEPId2() { OnSetTEPId(); }

bool CTEPConfigurationView::QuickStatusReads() {
  const unsigned running = operation.Serial();
  // Another device goes on as a TEP; its box may have let a Stop in.
  if (!ReadStatusAnswered()) return false;
  ReadTEPInfo();
  return StillRunning(running);
}

void CTEPConfigurationView::QuickSetHart() {
  if (!BeginOperation(SettingHartComms, kBeforeMonitoring, std::nullopt, false, Entries::Taken)) return;
  using namespace tep::point;
  ReadHartDeviceInfo();
  if (WasStopped()) return;
  HandOverPort();
  const Doc& doc = document;
  // The retries before the mode.
  PointAccess([&](IVeld& veld) { return veld.WriteU8(kHartPollingAddress, doc.hartPollingAddress); });
  PointAccess([&](IVeld& veld) { return veld.WriteU8(kHartRetries, doc.hartRetries); });
  PointAccess([&](IVeld& veld) { return veld.WriteU8(kHartMode, doc.hartMode); });
  PointAccess([&](IVeld& veld) { return veld.WriteU8(kHartMasterFlags, doc.hartMasterFlags); });
  if (tep::HasListenModeAndStatusMasks(doc.firmwareRevision)) {
    PointAccess([&](IVeld& veld) { return WriteArray(veld, kListenSlaveAddress, doc.listenSlaveAddress); });
    PointAccess([&](IVeld& veld) { return veld.WriteU8(kListenTimeout, doc.listenTimeout); });
  }
  WriteProgrammedDate();
  if (WasStopped()) return;
  UpdateViewFromDocument();
  EndOperation(LedAtEnd::Kept);
}

void CTEPConfigurationView::QuickReadHart() {
  // The pages into the document first, as for every operation that shows
  // the document again: what the module does not report stays as typed.
  if (!BeginOperation(ReadingHartComms, kBeforeMonitoring, std::nullopt, false, Entries::Taken)) return;
  if (!QuickStatusReads()) return;
  using namespace tep::point;
  HandOverPort();
  Doc& doc = document;
  // The listen settings are not read back, whatever the revision.
  PointAccess([&](IVeld& veld) { return veld.ReadU8(kHartPollingAddress, &doc.hartPollingAddress); });
  PointAccess([&](IVeld& veld) { return veld.ReadU8(kHartRetries, &doc.hartRetries); });
  PointAccess([&](IVeld& veld) { return veld.ReadU8(kHartMode, &doc.hartMode); });
  PointAccess([&](IVeld& veld) { return veld.ReadU8(kHartMasterFlags, &doc.hartMasterFlags); });
  if (WasStopped()) return;
  UpdateViewFromDocument();
  EndOperation(LedAtEnd::Kept);
}

void CTEPConfigurationView::QuickSetDisplay() {
  if (!BeginOperation(kOtherOperation, kBeforeMonitoring, std::nullopt, false, Entries::Taken)) return;
  using namespace tep::point;
  HandOverPort();
  const Doc& doc = document;
  PointAccess([&](IVeld& veld) { return veld.WriteU8(kDisplaySources, doc.displaySources); });
  PointAccess([&](IVeld& veld) { return veld.WriteU8(kDecimalPlaces, doc.decimalPlaces); });
  PointAccess([&](IVeld& veld) { return WriteText(veld, kCustomLabel1, doc.customLabel1); });
  PointAccess([&](IVeld& veld) { return WriteText(veld, kCustomLabel2, doc.customLabel2); });
  PointAccess([&](IVeld& veld) { return veld.WriteU8(kDisplayFlags, doc.displayFlags); });
  WriteProgrammedDate();
  if (WasStopped()) return;
  UpdateViewFromDocument();
  EndOperation(LedAtEnd::Kept);
}

void CTEPConfigurationView::QuickSetCustomLabel() {
  if (!BeginOperation(kOtherOperation, kBeforeMonitoring, std::nullopt, false, Entries::Taken)) return;
  using namespace tep::point;
  HandOverPort();
  const Doc& doc = document;
  PointAccess([&](IVeld& veld) { return WriteText(veld, kCustomLabel1, doc.customLabel1); });
  PointAccess([&](IVeld& veld) { return veld.WriteU8(kDisplayFlags, doc.displayFlags); });
  WriteProgrammedDate();
  if (WasStopped()) return;
  UpdateViewFromDocument();
  EndOperation(LedAtEnd::Kept);
}

void CTEPConfigurationView::TestDisplay() {
  if (!BeginOperation(kOtherOperation, kBeforeMonitoring, std::nullopt, false, Entries::Taken)) return;
  HandOverPort();
  // A test, not a setting: no date stamp.
  PointAccess([](IVeld& veld) { return veld.WriteU8(tep::point::kDisplayTest, kDisplayTestStart); });
  if (WasStopped()) return;
  UpdateViewFromDocument();
  EndOperation(LedAtEnd::Kept);
}

void CTEPConfigurationView::QuickSetAlarms() {
  if (!BeginOperation(SettingAlarms, kBeforeSettingMode, std::nullopt, false, Entries::Taken)) return;
  if (!QuickStatusReads()) return;
  HandOverPort();
  const Doc& doc = document;
  for (const AlarmPoint& alarm : kAlarmPoints) {
    PointAccess([&](IVeld& veld) { return Write(veld, doc, alarm.field); });
    if (WasStopped()) return;
    if (alarm.setProgress != kNoProgress) SetProgress(alarm.setProgress);
  }
  // The status masks exist from 0x200 on, as the status reads found it.
  if (tep::HasListenModeAndStatusMasks(doc.firmwareRevision)) {
    using tep::point::Alarm;
    using tep::point::kAlarmStatusMask;
    PointAccess([&](IVeld& veld) { return WriteArray(veld, Alarm(1, kAlarmStatusMask), doc.alarm1StatusMask); });
    PointAccess([&](IVeld& veld) { return WriteArray(veld, Alarm(2, kAlarmStatusMask), doc.alarm2StatusMask); });
    if (WasStopped()) return;
  }
  SetProgress(100);
  WriteProgrammedDate();
  // The status reads have shown the pages the document already.
  EndOperation();
}

void CTEPConfigurationView::QuickReadAlarms() {
  if (!BeginOperation(SettingAlarms, kBeforeSettingMode, std::nullopt, false, Entries::Taken)) return;
  if (!QuickStatusReads()) return;
  HandOverPort();
  Doc& doc = document;
  for (const AlarmPoint& alarm : kAlarmPoints) {
    PointAccess([&](IVeld& veld) { return Read(veld, doc, alarm.field); });
    if (WasStopped()) return;
    SetProgress(alarm.readProgress);
  }
  // Both masks whatever the revision: a module before 0x200 refuses them.
  using tep::point::Alarm;
  using tep::point::kAlarmStatusMask;
  const auto readMask = [&](unsigned alarm, std::array<BYTE, 6>& mask) {
    return PointAccess([&](IVeld& veld) {
      return veld.ReadBytesExact(Alarm(alarm, kAlarmStatusMask), static_cast<BYTE>(mask.size()), mask.data());
    });
  };
  readMask(1, doc.alarm1StatusMask);
  if (WasStopped()) return;
  SetProgress(100);
  readMask(2, doc.alarm2StatusMask);
  if (WasStopped()) return;
  UpdateViewFromDocument();
  EndOperation();
}

void CTEPConfigurationView::ClearAlarms() {
  if (!BeginOperation(ClearingAlarms, kBeforeMonitoring, std::nullopt, false, Entries::Taken)) return;
  HandOverPort();
  PointAccess([](IVeld& veld) { return veld.WriteU8(tep::point::kClearAlarms, kClearAllAlarms); });
  if (WasStopped()) return;
  SetProgress(kClearAlarmsProgress);
  EndOperation();
}

void CTEPConfigurationView::SetCurveSource() {
  if (!BeginOperation(SettingLinearSource, kBeforeSettingMode, std::nullopt, false, Entries::Taken)) return;
  if (!QuickStatusReads()) return;
  HandOverPort();
  PointAccess([this](IVeld& veld) { return veld.WriteU8(tep::point::kCurveControl, document.curveControl); });
  if (WasStopped()) return;
  WriteProgrammedDate();
  EndOperation();
}

void CTEPConfigurationView::QuickSetAO1() { QuickSetAnalogOutput(1); }
void CTEPConfigurationView::QuickSetAO2() { QuickSetAnalogOutput(2); }
void CTEPConfigurationView::QuickSetAO3() { QuickSetAnalogOutput(3); }

void CTEPConfigurationView::QuickSetAnalogOutput(unsigned output) {
  const std::size_t index = output - 1;
  const int state = kOutputStates[index];
  if (!BeginOperation(state, kOutputRefusals[index], std::nullopt, false, Entries::Taken)) return;
  if (!QuickStatusReads()) return;
  // Back from the status reads' texts.
  programStatusText = *ProgramStatusText(state);
  UpdateData(false);
  Update();
  HandOverPort();
  const Doc& doc = document;
  for (const OutputPoint& row : kOutputPoints[index]) {
    PointAccess([&](IVeld& veld) { return Write(veld, doc, row.field); });
    if (WasStopped()) return;
    if (row.progress != kNoProgress) SetProgress(row.progress);
  }
  // The status reads have shown the pages the document already.
  EndOperation();
}

void CTEPConfigurationView::OnQuickSetTag() {
  // The refresh comes after the question: No leaves even the document as it
  // was.
  if (!BeginOperation(SettingTag, kMustBeIdle, kTagQuestion, false, Entries::Taken)) return;
  commsStatusText.clear();
  UpdateData(false);
  Update();
  HandOverPort();
  PointAccess([this](IVeld& veld) { return WriteText(veld, tep::point::kTag, document.tag); });
  if (WasStopped()) return;
  UpdateViewFromDocument();
  EndOperation();
}

void CTEPConfigurationView::OnSetTEPId() {
  // The frame's start with the identity dialog in place of a question; the
  // dialog's values replace the tag, so the tag's edit is not taken.
  if (destroying) return;
  if (operationState != Idle || !operation.MayBegin()) {
    platform::PlaySoundResource(platform::wx::kErrorSound);
    ShowBox(kMustBeIdle, "Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  SetBusy(true);
  Doc& doc = document;
  CDialogTEPDeviceID dialog;
  dialog.deviceId = static_cast<int>(doc.deviceId);
  dialog.tag = ShownText(doc.tag);
  dialog.hwRevisionMajor = static_cast<short>(doc.hardwareRevision >> 8);
  dialog.hwRevisionMinor = static_cast<short>(doc.hardwareRevision & 0xFF);
  dialog.modelNumber = ShownText(doc.modelNumber);
  dialog.alarmOption = modelByte >> 4;
  dialog.outputOption = modelByte & 0x0F;
  {
    const OperationTracker::StartingScope starting(operation);
    dialog.DoModal();
  }
  if (dialog.accepted == 0 || destroying) {
    SetBusy(false);
    return;
  }
  // The pages show the document again at the end: theirs go into it first,
  // then the dialog's values replace the identity and the tag.
  if (!TakeEntries(Entries::Taken)) return;

  // Into the document and the view before any write, whatever the module
  // then takes.
  doc.deviceId = static_cast<DWORD>(dialog.deviceId);
  PaddedInto(dialog.tag, doc.tag);
  doc.hardwareRevision = static_cast<WORD>(dialog.hwRevisionMajor * 256 + dialog.hwRevisionMinor);
  PaddedInto(dialog.modelNumber, doc.modelNumber);
  modelByte = static_cast<BYTE>((dialog.outputOption & 0x0F) + (dialog.alarmOption & 0x0F) * 16);

  operation.Begin();
  failures = {};
  operationState = WritingId;
  programStatusText = *ProgramStatusText(WritingId);
  commsStatusText.clear();
  UpdateData(false);
  Update();
  HandOverPort();
  using namespace tep::point;
  const auto transferStart = static_cast<BYTE>(tep::ModuleCommand::ConfigurationWrite);
  const auto transferEnd = static_cast<BYTE>(tep::ModuleCommand::Normal);
  // Every write is tried, whatever the earlier ones gave.
  bool ok = PointAccess([&](IVeld& veld) { return veld.WriteU8(kCommand, transferStart); });
  ok = PointAccess([&](IVeld& veld) { return veld.WriteU24(kDeviceId, doc.deviceId); }) && ok;
  if (WasStopped()) return;
  SetProgress(20);
  ok = PointAccess([&](IVeld& veld) { return WriteText(veld, kTag, doc.tag); }) && ok;
  if (WasStopped()) return;
  SetProgress(40);
  ok = PointAccess([&](IVeld& veld) { return veld.WriteU16(kHardwareRevision, doc.hardwareRevision); }) && ok;
  if (WasStopped()) return;
  SetProgress(60);
  ok = PointAccess([&](IVeld& veld) { return WriteText(veld, kModelNumber, doc.modelNumber); }) && ok;
  if (WasStopped()) return;
  SetProgress(80);
  ok = PointAccess([&](IVeld& veld) { return veld.WriteU8(kModelByte, modelByte); }) && ok;
  if (WasStopped()) return;
  SetProgress(90);
  ok = PointAccess([&](IVeld& veld) { return veld.WriteU8(kCommand, transferEnd); }) && ok;
  if (WasStopped()) return;
  if (!ok && !ShowFailureBox("Failed to write TEP ID")) return;
  // Shows the new identity and the pages of the new model byte.
  UpdateViewFromDocument();
  EndOperation();
}
