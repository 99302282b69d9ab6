#include "app/tep_program.h"

#include <cctype>
#include <stdexcept>
#include <string>

#include "document/configuration_doc.h"
#include "document/globals.h"
#include "app/main_frame.h"
#include "document/profile.h"
#include "document/startup_rules.h"
#include "platform/com/runtime.h"
#include "platform/registry/registry.h"
#include "platform/ui/message_box.h"
#include "platform/wx/wx_text.h"
#include "resources/resource_ids.h"
#include "resources/strings.h"

namespace {

std::string AppTitle() { return std::string(res::LoadProgramString(res::IDS_APP_TITLE)); }

void AppMessageBox(const char* text) { MessageBoxA(nullptr, text, AppTitle().c_str(), MB_OK | MB_ICONEXCLAMATION); }

// The framework's embedding and automation switches, "-Embedding" or
// "/Automation" in any case.
bool IsEmbeddingSwitch(const std::string& argument) {
  if (argument.size() < 2 || (argument[0] != '-' && argument[0] != '/')) return false;
  const wxString name = wxString(argument.substr(1)).Lower();
  return name == "embedding" || name == "automation";
}

// The file named on the command line: the first argument that is no switch.
std::string FileArgument(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (!argument.empty() && argument[0] != '-') return argument;
  }
  return {};
}

// The command line after the program's name, as one text.
std::string CommandLineText(const std::vector<std::string>& arguments) {
  std::string text;
  for (const std::string& argument : arguments) {
    if (!text.empty()) text += ' ';
    text += argument;
  }
  return text;
}

// One box for every hive file that cannot be read. The store never writes
// over such a file, so what is kept there (the settings, the recent files,
// veld_com's registration, the COM port mappings) is neither read nor saved
// until the user mends it.
void ReportDamagedRegistry() {
  const reg::Store store;
  std::string text;
  for (const reg::Hive hive : {reg::Hive::CurrentUser, reg::Hive::ClassesRoot, reg::Hive::LocalMachine}) {
    try {
      store.ReadHive(hive);
    } catch (const reg::DamagedHiveError& damage) {
      text += "The registry file " + damage.File() + " is damaged at line " + std::to_string(damage.Line()) + " (" +
              damage.Reason() + ").\n\n";
    } catch (const reg::RegistryError& error) {
      std::string what = error.what();
      if (!what.empty()) what[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(what[0])));
      text += what + ".\n\n";
    }
  }
  if (text.empty()) return;
  text +=
      "A damaged file is left untouched: nothing kept in it is read or saved until it is mended by hand or "
      "removed.";
  AppMessageBox(text.c_str());
}

}  // namespace

TepProgram::TepProgram() = default;
TepProgram::~TepProgram() = default;

bool TepProgram::InitInstance(const std::vector<std::string>& arguments) {
  // One running copy.
  instanceSemaphore = std::make_unique<platform::wx::SingleInstanceLock>();
  if (!instanceSemaphore->TryAcquire("TEPConfig", std::chrono::milliseconds(500))) {
    instanceSemaphore.reset();
    AppMessageBox("Cannot execute, there is a copy already running");
    return false;
  }
  if (FAILED(CoInitialize(nullptr))) {
    AppMessageBox("Could not initialize COM");
    return false;
  }

  for (const std::string& argument : arguments) {
    if (IsEmbeddingSwitch(argument)) {
      embedding = true;
      return true;
    }
  }

  // Before any window: the view's start-up tick would run under the box.
  ReportDamagedRegistry();

  // The single-document template: the document, then the frame and the view.
  // The file is read first, so that the view's initial update shows it, and
  // a file that cannot be read ends the start before the view's start-up
  // tick is armed.
  document = CTEPConfigurationDoc::CreateObject();
  const std::string fileName = FileArgument(arguments);
  const bool opened = fileName.empty() ? NewDocumentFile(*document) : OpenDocumentFile(*document, fileName);
  if (!opened) return false;
  try {
    frame = new CMainFrame(*document);
  } catch (const std::exception&) {
    AppMessageBox(std::string(res::prompt::kFailedToCreateDocument).c_str());
    return false;
  }
  // The frame goes when it is closed; so does the program's hold of it.
  frame->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
    if (event.GetEventObject() == frame) frame = nullptr;
    event.Skip();
  });

  frame->Show();
  frame->Centre();

  g_engineering = 0;
  if (HasEngineeringSwitch(CommandLineText(arguments))) {
    g_engineering = 1;
    frame->SetTitle(frame->GetTitle() + " [Engineering]");
  }
  g_commPort = PortFromProfile(ReadProfilePort());
  frame->ShowComPort();
  profileRead = true;
  return true;
}

void TepProgram::ExitInstance() {
  if (profileRead) SaveSettingsAtExit(g_commPort);
  profileRead = false;
  instanceSemaphore.reset();
}
