// The main frame: menu, toolbar, accelerators, status bar and the
// Communications menu around the one view.
#pragma once

#include <wx/frame.h>

#include <memory>
#include <string>

#include "view/frame_hooks.h"

class CTEPConfigurationDoc;
class CTEPConfigurationView;
class RecentFileListWatch;

class CMainFrame : public wxFrame, public IViewFrame {
 public:
  // The frame's creation: toolbar, status bar with its four panes, the menu
  // and the accelerators, then the view on the document, sized to its form.
  explicit CMainFrame(CTEPConfigurationDoc& document);
  ~CMainFrame() override;

  CTEPConfigurationView* View() const { return view; }

  // The document's title followed by the application's title.
  void UpdateTitle();

  void EnableClose(bool enable) override;
  void SetMessageText(const std::string& text) override;
  void DocumentTitleChanged() override { UpdateTitle(); }

  // The Communications menu shows g_commPort: the check on its item, and the
  // last item's text.
  void ShowComPort();

 private:
  // The view sees the commands and their update events first.
  bool TryBefore(wxEvent& event) override;

  // Print Setup: the page setup of the view's prints, kept for the next.
  void OnFilePrintSetup();
  void OnComPort(int port);
  void OnComPortSpecify(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnIdle(wxIdleEvent& event);
  // The recent-file list under File, or "Recent File" greyed when empty.
  void ShowRecentFiles();

  CTEPConfigurationDoc& document;
  CTEPConfigurationView* view = nullptr;
  std::unique_ptr<RecentFileListWatch> recentFilesWatch;
  bool closeEnabled = true;
  // A close was accepted: the frame is on its way out.
  bool ending = false;
};
