// The File menu's configuration files: New, Open, Save, Save As and the
// recent files. The document base does the file handling and its messages;
// the view chooses the file, takes the pages into the document before a save
// and shows the document after an open.
#include <wx/filedlg.h>
#include <wx/frame.h>

#include <string>

#include "document/configuration_doc.h"
#include "document/data_folders.h"
#include "document/recent_file_list.h"
#include "platform/wx/file_chooser.h"
#include "resources/resource_ids.h"
#include "view/tep_configuration_view.h"

namespace {

constexpr const char* kConfigFilter = "TEP Config Files. (*.cfg)";
constexpr const char* kConfigExtension = "cfg";
constexpr const char* kAnyConfigFile = "*.cfg";

// Greyed, and refused when called, while a transfer runs.
constexpr int kFileCommands[] = {
    res::ID_FILE_OPEN,  res::ID_FILE_SAVE,         res::ID_FILE_SAVE_AS,
    res::ID_FILE_PRINT, res::ID_FILE_PRINT_DIRECT, res::ID_FILE_PRINT_PREVIEW,
};

// The .cfg file the dialog chooses, in the TEP data folder; empty for Cancel.
std::string ChooseConfigFile(wxWindow* parent, long style, const char* initialName) {
  return platform::wx::ChooseFile(parent, {style, TepDataFolder(), initialName, kConfigFilter, kConfigExtension});
}

std::string ChooseConfigFileToSave(wxWindow* parent, const char* initialName) {
  return ChooseConfigFile(parent, wxFD_SAVE | wxFD_OVERWRITE_PROMPT, initialName);
}

}  // namespace

void CTEPConfigurationView::BindFileCommands() {
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnFileNew(); }, res::ID_FILE_NEW);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnFileOpen(); }, res::ID_FILE_OPEN);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnFileSave(); }, res::ID_FILE_SAVE);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnFileSaveAs(); }, res::ID_FILE_SAVE_AS);
  for (const int id : kFileCommands) Bind(wxEVT_UPDATE_UI, &CTEPConfigurationView::OnUpdateFileCommand, this, id);
  for (std::size_t i = 0; i < RecentFileList::kSize; ++i) {
    const int id = res::ID_FILE_MRU_FILE1 + static_cast<int>(i);
    Bind(wxEVT_MENU, [this, i](wxCommandEvent&) { OnOpenRecentFile(i); }, id);
    Bind(wxEVT_UPDATE_UI, &CTEPConfigurationView::OnUpdateFileCommand, this, id);
  }
  // The framework's question at close, for an untitled document.
  document.SetSaveAsPrompt([this](const CDocument&) -> std::optional<std::string> {
    std::string path = ChooseConfigFileToSave(frame, "");
    if (path.empty()) return std::nullopt;
    return path;
  });
}

bool CTEPConfigurationView::FileCommandsOffered() const { return !TransfersConfiguration(operationState); }

void CTEPConfigurationView::OnUpdateFileCommand(wxUpdateUIEvent& event) { event.Enable(FileCommandsOffered()); }

void CTEPConfigurationView::DocumentRenamed() { frameHooks.DocumentTitleChanged(); }

void CTEPConfigurationView::OnFileNew() {
  // Offered only while idle: a call while busy is no user's.
  if (operationState != Idle) return;
  if (!BeginOperation(kOtherOperation)) return;
  const unsigned running = operation.Serial();
  const bool answered = ReadStatus();
  if (!StillRunning(running)) return;
  if (!answered) {
    // The configuration stays; only the model the pages are arranged for
    // changes.
    AskForModel(running);
    return;
  }
  document.InitDefaults();
  document.SetPathName(UntitledConfigPath().string());
  DocumentRenamed();
  UpdateViewFromDocument();
  EndOperation();
}

void CTEPConfigurationView::OnFileOpen() {
  if (!FileCommandsOffered()) return;
  CreateDataFolders();
  const std::string path = ChooseConfigFile(frame, wxFD_OPEN, kAnyConfigFile);
  if (path.empty()) return;
  // The name is the document's before it is read, whatever the read gives.
  document.SetPathName(path);
  DocumentRenamed();
  document.OnOpenDocument(path);
  OnUpdate();
}

void CTEPConfigurationView::OnFileSave() {
  if (!FileCommandsOffered()) return;
  CreateDataFolders();
  if (!document.GetPathName().empty()) {
    if (!UpdateDocumentFromView()) return;
    document.OnSaveDocument(document.GetPathName());
    return;
  }
  SaveToChosenFile(kAnyConfigFile);
}

void CTEPConfigurationView::OnFileSaveAs() {
  if (!FileCommandsOffered()) return;
  CreateDataFolders();
  SaveToChosenFile("");
}

void CTEPConfigurationView::SaveToChosenFile(const char* initialName) {
  const std::string path = ChooseConfigFileToSave(frame, initialName);
  // Cancelled: the pages are not taken.
  if (path.empty() || !UpdateDocumentFromView()) return;
  // A file that was never written gives the document no new name.
  if (!document.OnSaveDocument(path)) return;
  document.SetPathName(path);
  DocumentRenamed();
}

void CTEPConfigurationView::OnOpenRecentFile(std::size_t index) {
  if (!FileCommandsOffered()) return;
  const bool opened = OpenRecentFile(document, index);
  DocumentRenamed();
  if (opened) OnUpdate();
}
