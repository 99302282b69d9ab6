#include "framework/focus_checks.h"

#include <wx/event.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <string>
#include <utility>

#include "platform/ui/message_box.h"
#include "platform/wx/sound_player.h"

namespace {

// Checks and exchanges under way on the one user-interface thread.
int checksRunning = 0;
int exchangesRunning = 0;

bool LockedOut() { return checksRunning > 0 || exchangesRunning > 0; }

}  // namespace

void BindFocusLossCheck(wxWindow& edit, std::function<void()> check) {
  edit.Bind(wxEVT_KILL_FOCUS, [&edit, check = std::move(check)](wxFocusEvent& event) {
    event.Skip();
    if (LockedOut()) return;
    // A pending call goes with the edit should the window close first.
    edit.CallAfter([&edit, check] {
      if (LockedOut()) return;
      // The focus went out of the window (to another program, or a box of
      // ours) or came back: the user has not gone on to another control.
      wxWindow* now = wxWindow::FindFocus();
      if (now == nullptr || now == &edit || wxGetTopLevelParent(now) != wxGetTopLevelParent(&edit)) return;
      ++checksRunning;
      try {
        check();
      } catch (...) {
        --checksRunning;
        throw;
      }
      --checksRunning;
    });
  });
}

ExchangeLockout::ExchangeLockout() { ++exchangesRunning; }

ExchangeLockout::~ExchangeLockout() { --exchangesRunning; }

void ShowCheckBox(wxWindow& owner, std::string_view text, std::string_view caption, bool sound) {
  if (sound) platform::PlaySoundResource(platform::wx::kErrorSound);
  MessageBoxA(&owner, std::string(text).c_str(), std::string(caption).c_str(), MB_OK | MB_ICONEXCLAMATION);
}
