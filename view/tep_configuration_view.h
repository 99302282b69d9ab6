// The program's one view: form 101 with the program's and the module's
// status on the left and the property sheet of the configuration pages on
// the right. It owns the device link, and every device operation of the
// program is one of its routines, all of them sharing one busy state.
//
// One class, its member functions in files of view/ by concern:
//   tep_configuration_view.cpp  creation, the form's texts, the
//                               device-operation frame, the timer, the sheet
//                               of pages and its exchange with the document,
//                               the commands' enabling, Help
//   view_status.cpp             the module's status and identity reads
//   view_transfer.cpp           upload and download of the configuration
//   view_monitor.cpp            the variable and HART monitors
//   view_quick.cpp              the quick sets and reads, the tag and the
//                               identity writes
//   view_document_edits.cpp     the document's edits in dialogs that no page
//                               holds: slave address, status bits
//   view_curve.cpp              the custom curve's table to the module and
//                               back
//   view_commands.cpp           the module's commands: output trimming and
//                               fixing, the defaults, the output module
//   view_files.cpp              File New, Open, Save, Save As, the recent
//                               files
//   view_print.cpp              the printed report: print, preview
// A further concern (monitoring, quick operations, ...) takes a file of its
// own, view_<concern>.cpp, opening with a comment on its concern and listed
// in view/CMakeLists.txt. A helper that more than one of these files needs
// goes into the private header view/view_internal.h, not into each
// file's anonymous namespace. The stop and busy bookkeeping is the core's
// OperationTracker (document/operation_tracker.h).
#pragma once

#include <wx/cmndata.h>
#include <wx/font.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/point_map.h"
#include "device/veld_link.h"
#include "framework/page_host.h"
#include "pages/dialog_aom_dac_set.h"
#include "view/frame_hooks.h"
#include "document/module_status.h"
#include "document/report.h"
#include "document/operation_state.h"
#include "document/operation_tracker.h"

class CCommsIndicatorTransparent;
class CPageAlarms;
class CPageAnalogOutputs;
class CPageDisplay;
class CPageHart;
class CPageLinearisation;
class CPageModbus;
class CPageProcessData;
class CPropertyPage;
class CTEPConfigurationDoc;
class wxFrame;
class wxGauge;
class wxNotebook;
class wxDC;
class wxRect;
class wxTextCtrl;
class wxBookCtrlEvent;
class wxFocusEvent;
class wxUpdateUIEvent;
struct PageValues;
enum class CurveFault;

class CTEPConfigurationView : public wxPanel, public IPageHost, public IAomControl {
 public:
  // The refusal of an operation started while another runs.
  static constexpr std::string_view kMustBeIdle = "Must be idle";

  // The members, the form loaded into the view as a child of `frame`, then
  // the pages in their sheet, the display font, the link's settings and the
  // start-up state with its tick due in one second.
  CTEPConfigurationView(wxFrame* frame, IViewFrame& frameHooks, CTEPConfigurationDoc& document);
  ~CTEPConfigurationView() override;

  CTEPConfigurationDoc& GetDocument() const { return document; }

  // What the pages read of the view.
  int PageOperationState() const override { return operationState; }
  BYTE PageModelByte() const override { return modelByte; }
  const CTEPConfigurationDoc& PageDocument() const override { return document; }
  // Nothing while an upload, a download or a curve transfer runs: the
  // document then holds what the module gave or is to get, and the page's
  // values would replace it under the chain.
  bool PageUpdateDocumentFromView() override {
    return !TransfersConfiguration(operationState) && UpdateDocumentFromView();
  }
  bool PageCommandWritten() const override { return commandWritten; }

  // Once, after construction: the LED controls in place of the form's
  // statics, the sheet in the place of control 1000, the display font, the
  // LED bitmaps and the document shown. The frame then fits itself to the
  // form.
  void OnInitialUpdate();
  // The document changed under the view.
  void OnUpdate();
  // Before the view goes: its timer is killed, then the thread's events are
  // dispatched for one more second, during which no device operation
  // starts. A second call does nothing.
  void OnDestroy();

  // false: the six texts into their controls; true: the controls into the
  // texts, the tag through the framework's exchange (at most 8 characters,
  // each with its byte); false when it refused the tag.
  bool UpdateData(bool saveAndValidate);
  // The tag's edit into `tagText`; false, after the framework's prompt with
  // the focus in the edit, when the exchange refused it.
  bool TakeTagEdit();

  // The device-operation frame, shared by every operation:
  //
  //   if (!BeginOperation(SettingMode)) return;
  //   HandOverPort();
  //   PointAccess([&](IVeld& veld) { return veld.WriteU8(...); });
  //   if (WasStopped()) return;
  //   ...
  //   EndOperation();
  //
  // BeginOperation: the idle check (busy: the error sound and the refusal
  // box, and false with nothing changed), the busy marking, the optional
  // Yes/No confirmation (No: idle again, false), with Entries::Taken the
  // pages' values into the document (UpdateDocumentFromView), else the tag's
  // edit alone (TakeTagEdit; not for the start-up upload) — a refused entry:
  // idle again, false — then the state with its program status,
  // shown at once. An operation that sends the pages' values to the module,
  // or shows the document again in the pages, takes them so: only what the
  // module reports replaces what the user typed. startUpCountsAsIdle: the
  // start-up state passes the idle check too. While the view is being
  // destroyed every operation is refused without a word.
  enum class Entries { Left, Taken };
  bool BeginOperation(int state, std::string_view refusal = kMustBeIdle,
                      std::optional<std::string_view> confirmation = std::nullopt, bool startUpCountsAsIdle = false,
                      Entries entries = Entries::Left);
  // The port of the Communications menu to the link, before the first
  // access of an operation and of every timer step.
  void HandOverPort();
  // One point access of the running operation, its result through
  // CheckResult. The operation stays busy while the access waits, so no
  // other operation starts meanwhile; a Stop that comes then takes effect
  // when the access returns. Once it has, the operation's further accesses
  // reach nothing and give false.
  template <typename Access>
  bool PointAccess(Access&& access);
  // Whether Stop ended the running operation inside one of its accesses:
  // what is left of the operation then does nothing.
  bool WasStopped() const { return operation.StoppedDuringAccess(); }
  // The idle end: "IDLE", the yellow LED (with LedAtEnd::Kept, the LED as
  // the last access left it), progress 0, the frame's Close back. After a
  // failed access the LED is red, and the failure is told first, once, with
  // the error sound, unless a box has told it already.
  enum class LedAtEnd { Idle, Kept };
  void EndOperation(LedAtEnd led = LedAtEnd::Idle);
  // The idle end of a chain whose LED keeps what its last access showed, or
  // red after any failed access of the operation; no failure is told.
  void EndKeepingIndicator();
  // One access: the module's command register (point 23) set to `command`.
  bool WriteCommandRegister(tep::ModuleCommand command);
  // Position of the progress bar, 0 to 100.
  void SetProgress(int percent);

  // The frame's Close and its status-bar message while busy.
  void SetBusy(bool busy);
  // The LED and commsStatusText for the access's result; returns `ok`.
  bool ReportResult(bool ok);
  bool CheckResult(bool ok) { return ReportResult(ok); }
  void SetCommsIndicator(CommsIndicatorState state);
  // Ends whatever runs: no pending tick comes, the view is idle with the
  // yellow LED and the progress at 0, and the pages show the document again.
  void StopOperation();

  // The one timer under timerId: every tick is one-shot, a step that needs
  // another arms it again.
  void ArmTimer(int milliseconds);
  void KillTimer();
  bool IsTimerArmed() const { return timer.IsRunning(); }
  // One step of the running chain, by operationState. A tick of another id
  // is ignored.
  void OnTimer(wxTimerEvent& event);

  // view_status.cpp. Steps of the operations, run while the view is busy;
  // each hands over the port and reports every access through CheckResult.
  //
  // The device type must be a TEP's, then the status word into
  // tepStatusText. False: no answer, a failed read, or another device (with
  // its box).
  bool ReadStatus();
  // Model byte, device ID, revisions, tag, programming date and model number
  // into the view and the document, then the view shows the document. Every
  // point is tried; the extended revision only from software 0x309 on. A
  // read that fails leaves its member as it was, here and in ReadStatus and
  // ReadHartDeviceInfo.
  void ReadTEPInfo();
  // What the module knows of the HART instrument: identity, tag, PV range
  // and sensor limits, with their texts in the HART page, which shows them
  // when it is the active page.
  void ReadHartDeviceInfo();
  // The HART page's deviceStatusText from hartResponseCode and
  // hartDeviceStatus, as the monitors read them; shown by its caller.
  void DecodeHartDeviceStatus();
  // Today into the document's programmedDate and point 108; the write's
  // result.
  bool WriteProgrammedDate();

  // view_transfer.cpp.
  //
  // The module's whole configuration into the document, one point per tick.
  // Asks first, except from the start-up tick; there, when no module
  // answers, the user chooses the model and the view ends idle with the red
  // LED.
  void OnUpload();
  // The pages' configuration into the document, then to the module, one
  // point per tick, framed by the command register: ConfigurationWrite before
  // the first point, Normal after the last. One that ends early leaves the
  // register at ConfigurationWrite.
  void OnDownload();

  // view_monitor.cpp.
  //
  // The live values, one position or step per tick until Stop.
  void MonitorVariables() override;
  void MonitorHart() override;

  // view_quick.cpp.
  //
  // One group of settings to the module, or back, at once.
  void QuickSetHart() override;
  void QuickReadHart() override;
  void QuickSetDisplay() override;
  void QuickSetCustomLabel() override;
  void TestDisplay() override;
  void QuickSetAlarms() override;
  void QuickReadAlarms() override;
  void ClearAlarms() override;
  void SetCurveSource() override;
  void QuickSetAO1() override;
  void QuickSetAO2() override;
  void QuickSetAO3() override;
  // The view's tag to the module, once the user confirms it.
  void OnQuickSetTag();
  // The identity dialog's values into the document and modelByte, then to
  // the module, framed by the command register.
  void OnSetTEPId();

  // view_curve.cpp.
  //
  // The custom curve's rows, one per tick.
  void DownloadCurve() override;
  void UploadCurve() override;
  // 0 when the page's rows in use may go to the module, -1 when not: fewer
  // than two rows, a value beyond +-99999, or an x not above the one before.
  // A download checks it before the view is busy, and shows its box then.
  int ValidateCustomCurve() const;
  // Row curveRow to the module, or from it into the document, then the next
  // row; false when an access failed.
  bool WriteCurvePoint();
  bool ReadCurvePoint();

  // view_commands.cpp.
  //
  // The operands of the output operations, as the trimming dialog sets them.
  void PageSetAoChannel(short channel) override { aoChannel = channel; }
  void PageSetModeCommand(BYTE command) override { modeCommand = command; }
  void PageSetTrimValue(float milliamps) override { trimValue = milliamps; }
  void PageSetFixValue(float milliamps) override { fixValue = milliamps; }
  void SetMode() override;
  void TrimAO() override;
  void FixAO() override;
  void ResetTrim() override;
  // Commands 32789 and 32788: once confirmed, the document and the pages at
  // their defaults, then the module's command.
  void OnDefaultCalibration();
  void OnDefaultConfiguration();
  // The output module's pass-through on or off, its DAC set to dacValue.
  void PageSetDacValue(DWORD value) override { dacValue = value; }
  void AOMControlOn() override;
  void AOMControlOff() override;
  void AOMSetDac() override;
  // Command 32804: the output module's dialog.
  void OnAOMControl();

  // view_document_edits.cpp.
  void EditHartLongAddress() override;
  void EditAdditionalStatusBits(int alarm) override;

  // The document into the view: the device information and the tag, the
  // set of pages for modelByte, every page's members, the form's texts and
  // the active page.
  void UpdateViewFromDocument();
  // The active page's controls and the view's tag into their members, every
  // page's members and the tag (blank-padded to 8 characters) into the
  // document, then ValidateDocument. False when an entry was refused: after
  // the framework's prompt, with the focus in the refused field, and with
  // the document untouched and every edit as typed. What sends or saves the
  // pages' values ends there.
  bool UpdateDocumentFromView();
  // The document's range checks with their boxes; each correction also into
  // the page member that mirrors it, then the active page and the form show
  // the result.
  void ValidateDocument();
  // The Analog Outputs and MODBUS pages by the output option of modelByte;
  // the active tab stays active by position.
  void SyncPagesToModel();

  // Help > TEP Manual (F1): tep_man.pdf of the current folder.
  void OnTEPManual();
  // Help > Quillon Industries.
  void OnQuillonIndustries();

  // view_files.cpp.
  //
  // File > New: with a module answering, the defaults under "Untitled.cfg"
  // in the data folder; without, the model dialog, the configuration kept.
  void OnFileNew();
  // The .cfg file the dialog chooses into the document, through the
  // framework's open; the pages show the document whatever it read.
  void OnFileOpen();
  // The pages into the document, then to its file; without a path, or for
  // Save As, to the file the dialog chooses.
  void OnFileSave();
  void OnFileSaveAs();
  // Entry `index` (0..3) of the File menu's recent files, opened as the
  // framework opens a document; an entry that fails to open leaves the list.
  void OnOpenRecentFile(std::size_t index);
  // Opening, saving and printing take the pages into the document or replace
  // it: not while an upload, a download or a curve transfer runs.
  bool FileCommandsOffered() const;

  // view_print.cpp.
  //
  // File > Print (the print dialog), Print Preview, and the direct print
  // without a dialog: the report of the pages' values, one page. Each does
  // nothing while FileCommandsOffered() is false.
  void OnFilePrint();
  void OnFilePrintPreview();
  void OnFilePrintDirect();
  // The start of every print and preview: the local time read once, the
  // pages' values into the document (with the validation's boxes) once, then
  // the job's report at that time, into printReport. False: an entry was refused
  // and nothing prints. Never from inside a page's drawing: the preview
  // draws its page many times.
  bool BeginPrintJob();
  // The job of printReport on the printer of printData: with
  // showPrintDialog, through the print dialog (on GTK the dialog and the job
  // are one operation, so it is the printer's own). The dialog's choices
  // stay in printData for the next job. False: cancelled or failed.
  bool OnPreparePrinting(wxPrintDialogData& printData, bool showPrintDialog);
  void OnBeginPrinting() {}
  void OnEndPrinting() {}
  // printReport on `dc`: the 900 x 1200 logical page stretched over
  // drawRect's right and bottom edges (device units).
  void OnPrint(wxDC& dc, const wxRect& drawRect);

  // What Print Setup chose and the print dialog last took; every print and
  // preview starts from it.
  wxPrintDialogData printDialogData;
  std::vector<ReportLine> printReport;  // the last job's lines

  wxTextCtrl* displayedDataEdit = nullptr;  // control 1086
  wxGauge* progressBar = nullptr;           // control 1164, 0 to 100
  std::string programStatusText = "IDLE";   // control 1001
  std::string tepStatusText;                // 1002
  std::string commsStatusText;              // 1048
  std::string displayedDataText;            // 1086
  std::string tepInfoText;                  // 1172
  std::string tagText;                      // 1203, at most 8 characters
  int operationState = Idle;                // an OperationState; 0 is idle
  BYTE modelByte = 0x10;                    // output option low nibble, relay option high nibble
  BYTE modeCommand = 0;
  short aoChannel = 0;
  float trimValue = 0.0f;
  float fixValue = 0.0f;
  DWORD dacValue = 0;
  CCoVeld link;
  wxNotebook* propertySheet = nullptr;
  CPageHart* hartPage = nullptr;
  CPageProcessData* processDataPage = nullptr;
  CPageDisplay* displayPage = nullptr;
  CPageAlarms* alarmsPage = nullptr;
  CPageAnalogOutputs* analogOutputsPage = nullptr;
  CPageModbus* modbusPage = nullptr;
  CPageLinearisation* linearisationPage = nullptr;
  static constexpr int timerId = 1;
  BYTE hartResponseCode = 0;
  BYTE hartDeviceStatus = 0;
  // The live values as the monitors last read them.
  float pvValue = 0.0f;
  float svValue = 0.0f;
  float tvValue = 0.0f;
  float qvValue = 0.0f;
  BYTE pvUnitCode = 0;  // HART unit codes; 250: the variable is not in use
  BYTE svUnitCode = 0;
  BYTE tvUnitCode = 0;
  BYTE qvUnitCode = 0;
  float loopCurrent = 0.0f;  // mA
  // Where each monitor goes on and its failures in a row, kept from one run
  // to the next: a monitor started again resumes where the last one stopped.
  int variablesMonitorPosition = 0;  // 0..14
  int variablesMonitorFailures = 0;
  int hartMonitorStep = 0;  // 0..6
  int hartMonitorFailures = 0;
  BYTE curveRow = 0;
  wxFont displayFont;  // bold Arial, 20 pixels high, 12 wide
  std::vector<tep::PointTableEntry> uploadTable;
  int uploadIndex = 0;
  std::vector<tep::PointTableEntry> downloadTable;
  int downloadIndex = 0;
  WORD statusWord = 0;
  // What ReadHartDeviceInfo reads, points 1301 to 1308.
  HartIdentity hartIdentity{};
  HartTag hartTag{};
  float pvUpperRange = 0.0f;
  float pvLowerRange = 0.0f;
  BYTE pvRangeUnitCode = 0;
  float sensorUpperLimit = 0.0f;
  float sensorLowerLimit = 0.0f;
  BYTE sensorLimitUnitCode = 0;
  // Controls 1049, 1050, 1052 and 1051, from OnInitialUpdate on.
  std::array<CCommsIndicatorTransparent*, 4> commsIndicators{};

 private:
  // tep_configuration_view.cpp
  void OnCreate();
  void SubclassIndicators();
  // The rest of a Stop once `operation` has ended the running operation:
  // no pending tick, idle with the yellow LED, the pages show the document.
  void StopNow();
  // A Stop that came during the access that has just returned.
  void ApplyStopFromAccess();
  // BeginOperation's taking of the entries, for an operation busy already
  // and not yet begun; a refused entry: idle again, false.
  bool TakeEntries(Entries entries);
  // What both idle ends share: "IDLE", the LED (red after a failed access,
  // else yellow or as it was), progress 0, the frame's Close back.
  void EndIdle(LedAtEnd led);
  // Whether the operation that was running when `serial` (operation's
  // Serial()) was taken still runs: no Stop ended it and no other began
  // since. Every access, box and dialog dispatches events, so a step checks
  // this after each of them before it touches the state or the timer.
  bool StillRunning(unsigned serial) const { return operation.StillRunning(serial); }
  // A box owned by the view.
  int ShowBox(std::string_view text, std::string_view caption, UINT type);
  void OnUpdateIdleCommand(wxUpdateUIEvent& event);
  void OnUpdateBusyCommand(wxUpdateUIEvent& event);
  void OnUpdateMonitorHart(wxUpdateUIEvent& event);
  void AddPage(CPropertyPage* page);
  // The seven pages' members, for the copy to and from the document.
  PageValues Pages() const;
  CPropertyPage* ActivePage() const;
  // The active page's UpdateControls, then its controls show its members.
  void RefreshActivePage();
  void OnPageChanging(wxBookCtrlEvent& event);
  void OnPageChanged(wxBookCtrlEvent& event);

  // view_transfer.cpp
  // The start-up upload found no module: the user's model, then idle with
  // the red LED.
  void AskForModel(unsigned running);
  void UploadStep();
  void DownloadStep();
  void FinishUpload(unsigned running);
  // The error sound and the failure box, then the idle end, the LED left red.
  void EndTransferWithFailure(std::string_view text);

  // view_monitor.cpp: the monitors' commands; one tick of each, which arms
  // the next tick or ends its monitor.
  void BindMonitorCommands();
  void MonitorVariablesStep();
  void MonitorHartStep();
  // The reads of one position or step and what they show.
  void MonitorVariablesAt(int position);
  void MonitorHartAt(int step);
  // A value position of the variable monitor (0..12); false when the step
  // ends there: a failed read, the monitor ended, or Stop.
  bool MonitorValuePosition(int position, unsigned running);
  // The HART page's controls show its members, when it is the page shown.
  void RefreshHartPage();
  // The idle end of a monitor by its failures: the LED keeps the last
  // failure's red, the active page takes input again.
  void EndMonitorByFailures();
  // view_quick.cpp: the quick operations' commands.
  void BindQuickCommands();
  // view_curve.cpp: one row of a table transfer per tick.
  void DownloadCurveStep();
  void UploadCurveStep();
  // The next row through `transferRow`, its progress and the next tick, or
  // the failure's end; false when every row has gone and the transfer is to
  // close.
  bool CurveRowStep(bool (CTEPConfigurationView::*transferRow)(), std::string_view failure, unsigned running);
  // The document's count, at most the table's 128 rows.
  BYTE CurveRowsInUse() const;
  // What ValidateCustomCurve finds wrong with the page's rows in use.
  CurveFault CustomCurveFault() const;
  // view_commands.cpp: the module commands' menu items.
  void BindModuleCommands();
  // view_files.cpp: the file commands and their enabling.
  void BindFileCommands();
  void OnUpdateFileCommand(wxUpdateUIEvent& event);
  // After a file command: the frame's title shows the document's.
  void DocumentRenamed();
  // The Save dialog, then the pages into the document and the document to
  // the chosen file under its new name.
  void SaveToChosenFile(const char* initialName);
  // view_print.cpp: the print commands.
  void BindPrintCommands();
  void SetDefaults(BYTE command, std::string_view question);
  // One write to the output module, its result on the LED alone.
  template <typename Access>
  void AomOperation(Access&& access);
  void OnQuickSetHart();
  void OnQuickSetDisplay();
  void OnQuickSetAlarms();
  void OnSetTEPId2();
  // ReadStatus, then ReadTEPInfo; false when the operation ended meanwhile:
  // by a Stop, or because the module did not answer the status read.
  bool QuickStatusReads();
  // ReadStatus for an operation that asks no more of a module that did not
  // answer it: the operation ends there, its failure told (EndOperation).
  // False when it ended, by that or by a Stop; true after another device's
  // box too.
  bool ReadStatusAnswered();
  // ReadStatus, telling a device that did not answer its reads (of the device
  // type or of the status word) from one that is no TEP.
  enum class StatusRead { Read, NotATep, NoAnswer };
  StatusRead ReadStatusWord();
  // The running operation's failure told, once: the error sound and its box.
  // False when a Stop ended the operation meanwhile.
  bool TellFailure();
  // A failure's box with the red LED and the error sound, which counts as the
  // operation's failure told. False when a Stop ended the operation meanwhile.
  bool ShowFailureBox(std::string_view text);
  // The link's word on a failure of the access under way.
  void NoteLinkFailure(WORD point, BYTE code, bool boxShown);
  // Output 1, 2 or 3.
  void QuickSetAnalogOutput(unsigned output);

  // Leaving the tag's edit takes what it holds into `tagText`.
  void OnTagEditLeft(wxFocusEvent& event);

  struct TextBinding {
    wxTextCtrl* control;
    std::string* text;
    std::optional<std::string> given{};  // the text last put into the control
  };

  wxFrame* frame;
  IViewFrame& frameHooks;
  CTEPConfigurationDoc& document;
  std::array<TextBinding, 6> textBindings{};
  wxTextCtrl* tagEdit = nullptr;
  wxTimer timer;
  // The two greens take turns from the view's first success on.
  CommsLedSequence ledSequence;
  // The running operation's serial, its accesses under way, a Stop that
  // waits for one of them, the confirmation of one about to begin.
  OperationTracker operation;
  bool destroying = false;
  // A failed access as the link told it: the point and the result code, 0
  // for no answer at all or a COM failure.
  struct AccessFailure {
    WORD point = 0;
    BYTE code = 0;
  };
  AccessFailure accessFailure;  // the access under way's
  // The running operation's failed accesses, cleared when one begins.
  struct OperationFailures {
    bool failed = false;  // an access failed
    bool told = false;    // a box has told it: the link's or the operation's own
    AccessFailure last;
  };
  OperationFailures failures;
  // SetMode's or FixAO's point reached the module, in their last run.
  bool commandWritten = false;
};

template <typename Access>
bool CTEPConfigurationView::PointAccess(Access&& access) {
  if (operation.StoppedDuringAccess()) return false;
  bool ok = false;
  accessFailure = {};
  {
    const OperationTracker::AccessScope scope(operation);
    ok = access(static_cast<IVeld&>(link));
  }
  ok = CheckResult(ok);
  if (!ok) {
    failures.failed = true;
    failures.last = accessFailure;
  }
  ApplyStopFromAccess();
  return ok;
}
