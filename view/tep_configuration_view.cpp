#include "view/tep_configuration_view.h"

#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/notebook.h>
#include <wx/printdlg.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <ctime>
#include <stdexcept>

#include "document/configuration_doc.h"
#include "document/globals.h"
#include "device/transfer_lists.h"
#include "framework/comms_indicator.h"
#include "pages/configuration_pages.h"
#include "pages/dialog_quillon_ind.h"
#include "pages/init_dlg.h"
#include "platform/pump/message_pump.h"
#include "platform/ui/message_box.h"
#include "platform/wx/default_application.h"
#include "platform/wx/sound_player.h"
#include "platform/wx/wx_text.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"
#include "resources/strings.h"
#include "document/document_texts.h"
#include "document/page_exchange.h"
#include "document/validation.h"

namespace {

constexpr std::size_t kTagCharacters = 8;
constexpr int kStartUpDelay = 1000;
constexpr std::uint32_t kDestroyPump = 1000;

// The link's settings from the view's creation on.
constexpr DWORD kBaud = 19200;
constexpr WORD kResponseDelay = 20;
constexpr BYTE kRetries = 3;

// The identity reads ask for 10 ms; veld_com makes it 20.
constexpr WORD kIdentityResponseDelay = 10;

// The timer chain of the transfers: the first point 600 ms after the start,
// each further one 25 ms after the last.
constexpr int kTransferFirstTick = 600;
constexpr int kTransferTick = 25;

constexpr std::string_view kUploadRefusal = "Must be idle before uploading";
constexpr std::string_view kUploadQuestion = "Please verify you wish to upload the TEPs configuration";
constexpr std::string_view kDownloadRefusal = "Must be idle before downloading";
constexpr std::string_view kDownloadQuestion = "Please verify you wish to download\rthe configuration to the TEP";

// Enabled only while no operation runs.
constexpr int kIdleOnlyCommands[] = {
    res::ID_TRANSFER_UPLOAD, res::ID_TRANSFER_DOWNLOAD, res::ID_UPLOAD, res::ID_DOWNLOAD,
    res::ID_MONITORING_MONITOR, res::ID_MONITOR, res::ID_MONITOR_HART_2, res::ID_QUICK_SET_HART,
    res::ID_QUICK_SET_DISPLAY, res::ID_QUICK_SET_TAG, res::ID_QUICK_SET_ALARMS, res::ID_FILE_NEW,
    res::ID_APP_EXIT,
};
// Enabled only while one runs.
constexpr int kStopCommands[] = {res::ID_MONITORING_STOP, res::ID_STOP_MONITORING};

// The LED controls in the order the view binds them, with what each shows.
struct IndicatorPlace {
  int control;
  int bitmap;
  CommsLed led;
};
constexpr IndicatorPlace kIndicatorPlaces[] = {
    {res::IDC_LED_DARK_GREEN, res::IDB_LED_DARK_GREEN, CommsLed::DarkGreen},
    {res::IDC_LED_BRIGHT_GREEN, res::IDB_LED_BRIGHT_GREEN, CommsLed::BrightGreen},
    {res::IDC_LED_YELLOW, res::IDB_LED_YELLOW, CommsLed::Yellow},
    {res::IDC_LED_RED, res::IDB_LED_RED, CommsLed::Red},
};

std::string ProgramString(int id) { return std::string(res::LoadProgramString(id)); }

template <typename Control>
Control* FormControl(wxWindow& form, int id) {
  auto* control = dynamic_cast<Control*>(form.FindWindow(id));
  if (control == nullptr) throw std::runtime_error("form 101 lacks control " + std::to_string(id));
  return control;
}

}  // namespace

CTEPConfigurationView::CTEPConfigurationView(wxFrame* parentFrame, IViewFrame& hooks, CTEPConfigurationDoc& doc)
    : frame(parentFrame), frameHooks(hooks), document(doc), timer(this, timerId) {
  if (!wxXmlResource::Get()->LoadPanel(this, frame, "IDD_MAIN_FORM")) {
    throw std::runtime_error("form 101 could not be loaded");
  }
  // Neither the view nor its frame, which it covers, erases a background of
  // its own: GTK's theme draws it, without a wx paint context for every
  // redraw of the LEDs and the progress bar.
  SetBackgroundStyle(wxBG_STYLE_SYSTEM);
  frame->SetBackgroundStyle(wxBG_STYLE_SYSTEM);
  displayedDataEdit = FormControl<wxTextCtrl>(*this, res::IDC_DISPLAYED_DATA);
  progressBar = FormControl<wxGauge>(*this, res::IDC_PROGRESS);
  tagEdit = FormControl<wxTextCtrl>(*this, res::IDC_TAG);
  tagEdit->SetMaxLength(kTagCharacters);
  textBindings = {{
      {FormControl<wxTextCtrl>(*this, res::IDC_PROGRAM_STATUS), &programStatusText},
      {FormControl<wxTextCtrl>(*this, res::IDC_TEP_STATUS), &tepStatusText},
      {FormControl<wxTextCtrl>(*this, res::IDC_COMMS_STATUS), &commsStatusText},
      {displayedDataEdit, &displayedDataText},
      {FormControl<wxTextCtrl>(*this, res::IDC_TEP_INFO), &tepInfoText},
      {tagEdit, &tagText},
  }};

  Bind(wxEVT_TIMER, &CTEPConfigurationView::OnTimer, this);
  for (const int id : kIdleOnlyCommands) Bind(wxEVT_UPDATE_UI, &CTEPConfigurationView::OnUpdateIdleCommand, this, id);
  for (const int id : kStopCommands) {
    Bind(wxEVT_UPDATE_UI, &CTEPConfigurationView::OnUpdateBusyCommand, this, id);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { StopOperation(); }, id);
  }
  Bind(wxEVT_UPDATE_UI, &CTEPConfigurationView::OnUpdateMonitorHart, this, res::ID_MONITOR_HART);
  for (const int id : {res::ID_TRANSFER_UPLOAD, res::ID_UPLOAD}) {
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnUpload(); }, id);
  }
  for (const int id : {res::ID_TRANSFER_DOWNLOAD, res::ID_DOWNLOAD}) {
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnDownload(); }, id);
  }
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnTEPManual(); }, res::ID_TEP_MANUAL);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnQuillonIndustries(); }, res::ID_QUILLON_INDUSTRIES);
  // The view has no context menu, and its controls' requests end here.
  Bind(wxEVT_CONTEXT_MENU, [](wxContextMenuEvent&) {});

  OnCreate();
}

CTEPConfigurationView::~CTEPConfigurationView() {
  destroying = true;
  timer.Stop();
}

void CTEPConfigurationView::OnCreate() {
  propertySheet = new wxNotebook(this, wxID_ANY);
  hartPage = new CPageHart(propertySheet);
  processDataPage = new CPageProcessData(propertySheet);
  displayPage = new CPageDisplay(propertySheet);
  alarmsPage = new CPageAlarms(propertySheet);
  analogOutputsPage = new CPageAnalogOutputs(propertySheet);
  modbusPage = new CPageModbus(propertySheet);
  linearisationPage = new CPageLinearisation(propertySheet);
  for (CPropertyPage* page : std::initializer_list<CPropertyPage*>{
           hartPage, displayPage, alarmsPage, linearisationPage, processDataPage, analogOutputsPage, modbusPage}) {
    AddPage(page);
  }
  propertySheet->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, &CTEPConfigurationView::OnPageChanging, this);
  propertySheet->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CTEPConfigurationView::OnPageChanged, this);

  displayFont = wxFont(wxFontInfo(wxSize(12, 20)).Bold().FaceName("Arial"));
  if (!displayFont.IsOk()) ShowBox("Failed to create font", "Error", MB_OK | MB_ICONEXCLAMATION);

  link.SetBaud(kBaud);
  HandOverPort();
  link.SetResponseDelay(kResponseDelay);
  link.SetExclusive(0);
  // The module's result codes are the operations' to report.
  link.SetShowVeldErrors(0);
  link.SetRetries(kRetries);

  operationState = StartUp;
  ArmTimer(kStartUpDelay);
}

void CTEPConfigurationView::AddPage(CPropertyPage* page) { propertySheet->AddPage(page, page->GetCaption()); }

void CTEPConfigurationView::OnInitialUpdate() {
  SubclassIndicators();
  OnUpdate();

  // The sheet takes the place of the hidden control 1000.
  propertySheet->SetSize(FindWindow(res::IDC_SHEET_PLACE)->GetRect());
  propertySheet->Show();

  if (displayFont.IsOk()) displayedDataEdit->SetFont(displayFont);
  for (std::size_t i = 0; i < commsIndicators.size(); ++i) {
    commsIndicators[i]->SetBitmap(kIndicatorPlaces[i].bitmap);
  }
  UpdateViewFromDocument();
}

void CTEPConfigurationView::SubclassIndicators() {
  if (commsIndicators[0] != nullptr) return;
  for (std::size_t i = 0; i < commsIndicators.size(); ++i) {
    auto* indicator = new CCommsIndicatorTransparent;
    indicator->SubclassStatic(FindWindow(kIndicatorPlaces[i].control));
    commsIndicators[i] = indicator;
  }
}

void CTEPConfigurationView::OnUpdate() { UpdateViewFromDocument(); }

void CTEPConfigurationView::OnDestroy() {
  if (destroying) return;
  destroying = true;
  timer.Stop();
  platform::PumpMessages(kDestroyPump);
}

bool CTEPConfigurationView::UpdateData(bool saveAndValidate) {
  for (TextBinding& binding : textBindings) {
    if (!saveAndValidate) {
      // Every access comes here: a read-only edit still holds what it was
      // given, so the same text needs no look at the control.
      if (binding.given && *binding.given == *binding.text && !binding.control->IsEditable()) continue;
      const wxString shown = platform::wx::ToWxEditText(*binding.text);
      // Set only when it differs, so the edit neither flickers nor loses its
      // caret.
      if (binding.control->GetValue() != shown) binding.control->ChangeValue(shown);
      binding.given = *binding.text;
      continue;
    }
    const wxString shown = platform::wx::ToWxEditText(*binding.text);
    const wxString entered = binding.control->GetValue();
    // What the view put there stays the text it came from.
    if (entered == shown) continue;
    *binding.text = platform::wx::FromWx(entered);
  }
  return true;
}

bool CTEPConfigurationView::BeginOperation(int state, std::string_view refusal,
                                           std::optional<std::string_view> confirmation, bool startUpCountsAsIdle) {
  if (destroying) return false;
  const bool idle = operationState == Idle || (startUpCountsAsIdle && operationState == StartUp);
  if (!idle || operationStarting || accessDepth > 0) {
    platform::PlaySoundResource(platform::wx::kErrorSound);
    ShowBox(refusal, "Warning", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  SetBusy(true);
  if (confirmation) {
    operationStarting = true;
    const int answer = ShowBox(*confirmation, "Confirm", MB_YESNO | MB_ICONQUESTION);
    operationStarting = false;
    if (answer != IDYES || destroying) {
      SetBusy(false);
      return false;
    }
  }
  stoppedDuringAccess = false;
  stopRequested = false;
  ++operationSerial;
  operationState = state;
  if (const auto status = ProgramStatusText(state)) programStatusText = *status;
  UpdateData(false);
  // Shown before the thread is held in the accesses.
  Update();
  return true;
}

void CTEPConfigurationView::HandOverPort() { link.SetPort(static_cast<BYTE>(g_commPort)); }

void CTEPConfigurationView::EndOperation() {
  if (stoppedDuringAccess) return;
  operationState = Idle;
  programStatusText = *ProgramStatusText(Idle);
  UpdateData(false);
  SetCommsIndicator(CommsIdle);
  SetProgress(0);
  SetBusy(false);
}

void CTEPConfigurationView::EndKeepingIndicator() {
  if (stoppedDuringAccess) return;
  operationState = Idle;
  programStatusText = *ProgramStatusText(Idle);
  UpdateData(false);
  SetProgress(0);
  SetBusy(false);
}

void CTEPConfigurationView::SetProgress(int percent) {
  const int position = std::clamp(percent, 0, 100);
  // GTK redraws the bar for every call, changed or not.
  if (progressBar->GetValue() != position) progressBar->SetValue(position);
}

void CTEPConfigurationView::SetBusy(bool busy) {
  frameHooks.EnableClose(!busy);
  frameHooks.SetMessageText(ProgramString(busy ? res::IDS_MUST_BE_IDLE : res::IDS_IDLE_MESSAGE));
}

bool CTEPConfigurationView::ReportResult(bool ok) {
  SetCommsIndicator(ok ? CommsOk : CommsBad);
  return ok;
}

void CTEPConfigurationView::SetCommsIndicator(CommsIndicatorState state) {
  commsStatusText = CommsStatusText(state);
  const CommsLed shown = ledSequence.Next(state);
  // No repaint here: the LEDs are drawn at the next dispatch of events,
  // which every access does while it waits for the module.
  for (std::size_t i = 0; i < commsIndicators.size(); ++i) {
    if (commsIndicators[i] != nullptr) commsIndicators[i]->Show(kIndicatorPlaces[i].led == shown);
  }
  UpdateData(false);
}

void CTEPConfigurationView::StopOperation() {
  // The access's caller is still inside its operation; the Stop waits for
  // the access to return.
  if (accessDepth > 0) {
    stopRequested = true;
    return;
  }
  StopNow();
}

void CTEPConfigurationView::StopNow() {
  ++operationSerial;
  KillTimer();
  operationState = Idle;
  programStatusText = *ProgramStatusText(Idle);
  UpdateData(false);
  SetCommsIndicator(CommsIdle);
  SetBusy(false);
  UpdateViewFromDocument();
}

void CTEPConfigurationView::ApplyStopFromAccess() {
  if (!stopRequested || accessDepth > 0) return;
  stopRequested = false;
  StopNow();
  stoppedDuringAccess = true;
}

void CTEPConfigurationView::ArmTimer(int milliseconds) {
  if (destroying || stoppedDuringAccess) return;
  timer.StartOnce(milliseconds);
}

void CTEPConfigurationView::KillTimer() { timer.Stop(); }

void CTEPConfigurationView::OnTimer(wxTimerEvent& event) {
  if (event.GetId() != timerId) return;
  KillTimer();
  switch (operationState) {
    case Downloading:
      DownloadStep();
      break;
    case Uploading:
      UploadStep();
      break;
    case StartUp:
      OnUpload();
      break;
    default:
      // No chain runs in this state: it has ended.
      break;
  }
}

bool CTEPConfigurationView::ReadStatus() {
  programStatusText = "Reading Status";
  UpdateData(false);
  Update();
  // The read keeps the response delay the operation's earlier steps left.
  HandOverPort();
  WORD deviceType = 0;
  if (!PointAccess([&](IVeld& veld) { return veld.ReadU16(tep::point::kDeviceType, &deviceType); })) return false;
  if (!IsTepDeviceType(deviceType)) {
    ShowBox("The attached device is not a TEP", "Error", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (!PointAccess([&](IVeld& veld) { return veld.ReadU16(tep::point::kStatusWord, &statusWord); })) return false;
  tepStatusText = StatusWordText(statusWord);
  UpdateData(false);
  return true;
}

void CTEPConfigurationView::ReadTEPInfo() {
  programStatusText = "Reading TEP Info";
  UpdateData(false);
  Update();
  HandOverPort();
  link.SetResponseDelay(kIdentityResponseDelay);
  using namespace tep::point;
  CTEPConfigurationDoc& doc = document;
  const auto bytes = [](auto& field) { return reinterpret_cast<BYTE*>(field.data()); };
  constexpr BYTE kProgrammedDateLength = std::tuple_size_v<decltype(doc.programmedDate)>;
  // A failed read does not end the sequence.
  PointAccess([&](IVeld& veld) { return veld.ReadU8(kModelByte, &modelByte); });
  PointAccess([&](IVeld& veld) { return veld.ReadU24(kDeviceId, &doc.deviceId); });
  PointAccess([&](IVeld& veld) { return veld.ReadU16(kHardwareRevision, &doc.hardwareRevision); });
  PointAccess([&](IVeld& veld) { return veld.ReadU16(kSoftwareRevision, &doc.firmwareRevision); });
  if (tep::HasExtendedSoftwareRevision(doc.firmwareRevision)) {
    PointAccess([&](IVeld& veld) { return veld.ReadU32(kExtendedSoftwareRevision, &doc.extendedSoftwareRevision); });
  }
  // The tag and the model number into their text bytes; the NUL after them stays.
  PointAccess([&](IVeld& veld) { return veld.ReadBytesExact(kTag, kTagLength, bytes(doc.tag)); });
  PointAccess([&](IVeld& veld) {
    return veld.ReadBytesExact(kProgrammedDate, kProgrammedDateLength, doc.programmedDate.data());
  });
  PointAccess([&](IVeld& veld) {
    return veld.ReadBytesExact(kModelNumber, kModelNumberLength, bytes(doc.modelNumber));
  });
  if (WasStopped()) return;
  UpdateViewFromDocument();
  UpdateData(false);
}

void CTEPConfigurationView::ReadHartDeviceInfo() {
  programStatusText = operationState == MonitoringHart ? "Monitoring HART" : "Reading Device Info";
  UpdateData(false);
  Update();
  HandOverPort();
  link.SetResponseDelay(kIdentityResponseDelay);
  using namespace tep::point;
  // Every point is tried; the texts show whatever the reads left.
  PointAccess([&](IVeld& veld) {
    return veld.ReadBytesExact(kHartIdentity, static_cast<BYTE>(hartIdentity.size()), hartIdentity.data());
  });
  PointAccess([&](IVeld& veld) {
    return veld.ReadBytesExact(kHartTag, static_cast<BYTE>(hartTag.size()), reinterpret_cast<BYTE*>(hartTag.data()));
  });
  PointAccess([&](IVeld& veld) { return veld.ReadFloat(kHartPvUpperRange, &pvUpperRange); });
  PointAccess([&](IVeld& veld) { return veld.ReadFloat(kHartPvLowerRange, &pvLowerRange); });
  PointAccess([&](IVeld& veld) { return veld.ReadU8(kHartPvRangeUnit, &pvRangeUnitCode); });
  hartPage->sensorRangeText = HartRangeText(pvLowerRange, pvUpperRange, pvRangeUnitCode);
  PointAccess([&](IVeld& veld) { return veld.ReadFloat(kHartSensorUpperLimit, &sensorUpperLimit); });
  PointAccess([&](IVeld& veld) { return veld.ReadFloat(kHartSensorLowerLimit, &sensorLowerLimit); });
  PointAccess([&](IVeld& veld) { return veld.ReadU8(kHartSensorLimitUnit, &sensorLimitUnitCode); });
  hartPage->sensorLimitsText = HartRangeText(sensorLowerLimit, sensorUpperLimit, sensorLimitUnitCode);
  hartPage->deviceInfoText = HartDeviceInfoText(hartIdentity, hartTag);
  if (propertySheet->GetSelection() == 0) hartPage->UpdateData(false);
}

void CTEPConfigurationView::DecodeHartDeviceStatus() {
  hartPage->deviceStatusText = HartDeviceStatusText(hartResponseCode, hartDeviceStatus);
}

bool CTEPConfigurationView::WriteProgrammedDate() {
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  document.programmedDate = ProgrammedDateOf(today);
  HandOverPort();
  return PointAccess([&](IVeld& veld) {
    return veld.WriteBytes(tep::point::kProgrammedDate, static_cast<BYTE>(document.programmedDate.size()),
                           document.programmedDate.data());
  });
}

void CTEPConfigurationView::OnUpload() {
  const bool startUp = operationState == StartUp;
  const std::optional<std::string_view> question =
      startUp ? std::nullopt : std::optional<std::string_view>(kUploadQuestion);
  if (!BeginOperation(Uploading, kUploadRefusal, question, true)) return;
  const unsigned running = operationSerial;

  if (!ReadStatus()) {
    if (!StillRunning(running)) return;
    if (startUp) {
      AskForModel(running);
      return;
    }
    // The LED stays as the status read left it.
    operationState = Idle;
    programStatusText = "Upload Failed";
    UpdateData(false);
    SetBusy(false);
    return;
  }
  ReadTEPInfo();
  if (!StillRunning(running)) return;
  ReadHartDeviceInfo();
  if (!StillRunning(running)) return;

  uploadTable = tep::BuildUploadList(document);
  uploadIndex = 0;
  programStatusText = *ProgramStatusText(Uploading);
  UpdateData(false);
  ArmTimer(kTransferFirstTick);
  SetProgress(0);
}

void CTEPConfigurationView::AskForModel(unsigned running) {
  CInitDlg dialog(modelByte, frame);
  dialog.DoModal();
  if (!StillRunning(running)) return;
  // OK gives the chosen model, Cancel the one the view had.
  modelByte = static_cast<BYTE>(dialog.model);
  OnUpdate();
  StopOperation();
  SetCommsIndicator(CommsBad);
}

void CTEPConfigurationView::UploadStep() {
  const unsigned running = operationSerial;
  // The length follows the document's revision at every tick, within the
  // list built at the start.
  const std::size_t length = std::min(tep::UploadListLength(document.firmwareRevision), uploadTable.size());
  const auto index = static_cast<std::size_t>(uploadIndex);
  if (index >= length) {
    FinishUpload(running);
    return;
  }
  HandOverPort();
  SetProgress(static_cast<int>(index * 100 / length));
  const tep::PointTableEntry& entry = uploadTable[index];
  link.SetResponseDelay(static_cast<WORD>(tep::UploadResponseDelay(entry.type)));
  // Straight into the field, which keeps what the link delivers when the
  // read fails.
  const bool ok = PointAccess([&](IVeld& veld) {
    switch (entry.type) {
      case tep::PointType::U8:
        return veld.ReadU8(entry.point, static_cast<BYTE*>(entry.Address()));
      case tep::PointType::Float:
        return veld.ReadFloat(entry.point, static_cast<float*>(entry.Address()));
      case tep::PointType::Bytes5:
      case tep::PointType::Bytes6:
      case tep::PointType::Bytes8:
        break;
    }
    return veld.ReadBytesExact(entry.point, static_cast<BYTE>(tep::PointTypeSize(entry.type)),
                               static_cast<BYTE*>(entry.Address()));
  });
  if (!StillRunning(running)) return;
  if (!ok) {
    EndTransferWithFailure("Upload failure!", running);
    return;
  }
  ArmTimer(kTransferTick);
  ++uploadIndex;
  // The next entry's progress now, so that it shows in the same repaint as
  // this entry's LED; the step sets it again, unchanged.
  if (static_cast<std::size_t>(uploadIndex) < length) SetProgress(static_cast<int>(uploadIndex * 100 / length));
}

void CTEPConfigurationView::FinishUpload(unsigned running) {
  platform::PlaySoundResource(platform::wx::kSuccessSound);
  programStatusText = *ProgramStatusText(Idle);
  UpdateData(false);
  SetProgress(0);
  // The view stays busy through the checks' boxes, so no operation starts
  // under them only to be marked idle after them. The LED keeps the last
  // read's colour.
  ValidateDocument();
  if (!StillRunning(running)) return;
  operationState = Idle;
  UpdateViewFromDocument();
  SetBusy(false);
}

void CTEPConfigurationView::OnDownload() {
  if (!BeginOperation(Downloading, kDownloadRefusal, kDownloadQuestion)) return;
  const unsigned running = operationSerial;
  UpdateDocumentFromView();
  if (!StillRunning(running)) return;
  WriteProgrammedDate();
  if (!StillRunning(running)) return;

  downloadTable = tep::BuildDownloadList(document);
  downloadIndex = 0;
  programStatusText = *ProgramStatusText(Downloading);
  UpdateData(false);
  HandOverPort();
  PointAccess([](IVeld& veld) {
    return veld.WriteU8(tep::point::kCommand, static_cast<BYTE>(tep::ModuleCommand::ConfigurationWrite));
  });
  if (!StillRunning(running)) return;
  ArmTimer(kTransferFirstTick);
  SetProgress(0);
}

void CTEPConfigurationView::DownloadStep() {
  const unsigned running = operationSerial;
  HandOverPort();
  const std::size_t length = std::min(tep::DownloadListLength(document.firmwareRevision), downloadTable.size());
  const auto index = static_cast<std::size_t>(downloadIndex);
  if (index < length) {
    SetProgress(static_cast<int>(index * 100 / length));
    const tep::PointTableEntry& entry = downloadTable[index];
    link.SetResponseDelay(static_cast<WORD>(tep::DownloadResponseDelay(entry.type)));
    const bool ok = PointAccess([&](IVeld& veld) {
      switch (entry.type) {
        case tep::PointType::U8:
          return veld.WriteU8(entry.point, entry.ByteValue());
        case tep::PointType::Float:
          return veld.WriteFloat(entry.point, entry.FloatValue());
        case tep::PointType::Bytes5:
        case tep::PointType::Bytes6:
        case tep::PointType::Bytes8:
          break;
      }
      return veld.WriteBytes(entry.point, static_cast<BYTE>(tep::PointTypeSize(entry.type)),
                             static_cast<const BYTE*>(entry.Address()));
    });
    if (!StillRunning(running)) return;
    if (!ok) {
      // The command register stays at ConfigurationWrite.
      EndTransferWithFailure("Download failure!", running);
      return;
    }
    ArmTimer(kTransferTick);
    ++downloadIndex;
    if (static_cast<std::size_t>(downloadIndex) < length) {
      SetProgress(static_cast<int>(downloadIndex * 100 / length));
    }
    return;
  }

  const bool normal = PointAccess(
      [](IVeld& veld) { return veld.WriteU8(tep::point::kCommand, static_cast<BYTE>(tep::ModuleCommand::Normal)); });
  if (!StillRunning(running)) return;
  // Every point went, but the module was not told the transfer has ended:
  // that is no success.
  if (!normal) {
    EndTransferWithFailure("Download failure!", running);
    return;
  }
  platform::PlaySoundResource(platform::wx::kSuccessSound);
  operationState = Idle;
  programStatusText = *ProgramStatusText(Idle);
  SetProgress(0);
  UpdateViewFromDocument();
  SetBusy(false);
}

void CTEPConfigurationView::EndTransferWithFailure(std::string_view text, unsigned running) {
  platform::PlaySoundResource(platform::wx::kErrorSound);
  ShowBox(text, "Error", MB_OK | MB_ICONEXCLAMATION);
  if (!StillRunning(running)) return;
  EndKeepingIndicator();
}

PageValues CTEPConfigurationView::Pages() const {
  return {*hartPage, *displayPage, *processDataPage, *analogOutputsPage, *alarmsPage, *linearisationPage, *modbusPage};
}

CPropertyPage* CTEPConfigurationView::ActivePage() const {
  return dynamic_cast<CPropertyPage*>(propertySheet->GetCurrentPage());
}

void CTEPConfigurationView::RefreshActivePage() {
  CPropertyPage* page = ActivePage();
  if (page == nullptr) return;
  page->UpdateControls();
  page->UpdateData(false);
}

void CTEPConfigurationView::UpdateViewFromDocument() {
  tepInfoText = TepInfoText(document, g_engineering != 0);
  tagText = TagTextFromTag(document.tag);
  SyncPagesToModel();
  CopyDocumentToPages(document, Pages());
  UpdateData(false);
  RefreshActivePage();
}

void CTEPConfigurationView::UpdateDocumentFromView() {
  // A refused entry has had its prompt; its member keeps its last value and
  // the copy goes on.
  if (CPropertyPage* page = ActivePage()) page->UpdateData(true);
  UpdateData(true);
  TagFromTagText(tagText, document.tag);
  CopyPagesToDocument(Pages(), document);
  ValidateDocument();
}

void CTEPConfigurationView::ValidateDocument() {
  const std::vector<ValidationCheck> corrected = ::ValidateDocument(document, static_cast<wxWindow*>(this));
  CopyCorrectionsToPages(document, corrected, Pages());
  RefreshActivePage();
  UpdateData(false);
}

void CTEPConfigurationView::OnPageChanging(wxBookCtrlEvent& event) {
  // Leaving a page takes its controls into its members; a refused entry
  // keeps the page shown.
  const int leaving = event.GetOldSelection();
  if (leaving == wxNOT_FOUND) return;
  auto* page = dynamic_cast<CPropertyPage*>(propertySheet->GetPage(static_cast<size_t>(leaving)));
  if (page != nullptr && !page->OnKillActive()) event.Veto();
}

void CTEPConfigurationView::OnPageChanged(wxBookCtrlEvent& event) {
  const int shown = event.GetSelection();
  if (shown == wxNOT_FOUND) return;
  if (auto* page = dynamic_cast<CPropertyPage*>(propertySheet->GetPage(static_cast<size_t>(shown)))) {
    page->OnSetActive();
  }
}

void CTEPConfigurationView::SyncPagesToModel() {
  const int active = propertySheet->GetSelection();
  const auto contains = [this](wxWindow* page) { return propertySheet->FindPage(page) != wxNOT_FOUND; };
  const auto remove = [this](wxWindow* page) {
    const int index = propertySheet->FindPage(page);
    if (index != wxNOT_FOUND) propertySheet->RemovePage(static_cast<size_t>(index));
  };
  switch (modelByte & 0x0F) {
    case 2:  // MODBUS
      remove(analogOutputsPage);
      if (!contains(modbusPage)) AddPage(modbusPage);
      break;
    case 3:  // MODBUS and one analog output: MODBUS stays the last tab
      if (!contains(analogOutputsPage)) AddPage(analogOutputsPage);
      remove(modbusPage);
      AddPage(modbusPage);
      break;
    default:
      if (!contains(analogOutputsPage)) AddPage(analogOutputsPage);
      remove(modbusPage);
      break;
  }
  if (active != wxNOT_FOUND && static_cast<size_t>(active) < propertySheet->GetPageCount()) {
    propertySheet->SetSelection(static_cast<size_t>(active));
  }
}

void CTEPConfigurationView::OnTEPManual() {
  if (platform::wx::OpenWithDefaultApplication("tep_man.pdf")) return;
  MessageBoxA(static_cast<wxWindow*>(frame), "The TEP User Manual could not be opened",
              ProgramString(res::IDS_APP_TITLE).c_str(), MB_OK | MB_ICONEXCLAMATION);
}

void CTEPConfigurationView::OnQuillonIndustries() {
  CDialogQuillonInd dialog(frame);
  dialog.DoModal();
}

bool CTEPConfigurationView::OnPreparePrinting(wxPrintDialogData& printData, bool showPrintDialog) {
  if (!showPrintDialog) return true;
  wxPrintDialog dialog(this, &printData);
  if (dialog.ShowModal() != wxID_OK) return false;
  printData = dialog.GetPrintDialogData();
  return true;
}

int CTEPConfigurationView::ShowBox(std::string_view text, std::string_view caption, UINT type) {
  return MessageBoxA(static_cast<wxWindow*>(this), std::string(text).c_str(), std::string(caption).c_str(), type);
}

void CTEPConfigurationView::OnUpdateIdleCommand(wxUpdateUIEvent& event) { event.Enable(operationState == Idle); }

void CTEPConfigurationView::OnUpdateBusyCommand(wxUpdateUIEvent& event) { event.Enable(operationState != Idle); }

void CTEPConfigurationView::OnUpdateMonitorHart(wxUpdateUIEvent& event) { event.Enable(operationState == Idle); }
