// The module's commands: the command register, trimming, fixing and
// resetting the analog outputs, the default calibration and configuration,
// and the output module's pass-through and DAC set points.
#include <wx/event.h>

#include <array>
#include <string_view>

#include "document/configuration_doc.h"
#include "pages/dialog_aom_dac_set.h"
#include "platform/ui/message_box.h"
#include "platform/wx/sound_player.h"
#include "resources/resource_ids.h"
#include "view/tep_configuration_view.h"

namespace {

constexpr std::string_view kBeforeSettingMode = "Must be idle before setting mode";
constexpr std::string_view kBeforeMonitoring = "Must be idle before monitoring";
constexpr std::string_view kCalibrationQuestion = "Please verify you wish to default the TEPs calibration settings";
constexpr std::string_view kConfigurationQuestion = "Please verify you wish to default the TEPs configuration";
constexpr std::string_view kIncorrectChannel = "Incorrect channel specified\r\nAO Channel not calibrated";

constexpr BYTE kPassThroughOn = 1;
constexpr BYTE kPassThroughOff = 0;
constexpr BYTE kResetTrim = 0;

// The output behind point 785 takes a whole VELD write request for its
// point 0x5500; the module passes the eight bytes on as they are.
constexpr BYTE kDacFrameLengthFlags = 0x87;  // LEN 7, write
constexpr BYTE kDacPointHigh = 0x55;
constexpr BYTE kDacPointLow = 0x00;
using DacFrame = std::array<BYTE, 8>;

DacFrame DacFrameOf(DWORD value) {
  DacFrame frame = {kDacFrameLengthFlags,
                    kDacPointHigh,
                    kDacPointLow,
                    static_cast<BYTE>(value >> 24),
                    static_cast<BYTE>(value >> 16),
                    static_cast<BYTE>(value >> 8),
                    static_cast<BYTE>(value),
                    0};
  BYTE sum = 0;
  for (std::size_t i = 0; i + 1 < frame.size(); ++i) sum = static_cast<BYTE>(sum + frame[i]);
  frame.back() = static_cast<BYTE>(0x100 - sum);
  return frame;
}

// The output's point of kind `k`; 0 for an output the module lacks.
WORD OutputPoint(short channel, WORD k) {
  if (channel < 1 || channel > 3) return 0;
  return tep::point::AnalogOutput(static_cast<unsigned>(channel), k);
}

}  // namespace

void CTEPConfigurationView::BindModuleCommands() {
  // No update handler: while busy each refuses by its own idle check.
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { OnDefaultCalibration(); }, res::ID_DEFAULT_CALIBRATION);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { OnDefaultConfiguration(); }, res::ID_DEFAULT_CONFIGURATION);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { OnAOMControl(); }, res::ID_AOM_CONTROL);
}

void CTEPConfigurationView::SetMode() {
  commandWritten = false;
  // The status reads show the document again: the pages go into it first.
  if (!BeginOperation(SettingMode, kBeforeSettingMode, std::nullopt, false, Entries::Taken)) return;
  const unsigned running = operation.Serial();
  WriteProgrammedDate();
  if (WasStopped()) return;
  programStatusText = "Setting Mode";
  UpdateData(false);
  Update();
  if (!StillRunning(running) || !QuickStatusReads()) return;
  HandOverPort();
  commandWritten = PointAccess([&](IVeld& veld) { return veld.WriteU8(tep::point::kCommand, modeCommand); });
  if (WasStopped()) return;
  EndOperation();
}

void CTEPConfigurationView::TrimAO() {
  if (!BeginOperation(TrimmingAO, kBeforeSettingMode)) return;
  const unsigned running = operation.Serial();
  HandOverPort();
  if (const WORD point = OutputPoint(aoChannel, tep::point::kAoTrim); point != 0) {
    PointAccess([&](IVeld& veld) { return veld.WriteFloat(point, trimValue); });
    if (WasStopped()) return;
  } else {
    ShowBox(kIncorrectChannel, "Error", MB_OK | MB_ICONEXCLAMATION);
    if (!StillRunning(running)) return;
  }
  EndOperation();
}

void CTEPConfigurationView::FixAO() {
  commandWritten = false;
  if (!BeginOperation(FixingAO, kBeforeSettingMode)) return;
  const unsigned running = operation.Serial();
  HandOverPort();
  if (aoChannel >= 1 && aoChannel <= 3) {
    // One point for every output: the command that follows names the output.
    commandWritten = PointAccess([&](IVeld& veld) { return veld.WriteFloat(tep::point::kFixCurrent, fixValue); });
    if (WasStopped()) return;
  } else {
    ShowBox(kIncorrectChannel, "Error", MB_OK | MB_ICONEXCLAMATION);
    if (!StillRunning(running)) return;
  }
  EndOperation();
}

void CTEPConfigurationView::ResetTrim() {
  if (!BeginOperation(ResettingTrim, kBeforeMonitoring, std::nullopt, false, Entries::Taken)) return;
  if (!QuickStatusReads()) return;
  programStatusText = "Resetting Trimming";
  UpdateData(false);
  Update();
  HandOverPort();
  if (const WORD point = OutputPoint(aoChannel, tep::point::kAoTrimReset); point != 0) {
    const bool reset = PointAccess([&](IVeld& veld) { return veld.WriteU8(point, kResetTrim); });
    if (WasStopped()) return;
    if (!reset && !ShowFailureBox("Failed to reset trimming")) return;
  }
  EndOperation();
}

void CTEPConfigurationView::OnDefaultCalibration() {
  SetDefaults(static_cast<BYTE>(tep::ModuleCommand::DefaultCalibration), kCalibrationQuestion);
}

void CTEPConfigurationView::OnDefaultConfiguration() {
  SetDefaults(static_cast<BYTE>(tep::ModuleCommand::DefaultConfiguration), kConfigurationQuestion);
}

void CTEPConfigurationView::SetDefaults(BYTE command, std::string_view question) {
  if (destroying) return;
  // The refusal before the question: a busy view keeps its document.
  if (operationState != Idle || !operation.MayBegin()) {
    platform::PlaySoundResource(platform::wx::kErrorSound);
    ShowBox(kBeforeSettingMode, "Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  SetBusy(true);
  int answer = 0;
  {
    const OperationTracker::StartingScope starting(operation);
    answer = ShowBox(question, "Confirm", MB_YESNO | MB_ICONQUESTION);
  }
  // SetMode runs its own frame; until then the view is idle again.
  SetBusy(false);
  if (answer != IDYES || destroying) return;
  document.InitDefaults();
  UpdateViewFromDocument();
  modeCommand = command;
  SetMode();
}

template <typename Access>
void CTEPConfigurationView::AomOperation(Access&& access) {
  if (!BeginOperation(kOtherOperation)) return;
  HandOverPort();
  PointAccess(access);
  if (WasStopped() || !TellFailure()) return;
  // The status, the bar and the LED stay as the write left them.
  operationState = Idle;
  SetBusy(false);
}

void CTEPConfigurationView::AOMControlOn() {
  AomOperation([](IVeld& veld) { return veld.WriteU8(tep::point::kOutputPassThrough, kPassThroughOn); });
}

void CTEPConfigurationView::AOMControlOff() {
  AomOperation([](IVeld& veld) { return veld.WriteU8(tep::point::kOutputPassThrough, kPassThroughOff); });
}

void CTEPConfigurationView::AOMSetDac() {
  const DacFrame dac = DacFrameOf(dacValue);
  AomOperation(
      [&](IVeld& veld) { return veld.WriteBytes(tep::point::kDacCommand, static_cast<BYTE>(dac.size()), dac.data()); });
}

void CTEPConfigurationView::OnAOMControl() {
  CDialogAOMDACSet dialog;
  dialog.view = this;
  dialog.DoModal();
}
