/*
 * Builds the program's only window around one document and one view, and keeps its menus, title
 * and status panes in step with program state. Menu commands and their update events go to the
 * view first through TryBefore, and what the view leaves reaches the handlers bound in the
 * constructor. The port lives in the global g_commPort, so code that changes it must call
 * ShowComPort afterwards. Closing passes through OnClose, which can refuse, and otherwise shuts
 * the view down before the frame is destroyed.
 */
#include "app/main_frame.h"

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/menu.h>
#include <wx/printdlg.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/xrc/xmlres.h>

#include "app/com_port_dialog.h"
#include "app/about_dlg.h"
#include "document/configuration_doc.h"
#include "document/globals.h"
#include "document/profile.h"
#include "document/recent_file_list.h"
#include "document/startup_rules.h"
#include "platform/wx/wx_text.h"
#include "resources/accelerators.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"
#include "resources/strings.h"
#include "view/tep_configuration_view.h"

namespace {

// In menu order, so port n sits at index n - 1 and the Specify item comes last; ShowComPort pairs
// these by index with the result of ComMenuChecks.
constexpr int kComPortItems[] = {res::ID_COM_PORT_1, res::ID_COM_PORT_2, res::ID_COM_PORT_3, res::ID_COM_PORT_4,
                                 res::ID_COM_PORT_SPECIFY};

std::string Text(int id) { return std::string(res::LoadProgramString(id)); }

// Each item's status-bar prompt from the string table, which the frame shows
// in its message pane while the item is highlighted; an item without one
// shows an empty pane.
void SetMenuPrompts(wxMenu& menu) {
  for (wxMenuItem* item : menu.GetMenuItems()) {
    if (item->IsSubMenu()) {
      SetMenuPrompts(*item->GetSubMenu());
    } else if (!item->IsSeparator()) {
      item->SetHelp(platform::wx::ToWx(res::StatusBarPrompt(item->GetId())));
    }
  }
}

}  // namespace

CMainFrame::CMainFrame(CTEPConfigurationDoc& doc)
    : wxFrame(nullptr, wxID_ANY, Text(res::IDS_APP_TITLE)), document(doc) {
  SetIcons(res::LoadApplicationIcons());
  // The throw leaves the constructor, and TepProgram::InitInstance catches it, shows a box and
  // ends the start.
  if (wxXmlResource::Get()->LoadToolBar(this, "IDR_MAINFRAME_TOOLBAR") == nullptr) {
    throw std::runtime_error("the toolbar could not be made");
  }
  CreateStatusBar(4);
  // Measured in the frame's own font, so the indicator panes follow the desktop's text size; the
  // -1 below gives the message pane whatever width is left.
  const int paneWidth = GetTextExtent("SCRL").x + 16;
  const int widths[] = {-1, paneWidth, paneWidth, paneWidth};
  SetStatusWidths(4, widths);
  SetMessageText(Text(res::IDS_IDLE_MESSAGE));
  SetMenuBar(wxXmlResource::Get()->LoadMenuBar("IDR_MAINFRAME_MENU"));
  for (std::size_t i = 0; i < GetMenuBar()->GetMenuCount(); ++i) SetMenuPrompts(*GetMenuBar()->GetMenu(i));
  // The default-calibration and identity commands stay off the menu.
  for (const int id : {res::ID_DEFAULT_CALIBRATION, res::ID_SET_TEP_ID}) {
    wxMenu* menu = nullptr;
    // FindItem also reports the menu that owns the item, which may be a submenu, and Destroy has
    // to be called on that one.
    if (GetMenuBar()->FindItem(id, &menu) != nullptr) menu->Destroy(id);
  }
  SetAcceleratorTable(res::MakeMainFrameAcceleratorTable());
  // The menus change with what they show, never when they open: GTK sizes a
  // popup before the open is told.
  ShowRecentFiles();
  // Shows the port as it stands now; TepProgram calls this again once the profile has been read.
  ShowComPort();
  recentFilesWatch = std::make_unique<RecentFileListWatch>([this] { ShowRecentFiles(); });

  for (int port = 1; port <= 4; ++port) {
    Bind(wxEVT_MENU, [this, port](wxCommandEvent&) { OnComPort(port); }, kComPortItems[port - 1]);
  }
  Bind(wxEVT_MENU, &CMainFrame::OnComPortSpecify, this, res::ID_COM_PORT_SPECIFY);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { CAboutDlg(this).DoModal(); }, res::ID_APP_ABOUT);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { Close(); }, res::ID_APP_EXIT);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnFilePrintSetup(); }, res::ID_FILE_PRINT_SETUP);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) {
    GetToolBar()->Show(!GetToolBar()->IsShown());
    // Showing or hiding a bar does not lay the frame out again by itself; the size event makes the
    // view take up or give back the space.
    SendSizeEvent();
  }, res::ID_VIEW_TOOLBAR);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Check(GetToolBar()->IsShown()); },
       res::ID_VIEW_TOOLBAR);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) {
    GetStatusBar()->Show(!GetStatusBar()->IsShown());
    SendSizeEvent();
  }, res::ID_VIEW_STATUS_BAR);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Check(GetStatusBar()->IsShown()); },
       res::ID_VIEW_STATUS_BAR);
  Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
  Bind(wxEVT_IDLE, &CMainFrame::OnIdle, this);

  // Made after the menus and bars, because the view receives this frame as its IViewFrame and may
  // call back into it. Until this assignment `view` is null, which TryBefore and OnClose allow
  // for.
  view = new CTEPConfigurationView(this, *this, document);
  view->OnInitialUpdate();
  SetClientSize(view->GetSize());
  UpdateTitle();
}

// Defined here because the header only forward-declares RecentFileListWatch, and the unique_ptr
// needs the complete type to delete it.
CMainFrame::~CMainFrame() = default;

void CMainFrame::OnFilePrintSetup() {
  wxPageSetupDialogData setup(view->printDialogData.GetPrintData());
  wxPageSetupDialog dialog(this, &setup);
  // Cancel leaves the view's print settings as they were.
  if (dialog.ShowModal() == wxID_OK) view->printDialogData.SetPrintData(dialog.GetPageSetupDialogData().GetPrintData());
}

void CMainFrame::UpdateTitle() {
  SetTitle(platform::wx::ToWx(document.GetTitle() + " - " + Text(res::IDS_APP_TITLE)));
}

void CMainFrame::EnableClose(bool enable) {
  // The flag is needed besides the greyed button, since the Exit command calls Close() and reaches
  // OnClose without it.
  closeEnabled = enable;
  EnableCloseButton(enable);
}

void CMainFrame::SetMessageText(const std::string& text) {
  if (GetStatusBar() != nullptr) SetStatusText(platform::wx::ToWx(text), 0);
}

bool CMainFrame::TryBefore(wxEvent& event) {
  const wxEventType type = event.GetEventType();
  // "Locally" keeps the event from climbing to the view's parent, which is this frame and would
  // send it back here without end.
  if (view != nullptr && (type == wxEVT_MENU || type == wxEVT_UPDATE_UI) && view->ProcessWindowEventLocally(event)) {
    return true;
  }
  return wxFrame::TryBefore(event);
}

void CMainFrame::OnComPort(int port) {
  // Not written to the profile here, unlike a port from the dialog; TepProgram::ExitInstance saves
  // it.
  g_commPort = port;
  ShowComPort();
}

void CMainFrame::OnComPortSpecify(wxCommandEvent&) {
  CDialogCOMPort dialog(this);
  dialog.port = static_cast<unsigned>(g_commPort);
  dialog.DoModal();
  // Taken however the dialog closed: after stepping from 5 to 6, Escape still leaves port 6.
  g_commPort = static_cast<int>(dialog.port);
  WriteProfilePort(g_commPort);
  ShowComPort();
}

void CMainFrame::ShowComPort() {
  wxMenuBar& bar = *GetMenuBar();
  bar.SetLabel(res::ID_COM_PORT_SPECIFY, ComSpecifyItemText(g_commPort));
  const auto checks = ComMenuChecks(g_commPort);
  for (std::size_t i = 0; i < checks.size(); ++i) bar.Check(kComPortItems[i], checks[i]);
}

void CMainFrame::ShowRecentFiles() {
  wxMenu& fileMenu = *GetMenuBar()->GetMenu(0);
  std::size_t position = 0;
  // The first entry is never destroyed, as its position anchors the rest: with it at position 8,
  // the third file is inserted at 10.
  wxMenuItem* first = fileMenu.FindChildItem(res::ID_FILE_MRU_FILE1, &position);
  if (first == nullptr) return;
  constexpr int kEntries = static_cast<int>(RecentFileList::kSize);
  // Entries 2 and up are removed and rebuilt each time, so a shorter list leaves no stale items;
  // their ids must run on from ID_FILE_MRU_FILE1.
  for (int id = res::ID_FILE_MRU_FILE1 + 1; id < res::ID_FILE_MRU_FILE1 + kEntries; ++id) {
    if (fileMenu.FindChildItem(id) != nullptr) fileMenu.Destroy(id);
  }
  const std::vector<std::string> files = RecentFileNames();
  if (files.empty()) {
    first->SetItemLabel("Recent File");
    first->Enable(false);
    return;
  }
  const wxString help = platform::wx::ToWx(res::StatusBarPrompt(res::ID_FILE_MRU_FILE1));
  for (int i = 0; i < kEntries && i < static_cast<int>(files.size()); ++i) {
    wxString name = platform::wx::ToWx(files[static_cast<std::size_t>(i)]);
    // A single ampersand would mark a mnemonic and vanish: "A&B.tep" as the first file becomes "&1
    // A&&B.tep".
    name.Replace("&", "&&");
    const wxString label = wxString::Format("&%d %s", i + 1, name);
    if (i == 0) {
      first->SetItemLabel(label);
      first->Enable(true);
    } else {
      fileMenu.Insert(position + static_cast<std::size_t>(i), res::ID_FILE_MRU_FILE1 + i, label, help);
    }
  }
}

void CMainFrame::OnClose(wxCloseEvent& event) {
  // A close that comes while the program ends (the view's last pump lets
  // events through) is the first one's to finish.
  if (ending) return;
  // Greyed while an operation runs: the frame stays.
  if (!closeEnabled && event.CanVeto()) {
    event.Veto();
    return;
  }
  // A document that a read left part-way is asked about; Cancel keeps the
  // program.
  if (!document.SaveModified() && event.CanVeto()) {
    // SaveModified runs before CanVeto is looked at, so the question is asked even on a forced
    // close, where Cancel cannot stop it.
    event.Veto();
    return;
  }
  // Set before OnDestroy, whose event pump could otherwise let a second close run this shutdown
  // again.
  ending = true;
  if (view != nullptr) view->OnDestroy();
  Destroy();
  // wx deletes the frame, and so ends the program, at its next idle round:
  // no input event may come to start one.
  wxWakeUpIdle();
}

void CMainFrame::OnIdle(wxIdleEvent& event) {
  event.Skip();
  // The lock keys are polled at idle time, so the panes also catch changes made while another
  // window had the focus.
  GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_display_get_default());
  if (keymap == nullptr || GetStatusBar() == nullptr) return;
  const struct {
    int pane;
    bool on;
    int text;
  } indicators[] = {
      {1, gdk_keymap_get_caps_lock_state(keymap) != FALSE, res::IDS_INDICATOR_CAPS},
      {2, gdk_keymap_get_num_lock_state(keymap) != FALSE, res::IDS_INDICATOR_NUM},
      {3, gdk_keymap_get_scroll_lock_state(keymap) != FALSE, res::IDS_INDICATOR_SCRL},
  };
  for (const auto& indicator : indicators) {
    const wxString text = indicator.on ? platform::wx::ToWx(Text(indicator.text)) : wxString();
    // Idle events come often; writing only on a difference avoids needless repaints.
    if (GetStatusBar()->GetStatusText(indicator.pane) != text) SetStatusText(text, indicator.pane);
  }
}
