// The view's creation and its form's texts, the device-operation frame
// every operation shares (busy rule, states, progress, the communications
// indicator, Stop), the timer and its dispatch to the running chain, the
// sheet of pages and its exchange with the document, the enabling of the
// commands and the Help items.
#include "view/tep_configuration_view.h"

#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "document/configuration_doc.h"
#include "document/document_texts.h"
#include "document/globals.h"
#include "document/page_exchange.h"
#include "document/validation.h"
#include "framework/comms_indicator.h"
#include "framework/ddx.h"
#include "pages/configuration_pages.h"
#include "pages/dialog_quillon_ind.h"
#include "platform/pump/message_pump.h"
#include "platform/ui/message_box.h"
#include "platform/wx/default_application.h"
#include "platform/wx/sound_player.h"
#include "platform/wx/upper_case_edit.h"
#include "platform/wx/wx_text.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"
#include "resources/strings.h"

namespace {

constexpr std::size_t kTagCharacters = 8;
constexpr int kStartUpDelay = 1000;
constexpr std::uint32_t kDestroyPump = 1000;

// The link's settings from the view's creation on.
constexpr DWORD kBaud = 19200;
constexpr WORD kResponseDelay = 20;
constexpr BYTE kRetries = 3;

// Told for a failed access that no box has told yet, when the module gave no
// result code of its own.
constexpr std::string_view kNoAnswer = "The TEP did not answer";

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
  tagEdit->Bind(wxEVT_KILL_FOCUS, &CTEPConfigurationView::OnTagEditLeft, this);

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
  BindMonitorCommands();
  BindQuickCommands();
  BindModuleCommands();
  BindFileCommands();
  BindPrintCommands();
  // The view has no context menu, and its controls' requests end here.
  Bind(wxEVT_CONTEXT_MENU, [](wxContextMenuEvent&) {});

  OnCreate();
}

CTEPConfigurationView::~CTEPConfigurationView() {
  destroying = true;
  timer.Stop();
  // The edit outlives the view's members and loses its focus as it goes.
  tagEdit->Unbind(wxEVT_KILL_FOCUS, &CTEPConfigurationView::OnTagEditLeft, this);
  // The document outlives the view and its dialogs.
  document.SetSaveAsPrompt(nullptr);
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
  link.SetFailureListener([this](WORD point, BYTE code, bool boxShown) { NoteLinkFailure(point, code, boxShown); });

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
      if (binding.control->GetValue() != shown) platform::wx::ShowText(*binding.control, shown);
      binding.given = *binding.text;
      continue;
    }
    // The tag, the one edit a user types into, goes through the exchange.
    if (binding.control == tagEdit) continue;
    const wxString shown = platform::wx::ToWxEditText(*binding.text);
    const wxString entered = binding.control->GetValue();
    // What the view put there stays the text it came from.
    if (entered == shown) continue;
    if (std::optional<std::string> bytes = platform::wx::WxToAnsi(entered)) *binding.text = std::move(*bytes);
  }
  return !saveAndValidate || TakeTagEdit();
}

bool CTEPConfigurationView::TakeTagEdit() {
  return ::UpdateData(*this, true, [this](CDataExchange& dx) {
    DDX_ShownText(dx, res::IDC_TAG, tagText);
    DDV_MaxChars(dx, tagText, static_cast<int>(kTagCharacters));
  });
}

void CTEPConfigurationView::OnTagEditLeft(wxFocusEvent& event) {
  event.Skip();
  // Quietly: a box here would take the focus again. What cannot be taken
  // stays in the edit for the exchange to refuse.
  const wxString entered = tagEdit->GetValue();
  if (entered == platform::wx::ToWxEditText(tagText)) return;
  std::optional<std::string> bytes = platform::wx::WxToAnsi(entered);
  if (bytes && bytes->size() <= kTagCharacters) tagText = std::move(*bytes);
}

bool CTEPConfigurationView::BeginOperation(int state, std::string_view refusal,
                                           std::optional<std::string_view> confirmation, bool startUpCountsAsIdle,
                                           Entries entries) {
  if (destroying) return false;
  const bool idle = operationState == Idle || (startUpCountsAsIdle && operationState == StartUp);
  if (!idle || !operation.MayBegin()) {
    platform::PlaySoundResource(platform::wx::kErrorSound);
    ShowBox(refusal, "Warning", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  SetBusy(true);
  if (confirmation) {
    int answer = 0;
    {
      const OperationTracker::StartingScope starting(operation);
      answer = ShowBox(*confirmation, "Confirm", MB_YESNO | MB_ICONQUESTION);
    }
    if (answer != IDYES || destroying) {
      SetBusy(false);
      return false;
    }
  }
  // Before the state, so that a refused entry leaves the view as it was; and
  // the tag at least, since the status refresh below would put tagText back
  // over a tag still being typed. Nothing is typed yet at start-up, and the
  // start-up upload replaces the tag anyway.
  if (operationState != StartUp && !TakeEntries(entries)) return false;
  operation.Begin();
  failures = {};
  operationState = state;
  if (const auto status = ProgramStatusText(state)) programStatusText = *status;
  UpdateData(false);
  // Shown before the thread is held in the accesses.
  Update();
  return true;
}

bool CTEPConfigurationView::TakeEntries(Entries entries) {
  bool taken = false;
  {
    const OperationTracker::StartingScope starting(operation);
    taken = entries == Entries::Taken ? UpdateDocumentFromView() : TakeTagEdit();
  }
  if (taken && !destroying) return true;
  SetBusy(false);
  return false;
}

void CTEPConfigurationView::HandOverPort() { link.SetPort(static_cast<BYTE>(g_commPort)); }

bool CTEPConfigurationView::WriteCommandRegister(tep::ModuleCommand command) {
  return PointAccess([command](IVeld& veld) { return veld.WriteU8(tep::point::kCommand, static_cast<BYTE>(command)); });
}

void CTEPConfigurationView::EndOperation(LedAtEnd led) {
  if (operation.StoppedDuringAccess() || !TellFailure()) return;
  EndIdle(led);
}

bool CTEPConfigurationView::TellFailure() {
  if (!failures.failed || failures.told) return true;
  const AccessFailure& failure = failures.last;
  const bool answered =
      failure.code != veld::VELD_OK && failure.code != veld::VELD_LOCAL_TIMEOUT && failure.code != veld::VELD_NO_DATA;
  return ShowFailureBox(answered ? CCoVeld::VeldCodeMessage(failure.point, failure.code) : std::string(kNoAnswer));
}

bool CTEPConfigurationView::ShowFailureBox(std::string_view text) {
  const unsigned running = operation.Serial();
  failures.told = true;
  // The box comes with the red LED, whatever a later access showed.
  SetCommsIndicator(CommsBad);
  platform::PlaySoundResource(platform::wx::kErrorSound);
  ShowBox(text, "Error", MB_OK | MB_ICONEXCLAMATION);
  return StillRunning(running);
}

void CTEPConfigurationView::NoteLinkFailure(WORD point, BYTE code, bool boxShown) {
  accessFailure = {point, code};
  if (!boxShown) return;
  // The box comes with the red LED, not after it.
  failures.told = true;
  SetCommsIndicator(CommsBad);
}

void CTEPConfigurationView::EndKeepingIndicator() { EndIdle(LedAtEnd::Kept); }

void CTEPConfigurationView::EndIdle(LedAtEnd led) {
  if (operation.StoppedDuringAccess()) return;
  operationState = Idle;
  programStatusText = *ProgramStatusText(Idle);
  UpdateData(false);
  // A failed operation does not end as if all had gone well, whatever the
  // accesses after the failure showed.
  if (failures.failed) {
    SetCommsIndicator(CommsBad);
  } else if (led == LedAtEnd::Idle) {
    SetCommsIndicator(CommsIdle);
  }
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
  // Inside an access its caller is still inside its operation; the Stop
  // waits for the access to return. Otherwise the operation has ended.
  if (operation.RequestStop()) return;
  StopNow();
}

void CTEPConfigurationView::StopNow() {
  KillTimer();
  operationState = Idle;
  programStatusText = *ProgramStatusText(Idle);
  UpdateData(false);
  SetCommsIndicator(CommsIdle);
  // Stop ends the operation: its bar goes back to 0 as at any end.
  SetProgress(0);
  SetBusy(false);
  UpdateViewFromDocument();
}

void CTEPConfigurationView::ApplyStopFromAccess() {
  operation.ApplyDeferredStop([this] { StopNow(); });
}

void CTEPConfigurationView::ArmTimer(int milliseconds) {
  if (destroying || operation.StoppedDuringAccess()) return;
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
    case MonitoringVariables:
      MonitorVariablesStep();
      break;
    case MonitoringHart:
      MonitorHartStep();
      break;
    case DownloadingTable:
      DownloadCurveStep();
      break;
    case UploadingTable:
      UploadCurveStep();
      break;
    default:
      // No chain runs in this state: it has ended.
      break;
  }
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

bool CTEPConfigurationView::UpdateDocumentFromView() {
  // A refused entry has had its prompt and holds the focus. Nothing may
  // refresh the page now: the entries typed after it are not in the members
  // yet.
  if (CPropertyPage* page = ActivePage(); page != nullptr && !page->UpdateData(true)) return false;
  if (!UpdateData(true)) return false;
  TagFromTagText(tagText, document.tag);
  CopyPagesToDocument(Pages(), document);
  ValidateDocument();
  return true;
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

int CTEPConfigurationView::ShowBox(std::string_view text, std::string_view caption, UINT type) {
  return MessageBoxA(static_cast<wxWindow*>(this), std::string(text).c_str(), std::string(caption).c_str(), type);
}

void CTEPConfigurationView::OnUpdateIdleCommand(wxUpdateUIEvent& event) { event.Enable(operationState == Idle); }

void CTEPConfigurationView::OnUpdateBusyCommand(wxUpdateUIEvent& event) { event.Enable(operationState != Idle); }

void CTEPConfigurationView::OnUpdateMonitorHart(wxUpdateUIEvent& event) {
  const bool idle = operationState == Idle;
  event.Enable(idle);
  // The HART page's hidden button follows the command while that page is shown.
  if (propertySheet->GetSelection() == 0) {
    if (wxWindow* button = hartPage->FindWindow(res::IDC_MONITOR_HART)) button->Enable(idle);
  }
}
